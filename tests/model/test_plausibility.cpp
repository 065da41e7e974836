// SPDX-License-Identifier: GPL-3.0-or-later
// The values a lab can have measured, and the grid's refusal of the others: the ranges per
// quantity and load unit, the order of step times, and that stored files stay readable.
#include "frame/numbers.h"
#include "model/plausibility.h"
#include "model/stepgridrules.h"
#include "model/test.h"

#include <QTemporaryDir>
#include <QtTest>
#include <limits>

namespace {

// Rest and four load steps of three minutes, 100 W + 50 W, then one recovery value.
void fillSteps(TTest &Test)
{
    // Cleared first so the fixture holds exactly these six steps, even if a fresh TTest starts
    // with some.
    Test.Steps().Clear();
    const double times[] = {0, 180, 360, 540, 720, 900};
    for (int i = 0; i < 6; ++i) {
        P_Step s = Test.Steps().Add();
        s->Zeit = times[i];
        // Steps 0 and 5 carry no load; steps 1 to 4 give 100, 150, 200 and 250 W.
        s->Last = i == 0 || i == 5 ? 0 : 50 + 50 * i;
        // Heart rate rises from 70 to 170 and lactate from 1.0 to 5.0 in 0.8 steps, all inside
        // their ranges.
        s->HF = 70 + 20 * i;
        s->Lactat = 1 + 0.8 * i;
    }
    // Index 4 is the last load step (720 s, 250 W); step 5 at 900 s is the recovery value.
    Test.SetHBEndIndex(4);
    // Watt gives the grid's load column the 0 to 1500 range that the sc_Load cases expect.
    Test.SetLoadUnit(mgu_ActWatt);
}

} // namespace

class TestPlausibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SetDecimalSeparator(QLatin1Char(',')); }

    void rangesPerQuantity_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("plausible");
        // Each quantity is probed at its upper bound and just above it; the bounds are inclusive,
        // so 30 passes and 30.1 fails.
        QTest::newRow("lactate 0") << int(mgu_Lactate) << 0.0 << true;
        QTest::newRow("lactate 30") << int(mgu_Lactate) << 30.0 << true;
        QTest::newRow("lactate 30.1") << int(mgu_Lactate) << 30.1 << false;
        QTest::newRow("lactate 99999") << int(mgu_Lactate) << 99999.0 << false;
        QTest::newRow("lactate negative") << int(mgu_Lactate) << -0.5 << false;
        QTest::newRow("heart rate 250") << int(mgu_HR) << 250.0 << true;
        QTest::newRow("heart rate 251") << int(mgu_HR) << 251.0 << false;
        QTest::newRow("watts 1500") << int(mgu_ActWatt) << 1500.0 << true;
        QTest::newRow("watts 1501") << int(mgu_ActWatt) << 1501.0 << false;
        QTest::newRow("watts 99999999") << int(mgu_ActWatt) << 99999999.0 << false;
        QTest::newRow("kpm/min 9000") << int(mgu_kpm_min) << 9000.0 << true;
        QTest::newRow("kpm/min 9001") << int(mgu_kpm_min) << 9001.0 << false;
        QTest::newRow("km/h 60") << int(mgu_Actkmh) << 60.0 << true;
        QTest::newRow("km/h 61") << int(mgu_Actkmh) << 61.0 << false;
        QTest::newRow("m/s 16.7") << int(mgu_ms) << 16.7 << true;
        QTest::newRow("m/s 17") << int(mgu_ms) << 17.0 << false;
        QTest::newRow("mph 37.3") << int(mgu_mph) << 37.3 << true;
        QTest::newRow("mph 38") << int(mgu_mph) << 38.0 << false;
        QTest::newRow("incline 45") << int(mgu_Neigung) << 45.0 << true;
        QTest::newRow("incline 46") << int(mgu_Neigung) << 46.0 << false;
        // VO2 has no upper bound here, yet a negative value is still refused.
        QTest::newRow("no range, large") << int(mgu_VO2) << 1e6 << true;
        QTest::newRow("no range, negative") << int(mgu_VO2) << -1.0 << false;
        // NaN must be refused even though it lies on neither side of a bound.
        QTest::newRow("not a number") << int(mgu_HR) << std::numeric_limits<double>::quiet_NaN() << false;
    }
    void rangesPerQuantity()
    {
        QFETCH(int, unit);
        QFETCH(double, value);
        // QTEST compares the result with the "plausible" column of the current row.
        QTEST(IsPlausible(static_cast<TMeasUnit>(unit), value), "plausible");
    }

    void stepTimesInOrder_data()
    {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<int>("first");
        QTest::newRow("rising") << QList<double>{0, 180, 360} << -1;
        // The expected value is the index of the first time not above the one before: 120 after
        // 540 gives 2.
        QTest::newRow("02:00 between 09:00 and 15:00") << QList<double>{0, 540, 120, 900} << 2;
        // An equal time counts as out of order, as strictly rising times are required.
        QTest::newRow("equal times") << QList<double>{0, 180, 180} << 2;
        // With one step or none there is no pair to compare, so -1 means all in order.
        QTest::newRow("one step") << QList<double>{300} << -1;
        QTest::newRow("none") << QList<double>{} << -1;
    }
    void stepTimesInOrder()
    {
        QFETCH(QList<double>, times);
        T_Steps steps;
        for (double t : times)
            steps.Add()->Zeit = t;
        QTEST(FirstStepOutOfOrder(steps), "first");
    }

    // What the grid refuses, with a message naming row, column and value; rows typed but not
    // yet written back count with their texts.
    void gridRefusesImplausibleCells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: accepted
        // Rows are counted from 1, so row 3 is the step at index 2. The expected message only has
        // to be contained in the refusal, which lets some rows give just its start.
        QTest::newRow("lactate 99999") << 3 << int(sc_Lactate) << "99999"
                                       << "Zeile 3, Spalte \"Lak [mmol/l]\": 99999 liegt außerhalb des "
                                          "möglichen Bereichs von 0 bis 30 mmol/l.";
        QTest::newRow("lactate 30") << 3 << int(sc_Lactate) << "30"
                                    << "";
        QTest::newRow("heart rate 300") << 4 << int(sc_HR) << "300"
                                        << "Zeile 4, Spalte \"Herzfrequenz\": 300 liegt außerhalb";
        QTest::newRow("load 99999999") << 2 << int(sc_Load) << "99999999"
                                       << "Zeile 2, Spalte \"[Watt]\": 99999999 liegt außerhalb des möglichen "
                                          "Bereichs von 0 bis 1500 Watt.";
        QTest::newRow("load 1500") << 2 << int(sc_Load) << "1500"
                                   << "";
        // Row 5 is the step at 720 s (12:00); its neighbours show 09:00 above and 15:00 below.
        QTest::newRow("02:00 after 09:00") << 5 << int(sc_Time) << "02:00"
                                           << "Zeile 5, Spalte \"Zeitpunkt\": 02:00 liegt nicht nach dem "
                                              "Zeitpunkt der Zeile davor (09:00).";
        // Equal to the row above is refused too, matching the strict order of FirstStepOutOfOrder.
        QTest::newRow("09:00 equal to the row above") << 5 << int(sc_Time) << "09:00"
                                                      << "liegt nicht nach";
        QTest::newRow("16:00 after the row below") << 5 << int(sc_Time) << "16:00"
                                                   << "16:00 liegt nicht vor dem Zeitpunkt der Zeile danach (15:00).";
        QTest::newRow("13:30 between") << 5 << int(sc_Time) << "13:30"
                                       << "";
        // The rest row has no row above, and 01:00 still lies before row 2's 03:00.
        QTest::newRow("rest row") << 1 << int(sc_Time) << "01:00"
                                  << "";
        // Row 3 holds the stored 06:00, and 06:30 would pass that; it is refused against the typed
        // 07:00.
        QTest::newRow("typed row above counts") << 4 << int(sc_Time) << "06:30"
                                                << "liegt nicht nach dem Zeitpunkt der Zeile davor (07:00).";
        // Text that cannot be read as a number gets no refusal here.
        QTest::newRow("unreadable text is left to the write-back") << 3 << int(sc_Lactate) << "x"
                                                                   << "";
    }
    void gridRefusesImplausibleCells()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TTest test;
        fillSteps(test);
        // One text row per step, as the grid shows them; rows[2] is the grid's row 3.
        std::vector<TStepRow> rows = StepRows(test);
        // Row 4 shows 09:00 from the step; row 3 was typed as 07:00 and not written back.
        rows[2][sc_Time] = QStringLiteral("07:00");
        // The refusal is judged on the shown rows and the test together, so typed texts take part.
        const QString refusal = StepCellRefusal(rows, test, row, col, text);
        if (message.isEmpty()) {
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        } else {
            QVERIFY2(refusal.contains(message), qPrintable(refusal));
            // Every refusal, whatever its cause, closes with the same sentence.
            QVERIFY(refusal.endsWith(QStringLiteral("Der Wert wurde nicht übernommen.")));
        }
    }

    // A new row never starts out of order: its time follows the last row by the last step length.
    void appendedRowFollowsTheLastRow()
    {
        TTest test;
        fillSteps(test);
        std::vector<TStepRow> rows = StepRows(test);
        // The last row shows 15:00 and the last step lasts 900 − 720 = 180 s, so 18:00 is
        // proposed.
        QCOMPARE(ProposedAppendRow(rows, test, 6)[sc_Time], QStringLiteral("18:00"));
        rows.push_back(ProposedAppendRow(rows, test, 6));
        // The appended 18:00 row is now the last one, and the same 180 s give 21:00.
        QCOMPARE(ProposedAppendRow(rows, test, 7)[sc_Time], QStringLiteral("21:00"));
        TTest empty;
        empty.Steps().Clear();
        // With no rows and no steps the proposal starts at 00:00.
        QCOMPARE(ProposedAppendRow({}, empty, 1)[sc_Time], QStringLiteral("00:00"));
    }

    // Stored files are not checked: a test with such values loads as it was saved.
    void storedImplausibleValuesStillLoad()
    {
        QTemporaryDir dir;
        TTest saved;
        fillSteps(saved);
        // These values lie outside the lactate and watt ranges, and step 3 at 120 s falls before
        // step 2's 360 s.
        saved.Steps().Items(2)->Lactat = 99999;
        saved.Steps().Items(3)->Last = 99999999;
        saved.Steps().Items(3)->Zeit = 120;
        const QString file = dir.filePath(QStringLiteral("odd.itf"));
        QVERIFY(saved.Save(file));
        TTest read;
        read.SetFilename(file);
        QString error;
        QVERIFY2(read.Load(false, nullptr, &error), qPrintable(error));
        // The values come back exactly as saved, none clamped or dropped.
        QCOMPARE(read.Steps().Items(2)->Lactat, 99999.0);
        QCOMPARE(read.Steps().Items(3)->Last, 99999999.0);
        // The order break survives the round trip: index 3 is still the first step out of order.
        QCOMPARE(FirstStepOutOfOrder(read.Steps()), 3);
    }
};

QTEST_GUILESS_MAIN(TestPlausibility)
#include "test_plausibility.moc"
