// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportpipeline.h"

#include "report/gridpipelines.h"
#include "report/legendpipeline.h"
#include "report/methodspipeline.h"
#include "report/reportsource.h"

#include <vector>

namespace {

// Stands on its single record: the test's and the institute's data.
class TGeneralDataPipeline : public TReportPipeline
{
public:
    // Serves its fields from the source's general data; without SingleRecord a detail band over it
    // would repeat, because the default Eof is always false.
    explicit TGeneralDataPipeline(const TReportSource &Source) : FSource(Source) {}
    bool SingleRecord() const override { return true; }
    QVariant FieldValue(const QString &Field) const override { return GeneralDataValue(FSource, Field); }

private:
    // Only a reference is held, so the source must outlive the pipeline.
    const TReportSource &FSource;
};

std::vector<TPipelineRegistration> &registry()
{
    // Built once, on the first call. FindReportPipeline returns the first matching name, so the
    // order decides between duplicate names.
    static std::vector<TPipelineRegistration> list = [] {
        std::vector<TPipelineRegistration> r;
        // General-data fields match in any case, while the legend and methods field lists below
        // are searched with QStringList's default case-sensitive comparison.
        r.push_back({QStringLiteral("JIT_Generaldata"), QStringLiteral("athlete, institute and test data; one record"),
                     [](const QString &Field) { return GeneralDataFieldNames().contains(Field, Qt::CaseInsensitive); },
                     [](const TReportSource &Source) { return std::make_unique<TGeneralDataPipeline>(Source); }});
        // The step-data and comparison pipelines share one implementation and differ only in the
        // number of fields.
        r.push_back({QStringLiteral("JitEinzel_Stufentestdaten"),
                     QStringLiteral("one record per step (single report) or per test (comparison report)"),
                     [](const QString &Field) { return StepDataFieldColumn(Field, StepDataFieldCount) >= 0; },
                     [](const TReportSource &Source) {
                         return CreateStepDataPipeline(QStringLiteral("JitEinzel_Stufentestdaten"), Source,
                                                       StepDataFieldCount);
                     }});
        r.push_back({QStringLiteral("JitQuertests"), QStringLiteral("one record per compared test"),
                     [](const QString &Field) { return StepDataFieldColumn(Field, ComparisonFieldCount) >= 0; },
                     [](const TReportSource &Source) {
                         return CreateStepDataPipeline(QStringLiteral("JitQuertests"), Source, ComparisonFieldCount);
                     }});
        r.push_back({QStringLiteral("JitQuerLegende"),
                     QStringLiteral("one record per compared test: athlete, date, sport, load unit and colour"),
                     [](const QString &Field) { return LegendFieldNames().contains(Field); },
                     [](const TReportSource &Source) { return CreateLegendPipeline(Source); }});
        r.push_back({QStringLiteral("JitMethoden"),
                     QStringLiteral("one record per literature method of the test (\"Weitere Methoden\")"),
                     [](const QString &Field) { return MethodsFieldNames().contains(Field); },
                     [](const TReportSource &Source) { return CreateMethodsPipeline(Source); }});
        r.push_back({QStringLiteral("JitEinzel_TP"), QStringLiteral("one record per day of the training calendar"),
                     [](const QString &Field) { return PlanFieldColumn(Field) >= 0; },
                     [](const TReportSource &Source) { return CreatePlanPipeline(Source); }});
        return r;
    }();
    return list;
}

} // namespace

const TPipelineRegistration *FindReportPipeline(const QString &Name)
{
    // A linear, case-insensitive search. The returned pointer points into the static list, which
    // is never changed after it is built.
    for (const TPipelineRegistration &r : registry())
        if (r.Name.compare(Name, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

std::unique_ptr<TReportPipeline> CreateReportPipeline(const QString &Name, const TReportSource &Source)
{
    const TPipelineRegistration *r = FindReportPipeline(Name);
    // Null both for an unknown name and for a registration without a Create function.
    return r && r->Create ? r->Create(Source) : nullptr;
}
