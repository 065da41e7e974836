// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the training-plan editor: the calendar as rows and back, durations, the day
// count, adding and removing zones, the zone fields and their illustration.
#include "frame/numbers.h"
#include "model/personfields.h"
#include "model/trainingplan.h"
#include "model/trainingplancalendar.h"
#include "model/trainingplanzones.h"
#include "model/unitcaptions.h"

#include <QDate>
#include <QtTest>

namespace {

// Turns a calendar date into whole days counted from 30 December 1899, the day number that the
// plan dates and FormatUnitValue take; for example, 1 January 1900 gives 2.
double day(int Year, int Month, int Day)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(Year, Month, Day)));
}

// The text the calendar shows in its Date column. It is built through the date unit so the
// expectation follows the active date pattern.
QString shortDate(int Year, int Month, int Day)
{
    return FormatUnitValue(mgu_Datetime, day(Year, Month, Day));
}

// Three zones A, B, C and Days days starting at Date.
void makePlan(TTrainingPlan &Plan, int Days, double Date)
{
    const char *names[] = {"A", "B", "C"};
    // Zone i gets Min 60+10i and Max 70+10i, so A is 60–70, B 70–80 and C 80–90. Each colour sits
    // one byte further up (0x10, 0x1000, 0x100000), so B at index 1 is the 0x1000 that
    // calendarRows expects.
    for (int i = 0; i < 3; ++i) {
        TTrainingZone *zone = Plan.AddTB();
        zone->Name = QString::fromLatin1(names[i]);
        zone->Min = 60 + 10 * i;
        zone->Max = 70 + 10 * i;
        zone->Farbe = 0x10 << (8 * i);
    }
    Plan.SetCountTE(Days);
    Plan.SetDate(Date);
}

// Builds the editor input exactly as the calendar shows the plan, so a test only changes the
// fields it cares about before applying. Rows hold a 0-based zone index with -1 for none, while
// the input wants a 1-based number: no zone becomes 0 and B (index 1) becomes 2.
TCalendarInput inputOf(const TTrainingPlan &Plan)
{
    TCalendarInput input;
    input.DayCount = QString::number(Plan.CountTE());
    input.Border = Plan.Border();
    input.Date = Plan.Date();
    for (const TCalendarRow &row : CalendarView(Plan).Rows)
        input.Rows.push_back({row.Date, row.Zone + 1, row.Duration, row.Content});
    return input;
}

} // namespace

class TestTrainingPlanEditor : public QObject
{
    Q_OBJECT
private slots:
    // Set once for all slots, so "2,5" in the day-count data is read as a decimal number rather
    // than as letters.
    void initTestCase() { SetDecimalSeparator(QLatin1Char(',')); }

    void calendarRows()
    {
        TTrainingPlan plan;
        makePlan(plan, 3, day(2025, 3, 10));
        // Day 0 in zone index 1 (B) with 5400 s, which the row must show as hours and minutes,
        // "01:30".
        plan.DayAt(0)->TB = 1;
        plan.DayAt(0)->DauerSec = 5400;
        plan.DayAt(0)->Inhalt = QStringLiteral("Grundlage");
        plan.DayAt(1)->TB = 7; // a zone that is gone
        plan.DayAt(1)->DauerSec = 3600;
        // Day 1 points at index 7 while only three zones exist, so its row has Zone -1 and an
        // empty name. Its 3600 s are left out of TotalTime, which is 5400 s.
        const TCalendarView view = CalendarView(plan);
        QCOMPARE(int(view.Rows.size()), 3);
        QCOMPARE(view.Rows[0].Date, shortDate(2025, 3, 10));
        QCOMPARE(view.Rows[0].Zone, 1);
        QCOMPARE(view.Rows[0].ZoneName, QStringLiteral("B"));
        QCOMPARE(view.Rows[0].ZoneColor, 0x1000);
        QCOMPARE(view.Rows[0].Duration, QStringLiteral("01:30"));
        QCOMPARE(view.Rows[0].Content, QStringLiteral("Grundlage"));
        QCOMPARE(view.Rows[1].Zone, -1);
        QVERIFY(view.Rows[1].ZoneName.isEmpty());
        // Only days with a zone count.
        QCOMPARE(view.TotalTime, QStringLiteral("01:30:00"));
        // 16 March 2025 is a Sunday.
        plan.SetDate(day(2025, 3, 14));
        // Starting on Friday 14 March, rows 0, 1 and 2 are the 14th, 15th and 16th, so only row 2
        // is a Sunday. CalendarView is rebuilt after SetDate because the view taken earlier holds
        // the old dates.
        QCOMPARE(CalendarView(plan).Rows[2].Sunday, true);
        QCOMPARE(CalendarView(plan).Rows[1].Sunday, false);
    }

