// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaltestdata.h"
#include "evaluation/curve.h"
#include "evaluation/evaluate.h"
#include "evaluation/modelcaption.h"
#include "evaluation/testcurves.h"
#include "nearcompare.h"

#include <QtTest>
#include <cmath>
#include <functional>

namespace {

using TMaker = std::function<void(TTest &)>;

// All records the evaluation writes, to see that nothing changes.
std::vector<TSchwelle> Records(const TTest &T)
{
    return {T.IAS(),
            T.IANS(),
            T.AE(),
            T.AT(),
            T.RCP(),
            T.Result().AerobeSchwelle,
            T.Result().AnaerobeSchwelle,
            T.Result().SechsLactat,
            T.Result().MinWert,
            T.Result().MaxWert};
}

// The first main step time at or after which the step lactate reaches Level.
int FirstStepReaching(const TTest &Test, double Level)
{
    for (int i = 1; i <= Test.HBEndIndex(); ++i)
        if (Test.Steps().Items(i)->Lactat >= Level)
            return i;
    return -1;
}
} // namespace

Q_DECLARE_METATYPE(TMaker)

class TestThresholds : public QObject
{
    Q_OBJECT
private:
    void addTests()
    {
        QTest::addColumn<TMaker>("make");
        QTest::newRow("cycling in W") << TMaker(MakeCyclingTest);
        QTest::newRow("running in km/h") << TMaker(MakeRunningTest);
        QTest::newRow("lactate never reaches 4") << TMaker(MakeLowLactateTest);
    }

private slots:
    void fixedLactatePointsAndSteps_data() { addTests(); }
    void fixedLactatePointsAndSteps()
    {
        QFETCH(TMaker, make);
        TTest Test;
        make(Test);
        Test.SetModel(tm_mader);
        EvaluateTest(Test);
        const int LastMain = Test.HBEndIndex();
        QCOMPARE(Test.Result().XBorders.Max, Test.Steps().Items(LastMain)->Zeit);
        QCOMPARE(Test.Result().MinWert, *Test.Steps().Items(1));
        QCOMPARE(Test.Result().MaxWert, *Test.Steps().Items(LastMain));

        const std::pair<double, const TSchwelle *> Points[] = {
            {2, &Test.Result().AerobeSchwelle}, {4, &Test.Result().AnaerobeSchwelle}, {6, &Test.Result().SechsLactat}};
        for (const auto &[Level, Point] : Points) {
            const int k = FirstStepReaching(Test, Level);
            if (k < 0) {
                QCOMPARE(*Point, TSchwelle()); // not reached: zero record
                continue;
            }
            // Reached between step k-1 and k of the main phase, although the recovery falls
            // through the level again.
            const TSchwelle &Before = *Test.Steps().Items(k - 1), &At = *Test.Steps().Items(k);
            QVERIFY2(Point->Zeit > Before.Zeit && Point->Zeit <= At.Zeit,
                     qPrintable(QString("%1 mmol/l at %2 s").arg(Level).arg(Point->Zeit)));
            QCOMPARE_NEAR(Point->Lactat, Level, 1e-6);
            QVERIFY(Point->Last > Before.Last && Point->Last <= At.Last);
        }
        // The fixed 4 mmol/l model takes that point as it is.
        QCOMPARE(Test.IANS(), Test.Result().AnaerobeSchwelle);
    }

