// SPDX-License-Identifier: GPL-3.0-or-later
// The intervals of the thresholds: the same test always gets the same interval, no error
// gives the point itself, less error a narrower interval, and a threshold that answers in
// too few draws is unstable.
#include "evaltestdata.h"
#include "evaluation/evaluate.h"
#include "evaluation/intervaljob.h"
#include "evaluation/literaturemethods.h"
#include "evaluation/uncertainty.h"
#include "model/test.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

namespace {

std::vector<TLoadInterval> AllOf(const TThresholdIntervals &I)
{
    std::vector<TLoadInterval> all = {I.Lactate2, I.Lactate4, I.Lactate6, I.IAS, I.IANS};
    all.insert(all.end(), I.Methods.begin(), I.Methods.end());
    return all;
}

} // namespace

class TestUncertainty : public QObject
{
    Q_OBJECT

private slots:
    void sameTestSameInterval()
    {
        TTest test;
        MakeCyclingTest(test);
        EvaluateTest(test);
        TThresholdIntervals a, b;
        QVERIFY(CalcThresholdIntervals(test, a, {}, 200));
        QVERIFY(CalcThresholdIntervals(test, b, {}, 200));
        const std::vector<TLoadInterval> x = AllOf(a), y = AllOf(b);
        QCOMPARE(x.size(), y.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            QCOMPARE(x[i].Low, y[i].Low);
            QCOMPARE(x[i].High, y[i].High);
            QCOMPARE(x[i].Share, y[i].Share);
        }
        // Another value, another seed.
        const quint64 seed = TestSeed(test);
        test.Steps()[4]->Lactat += 0.1;
        QVERIFY(TestSeed(test) != seed);
    }

