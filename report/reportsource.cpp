// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportsource.h"

#include "evaluation/comparisontable.h"
#include "evaluation/evaluate.h"
#include "evaluation/literaturemethods.h"
#include "evaluation/literaturemethodstable.h"
#include "evaluation/uncertainty.h"
#include "evaluation/vo2max.h"
#include "frame/numbers.h"
#include "frame/options.h"
#include "frame/translate.h"
#include "model/personfields.h"
#include "model/stepgridrules.h"
#include "model/test.h"
#include "model/unitcaptions.h"
#include "report/reportfiles.h"

#include "frame/timeunits.h"
#include <algorithm>

namespace {

// Background and font colour of the rest and recovery rows in the step grid.
constexpr int kRowMarkColor = 0xF1F1F1;
constexpr int kRowMarkFont = 0x404040;

// The fields of the general data, in their order.
const QStringList &generalFieldNames()
{
    // Split at spaces into names whose order must match the values array in generalData entry by
    // entry.
    static const QStringList names =
        QStringLiteral("Testperson_Name Testperson_Address1 Testperson_Address2 Testperson_Birthday "
                       "Testperson_Weight Testperson_Height Testperson_BodyFat Testperson_BMI Testperson_Sex "
                       "Testperson_Gender Testperson_SportCat User_Institute User_Department User_Street User_ZIP "
                       "User_PhoneFax Test_Date Test_Remarks Test_VO2maxAbs Test_VO2maxRel Test_Performance_unit "
                       "Test_Performance_name Test_Step_Length TP_Comment TB_Descriptions TP_Name")
            .split(QLatin1Char(' '));
    return names;
}

// A multi-line text kept as one delimited value, back in lines.
QString linesOf(const QString &Stored)
{
    return SplitDelimited(Stored).join(QLatin1Char('\n'));
}

QList<QPair<QString, QVariant>> generalData(const TTest *Test, const TTrainingPlan &Plan, const TOptions &Options)
{
    // Without a test the header stays default-constructed and the load unit is mgu_none, so the
    // test fields come out empty or as defaults.
    T_TestHeader header;
    TMeasUnit loadUnit = mgu_none;
    if (Test) {
        header = Test->Header();
        loadUnit = Test->LoadUnit();
    }
    const TPersonTexts person = PersonTextsFromHeader(header, Options.WeightUnit, Options.HeightUnit);
    QStringList zones;
    Plan.FillList(zones, true);
    // VO2max is computed only for a test that can be evaluated; otherwise both VO2max fields are
    // empty.
    const bool evaluated = Test && TestIsEvaluable(*Test);

    // Listed in the same order as generalFieldNames. BMI is 0 when the height is not positive, and
    // the step length in seconds is divided by SecondsPerDay to become a fraction of a day for the
    // "nn:ss" pattern.
    const QVariant values[] = {
        header.Sportler,
        header.Anschrift2,
        header.Anschrift3,
        FormatUnitValue(mgu_Datetime, header.GebDat),
        person.Gewicht + QLatin1Char(' ') + UnitText(Options.WeightUnit),
        person.Groesse + QLatin1Char(' ') + UnitText(Options.HeightUnit),
        FloatToStrFixed(header.FAT, 1),
        header.Groesse > 0 ? QVariant(BMIText(header)) : QVariant(0),
        header.Maennlich,
        header.Maennlich ? Translate(QStringLiteral("männlich"), QStringLiteral("General_Male"))
                         : Translate(QStringLiteral("weiblich"), QStringLiteral("General_Female")),
        header.Sportart,
        Options.Institut,
        Options.Abteilung,
        Options.Strasse,
        Options.PLZOrt,
        Options.FonFax,
        FormatUnitValue(mgu_Datetime, header.Testdatum),
        linesOf(header.Bemerkung),
        evaluated ? VO2max(*Test, false) : QString(),
        evaluated ? VO2max(*Test, true) : QString(),
        UnitCaption(loadUnit, false),
        UnitText(loadUnit),
        FormatByPattern(QStringLiteral("nn:ss"), (Test ? Test->SteplengthSec() : 0) / SecondsPerDay),
        Plan.CommentLines().join(QLatin1Char('\n')),
        zones.join(QLatin1Char('\n')),
        Plan.Name(),
    };
    QList<QPair<QString, QVariant>> data;
    const QStringList &names = generalFieldNames();
    // Pairs only up to the shorter of the two lists, so a name without a value, or a value without
    // a name, is dropped.
    for (int i = 0; i < names.size() && i < int(std::size(values)); ++i)
        data.append({names.at(i), values[i]});
    return data;
}

TReportTable resultTable(const TTest *Test)
{
    TReportTable t;
    t.Grid = ResultTable(Test);
    t.ColWidths = {100, 62, 62, 62, 80, 80, 62};
    t.DefaultColWidth = 62;
    return t;
}

TReportTable zoneTable(const TTest *Test, const TTrainingPlan &Plan, int HRRoundValue)
{
    TReportTable t;
    // Without a test the zone table is an empty grid.
    t.Grid = Test ? ZoneTable(Test, Plan, HRRoundValue) : TGridTable();
    t.DefaultColWidth = 100;
    t.FixedRows = 0;
    return t;
}

TReportTable methodsTable(const TTest *Test)
{
    TReportTable t;
    // For a test that cannot be evaluated the grid stays empty and only the column widths are set.
    if (Test && TestIsEvaluable(*Test)) {
        // The same intervals the methods page shows: the seed follows from the test.
        TThresholdIntervals intervals;
        // The intervals are passed on only when they could be computed.
        const bool withIntervals = CalcThresholdIntervals(*Test, intervals);
        t.Grid = LiteratureMethodsTable(CalcLiteratureMethods(*Test), Test->LoadUnit(),
                                        withIntervals ? &intervals : nullptr);
    }
    t.ColWidths = {110, 70, 70, 70, 70, 60, 160};
    return t;
}

TReportGrid planGrid(const TTest *Test, const TTrainingPlan &Plan)
{
    TReportGrid g;
    g.Grid = ScheduleTable(Test, Plan);
    return g;
}

} // namespace

