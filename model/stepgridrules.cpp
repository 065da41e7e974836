#include "model/stepgridrules.h"

#include "frame/colors.h"
#include "frame/numbers.h"
#include "model/steps.h"
#include "model/test.h"
#include "model/unitcaptions.h"
#include "frame/translate.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kInvalid = -999999;

QString twoDigits(int Value)
{
    return QStringLiteral("%1").arg(Value, 2, 10, QLatin1Char('0'));
}

// Minutes and seconds of a "mm:ss" text as MinSecText leaves it.
double secondsOfMinSec(const QString &Text)
{
    const QStringList parts = Text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return 0;
    bool okMin = false, okSec = false;
    const int minutes = parts.at(0).trimmed().toInt(&okMin);
    const int seconds = parts.at(1).trimmed().toInt(&okSec);
    return (okMin ? minutes : 0) * 60.0 + (okSec ? seconds : 0);
}

// A typed time text in the "mm:ss" form; unreadable fields count as 0.
QString normalisedTime(const QString &Text)
{
    if (Text.length() <= 4)
        return QStringLiteral("00:00");
    auto field = [](const QString &Part) {
        bool ok = false;
        const int v = Part.trimmed().toInt(&ok);
        return ok ? v : 0;
    };
    return twoDigits(field(Text.mid(0, 2))) + QLatin1Char(':') + twoDigits(field(Text.mid(3, 2)));
}

} // namespace

std::array<QString, StepColumnCount> StepGridHeaders(TMeasUnit LoadUnit)
{
    return {
        QLatin1Char('[') + UnitText(LoadUnit) + QLatin1Char(']'),
        Translate(QStringLiteral("Zeitpunkt"), QStringLiteral("General_Zeitpunkt [mm:ss]")),
        UnitCaption(mgu_HR, false),
        UnitCaptionWithUnit(mgu_Lactate, true),
        UnitCaptionWithUnit(mgu_Borg, false),
    };
}

QString MinSecOfSeconds(double Seconds)
{
    // As a clock shows it: milliseconds rounded, then minutes within the hour.
    long long ms = std::llround(std::max(0.0, Seconds) * 1000.0);
    const long long total = ms / 1000;
    return twoDigits(static_cast<int>((total / 60) % 60)) + QLatin1Char(':') +
           twoDigits(static_cast<int>(total % 60));
}

TStepRow StepRowTexts(TSchwelle &Step, TMeasUnit LoadUnit)
{
    if (std::fabs(Step.Lactat) < 0.1)
        Step.Lactat = 0;
    TStepRow row;
    row[sc_Load] = FormatFloat(UnitFormat(LoadUnit), Step.Last);
    row[sc_Time] = MinSecOfSeconds(Step.Zeit);
    row[sc_HR] = QString::number(static_cast<long long>(std::trunc(Step.HF)));
    row[sc_Lactate] = FloatToStrFixed(Step.Lactat, 2);
    row[sc_Borg] = QString::number(Step.Borg);
    return row;
}

std::vector<TStepRow> StepRows(TTest &Test)
{
    std::vector<TStepRow> rows;
    rows.reserve(Test.Steps().Count());
    for (int i = 0; i < Test.Steps().Count(); ++i)
        rows.push_back(StepRowTexts(*Test.Steps().Items(i), Test.LoadUnit()));
    return rows;
}

void WriteBackStepRows(std::vector<TStepRow> &Rows, T_Steps &Steps)
{
    for (TStepRow &row : Rows) {
        row[sc_Time] = normalisedTime(row[sc_Time]);
        const double load = ParseNumber(row[sc_Load]);
        row[sc_Load] = FloatToStrFixed(load == kInvalid ? 0 : load, 2);
        const double hr = ParseNumber(row[sc_HR]);
        row[sc_HR] = hr == kInvalid ? QStringLiteral("0") : FormatFloat(QStringLiteral("0"), hr);
        const double lactate = ParseNumber(row[sc_Lactate]);
        row[sc_Lactate] = FloatToStrFixed(lactate == kInvalid ? 0 : lactate, 2);
        const double borg = ParseNumber(row[sc_Borg]);
        row[sc_Borg] = borg == kInvalid ? QStringLiteral("0") : FloatToStr(borg);
    }

    while (Steps.Count() > static_cast<int>(Rows.size()))
        Steps.Delete(Steps.Count() - 1);
    for (int i = 0; i < static_cast<int>(Rows.size()); ++i) {
        P_Step step = i < Steps.Count() ? Steps.Items(i) : Steps.Add();
        const TStepRow &row = Rows[i];
        step->Last = ParseNumber(row[sc_Load]);
        step->Zeit = secondsOfMinSec(row[sc_Time]);
        step->HF = ParseNumber(row[sc_HR]);
        step->Lactat = ParseNumber(row[sc_Lactate]);
        step->Borg = static_cast<int>(std::trunc(ParseNumber(row[sc_Borg])));
    }
}

void WriteBackStepRows(std::vector<TStepRow> &Rows, TTest &Test)
{
    WriteBackStepRows(Rows, Test.Steps());
}

TStepRow ProposedAppendRow(const TTest &Test, int CurrentRow)
{
    TStepRow row;
    row.fill(QStringLiteral("0"));
    if (CurrentRow > 1) {
        const P_Step first = Test.Steps().Items(0);
        const P_Step second = Test.Steps().Items(1);
        row[sc_Load] = FloatToStr((first ? first->Last : 0) * CurrentRow);
        row[sc_Time] = MinSecOfSeconds((second ? second->Zeit : 0) * (CurrentRow - 1));
    }
    return row;
}

void DeleteStep(TTest &Test, int Index)
{
    if (!Test.Steps().Items(Index))
        return;
    Test.Steps().Delete(Index);
    if (Test.HBEndIndex() >= Index)
        Test.SetHBEndIndex(Test.HBEndIndex() - 1);
}

namespace {
void keepLoadEndInSteps(TTest &Test)
{
    Test.SetHBEndIndex(std::min(Test.HBEndIndex(), Test.Steps().Count() - 1));
}
} // namespace

void DeleteStepRow(TTest &Test, int Row)
{
    if (Row <= 1)
        return;
    DeleteStep(Test, Row - 1);
    keepLoadEndInSteps(Test);
}

void InsertStepRow(TTest &Test, int Row)
{
    if (Row <= 1)
        return;
    Test.Steps().Insert(Row - 1);
    if (Row - 1 < Test.HBEndIndex())
        Test.SetHBEndIndex(Test.HBEndIndex() + 1);
    keepLoadEndInSteps(Test);
}

void SetLoadEndAtRow(TTest &Test, int Row)
{
    if (Row >= 1)
        Test.SetHBEndIndex(Row - 1);
}

TStepPhase PhaseOfRow(const TTest &Test, int Row)
{
    if (Row <= 1)
        return sp_Rest;
    return Row <= Test.HBEndIndex() + 1 ? sp_Load : sp_Recovery;
}

int BorgColor(int Rating)
{
    const double percent = (Rating - 6) / 14.0 * 100.0;
    return DarkerOrLighter(ColorBlend(0x008000, 0x00FFFF, 0x0000FF, true, percent), 50);
}