    void iasIsTheLowestLactateToLoadRatioBeforeTheMaximum_data() { addTests(); }
    void iasIsTheLowestLactateToLoadRatioBeforeTheMaximum()
    {
        QFETCH(TMaker, make);
        TTest Test;
        make(Test);
        EvaluateTest(Test);
        const double End = Test.Steps().Items(Test.HBEndIndex())->Zeit;
        QVERIFY(Test.IAS().Zeit > 0 && Test.IAS().Zeit + 1 < End);
        QVERIFY(Test.IAS().Last > 0);
        const double Ratio = Test.IAS().Lactat / Test.IAS().Last;
        for (const TPointD &S : Test.Result().Curves.Lactate) {
            const double T = S.X * 86400;
            if (T <= 0 || T + 1 >= End)
                continue;
            const double L = DataFromTimePoint(Test, T).Last;
            if (L > 0)
                QVERIFY2(Ratio <= S.Y / L + 1e-12, qPrintable(QString("sample at %1 s").arg(T)));
        }
        // A user-placed IAS stays where it was put.
        Test.SetManual_IAS(true);
        Test.SetIAS(WithTime(Test.IAS(), 500));
        EvaluateTest(Test);
        QCOMPARE_NEAR(Test.IAS().Zeit, 500, 0);
        QCOMPARE_NEAR(Test.IAS().Lactat, SeriesValueAt(Test.Result().Curves.Lactate, 500), 1e-12);
    }

    // After one evaluation the IANS of the lactate-plus models belongs to the IAS shown, and a
    // second evaluation of the unchanged test changes nothing.
    void lactatePlusIansBelongsToTheIasShown_data()
    {
        QTest::addColumn<TMaker>("make");
        QTest::addColumn<int>("model");
        QTest::addColumn<double>("delta");
        QTest::newRow("cycling, +1.0") << TMaker(MakeCyclingTest) << int(tm_dickhuthBike) << 1.0;
        QTest::newRow("running, +1.5") << TMaker(MakeRunningTest) << int(tm_DickhuthRun) << 1.5;
        QTest::newRow("low lactate, +1.0") << TMaker(MakeLowLactateTest) << int(tm_dickhuthBike) << 1.0;
    }
    void lactatePlusIansBelongsToTheIasShown()
    {
        QFETCH(TMaker, make);
        QFETCH(int, model);
        QFETCH(double, delta);
        TTest Test;
        make(Test);
        Test.SetModel(TModell(model));
        EvaluateTest(Test);
        QVERIFY(Test.IAS().Zeit > 0);
        const double Level = Test.IAS().Lactat + delta;
        QCOMPARE_NEAR(Test.IANS().Lactat, Level, 1e-6);
        QCOMPARE_NEAR(Test.IANS().Zeit, SeriesTimeOfValue(Test.Result().Curves.Lactate, Level), 1e-9);
        QVERIFY(Test.IANS().Zeit > Test.IAS().Zeit);
        const auto First = Records(Test);
        EvaluateTest(Test);
        QVERIFY(Records(Test) == First);

        // An edit reaches the IANS in the same evaluation.
        Test.Steps().Items(3)->Lactat += 0.4;
        EvaluateTest(Test);
        QCOMPARE_NEAR(Test.IANS().Lactat, Test.IAS().Lactat + delta, 1e-6);
    }

    void userModelKeepsTheIansTime()
    {
        TTest Test;
        MakeCyclingTest(Test);
        Test.SetModel(tm_user);
        Test.SetIANS(WithTime(Test.IANS(), 1111));
        Test.SetAT(WithTime(Test.AT(), 1000));
        EvaluateTest(Test);
        QCOMPARE(Test.IANS().Zeit, 1111.0);
        QCOMPARE(Test.IANS(), DataFromTimePoint(Test, 1111));
        QCOMPARE(Test.AT(), DataFromTimePoint(Test, 1000));
        QCOMPARE_NEAR(Test.IANS().Last, 225 + 25 * 31 / 180.0, 1e-9); // between the 225 and 250 W steps
        QCOMPARE(Test.AE(), TSchwelle());                             // never set: stays at time 0
    }

