// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/stepgridrules.h"

#include "frame/colors.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "model/plausibility.h"
#include "model/steps.h"
#include "model/test.h"
#include "model/unitcaptions.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

QString twoDigits(int Value)
{
    // At least two digits: 5 gives "05", and 123 stays "123".
    return QStringLiteral("%1").arg(Value, 2, 10, QLatin1Char('0'));
}

// Minutes and seconds of a "mm:ss" text as MinSecText leaves it.
double secondsOfMinSec(const QString &Text)
{
    // Example: "03:20" gives 200. A text without exactly one colon gives 0.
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
    // Fields are taken by position, characters 0-1 and 3-4, whatever separates them, and a text of
    // four characters or fewer becomes "00:00". Example: "1:234" reads "1:" as 0 and "34" as 34,
    // giving "00:34"; "12:5" gives "00:00".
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
    // Negative times show as 00:00. Example: 3725.6 s rounds to 3725600 ms, which is 3725 whole
    // seconds or 62 minutes, shown as 02 within the hour, giving "02:05". 59.9996 s rounds up to
    // "01:00".
    const long long total = ms / 1000;
    return twoDigits(static_cast<int>((total / 60) % 60)) + QLatin1Char(':') + twoDigits(static_cast<int>(total % 60));
}

namespace {

// The texts the grid shows for a step, without touching it.
TStepRow shownTexts(const TSchwelle &Step, TMeasUnit LoadUnit)
{
    TStepRow row;
    row[sc_Load] = FormatFloat(UnitFormat(LoadUnit), Step.Last);
    row[sc_Time] = MinSecOfSeconds(Step.Zeit);
    // Heart rate is cut, not rounded, so 151.9 shows 151. A lactate below 0.1 either way shows
    // 0.00 while the step keeps its value.
    row[sc_HR] = QString::number(static_cast<long long>(std::trunc(Step.HF)));
    row[sc_Lactate] = FloatToStrFixed(std::fabs(Step.Lactat) < 0.1 ? 0 : Step.Lactat, 2);
    // An unrated step (0, which the scale cannot hold) shows an empty cell.
    row[sc_Borg] = IsBorgRating(Step.Borg) ? QString::number(Step.Borg) : QString();
    return row;
}

// Takes a typed cell into the step and rewrites it in the form the grid shows it; an
// unreadable text becomes zero. The step gets the value as typed, not as shown (a load of
// 1.55 km/h shows as 1,6). True when the step changed.
bool takeCell(TSchwelle &Step, int Col, QString &Text, TMeasUnit LoadUnit)
{
    // The five grid values indexed by column in TStepColumn order, so the change test below looks
    // only at the column taken.
    const double before[StepColumnCount] = {Step.Last, Step.Zeit, Step.HF, Step.Lactat, double(Step.Borg)};
    if (Col == sc_Time) {
        // The stored seconds are read back from the normalised text, so the step holds what the
        // cell now shows.
        Text = normalisedTime(Text);
        Step.Zeit = secondsOfMinSec(Text);
    } else {
        double value = ParseNumber(Text);
        // An unreadable text such as "abc" is taken as 0.
        if (value == NoNumber)
            value = 0;
        switch (Col) {
        case sc_Load:
            Step.Last = value;
            Text = FormatFloat(UnitFormat(LoadUnit), value);
            break;
        case sc_HR:
            Step.HF = value;
            Text = FormatFloat(QStringLiteral("0"), value);
            break;
        case sc_Lactate:
            Step.Lactat = value;
            Text = FloatToStrFixed(value, 2);
            break;
        default:
            // Ratings are cut to whole numbers, so 13.7 stores 13. A value outside 6 to 20 is
            // stored but leaves the cell empty.
            Step.Borg = static_cast<int>(std::trunc(value));
            Text = IsBorgRating(Step.Borg) ? FloatToStr(value) : QString();
            break;
        }
    }
    const double after[StepColumnCount] = {Step.Last, Step.Zeit, Step.HF, Step.Lactat, double(Step.Borg)};
    // Typing the same value again changes nothing and gives false.
    return before[Col] != after[Col];
}

} // namespace

TStepRow StepRowTexts(TSchwelle &Step, TMeasUnit LoadUnit)
{
    // The step itself is changed, so a later write-back finds the lactate cell equal to what the
    // step shows and leaves it alone.
    if (std::fabs(Step.Lactat) < 0.1)
        Step.Lactat = 0;
    return shownTexts(Step, LoadUnit);
}

std::vector<TStepRow> StepRows(TTest &Test)
{
    std::vector<TStepRow> rows;
    rows.reserve(Test.Steps().Count());
    for (int i = 0; i < Test.Steps().Count(); ++i)
        rows.push_back(StepRowTexts(*Test.Steps().Items(i), Test.LoadUnit()));
    return rows;
}

bool IsEditedCell(const TStepRow &Row, const T_Steps &Steps, int Index, int Col, TMeasUnit LoadUnit)
{
    const P_Step step = Steps.Items(Index);
    // A row without a step counts every cell as edited.
    return !step || Row[Col] != shownTexts(*step, LoadUnit)[Col];
}

