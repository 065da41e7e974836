// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/gridpipelines.h"

#include "frame/colors.h"
#include "report/reportsource.h"
#include "report/reporttemplate.h"

namespace {

const QString kStepFieldPrefix = QStringLiteral("JitEinzel_StufentestdatenppField");
const QString kPlanFieldPrefix = QStringLiteral("JitEinzel_TPppField");
const QString kFirstStepField = QStringLiteral("JitEinzel_StufentestdatenppField1");
const QString kPlanTextName = QStringLiteral("ppDBTPText");

// The number after Prefix, or -1 when the prefix is absent, the rest is empty, starts with '0', is
// not an integer or lies outside 1..Count. With Count 5, the prefix plus "3" gives 3 and the
// prefix plus "6" gives -1.
int fieldNumber(const QString &Field, const QString &Prefix, int Count)
{
    if (!Field.startsWith(Prefix))
        return -1;
    const QString digits = Field.mid(Prefix.size());
    if (digits.isEmpty() || digits.startsWith(QLatin1Char('0')))
        return -1;
    bool ok = false;
    const int k = digits.toInt(&ok);
    return ok && k >= 1 && k <= Count ? k : -1;
}

// The step data and the comparison grid: the cursor runs over rows 1 ... row count - 1.
class TStepDataPipeline : public TReportPipeline
{
public:
    // The grid is held by reference, so it must outlive the pipeline.
    TStepDataPipeline(const QString &Name, const TReportGrid &Grid, int FieldCount)
        : FName(Name), FGrid(Grid), FFieldCount(FieldCount)
    {
    }

    // Row 0 is skipped; the cursor starts at row 1.
    void Open() override { FCursor = 1; }
    void First() override { FCursor = 1; }
    void Last() override { FCursor = FGrid.Grid.Rows - 1; }
    void Traverse(int Step) override { FCursor += Step; }
    bool Bof() const override { return FCursor == 1; }
    bool Eof() const override { return FCursor >= FGrid.Grid.Rows; }
    // Active as soon as the grid has a row, though with only row 0 the cursor is at Eof right
    // away.
    bool Active() const override { return FGrid.Grid.Rows >= 1; }
    int Bookmark() const override { return FCursor; }

    QVariant FieldValue(const QString &Field) const override
    {
        const int column = StepDataFieldColumn(Field, FFieldCount);
        if (column < 0)
            return QVariant();
        return FGrid.Grid.Text(column, FCursor); // empty beyond the grid's columns
    }

    void RecordPositionChanged(TReportTemplate &Template) override
    {
        // The cursor row's format goes to the text components bound to this pipeline, by
        // case-insensitive name, that show the first field.
        const TRowFormat format = FGrid.RowFormat(FCursor);
        Template.ForEachComponent([&](TReportComponent &c) {
            if (c.Kind == ck_Text && c.Pipeline.compare(FName, Qt::CaseInsensitive) == 0 && c.Field == kFirstStepField)
                ApplyRowFormat(c, format);
        });
    }

private:
    QString FName;
    const TReportGrid &FGrid;
    int FFieldCount;
    int FCursor = 1;
};

// The training calendar: its own cursor, reset when closed; a day's zone colours the text
// component "ppDBTPText".
class TPlanPipeline : public TReportPipeline
{
public:
    explicit TPlanPipeline(const TReportSource &Source) : FSource(Source) {}

    // Closing resets the cursor, so the next pass starts again at row 1.
    void Close() override { FCursor = 1; }
    void First() override { FCursor = 1; }
    void Last() override { FCursor = rows() - 1; }
    void Traverse(int Step) override { FCursor += Step; }
    bool Bof() const override { return FCursor == 1; }
    bool Eof() const override { return FCursor >= rows(); }
    // Active only with at least one row after row 0.
    bool Active() const override { return rows() > 1; }
    int Bookmark() const override { return FCursor; }

    QVariant FieldValue(const QString &Field) const override
    {
        const int column = PlanFieldColumn(Field);
        return column < 0 ? QVariant() : QVariant(FSource.PlanGrid.Grid.Text(column, FCursor));
    }

    void RecordPositionChanged(TReportTemplate &Template) override
    {
        // Nothing is changed before the first row or when the plan has no zones.
        if (FCursor < 1 || FSource.Plan.CountTB() < 1)
            return;
        TReportComponent *text = Template.FindComponent(kPlanTextName);
        if (!text)
            return;
        // White is set before the remaining checks, so a cursor past the end or a day without a
        // zone leaves the text white.
        text->Style.Background = WhiteColor;
        if (FCursor >= rows())
            return;
        // Grid row FCursor shows day FCursor - 1, row 0 being above the days.
        const TTrainingDay *day = FSource.Plan.DayAt(FCursor - 1);
        const TTrainingZone *zone = day ? FSource.Plan.ZoneAt(day->TB) : nullptr;
        if (!zone)
            return;
        text->Style.Background = zone->Farbe;
        text->Style.Color = ZoneTextColor(zone->Farbe);
    }

private:
    int rows() const { return FSource.PlanGrid.Grid.Rows; }
    const TReportSource &FSource;
    int FCursor = 1;
};

} // namespace

int StepDataFieldColumn(const QString &Field, int FieldCount)
{
    const int k = fieldNumber(Field, kStepFieldPrefix, FieldCount);
    // Field numbers count from 1 and columns from 0: field 1 is column 0.
    return k < 0 ? -1 : k - 1;
}

int PlanFieldColumn(const QString &Field)
{
    const int k = fieldNumber(Field, kPlanFieldPrefix, PlanFieldCount);
    return k < 0 ? -1 : k - 1;
}

std::unique_ptr<TReportPipeline> CreateStepDataPipeline(const QString &Name, const TReportSource &Source,
                                                        int FieldCount)
{
    // The pipeline refers to the source's step grid, so the source must outlive it.
    return std::make_unique<TStepDataPipeline>(Name, Source.StepGrid, FieldCount);
}

std::unique_ptr<TReportPipeline> CreatePlanPipeline(const TReportSource &Source)
{
    return std::make_unique<TPlanPipeline>(Source);
}

void ApplyRowFormat(TReportComponent &Component, const TRowFormat &Format)
{
    TReportStyle &s = Component.Style;
    // Without a set format the style falls back to white, black, plain text and no border; the
    // font size is left as it was.
    if (Format.Set) {
        s.Background = Format.Background;
        s.Color = Format.FontColor;
        s.Bold = Format.Bold;
        s.Italic = Format.Italic;
        s.Underline = Format.Underline;
        s.Size = Format.FontSize;
        s.Border = Format.Borders;
    } else {
        s.Background = WhiteColor;
        s.Color = BlackColor;
        s.Bold = s.Italic = s.Underline = false;
        s.Border = 0;
    }
}

int ZoneTextColor(int ZoneColor)
{
    // The low byte is taken as red, the next as green and the third as blue. Their mean above 128
    // gives black text: 0x00FFFF gives (255 + 255 + 0) / 3 = 170, so black.
    const int r = ZoneColor & 0xFF;
    const int g = (ZoneColor >> 8) & 0xFF;
    const int b = (ZoneColor >> 16) & 0xFF;
    return (r + g + b) / 3 > 128 ? BlackColor : WhiteColor;
}
