// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/methodspipeline.h"

#include "evaluation/literaturemethodstable.h"
#include "report/reportsource.h"

namespace {

// The methods table's column of each field, in the order of the field names.
constexpr int kColumns[] = {mc_Method, mc_Load, mc_Interval, mc_Lactate, mc_HeartRate, mc_R2, mc_Note};

// Row 0 of the methods grid is never a record: the cursor starts and rewinds to 1. The pipeline is
// active only when at least one row follows row 0.
class TMethodsPipeline : public TReportPipeline
{
public:
    explicit TMethodsPipeline(const TReportSource &Source) : FGrid(Source.MethodsTable.Grid) {}

    void Open() override { FCursor = 1; }
    void First() override { FCursor = 1; }
    void Last() override { FCursor = FGrid.Rows - 1; }
    void Traverse(int Step) override { FCursor += Step; }
    bool Bof() const override { return FCursor == 1; }
    bool Eof() const override { return FCursor >= FGrid.Rows; }
    bool Active() const override { return FGrid.Rows > 1; }
    int Bookmark() const override { return FCursor; }

    QVariant FieldValue(const QString &Field) const override
    {
        // The name's index in MethodsFieldNames selects the column through kColumns; for example
        // "Method_Lactate" is index 3 and reads mc_Lactate. An unknown name, or a cursor outside 1
        // … Rows - 1, gives an empty QVariant.
        const int k = MethodsFieldNames().indexOf(Field);
        if (k < 0 || FCursor < 1 || FCursor >= FGrid.Rows)
            return QVariant();
        return FGrid.Text(kColumns[k], FCursor);
    }

private:
    // Bound to Source.MethodsTable.Grid, so the source must outlive the pipeline.
    const TGridTable &FGrid;
    int FCursor = 1;
};

} // namespace

// The order must match kColumns entry for entry.
const QStringList &MethodsFieldNames()
{
    static const QStringList names{QStringLiteral("Method_Name"),      QStringLiteral("Method_Load"),
                                   QStringLiteral("Method_Interval"),  QStringLiteral("Method_Lactate"),
                                   QStringLiteral("Method_HeartRate"), QStringLiteral("Method_R2"),
                                   QStringLiteral("Method_Note")};
    return names;
}

std::unique_ptr<TReportPipeline> CreateMethodsPipeline(const TReportSource &Source)
{
    return std::make_unique<TMethodsPipeline>(Source);
}
