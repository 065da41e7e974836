// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/trainingplancalendar.h"

#include "frame/translate.h"
#include "model/personfields.h"
#include "model/trainingplan.h"
#include "model/unitcaptions.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace {

// Pads to at least two digits with '0'; larger values keep all digits, so 100 hours gives "100".
QString twoDigits(long long Value)
{
    return QStringLiteral("%1").arg(Value, 2, 10, QLatin1Char('0'));
}

// Succeeds only when two digit characters stand at From; shorter text or any other character fails
// and leaves Value unchanged.
bool digitsAt(const QString &Text, int From, int &Value)
{
    const QString part = Text.mid(From, 2);
    if (part.size() != 2 || !part.at(0).isDigit() || !part.at(1).isDigit())
        return false;
    Value = part.toInt();
    return true;
}

} // namespace

QStringList CalendarHeadings()
{
    return {Translate(QStringLiteral("Datum"), QStringLiteral("General_Date")),
            Translate(QStringLiteral("TB"), QStringLiteral("General_Zone")),
            Translate(QStringLiteral("Dauer [hh:mm]"), QStringLiteral("General_Duration")),
            Translate(QStringLiteral("Trainingsinhalt"), QStringLiteral("General_Trainingcontent"))};
}

// Negatives show as 00:00 and leftover seconds are dropped: 5430 s gives "01:30".
QString DurationText(int Seconds)
{
    const int s = std::max(0, Seconds);
    return twoDigits(s / 3600) + QLatin1Char(':') + twoDigits((s / 60) % 60);
}

// Digits are read at positions 0-1 and 3-4; position 2 is not checked and minutes are not limited,
// so "00:75" gives 4500. Any unreadable text gives 600 s.
int DurationFromText(const QString &Text)
{
    int hours = 0;
    int minutes = 0;
    if (!digitsAt(Text, 0, hours) || !digitsAt(Text, 3, minutes))
        return 600;
    return hours * 3600 + minutes * 60;
}

// 3725 s gives "01:02:05"; negatives show as zeros.
QString TotalTimeText(int Seconds)
{
    const long long s = std::max(0, Seconds);
    return twoDigits(s / 3600) + QLatin1Char(':') + twoDigits((s / 60) % 60) + QLatin1Char(':') + twoDigits(s % 60);
}

TCalendarView CalendarView(const TTrainingPlan &Plan)
{
    TCalendarView view;
    const QString format = UnitFormat(mgu_Datetime);
    view.Rows.reserve(size_t(Plan.CountTE()));
    for (int k = 0; k < Plan.CountTE(); ++k) {
        const TTrainingDay *day = Plan.DayAt(k);
        TCalendarRow row;
        const double date = Plan.DayDate(k);
        row.Date = FormatByPattern(format, date);
        // date counts days from 30 Dec 1899; floor drops the time of day, and Qt's dayOfWeek gives
        // 7 for Sunday.
        row.Sunday = QDate(1899, 12, 30).addDays(qint64(std::floor(date))).dayOfWeek() == 7;
        // A day without a valid zone leaves the row's zone fields at their defaults.
        if (const TTrainingZone *zone = Plan.ZoneAt(day->TB)) {
            row.Zone = day->TB;
            row.ZoneName = zone->Name;
            row.ZoneColor = zone->Farbe;
        }
        row.Duration = DurationText(day->DauerSec);
        row.Content = day->Inhalt;
        view.Rows.push_back(row);
    }
    view.TotalTime = TotalTimeText(Plan.TotalTrainTime());
    return view;
}

bool ApplyCalendar(TTrainingPlan &Plan, const TCalendarInput &Input, QString *Error)
{
    bool ok = false;
    const int count = Input.DayCount.trimmed().toInt(&ok);
    // A bad count returns before anything is written, so the plan stays as it was.
    if (!ok || count < 0 || count > MaxCalendarDays) {
        if (Error)
            *Error = Translate(QStringLiteral("\"%1\" ist keine gültige Anzahl von Tagen (0 bis %2)."),
                               QStringLiteral("TBEditor_InvalidDayCount"))
                         .arg(Input.DayCount)
                         .arg(MaxCalendarDays);
        return false;
    }
    Plan.SetChanged(true);
    // The days are resized before the rows are read so DayAt covers them; rows past the count, or
    // with an empty date, are skipped and keep their old values.
    Plan.SetCountTE(count);
    Plan.SetBorder(Input.Border == 1 ? tbb_End : tbb_Start);
    Plan.SetDate(Input.Date);
    Plan.SetComment(JoinDelimited(Input.Comment));
    for (size_t i = 0; i < Input.Rows.size(); ++i) {
        const TCalendarInputRow &row = Input.Rows[i];
        TTrainingDay *day = Plan.DayAt(int(i));
        if (!day || row.Date.isEmpty())
            continue;
        // ZoneNumber counts from 1, matching FillList's objects; 0 gives -1, no zone.
        day->TB = row.ZoneNumber - 1;
        day->DauerSec = DurationFromText(row.Duration);
        day->Inhalt = row.Content;
    }
    return true;
}

bool CalendarAcceptsZoneDrop(int Column, int Row, int RowCount)
{
    // Row 0 is refused, as is any row at or past RowCount.
    return Column == CalendarZoneColumn && Row >= 1 && Row < RowCount;
}

void RemoveTraining(TTrainingPlan &Plan, int Day)
{
    // Only the zone and duration are cleared; the content text stays, and an index that is no day
    // changes nothing.
    if (TTrainingDay *day = Plan.DayAt(Day)) {
        day->TB = -1;
        day->DauerSec = 0;
        Plan.SetChanged(true);
    }
}