bool WriteBackStepRows(std::vector<TStepRow> &Rows, T_Steps &Steps, TMeasUnit LoadUnit)
{
    bool changed = false;
    for (int i = 0; i < static_cast<int>(Rows.size()); ++i) {
        TStepRow &row = Rows[i];
        P_Step step = Steps.Items(i);
        const bool added = !step;
        if (added) {
            // A new step has every cell taken, even one that equals its fresh value.
            step = Steps.Add();
            changed = true;
        }
        // The shown texts come from the step before any cell of this row is taken, so each
        // comparison is with the step as it was.
        const TStepRow shown = shownTexts(*step, LoadUnit);
        for (int c = 0; c < StepColumnCount; ++c) {
            // A cell showing what the step holds keeps the step's own value: the grid shows
            // values rounded (and times within the hour), and writing them back would change them.
            if (!added && row[c] == shown[c])
                continue;
            // takeCell comes first so it still runs once changed is true; the other order would
            // skip the cell.
            changed = takeCell(*step, c, row[c], LoadUnit) || changed;
        }
    }
    return changed;
}

bool WriteBackStepRows(std::vector<TStepRow> &Rows, TTest &Test)
{
    const bool changed = WriteBackStepRows(Rows, Test.Steps(), Test.LoadUnit());
    // The test is marked changed only when some step changed.
    if (changed)
        Test.SetModified();
    return changed;
}

namespace {

// The time of grid row index I as the grid holds it: the step's own time while the cell shows
// it, else the typed text.
double rowSeconds(const std::vector<TStepRow> &Rows, const TTest &Test, int I)
{
    const P_Step step = Test.Steps().Items(I);
    // Example: a step at 3910 s shows "05:10". While that cell is unedited, the row counts with
    // 3910 s, not 310 s.
    if (step && !IsEditedCell(Rows[size_t(I)], Test.Steps(), I, sc_Time, Test.LoadUnit()))
        return step->Zeit;
    return secondsOfMinSec(normalisedTime(Rows[size_t(I)][sc_Time]));
}

QString refusal(int Row, int Col, TMeasUnit LoadUnit, const QString &Problem)
{
    // Row is the grid row as the user sees it, and the column is named by its heading.
    return Translate(QStringLiteral("Zeile %1, Spalte \"%2\": %3 Der Wert wurde nicht übernommen."),
                     QStringLiteral("MainGrid_Refused"))
        .arg(Row)
        .arg(StepGridHeaders(LoadUnit)[size_t(Col)], Problem);
}

} // namespace

QString StepCellRefusal(const std::vector<TStepRow> &Rows, const TTest &Test, int Row, int Col, const QString &Text)
{
    const int index = Row - 1;
    const TMeasUnit loadUnit = Test.LoadUnit();
    if (index < 0 || index >= static_cast<int>(Rows.size()))
        return QString();
    if (Col == sc_Time) {
        const double seconds = secondsOfMinSec(normalisedTime(Text));
        const QString typed = normalisedTime(Text);
        // The order is strict: with the row above at 03:00, typing "03:00" is refused. The first
        // row has no row above, and the last has none below.
        if (index > 0 && !(seconds > rowSeconds(Rows, Test, index - 1)))
            return refusal(Row, Col, loadUnit,
                           Translate(QStringLiteral("%1 liegt nicht nach dem Zeitpunkt der Zeile davor (%2)."),
                                     QStringLiteral("MainGrid_TimeNotLater"))
                               .arg(typed, MinSecOfSeconds(rowSeconds(Rows, Test, index - 1))));
        if (index + 1 < static_cast<int>(Rows.size()) && !(seconds < rowSeconds(Rows, Test, index + 1)))
            return refusal(Row, Col, loadUnit,
                           Translate(QStringLiteral("%1 liegt nicht vor dem Zeitpunkt der Zeile danach (%2)."),
                                     QStringLiteral("MainGrid_TimeNotEarlier"))
                               .arg(typed, MinSecOfSeconds(rowSeconds(Rows, Test, index + 1))));
        return QString();
    }
    // The Borg column maps to no unit and is never refused here.
    const TMeasUnit unit = Col == sc_Load      ? loadUnit
                           : Col == sc_HR      ? mgu_HR
                           : Col == sc_Lactate ? mgu_Lactate
                                               : mgu_none;
    TValueRange range;
    const double value = ParseNumber(Text);
    // An unreadable text is not refused, since writing it back makes it 0. Nor is a value whose
    // unit has no known plausible range.
    if (unit == mgu_none || value == NoNumber || !PlausibleRange(unit, range) || range.Contains(value))
        return QString();
    const QString unitText = Col == sc_Load ? UnitText(loadUnit) : UnitText(unit);
    return refusal(Row, Col, loadUnit,
                   Translate(QStringLiteral("%1 liegt außerhalb des möglichen Bereichs von %2 bis %3 %4."),
                             QStringLiteral("MainGrid_OutOfRange"))
                       .arg(FloatToStr(value), FloatToStr(range.Min), FloatToStr(range.Max), unitText));
}