    // With tbb_End the plan date is where the plan stops. Three days before 10 March run from the
    // 7th to the 9th, and the date itself is not a row.
    void planEndingAtItsDate()
    {
        TTrainingPlan plan;
        makePlan(plan, 3, day(2025, 3, 10));
        plan.SetBorder(tbb_End);
        const TCalendarView view = CalendarView(plan);
        QCOMPARE(view.Rows[0].Date, shortDate(2025, 3, 7));
        QCOMPARE(view.Rows[2].Date, shortDate(2025, 3, 9));
        // A plan with no days gives no rows and a zero total that is still formatted as hh:mm:ss.
        TTrainingPlan empty;
        QVERIFY(CalendarView(empty).Rows.empty());
        QCOMPARE(CalendarView(empty).TotalTime, QStringLiteral("00:00:00"));
    }

    // Durations are typed into an hh:mm mask; 10:05 is 10·3600 + 5·60 = 36300 s. Text that is not
    // two digits, a colon and two digits (letters, a single hour digit, blanks, empty) falls back
    // to 600 s as a whole. "ab:30" therefore gives 600, not the 30 minutes it contains.
    void durations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("seconds");
        QTest::newRow("hours and minutes") << "01:30" << 5400;
        QTest::newRow("long") << "10:05" << 36300;
        QTest::newRow("zero") << "00:00" << 0;
        QTest::newRow("letters for hours") << "ab:30" << 600;
        QTest::newRow("one digit") << "1:30" << 600;
        QTest::newRow("blank mask") << "  :  " << 600;
        QTest::newRow("empty") << "" << 600;
    }
    void durations()
    {
        QFETCH(QString, text);
        QTEST(DurationFromText(text), "seconds");
    }

    void durationTexts()
    {
        // DurationText gives hh:mm for a day and TotalTimeText gives hh:mm:ss for the sum. 3·3600
        // + 5·60 + 7 = 11107 s reads 03:05:07, and hours are not capped at two digits, so 120 h is
        // "120:00:00".
        QCOMPARE(DurationText(5400), QStringLiteral("01:30"));
        QCOMPARE(DurationText(0), QStringLiteral("00:00"));
        QCOMPARE(TotalTimeText(3 * 3600 + 5 * 60 + 7), QStringLiteral("03:05:07"));
        QCOMPARE(TotalTimeText(120 * 3600), QStringLiteral("120:00:00"));
    }

    // The typed rows go into the days; rows without a date are no days.
    void calendarToPlan()
    {
        TTrainingPlan plan;
        makePlan(plan, 2, day(2025, 3, 10));
        TCalendarInput input = inputOf(plan);
        input.DayCount = QStringLiteral("3");
        // The border arrives as an integer index; 1 is read back as tbb_End.
        input.Border = 1;
        input.Date = day(2025, 4, 1);
        // The comment lines are stored joined in one string; SplitDelimited has to give back the
        // same two lines.
        input.Comment = {QStringLiteral("locker bleiben"), QStringLiteral("viel trinken")};
        // Zone number 3 is stored as index 2 (C), and number 1 as index 0.
        input.Rows[0].ZoneNumber = 3;
        input.Rows[0].Duration = QStringLiteral("00:45");
        input.Rows[0].Content = QStringLiteral("Intervalle 4 x 4 min");
        input.Rows[1].ZoneNumber = 1;
        // An unreadable duration does not refuse the input; it is stored as the 600 s fallback
        // seen in durations.
        input.Rows[1].Duration = QStringLiteral("xx:yy");
        // Loading the plan through makePlan leaves it unchanged; only ApplyCalendar sets the flag.
        QVERIFY(!plan.Changed());
        QVERIFY(ApplyCalendar(plan, input));
        QVERIFY(plan.Changed());
        QCOMPARE(plan.CountTE(), 3);
        QCOMPARE(plan.Border(), tbb_End);
        QCOMPARE(plan.Date(), day(2025, 4, 1));
        QCOMPARE(SplitDelimited(plan.Comment()), input.Comment);
        QCOMPARE(plan.DayAt(0)->TB, 2);
        QCOMPARE(plan.DayAt(0)->DauerSec, 2700);
        QCOMPARE(plan.DayAt(0)->Inhalt, QStringLiteral("Intervalle 4 x 4 min"));
        QCOMPARE(plan.DayAt(1)->TB, 0);
        QCOMPARE(plan.DayAt(1)->DauerSec, 600);
        // The new third day has no row yet.
        QCOMPARE(plan.DayAt(2)->TB, -1);
        QCOMPARE(plan.DayAt(2)->DauerSec, 0);

        // Fewer days: deleted from the end.
        input = inputOf(plan);
        input.DayCount = QStringLiteral("1");
        QVERIFY(ApplyCalendar(plan, input));
        QCOMPARE(plan.CountTE(), 1);
        QCOMPARE(plan.DayAt(0)->TB, 2);
    }

    // Counts that are not a whole number from zero up to about ten years of days. 100000 days is
    // far beyond that, and "2,5" is a decimal under the comma separator.
    void unusableDayCountKeepsTheDays_data()
    {
        QTest::addColumn<QString>("count");
        QTest::newRow("letters") << "zwei";
        QTest::newRow("decimal") << "2,5";
        QTest::newRow("negative") << "-1";
        QTest::newRow("beyond ten years") << "100000";
        QTest::newRow("empty") << "";
    }
    void unusableDayCountKeepsTheDays()
    {
        QFETCH(QString, count);
        TTrainingPlan plan;
        makePlan(plan, 2, day(2025, 3, 10));
        plan.DayAt(0)->TB = 1;
        TCalendarInput input = inputOf(plan);
        input.DayCount = count;
        input.Rows[0].ZoneNumber = 3;
        QString error;
        // The refusal comes before any row is written: the day count stays 2, day 0 keeps index 1
        // although row 0 asks for number 3, and Changed stays false. The error quotes the typed
        // count in double quotes, so even an empty count shows up as "".
        QVERIFY(!ApplyCalendar(plan, input, &error));
        QVERIFY2(error.contains(QLatin1Char('"') + count + QLatin1Char('"')), qPrintable(error));
        QCOMPARE(plan.CountTE(), 2);
        QCOMPARE(plan.DayAt(0)->TB, 1);
        QVERIFY(!plan.Changed());
    }

    void dropTargetsAndRemovingATraining()
    {
        // Only the zone column takes a dropped zone. With 3 as the last argument, 1 is accepted
        // while 0 and 3 are refused.
        QVERIFY(CalendarAcceptsZoneDrop(CalendarZoneColumn, 1, 3));
        QVERIFY(!CalendarAcceptsZoneDrop(CalendarZoneColumn, 0, 3));
        QVERIFY(!CalendarAcceptsZoneDrop(CalendarZoneColumn, 3, 3));
        QVERIFY(!CalendarAcceptsZoneDrop(CalendarDateColumn, 1, 3));
        TTrainingPlan plan;
        makePlan(plan, 2, day(2025, 3, 10));
        plan.DayAt(1)->TB = 2;
        plan.DayAt(1)->DauerSec = 1800;
        // Removing the training of day 1 sets it to no zone and zero duration and marks the plan
        // changed. The day itself stays.
        RemoveTraining(plan, 1);
        QCOMPARE(plan.DayAt(1)->TB, -1);
        QCOMPARE(plan.DayAt(1)->DauerSec, 0);
        QVERIFY(plan.Changed());
    }

    void addingZones()
    {
        TTrainingPlan plan;
        // With no selection (-1) the new zone is appended, and AddZone returns its index. It
        // equals a default TTrainingZone, whose defaults are the name "?", tb_IANS and colour 255.
        QCOMPARE(AddZone(plan, -1), 0);
        const TTrainingZone fresh;
        QVERIFY(*plan.ZoneAt(0) == fresh);
        QCOMPARE(plan.ZoneAt(0)->Name, QStringLiteral("?"));
        QCOMPARE(plan.ZoneAt(0)->Bezug, tb_IANS);
        QCOMPARE(plan.ZoneAt(0)->Farbe, 255);

        TTrainingPlan three;
        makePlan(three, 0, 0);
        // The first of three selected: a copy of it is inserted before it.
        QCOMPARE(AddZone(three, 0), 0);
        QCOMPARE(three.CountTB(), 4);
        QCOMPARE(three.ZoneAt(0)->Name, QStringLiteral("A"));
        QCOMPARE(three.ZoneAt(1)->Name, QStringLiteral("A"));
        // The last selected: a new zone is appended.
        QCOMPARE(AddZone(three, 3), 4);
        QCOMPARE(three.ZoneAt(4)->Name, QStringLiteral("?"));
    }

    // RemoveZone returns the index to select next. Removing B from A, B, C leaves C at 1 and
    // returns 1; removing that last zone returns 0; removing the only zone returns -1, and so does
    // an empty plan.
    void removingZones()
    {
        TTrainingPlan plan;
        makePlan(plan, 1, 0);
        plan.DayAt(0)->TB = 2;
        QCOMPARE(RemoveZone(plan, 1), 1);
        QCOMPARE(plan.ZoneAt(1)->Name, QStringLiteral("C"));
        // Days keep their stored index.
        QCOMPARE(plan.DayAt(0)->TB, 2);
        QCOMPARE(RemoveZone(plan, 1), 0);
        QCOMPARE(RemoveZone(plan, 0), -1);
        QCOMPARE(plan.CountTB(), 0);
        QCOMPARE(RemoveZone(plan, 0), -1);
    }

    void zoneFields()
    {
        TTrainingZone zone;
        zone.Orientierung = to_lactat;
        zone.Bezug = tb_Max;
        zone.Min = 59.9;
        zone.Max = 85.2;
        zone.BezugRuhe = true;
        // Min and Max become whole numbers by cutting off the fraction (59.9 gives 59, not 60).
        // Reference is the position in the threshold list, so tb_Max is 2 and tb_IAS is 0.
        // Quantity is the Orientierung value, and Base is 1 when BezugRuhe is set.
        TZoneFields f = ZoneFields(zone);
        QCOMPARE(f.Min, 59);
        QCOMPARE(f.Max, 85);
        QCOMPARE(f.Reference, 2);
        QCOMPARE(f.Quantity, int(to_lactat));
        QCOMPARE(f.Base, 1);
        f.Reference = 0;
        f.Quantity = to_HF;
        f.Base = 0;
        f.Name = QStringLiteral("GA1");
        ApplyZoneFields(zone, f);
        QCOMPARE(zone.Bezug, tb_IAS);
        QCOMPARE(zone.Orientierung, to_HF);
        // The cut integer is written back, so the 59.9 of the zone is now 59.
        QCOMPARE(zone.Min, 59.0);
        QCOMPARE(zone.BezugRuhe, false);
        QCOMPARE(zone.Name, QStringLiteral("GA1"));

        // A zone on a threshold the list does not offer keeps it.
        TTrainingZone ventilatory;
        ventilatory.Bezug = tb_RCP;
        TZoneFields v = ZoneFields(ventilatory);
        // -1 means the threshold is not in the list. Applying the fields then leaves Bezug alone
        // while Max still takes the typed 95.
        QCOMPARE(v.Reference, -1);
        v.Max = 95;
        ApplyZoneFields(ventilatory, v);
        QCOMPARE(ventilatory.Bezug, tb_RCP);
        QCOMPARE(ventilatory.Max, 95.0);
    }

    void illustration()
    {
        TTrainingZone load;
        // A default zone with a watt load shows load marks only, without the base field, labelled
        // 0% at the top left and 100% at the bottom right. The top right combines the threshold,
        // "IANS", with the load caption and unit.
        const TZoneIllustration l = ZoneIllustration(ZoneFields(load), mgu_ActWatt);
        QVERIFY(l.LoadMarks && !l.BandMarks && !l.BaseVisible);
        QCOMPARE(l.TopLeft, QStringLiteral("0%"));
        QCOMPARE(l.BottomRight, QStringLiteral("100%"));
        QCOMPARE(l.TopRight, QStringLiteral("IANS Belastung [Watt]"));

        TTrainingZone lactate;
        lactate.Orientierung = to_lactat;
        lactate.Bezug = tb_IAS;
        lactate.BezugRuhe = true;
        // A lactate zone on a rest base turns the picture around: band marks, a visible base, 100%
        // at the top left, 0% at the bottom left, and "Ruhe - " plus the long lactate caption at
        // the bottom right.
        const TZoneIllustration la = ZoneIllustration(ZoneFields(lactate), mgu_ActWatt);
        QVERIFY(la.BandMarks && !la.LoadMarks && la.BaseVisible);
        QCOMPARE(la.TopLeft, QStringLiteral("100%"));
        QCOMPARE(la.BottomLeft, QStringLiteral("0%"));
        QCOMPARE(la.BottomRight, QStringLiteral("Ruhe - ") + UnitCaption(mgu_Lactate, false));
        // For a speed unit, the first quantity offered is the load, with the speed unit in
        // brackets.
        QCOMPARE(QuantityItems(mgu_Actkmh).at(0), QStringLiteral("Belastung [km/h]"));
    }
};

// Runs the slots without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTrainingPlanEditor)
#include "test_trainingplaneditor.moc"
