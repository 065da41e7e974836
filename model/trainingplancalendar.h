// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The training calendar of the plan editor as rows of texts, and the way typed rows go back
// into the plan. Day r of the plan is calendar row r + 1; row 0 holds the headings.
#include <QString>
#include <QStringList>
#include <vector>

class TTrainingPlan;

struct TCalendarRow
{
    QString Date; // short date
    bool Sunday = false;
    int Zone = -1;      // zone index, -1 none (the cell's number is Zone + 1)
    QString ZoneName;   // empty for none
    int ZoneColor = -1; // blue-green-red, -1 for none
    QString Duration;   // "hh:nn"
    QString Content;
};

// What the editor shows besides the grid.
struct TCalendarView
{
    std::vector<TCalendarRow> Rows; // one per day; none for a plan without days
    QString TotalTime;              // "hh:nn:ss" of the training time on days with a zone
};

TCalendarView CalendarView(const TTrainingPlan &Plan);
// The calendar headings: date, zone, duration, content (translated).
QStringList CalendarHeadings();

// "hh:nn" of a duration in seconds (hours beyond 99 keep all their digits).
QString DurationText(int Seconds);
// Seconds of a duration cell: hours from characters 1-2 and minutes from 4-5 ("01:30");
// 600 when they are not numbers.
int DurationFromText(const QString &Text);
// Hours, minutes and seconds, each with at least two digits.
QString TotalTimeText(int Seconds);

// One typed row of the calendar; a row whose date cell is empty is no day and is skipped.
struct TCalendarInputRow
{
    QString Date;
    int ZoneNumber = 0; // zone index + 1, 0 none
    QString Duration;
    QString Content;
};

struct TCalendarInput
{
    QString DayCount;                    // as typed
    int Border = 0;                      // index of the border list (0 from, 1 to)
    double Date = 0;                     // day number of the date picker
    QStringList Comment;                 // lines of the recommendations memo
    std::vector<TCalendarInputRow> Rows; // rows 1 … of the grid
};

// Ten years of days; a longer count is a typing slip, not a plan.
constexpr int MaxCalendarDays = 3660;

// Calendar to plan: marks the plan changed, sets the day count (appending empty days or
// deleting from the end), the border, the date, the comment as one delimited text and each
// day from its row. A day count that is not a whole number from 0 to MaxCalendarDays changes
// nothing and gives false with the reason.
bool ApplyCalendar(TTrainingPlan &Plan, const TCalendarInput &Input, QString *Error = nullptr);

// Only a zone cell of a day row takes a dropped zone.
bool CalendarAcceptsZoneDrop(int Column, int Row, int RowCount);
constexpr int CalendarDateColumn = 1;
constexpr int CalendarZoneColumn = 2;
constexpr int CalendarDurationColumn = 3;
constexpr int CalendarContentColumn = 4;

// The day Day (0 …) gets no training: zone -1 and no duration; the plan is marked changed.
void RemoveTraining(TTrainingPlan &Plan, int Day);