    void crossingLinesPlacedAutomatically()
    {
        TTest Test;
        MakeCyclingTest(Test);
        Test.SetModel(tm_Crossline);
        EvaluateTest(Test);
        const TSchwelle &A = Test.Result().AerobeSchwelle;
        const TSchwelle First = *Test.Steps().Items(1);
        QVERIFY(A.Zeit > 0);
        QCOMPARE_NEAR(Test.CrossLineLow().StartPoint.X, First.Zeit / 1.1, 1e-9);
        QCOMPARE_NEAR(Test.CrossLineLow().EndPoint.X, A.Zeit * 1.1, 1e-9);
        QCOMPARE_NEAR(Test.CrossLineHigh().StartPoint.X, A.Zeit / 1.1, 1e-9);
        QCOMPARE_NEAR(Test.CrossLineHigh().EndPoint.X, Test.Result().MaxWert.Zeit * 1.1, 1e-9);
        // Both lines pass through the 2 mmol/l point, so that is where they cross.
        QCOMPARE_NEAR(Test.IANS().Zeit, A.Zeit, 1e-6);
        QCOMPARE_NEAR(Test.IANS().Lactat, 2, 1e-6);
        // Extension moves the end of the lower line away from the start of the upper one,
        // which is what marks the lines as placed when the test is read again.
        QVERIFY(Test.CrossLineLow().EndPoint.X != Test.CrossLineHigh().StartPoint.X);
    }

    void crossingLinesPlacedByHand()
    {
        TTest Test;
        MakeCyclingTest(Test);
        Test.SetModel(tm_Crossline);
        Test.SetCrosslinesSetManually(true);
        // y = 1 + x/1000 and y = -3 + x/200 cross at 1000 s.
        Test.SetCrossLineLow({{0, 1}, {2000, 3}});
        Test.SetCrossLineHigh({{800, 1}, {1200, 3}});
        EvaluateTest(Test);
        QCOMPARE_NEAR(Test.IANS().Zeit, 1000, 1e-9);
        QCOMPARE(Test.CrossLineLow(), (TLine{{0, 1}, {2000, 3}}));
        // Parallel lines have no crossing: IANS at time 0.
        Test.SetCrossLineHigh({{0, 2}, {2000, 4}});
        EvaluateTest(Test);
        QCOMPARE(Test.IANS(), TSchwelle());
    }

    // A level the lactate first reaches after the load ended was never held under load: the
    // record is "none", as for a level never reached (the shipped cycling example peaks at
    // 7.4 mmol/l in the recovery after 5.8 mmol/l at its last step).
    void levelsReachedOnlyInRecoveryAreNone()
    {
        TTest Test;
        FillSteps(Test,
                  {{0, 0, 70, 1.0},
                   {180, 100, 100, 1.0},
                   {360, 150, 120, 1.1},
                   {540, 200, 140, 1.5},
                   {720, 250, 160, 2.1},
                   {900, 0, 150, 3.2},
                   {1080, 0, 120, 2.8}},
                  4, mgu_ActWatt);
        Test.SetModel(tm_DickhuthRun);
        EvaluateTest(Test);
        const double EndOfLoad = Test.Steps().Items(4)->Zeit;
        QVERIFY(Test.Result().AerobeSchwelle.Zeit > 540 && Test.Result().AerobeSchwelle.Zeit <= EndOfLoad);
        QCOMPARE(Test.Result().AnaerobeSchwelle, TSchwelle()); // 4 mmol/l: never reached
        QCOMPARE(Test.Result().SechsLactat, TSchwelle());
        // IAS + 1.5 mmol/l lies above the last step's 2.1 and is reached only in the recovery.
        QVERIFY(Test.IAS().Zeit > 0 && Test.IAS().Lactat + 1.5 > 2.1);
        QCOMPARE(Test.IANS().Zeit, 0.0);
        QCOMPARE(Test.IANS().Last, 0.0);
        // The same curve without the limit rises through both in the recovery.
        QVERIFY(SeriesTimeOfValue(Test.Result().Curves.Lactate, 3.0) > EndOfLoad);
        QCOMPARE(SeriesTimeOfValue(Test.Result().Curves.Lactate, 3.0, EndOfLoad), 0.0);
    }