    // Without error every draw is the test itself; with less error the intervals narrow
    // around the points shown.
    void intervalsFollowTheError()
    {
        TTest test;
        MakeCyclingTest(test);
        test.SetModel(tm_dickhuthBike);
        EvaluateTest(test);
        const std::vector<TMethodResult> methods = CalcLiteratureMethods(LactateStepsOfTest(test));
        TThresholdIntervals none;
        QVERIFY(CalcThresholdIntervals(test, none, {0, 0, 0}, 20));
        QCOMPARE(none.Lactate4.Low, test.Result().AnaerobeSchwelle.Last);
        QCOMPARE(none.Lactate4.High, test.Result().AnaerobeSchwelle.Last);
        QCOMPARE(none.IANS.Low, test.IANS().Last);
        QCOMPARE(none.IAS.High, test.IAS().Last);
        QCOMPARE(none.Methods.size(), methods.size());
        for (std::size_t m = 0; m < methods.size(); ++m)
            if (methods[m].Valid) {
                QCOMPARE(none.Methods[m].Low, methods[m].Load);
                QCOMPARE(none.Methods[m].Share, 1.0);
            } else {
                QVERIFY(!none.Methods[m].Valid());
            }

        TThresholdIntervals small, usual;
        QVERIFY(CalcThresholdIntervals(test, small, {0.01, 0.003, 0.2}, 300));
        QVERIFY(CalcThresholdIntervals(test, usual, {}, 300));
        const std::vector<TLoadInterval> s = AllOf(small), u = AllOf(usual);
        const std::vector<double> point = [&] {
            std::vector<double> p = {test.Result().AerobeSchwelle.Last, test.Result().AnaerobeSchwelle.Last,
                                     test.Result().SechsLactat.Last, test.IAS().Last, test.IANS().Last};
            for (const TMethodResult &r : methods)
                p.push_back(r.Valid ? r.Load : std::nan(""));
            return p;
        }();
        int narrower = 0, compared = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (!u[i].Valid() || !s[i].Valid() || std::isnan(point[i]))
                continue;
            QVERIFY2(s[i].Low <= point[i] + 1 && point[i] - 1 <= s[i].High, qPrintable(QString::number(i)));
            ++compared;
            if (s[i].High - s[i].Low < u[i].High - u[i].Low)
                ++narrower;
        }
        QVERIFY(compared >= 15);
        QCOMPARE(narrower, compared);
        // The usual analyser error moves the 4 mmol/l point by watts, not by nothing or by
        // the whole test.
        QVERIFY(usual.Lactate4.High - usual.Lactate4.Low > 2);
        QVERIFY(usual.Lactate4.High - usual.Lactate4.Low < 40);
    }

    // A test whose lactate only just passes 4 mmol/l reaches it in some draws only.
    void rareAnswerIsUnstable()
    {
        TTest test;
        FillSteps(
            test,
            {{0, 0, 70, 1.0}, {180, 100, 110, 1.2}, {360, 150, 125, 1.8}, {540, 200, 140, 2.8}, {720, 250, 155, 4.02}},
            4, mgu_ActWatt);
        EvaluateTest(test);
        TThresholdIntervals i;
        QVERIFY(CalcThresholdIntervals(test, i, {}, 300));
        QVERIFY2(i.Lactate4.Share > 0.2 && i.Lactate4.Share < StableShare,
                 qPrintable(QString::number(i.Lactate4.Share)));
        QVERIFY(i.Lactate4.Unstable());
        QVERIFY(!i.Lactate2.Unstable());
    }

    // A second start before the first has finished: only the second test's intervals arrive.
    void jobDeliversOnlyTheLatestTest()
    {
        TTest first, second;
        MakeCyclingTest(first);
        MakeRunningTest(second);
        EvaluateTest(first);
        EvaluateTest(second);
        TThresholdIntervals expected;
        QVERIFY(CalcThresholdIntervals(second, expected, {}, 200));
        TIntervalJob job;
        QSignalSpy finished(&job, &TIntervalJob::Finished);
        job.Start(&first, {}, 200);
        QVERIFY(job.Busy() && !job.Result());
        job.Start(&second, {}, 200);
        QVERIFY(finished.wait(20000));
        QTest::qWait(200); // a stale result would arrive in this time
        QCOMPARE(finished.count(), 1);
        QVERIFY(job.Result());
        QCOMPARE(job.Result()->Lactate4.Low, expected.Lactate4.Low);
        QCOMPARE(job.Result()->IANS.High, expected.IANS.High);
        // The same test again: nothing to do, the result stays.
        job.Start(&second, {}, 200);
        QVERIFY(!job.Busy() && job.Result());
        // No test: the result is cleared at once.
        job.Start(nullptr);
        QVERIFY(!job.Result());
        QCOMPARE(finished.count(), 2);
    }

    // A job that goes away while its worker runs waits for it (the sanitizer run checks that
    // no worker touches it afterwards).
    void jobEndsWhileComputing()
    {
        TTest test;
        MakeCyclingTest(test);
        EvaluateTest(test);
        for (int i = 0; i < 3; ++i) {
            auto job = std::make_unique<TIntervalJob>();
            job->Start(&test, {}, 5000);
            test.Steps()[2]->Lactat += 0.01;
            job->Start(&test, {}, 5000);
            job.reset();
        }
        // Nothing of the ended jobs arrives at a new one.
        TIntervalJob job;
        QSignalSpy finished(&job, &TIntervalJob::Finished);
        job.Start(&test, {}, 100);
        QVERIFY(finished.wait(20000));
        QTest::qWait(100);
        QCOMPARE(finished.count(), 1);
        QVERIFY(job.Result() && job.Result()->Lactate4.Valid());
    }

    void cancelledOrNotEvaluable()
    {
        TTest test;
        MakeCyclingTest(test);
        EvaluateTest(test);
        std::atomic_bool cancel{true};
        TThresholdIntervals i;
        QVERIFY(!CalcThresholdIntervals(test, i, {}, 100, &cancel));
        TTest two;
        FillSteps(two, {{0, 0, 70, 1.0}, {180, 100, 110, 1.2}, {360, 150, 125, 1.8}}, 2, mgu_ActWatt);
        QVERIFY(!CalcThresholdIntervals(two, i, {}, 100));
        QCOMPARE(i.Draws, 0);
    }
};

QTEST_GUILESS_MAIN(TestUncertainty)
#include "test_uncertainty.moc"
