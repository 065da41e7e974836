// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/legendpipeline.h"

#include "frame/displayformats.h"
#include "model/test.h"
#include "model/tests.h"
#include "model/unitcaptions.h"
#include "report/reportsource.h"
#include "report/reporttemplate.h"

namespace {

const QString kColorBox = QStringLiteral("ppLegendColor");

// Walks FSource.Tests by a zero-based index. Outside 0 … count() - 1, current() is null:
// FieldValue then gives an empty QVariant and the colour box is left as it is.
class TLegendPipeline : public TReportPipeline
{
public:
    explicit TLegendPipeline(const TReportSource &Source) : FSource(Source) {}

    void Open() override { FCursor = 0; }
    void First() override { FCursor = 0; }
    void Last() override { FCursor = count() - 1; }
    void Traverse(int Step) override { FCursor += Step; }
    bool Bof() const override { return FCursor == 0; }
    bool Eof() const override { return FCursor >= count(); }
    bool Active() const override { return count() > 0; }
    int Bookmark() const override { return FCursor; }

    QVariant FieldValue(const QString &Field) const override
    {
        const TTest *test = current();
        if (!test)
            return QVariant();
        // The field's position in LegendFieldNames picks the case, and an unknown name (-1) falls
        // to the default. The number is one-based, so cursor 0 prints "1".
        const int k = LegendFieldNames().indexOf(Field, 0);
        switch (k) {
        case 0:
            return QString::number(FCursor + 1);
        case 1:
            return test->Header().Sportler;
        case 2:
            return DayNumberDateText(test->Header().Testdatum);
        case 3:
            return test->Header().Sportart;
        case 4:
            return UnitCaptionWithUnit(test->LoadUnit(), false);
        default:
            return QVariant();
        }
    }

    // The box takes the colour TTests::TestColor gives for the same index as the test. With no box
    // in the template, or no current test, nothing is changed.
    void RecordPositionChanged(TReportTemplate &Template) override
    {
        if (TReportComponent *box = Template.FindComponent(kColorBox); box && current())
            box->Style.Background = TTests::TestColor(FCursor);
    }

private:
    int count() const { return static_cast<int>(FSource.Tests.size()); }
    const TTest *current() const { return FCursor >= 0 && FCursor < count() ? FSource.Tests.at(FCursor) : nullptr; }

    // A reference: the source must outlive the pipeline.
    const TReportSource &FSource;
    int FCursor = 0;
};

} // namespace

// The order of these names is the order of the cases in FieldValue.
const QStringList &LegendFieldNames()
{
    static const QStringList names{QStringLiteral("Legend_Number"), QStringLiteral("Legend_Athlete"),
                                   QStringLiteral("Legend_Date"), QStringLiteral("Legend_Sport"),
                                   QStringLiteral("Legend_LoadUnit")};
    return names;
}

std::unique_ptr<TReportPipeline> CreateLegendPipeline(const TReportSource &Source)
{
    return std::make_unique<TLegendPipeline>(Source);
}