TRowFormat TReportGrid::RowFormat(int Row) const
{
    // A row outside RowFormats gets a default-constructed format.
    return Row >= 0 && Row < static_cast<int>(RowFormats.size()) ? RowFormats[static_cast<size_t>(Row)] : TRowFormat();
}

const QStringList &GeneralDataFieldNames()
{
    return generalFieldNames();
}

// Returns the first name that matches in any case; when none does, it returns an invalid value,
// which FieldText prints as empty.
QVariant GeneralDataValue(const TReportSource &Source, const QString &Field)
{
    for (const auto &[name, value] : Source.GeneralData)
        if (name.compare(Field, Qt::CaseInsensitive) == 0)
            return value;
    return QVariant();
}

TReportGrid StepDataGrid(TTest &Test)
{
    TReportGrid g;
    const std::vector<TStepRow> rows = StepRows(Test);
    // Row 0 holds the headings, so 8 steps give a grid of 9 rows.
    g.Grid.Resize(StepColumnCount, static_cast<int>(rows.size()) + 1);
    const auto headings = StepGridHeaders(Test.LoadUnit());
    for (int c = 0; c < StepColumnCount; ++c)
        g.Grid.Set(c, 0, headings[static_cast<size_t>(c)]);
    // RowFormats follows the grid rows one to one; row 0, the heading row, keeps the default
    // format.
    g.RowFormats.resize(rows.size() + 1);
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r) + 1;
        for (int c = 0; c < StepColumnCount; ++c)
            g.Grid.Set(c, row, rows[r][static_cast<size_t>(c)]);
        // The rest and recovery values are no load steps: their first column says so.
        if (PhaseOfRow(Test, row) != sp_Load) {
            TRowFormat &f = g.RowFormats[static_cast<size_t>(row)];
            f.Set = true;
            f.Italic = true;
            f.FontColor = kRowMarkFont;
            f.Background = kRowMarkColor;
        }
    }
    return g;
}

TReportSource SingleReportSource(TTest &Test, const TTrainingPlan &Plan, const TOptions &Options)
{
    TReportSource s;
    s.SinglePrint = true;
    s.Plan = Plan;
    s.GeneralData = generalData(&Test, Plan, Options);
    s.StepGrid = StepDataGrid(Test);
    s.PlanGrid = planGrid(&Test, Plan);
    s.ResultTable = resultTable(&Test);
    // The rounding value is kept at least 1, so an option of 0 becomes 1.
    s.HRRoundValue = std::max(1, Options.RoundTBHRValue);
    s.ZoneTable = zoneTable(&Test, Plan, s.HRRoundValue);
    s.MethodsTable = methodsTable(&Test);
    s.LogoPath = Options.LogoPath;
    s.PdfFolder = Options.ReportFolderOrDefault();
    s.PdfName = ProposedReportPdfName(Test.Header().Sportler, Test.Header().Testdatum);
    s.Test = &Test;
    // The single report compares only this one test.
    s.Tests = {&Test};
    return s;
}

TReportSource MultiReportSource(const QList<TTest *> &Tests, const TOptions &Options, const TTest *Active,
                                const TComparisonChartChoice &Choice)
{
    TReportSource s;
    s.SinglePrint = false;
    std::vector<const TTest *> compared;
    for (TTest *t : Tests) {
        s.Tests << t;
        compared.push_back(t);
    }
    s.Comparison = CompareTests(compared);
    s.ComparisonChoice = Choice;
    // The given test, else the first compared one; with neither, the general data, plan grid and
    // tables fall back to their defaults for no test.
    const TTest *active = Active ? Active : (Tests.isEmpty() ? nullptr : Tests.first());
    if (active)
        s.Plan = active->TrainingPlan();
    s.GeneralData = generalData(active, s.Plan, Options);
    // The step grid of a comparison is the comparison table, with no row formats; MethodsTable
    // stays default-constructed here.
    s.StepGrid.Grid = ComparisonTable(s.Tests);
    s.PlanGrid = planGrid(active, s.Plan);
    s.ResultTable = resultTable(active);
    s.HRRoundValue = std::max(1, Options.RoundTBHRValue);
    s.ZoneTable = zoneTable(active, s.Plan, s.HRRoundValue);
    s.LogoPath = Options.LogoPath;
    s.PdfFolder = Options.ReportFolderOrDefault();
    s.PdfName = ProposedComparisonPdfName();
    s.Test = active;
    return s;
}
