// SPDX-License-Identifier: GPL-3.0-or-later
// What a drag on the diagrams does to a test, without the diagrams: the rules the windows only
// forward positions to.
#include "evaltestdata.h"
#include "evaluation/evaluate.h"
#include "evaluation/resulttable.h"
#include "evaluation/testcurves.h"
#include "evaluation/thresholdedit.h"

#include <QtTest>

namespace {
// A cycling test evaluated by the Dickhuth model, saved: no unsaved changes.
void evaluatedTest(TTest &Test)
{
    MakeCyclingTest(Test);
    Test.SetModel(tm_dickhuthBike);
    EvaluateTest(Test);
    Test.SetModified(false);
}
} // namespace

class TestThresholdEdit : public QObject
{
    Q_OBJECT

private slots:
    // Only IAS and IANS have a column in the result table; the other lines frame none (the AE
    // line used to frame the maximum column).
    void resultColumnOfEachThreshold()
    {
        QCOMPARE(ThresholdResultColumn(tk_IAS), int(rc_IAS));
        QCOMPARE(ThresholdResultColumn(tk_IANS), int(rc_IANS));
        for (TThresholdKind kind : {tk_AE, tk_AT, tk_RCP})
            QCOMPARE(ThresholdResultColumn(kind), -1);
    }

    void eachKindMovesItsOwnRecord_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("IAS") << int(tk_IAS);
        QTest::newRow("IANS") << int(tk_IANS);
        QTest::newRow("AE") << int(tk_AE);
        QTest::newRow("AT") << int(tk_AT);
        QTest::newRow("RCP") << int(tk_RCP);
    }

    // During a drag the record stands at the new time with the values of the curves there, and
    // the test counts as changed; only a moved IAS is marked as placed by hand.
    void eachKindMovesItsOwnRecord()
    {
        QFETCH(int, kind);
        TTest test;
        evaluatedTest(test);
        const TThresholdKind k = TThresholdKind(kind);
        MoveThreshold(test, k, 700);
        QCOMPARE(ThresholdRecord(test, k), DataFromTimePoint(test, 700));
        QVERIFY(test.Modified());
        QCOMPARE(test.Manual_IAS(), k == tk_IAS);
        QCOMPARE(test.Model(), tm_dickhuthBike); // the model changes only when the drag ends
    }

    // Let go, a hand-placed IANS belongs to no model; the next evaluation keeps it where it was put.
    void endOfDragKeepsTheHandPlacedThreshold()
    {
        TTest test;
        evaluatedTest(test);
        EndThresholdDrag(test, tk_IANS, 800);
        QCOMPARE(test.Model(), tm_user);
        EvaluateTest(test);
        QCOMPARE(test.IANS().Zeit, 800.0);

        TTest other;
        evaluatedTest(other);
        EndThresholdDrag(other, tk_IAS, 500);
        QCOMPARE(other.Model(), tm_dickhuthBike);
        EvaluateTest(other);
        QCOMPARE(other.IAS().Zeit, 500.0); // Manual_IAS: not searched again
    }

    // On the load diagram the line is let go at a load: the threshold takes the time of that load.
    void endOfDragAtALoad()
    {
        TTest test;
        evaluatedTest(test);
        EndThresholdDragAtLoad(test, tk_AT, 175);
        QCOMPARE(test.AT().Zeit, DataFromLoadPoint(test, 175).Zeit);
        QVERIFY(std::fabs(test.AT().Last - 175) < 1e-9);
    }

    // A dragged point changes the step: lactate never below 0 with the curves following at once,
    // heart rate in whole beats; a step that does not exist changes nothing.
    void pointsChangeTheirSteps()
    {
        TTest test;
        evaluatedTest(test);
        MoveStepLactate(test, 3, -2);
        QCOMPARE(test.Steps().Items(3)->Lactat, 0.0);
        QVERIFY(test.Modified());
        const TCurve before = test.Result().Curves.Lactate;
        MoveStepLactate(test, 3, 3.25);
        QCOMPARE(test.Steps().Items(3)->Lactat, 3.25);
        QVERIFY(test.Result().Curves.Lactate != before);
        const TCurve moved = test.Result().Curves.Lactate;
        BuildCurves(test);
        QVERIFY(test.Result().Curves.Lactate == moved); // already the curve of the steps as they are

        SetStepHeartRate(test, 2, 151.6);
        QCOMPARE(test.Steps().Items(2)->HF, 152.0);
        SetStepHeartRate(test, 2, -10);
        QCOMPARE(test.Steps().Items(2)->HF, 0.0);

        TTest untouched;
        evaluatedTest(untouched);
        MoveStepLactate(untouched, 99, 5);
        SetStepHeartRate(untouched, -1, 100);
        QVERIFY(!untouched.Modified());
    }

    // Crossing lines placed by hand: the IANS of the crossline model is where they cross.
    void handPlacedCrossLines()
    {
        TTest test;
        evaluatedTest(test);
        ChooseModel(test, tm_Crossline);
        QVERIFY(test.Modified());
        const TLine low{{0, 1}, {1000, 2}};
        const TLine high{{800, 0}, {1000, 2}};
        SetCrossLines(test, low, high);
        QVERIFY(test.CrosslinesSetManually());
        QVERIFY(std::fabs(test.IANS().Zeit - 1000) < 1e-6); // both end at (1000 s, 2 mmol/l)
        EvaluateTest(test);
        QVERIFY(std::fabs(test.IANS().Zeit - 1000) < 1e-6);
    }
};

QTEST_GUILESS_MAIN(TestThresholdEdit)
#include "test_thresholdedit.moc"
