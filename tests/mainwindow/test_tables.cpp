// SPDX-License-Identifier: GPL-3.0-or-later
// What the result grid, the zone grid and the calendar show for a test and a plan.
#include "mainwindowfixture.h"
#include "testhome.h"

#include "evaluation/evaluate.h"
#include "evaluation/resulttable.h"
#include "evaluation/zonetable.h"
#include "frame/numbers.h"
#include "model/test.h"
#include "model/trainingplan.h"
#include "model/unitcaptions.h"

#include <QDate>
#include <QtTest>

// Checks the grids that ResultTable, ZoneTable and ScheduleTable build, read as Text(column, row),
// where row 0 holds captions; the private day helper turns a date into days since 30 December
// 1899, the serial that plan dates use.
class TestTables : public QObject
{
    Q_OBJECT

    static double day(int Y, int M, int D) { return QDate(1899, 12, 30).daysTo(QDate(Y, M, D)); }

private slots:
    // Every expected number text below uses a decimal comma, so the separator is set once before
    // any test runs.
    void initTestCase() { SetDecimalSeparator(QLatin1Char(',')); }

    // Each row gives a load unit, the row count of the result grid, the caption in row 6 and the
    // MAX cell in row 6; MAX is 380 in the chosen unit and the body weight is 75.5 kg.
    void resultRowsByLoadUnit_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("maxCell");
        // MAX is the last main step: 380 in the test's unit.
        QTest::newRow("watt per kg") << int(mgu_ActWatt) << 7 << "Watt/kg"
                                     << FormatFloat(QStringLiteral("#0.#"), 380 / 75.5);
        QTest::newRow("kpm per kg") << int(mgu_kpm_min) << 7 << "kpm/min/kg"
                                    << FormatFloat(QStringLiteral("#0.#"), 380 / 75.5);
        // The pace is cut to whole seconds: 380 km/h covers 1000 m in 3600 / 380 ≈ 9.47 s, shown
        // as 9; at 380 m/s, 1000 / 380 ≈ 2.63 s is shown as 2, not 3.
        QTest::newRow("km/h pace") << int(mgu_Actkmh) << 7 << "pro 1000 m"
                                   << "00:00:09";
        QTest::newRow("m/s pace") << int(mgu_ms) << 7 << "pro 1000 m"
                                  << "00:00:02";
        // With an incline load there is no row 6, so both the caption and the cell read as empty.
        QTest::newRow("incline no row") << int(mgu_Neigung) << 6 << ""
                                        << "";
    }
    void resultRowsByLoadUnit()
    {
        QFETCH(int, unit);
        TTest test;
        FillRealisticTest(test);
        test.SetLoadUnit(static_cast<TMeasUnit>(unit));
        EvaluateTest(test);
        const TGridTable t = ResultTable(&test);
        QTEST(t.Rows, "rows");
        QTEST(t.Text(0, 6), "caption");
        QTEST(t.Text(rc_MAX, 6), "maxCell");
        // Column 4 is the share of the maximum, so the MAX row is always 100 %.
        QCOMPARE(t.Text(rc_MAX, 4), QStringLiteral("100,0"));
        QCOMPARE(t.Color(rc_IANS, 0), ResultColIANSColor);
        QCOMPARE(t.Color(rc_MAX, 0), 0x0000FF);
    }

    void speedPaceOfTwoMmolWithoutLoad()
    {
        TTest test;
        FillRealisticTest(test);
        test.SetLoadUnit(mgu_Actkmh);
        // Step 0 gets load 0 and each later step i gets 8 + i, so the loads rise step by step.
        for (int i = 0; i < test.Steps().Count(); ++i)
            test.Steps().Items(i)->Last = i == 0 ? 0 : 8 + i;
        EvaluateTest(test);
        TEvaluationResult result = test.Result();
        // With the 2 mmol threshold cleared there is no load to turn into a pace, and the cell
        // shows the dashed placeholder.
        result.AerobeSchwelle = TSchwelle();
        test.SetResult(result);
        const TGridTable t = ResultTable(&test);
        QCOMPARE(t.Text(rc_2mmol, 6), QStringLiteral("--:--:--"));
        // 16 km/h at the maximum: 1000 m in 3:45.
        QCOMPARE(t.Text(rc_MAX, 6), QStringLiteral("00:03:45"));
    }

    // A threshold that could not be determined is no threshold at 0 W and 0 mmol/l.
    void undeterminedThresholdShowsEmptyCells()
    {
        TTest test;
        FillRealisticTest(test);
        EvaluateTest(test);
        TEvaluationResult result = test.Result();
        result.SechsLactat = TSchwelle();
        test.SetResult(result);
        const TGridTable t = ResultTable(&test);
        // Row 0 holds captions, so the check starts at row 1; only the cleared threshold's column
        // goes empty, while the 4 mmol column stays filled.
        for (int row = 1; row < t.Rows; ++row) {
            QCOMPARE(t.Text(rc_6mmol, row), QString());
            QVERIFY(!t.Text(rc_4mmol, row).isEmpty());
        }
        // Zones that lean on thresholds no longer there show unknown bounds, never "0 - 0".
        test.SetIAS(TSchwelle());
        test.SetIANS(TSchwelle());
        const TGridTable zones = ZoneTable(&test, test.TrainingPlan(), 1);
        bool unknown = false;
        // Column 0 holds the zone names; its text in row c is the failure message for column c.
        for (int c = 1; c < zones.Cols; ++c) {
            QVERIFY2(zones.Text(c, 1) != QStringLiteral("0 - 0"), qPrintable(zones.Text(0, c)));
            unknown = unknown || zones.Text(c, 1).contains(BoundUnknownText);
        }
        QVERIFY(unknown);
    }

    void dragShowsShareOfMaximum()
    {
        TTest test;
        FillRealisticTest(test);
        EvaluateTest(test);
        const TGridTable quiet = ResultTable(&test);
        QVERIFY(!quiet.Text(rc_IANS, 1).contains(QLatin1Char('=')));
        // Passing a column marks it as the one being dragged; only that column gets the
        // "load=share%" form, for example 300 W gives "300=78,9%" against the maximum of 380.
        const TGridTable drag = ResultTable(&test, rc_IANS);
        const QString expected = FormatFloat(QStringLiteral("0"), test.IANS().Last) + QLatin1Char('=') +
                                 FloatToStrFixed(test.IANS().Last / 380.0 * 100.0, 1) + QLatin1Char('%');
        QCOMPARE(drag.Text(rc_IANS, 1), expected);
        QVERIFY(drag.Text(rc_IAS, 3).endsWith(QLatin1Char('%')));
        QVERIFY(!drag.Text(rc_4mmol, 1).contains(QLatin1Char('=')));
    }

    // A bare TTest with a maximum of 200 W and 70 kg fills only row 5 and row 6 of the MAX column;
    // the per-kg value is 200 / 70 ≈ 2.86, shown as "2,9".
    void twoStepTestShowsOnlyEnergyAndPerKg()
    {
        TTest test; // two steps
        test.SetLoadUnit(mgu_ActWatt);
        T_TestHeader header = test.Header();
        header.Gewicht = 70;
        test.SetHeader(header);
        TEvaluationResult result;
        result.MaxWert.Last = 200;
        test.SetResult(result);
        const TGridTable t = ResultTable(&test);
        for (int row = 1; row <= 4; ++row)
            QCOMPARE(t.Text(rc_MAX, row), QString());
        QCOMPARE(t.Text(rc_MAX, 5), QStringLiteral("837"));
        QCOMPARE(t.Text(rc_MAX, 6), QStringLiteral("2,9"));
    }

    void zoneGridByUnit()
    {
        TTest test;
        FillRealisticTest(test);
        EvaluateTest(test);
        // In this layout the grid has 6 columns and 5 rows; watt bounds have no decimals, and
        // heart-rate bounds in row 3 are rounded to multiples of 5.
        TGridTable t = ZoneTable(&test, test.TrainingPlan(), 5);
        QCOMPARE(t.Cols, 6);
        QCOMPARE(t.Rows, 5);
        QCOMPARE(t.Text(1, 0), QStringLiteral("REKOM"));
        QVERIFY(!t.Text(1, 1).contains(QLatin1Char(',')));
        // Heart rates in multiples of 5.
        for (const QString &hr : t.Text(2, 3).split(QStringLiteral(" - ")))
            QCOMPARE(hr.toInt() % 5, 0);
        test.SetLoadUnit(mgu_Actkmh);
        EvaluateTest(test);
        t = ZoneTable(&test, test.TrainingPlan(), 1);
        // Speed units add a sixth row captioned with the pace, and the speed bounds carry a
        // decimal comma.
        QCOMPARE(t.Rows, 6);
        QCOMPARE(t.Text(0, 5), QStringLiteral("pro 1000 m"));
        QVERIFY(t.Text(1, 1).contains(QLatin1Char(',')));

        TTrainingPlan empty;
        // A plan without zones leaves only the caption column.
        QCOMPARE(ZoneTable(&test, empty, 1).Cols, 1);
    }

    void scheduleDatesAndContents()
    {
        TTest test;
        FillRealisticTest(test);
        EvaluateTest(test);
        TTrainingPlan plan;
        plan.AddTB()->Name = QStringLiteral("GA1");
        for (int k = 0; k < 7; ++k) {
            PTrainingDay d = plan.AddTE();
            // Day 3 gets zone -1, meaning no zone, so its zone cell stays empty; every day lasts
            // 5400 s, shown as 01:30.
            d->TB = k == 3 ? -1 : 0;
            d->DauerSec = 5400;
            d->Inhalt = QStringLiteral("Tag %1").arg(k);
        }
        plan.SetDate(day(2024, 3, 10));
        // With the end border, the date marks the day after the last one, so seven days end on 9
        // March and start on 3 March.
        plan.SetBorder(tbb_End);
        const TGridTable t = ScheduleTable(&test, plan);
        QCOMPARE(t.Rows, 8);
        // Anchored at its end: 3 March to 9 March; 3 March 2024 is a Sunday.
        QCOMPARE(t.Text(0, 1), FormatByPattern(UnitFormat(mgu_Datetime), day(2024, 3, 3)));
        QCOMPARE(t.Text(0, 7), FormatByPattern(UnitFormat(mgu_Datetime), day(2024, 3, 9)));
        // The Sunday column is grey and the following weekdays are white.
        QCOMPARE(t.Color(0, 1), 0xC0C0C0);
        QCOMPARE(t.Color(0, 2), 0xFFFFFF);
        QCOMPARE(t.Text(1, 1), QStringLiteral("GA1"));
        QCOMPARE(t.Text(1, 4), QString()); // no zone on day 3
        QCOMPARE(t.Text(4, 1), QStringLiteral("01:30"));
        QCOMPARE(t.Text(5, 7), QStringLiteral("Tag 6"));

        TTrainingPlan none;
        // An empty plan keeps the date row and one more row, and has no pie slices.
        QCOMPARE(ScheduleTable(&test, none).Rows, 2);
        QVERIFY(PlanPieSlices(none).empty());
    }

    void pieSharesOfTrainingTime()
    {
        TTrainingPlan plan;
        FillRealisticPlan(plan);
        const std::vector<TPieSlice> slices = PlanPieSlices(plan);
        int sum = 0;
        for (const TPieSlice &s : slices) {
            QVERIFY(s.Percent > 0);
            QVERIFY(s.Label.endsWith(QStringLiteral(": ")));
            sum += s.Percent;
        }
        // Each share is rounded to a whole percent, so the sum may be off from 100 by one.
        QVERIFY(sum >= 99 && sum <= 101);
        QCOMPARE(slices.front().Label, QStringLiteral("REKOM: "));
    }
};

QTEST_MAIN(TestTables)
#include "test_tables.moc"