    void crossingLinesWithoutTwoMmol()
    {
        TTest Test;
        FillSteps(Test, {{0, 0, 70, 0.8}, {180, 100, 100, 0.9}, {360, 150, 120, 1.2}, {540, 200, 140, 1.7}}, 3,
                  mgu_ActWatt);
        Test.SetModel(tm_Crossline);
        EvaluateTest(Test);
        QCOMPARE(Test.Result().AerobeSchwelle, TSchwelle());
        // The lower line runs from the first main step towards (0 s, 0 mmol/l).
        QCOMPARE_NEAR(Test.CrossLineLow().StartPoint.X, 180 / 1.1, 1e-9);
        QCOMPARE(Test.CrossLineLow().EndPoint.X, 0.0);
    }

    void recoveryStepsDoNotMoveThresholds()
    {
        TTest WithRecovery, Without;
        MakeCyclingTest(WithRecovery);
        MakeCyclingTest(Without);
        Without.Steps().Delete(10);
        Without.Steps().Delete(9);
        WithRecovery.SetModel(tm_dickhuthBike);
        Without.SetModel(tm_dickhuthBike);
        EvaluateTest(WithRecovery);
        EvaluateTest(Without);
        QVERIFY(WithRecovery.Result().Curves.Lactate.size() > Without.Result().Curves.Lactate.size());
        // The IAS search and the IANS stay in the main phase.
        QVERIFY(WithRecovery.IANS().Zeit <= 1440);
        QVERIFY(WithRecovery.IAS().Zeit < 1440);
        QCOMPARE(WithRecovery.Result().MaxWert, Without.Result().MaxWert);
    }

    void testWithTwoMainStepsIsNotEvaluated()
    {
        TTest Test;
        FillSteps(Test, {{0, 0, 70, 1.0}, {180, 100, 120, 2.0}, {360, 150, 140, 4.5}, {540, 0, 120, 4.0}}, 2,
                  mgu_ActWatt);
        Test.SetModel(tm_mader);
        TSchwelle ians = Test.IANS();
        ians.Zeit = 77;
        ians.Lactat = 9;
        Test.SetIANS(ians);
        TEvaluationResult Result;
        Result.AnaerobeSchwelle.Lactat = 8;
        Test.SetResult(Result);
        const auto Before = Records(Test);
        QVERIFY(!TestIsEvaluable(Test));
        EvaluateTest(Test);
        QVERIFY(Records(Test) == Before);
        QCOMPARE(int(Test.Result().Curves.Lactate.size()), 4 * 5 + 1); // the curves are drawn anyway
    }

    // The evaluation writes the threshold records it derives, yet that is no change of the test:
    // the changed mark stays as it was, under every model.
    void evaluationKeepsTheChangedMark_data() { addTests(); }
    void evaluationKeepsTheChangedMark()
    {
        QFETCH(TMaker, make);
        for (int model = 0; model < ModellCount; ++model) {
            TTest Test;
            make(Test);
            Test.SetModel(TModell(model));
            Test.SetModified(false);
            const auto Before = Records(Test);
            EvaluateTest(Test);
            QVERIFY(Records(Test) != Before);
            QVERIFY2(!Test.Modified(), qPrintable(ModellCaption(TModell(model))));
            Test.SetModified();
            EvaluateTest(Test);
            QVERIFY2(Test.Modified(), qPrintable(ModellCaption(TModell(model))));
        }
    }

    void modelCaptionsInEnumerationOrder()
    {
        const QStringList Captions = ModellCaptions();
        QCOMPARE(Captions.size(), 5);
        QCOMPARE(Captions.at(tm_mader), QString("Fixe 4 mmol/l Schwelle"));
        QCOMPARE(Captions.at(tm_Crossline), QString("Manuelles Kurvenfitting"));
    }
};

QTEST_GUILESS_MAIN(TestThresholds)
#include "test_thresholds.moc"