TStepRow ProposedAppendRow(const std::vector<TStepRow> &Rows, const TTest &Test, int CurrentRow)
{
    TStepRow row;
    row.fill(QStringLiteral("0"));
    row[sc_Borg] = QString(); // not rated yet
    if (CurrentRow > 1) {
        const P_Step first = Test.Steps().Items(0);
        // Example: with the first step at 50 and current row 4, the proposed load is 200; without
        // a first step it is 0.
        row[sc_Load] = FloatToStr((first ? first->Last : 0) * CurrentRow);
    }
    const int n = static_cast<int>(Rows.size());
    const double last = n >= 1 ? rowSeconds(Rows, Test, n - 1) : 0;
    const double before = n >= 2 ? rowSeconds(Rows, Test, n - 2) : 0;
    // The step length repeats the last one: rows at 03:00 and 06:00 propose 09:00. A single row at
    // 02:00 proposes 05:00, and no rows propose 00:00.
    const double length = n >= 2 && last > before ? last - before : 180;
    row[sc_Time] = MinSecOfSeconds(n >= 1 ? last + length : 0);
    return row;
}

void DeleteStep(TTest &Test, int Index)
{
    // An index without a step changes nothing.
    if (!Test.Steps().Items(Index))
        return;
    Test.Steps().Delete(Index);
    Test.SetModified();
    // Example: with the end of load at 5, deleting step 3 or step 5 moves it to 4.
    if (Test.HBEndIndex() >= Index)
        Test.SetHBEndIndex(Test.HBEndIndex() - 1);
}

namespace {
void keepLoadEndInSteps(TTest &Test)
{
    // Example: with three steps, an end of load at 7 becomes 2.
    Test.SetHBEndIndex(std::min(Test.HBEndIndex(), Test.Steps().Count() - 1));
}
} // namespace

void DeleteStepRow(TTest &Test, int Row)
{
    // Row 1 and the header row are left alone.
    if (Row <= 1)
        return;
    DeleteStep(Test, Row - 1);
    keepLoadEndInSteps(Test);
}

void InsertStepRow(TTest &Test, int Row)
{
    if (Row <= 1)
        return;
    // The new step takes load and time of the row it is inserted at, but nothing measured:
    // no value may look measured that was not.
    TSchwelle *step = Test.Steps().Insert(Row - 1);
    if (step) {
        // Only the measured values are cleared; load, time and the values the grid does not show
        // stay as Insert left them.
        step->HF = 0;
        step->Lactat = 0;
        step->Borg = 0;
    }
    Test.SetModified();
    // Inserting above the end of load shifts the end down with its step. An insert at the end
    // step's own row leaves the index on the new step.
    if (Row - 1 < Test.HBEndIndex())
        Test.SetHBEndIndex(Test.HBEndIndex() + 1);
    keepLoadEndInSteps(Test);
}

void SetLoadEndAtRow(TTest &Test, int Row)
{
    // Row 1 sets the end at step 0; the header row is ignored.
    if (Row >= 1)
        Test.SetHBEndIndex(Row - 1);
}

TStepPhase PhaseOfRow(const TTest &Test, int Row)
{
    if (Row <= 1)
        return sp_Rest;
    // Example: with the end of load at 4, row 1 is rest, rows 2 to 5 are load and rows from 6 on
    // are recovery.
    return Row <= Test.HBEndIndex() + 1 ? sp_Load : sp_Recovery;
}

bool IsBorgRating(int Value)
{
    return Value >= 6 && Value <= 20;
}

QString StepDeleteQuestion(const TTest &Test, int Index)
{
    const TSchwelle *step = Test.Steps().Items(Index);
    // A step without heart rate, lactate or a valid rating is deleted without a question.
    if (!step || (step->HF <= 0 && step->Lactat <= 0 && !IsBorgRating(step->Borg)))
        return QString();
    const TStepRow shown = shownTexts(*step, Test.LoadUnit());
    QStringList values;
    // Empty cells, such as an unrated Borg cell, are left out of the list.
    for (int c = 0; c < StepColumnCount; ++c)
        if (!shown[size_t(c)].isEmpty())
            values << shown[size_t(c)];
    // Step Index is grid row Index + 1.
    return Translate(QStringLiteral("Zeile %1 (%2) enthält Messwerte. Diese Zeile wirklich löschen?"),
                     QStringLiteral("MainGrid_DeleteMeasured"))
        .arg(Index + 1)
        .arg(values.join(QStringLiteral("; ")));
}

int BorgColor(int Rating)
{
    if (!IsBorgRating(Rating))
        return -1;
    // The rating maps linearly onto 0 to 100 percent: 6 gives 0, 13 gives 50 and 20 gives 100.
    const double percent = (Rating - 6) / 14.0 * 100.0;
    return DarkerOrLighter(ColorBlend(0x008000, 0x00FFFF, 0x0000FF, true, percent), 50);
}
