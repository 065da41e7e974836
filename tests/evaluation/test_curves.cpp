// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaltestdata.h"
#include "evaluation/curve.h"
#include "evaluation/evaluate.h"
#include "evaluation/linegeometry.h"
#include "evaluation/testcurves.h"
#include "nearcompare.h"

#include <QtTest>
#include <cmath>

// Registers the vector type with Qt's meta-type system, so the data functions can use it as a
// QTest column and QFETCH can read it back.
Q_DECLARE_METATYPE(std::vector<TPointD>)

namespace {

// Takes (seconds, value) pairs and stores X as a fraction of a day by dividing by 86400, so 180 s
// becomes 0.0020833. The series functions below are queried in seconds, for example 45 s halfway
// between 0 and 90 s.
std::vector<TPointD> TimePoints(std::initializer_list<std::pair<double, double>> SecondsValues)
{
    std::vector<TPointD> P;
    for (const auto &[Sec, Value] : SecondsValues)
        P.push_back({Sec / 86400, Value});
    return P;
}
} // namespace

class TestCurves : public QObject
{
    Q_OBJECT
private slots:
    // The expected sample count is factor × point count + 1. For example, 4 points with factor 5
    // give 21, and 3 points with factor 4 give 13. The 200-point row would give 801 but expects
    // 601, so the fragments are capped at 600.
    void smoothCurvePassesThroughEveryPoint_data()
    {
        QTest::addColumn<std::vector<TPointD>>("points");
        QTest::addColumn<int>("factor");
        QTest::addColumn<int>("samples");
        QTest::newRow("four lactate points") << TimePoints({{0, 1.0}, {180, 1.5}, {360, 2.5}, {540, 4.5}}) << 5 << 21;
        QTest::newRow("five points") << TimePoints({{0, 1.0}, {180, 1.1}, {360, 1.9}, {540, 4.0}, {720, 7.5}}) << 4
                                     << 21;
        QTest::newRow("three points") << TimePoints({{0, 1.0}, {200, 1.4}, {300, 4.2}}) << 4 << 13;
        QTest::newRow("two points") << TimePoints({{0, 1.0}, {180, 3.0}}) << 4 << 9;
        std::vector<TPointD> Ten;
        for (int i = 0; i < 10; ++i)
            Ten.push_back({i * 180.0 / 86400, 1 + 0.1 * i * i});
        QTest::newRow("ten steps") << Ten << 5 << 51;
        std::vector<TPointD> Many;
        for (int i = 0; i < 200; ++i)
            Many.push_back({i * 5.0 / 86400, 100 + 20 * std::sin(i / 9.0)});
        QTest::newRow("200 heart rates capped") << Many << 4 << 601;
    }
    void smoothCurvePassesThroughEveryPoint()
    {
        QFETCH(std::vector<TPointD>, points);
        QFETCH(int, factor);
        QFETCH(int, samples);
        const TCurve Curve = SmoothCurve(points, factor);
        QCOMPARE(int(Curve.size()), samples);
        for (size_t i = 1; i < Curve.size(); ++i)
            QVERIFY(Curve[i - 1].X <= Curve[i].X);
        const int n = int(points.size());
        // Four points with 20 fragments put point 1 at sample 20/3, which is skipped. Point 3
        // lands on sample 20, the last one.
        const int Fragments = samples - 1;
        for (int j = 0; j < n; ++j) {
            // Point j lies at t = j / (n - 1): on sample j * Fragments / (n - 1) when that is
            // whole (always for the two end points).
            if (j * Fragments % (n - 1) != 0)
                continue;
            const TPointD &S = Curve[j * Fragments / (n - 1)];
            // X must come back almost exactly, because the smoothing is done in the point index
            // and passes the point's own X through.
            QCOMPARE_NEAR(S.X, points[j].X, 1e-12);
            QCOMPARE_NEAR(S.Y, points[j].Y, 1e-9);
        }
    }

    // Between points the curve is the natural cubic spline in the point index: at half an
    // index it is the mean of the two points minus (M_j + M_j+1) / 16.
    void smoothCurveIsTheNaturalSplineBetweenPoints()
    {
        const std::vector<TPointD> P = {{0, 1.0}, {1, 1.4}, {3, 4.2}};
        const TCurve Curve = SmoothCurve(P, 4); // 13 samples, samples 3 and 9 at index 0.5 and 1.5
        QCOMPARE(int(Curve.size()), 13);
        // With three knots one index apart and the natural end condition M0 = M2 = 0, the spline
        // equation 4·M1 = 6·(P2 − 2·P1 + P0) gives this factor of 1.5. For Y that is 1.5 × 2.4 =
        // 3.6, so sample 3 should be 1.2 − 0.225 = 0.975.
        auto Second = [&](double TPointD::*C) { return 1.5 * (P[2].*C - 2 * P[1].*C + P[0].*C); };
        for (auto C : {&TPointD::X, &TPointD::Y}) {
            const double M1 = Second(C);
            // Only M1 enters here, because the end moment on the other side of each half-index is
            // zero.
            QCOMPARE_NEAR(Curve[3].*C, (P[0].*C + P[1].*C) / 2 - M1 / 16, 1e-12);
            QCOMPARE_NEAR(Curve[9].*C, (P[1].*C + P[2].*C) / 2 - M1 / 16, 1e-12);
        }
    }

    void smoothCurveOfNoneOrOnePoint()
    {
        QVERIFY(SmoothCurve({}, 5).empty());
        // A single point does not reproduce itself. It still yields factor + 1 samples (6 here),
        // and every one of them is the zero point.
        const TCurve One = SmoothCurve({{0.01, 3}}, 5);
        QCOMPARE(int(One.size()), 6);
        for (const TPointD &S : One)
            QVERIFY(S.X == 0 && S.Y == 0);
    }

    void seriesValueAt_data()
    {
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("expected");
        // Times before the first sample or after the last one are held at the end values. Times
        // between samples are linear, so 45 s gives (1 + 2) / 2 = 1.5.
        QTest::newRow("before the first sample") << -50.0 << 1.0;
        QTest::newRow("on the first sample") << 0.0 << 1.0;
        QTest::newRow("between samples") << 45.0 << 1.5;
        QTest::newRow("on a sample") << 90.0 << 2.0;
        QTest::newRow("after the last sample") << 500.0 << 4.0;
    }
    void seriesValueAt()
    {
        QFETCH(double, time);
        QFETCH(double, expected);
        const TCurve Curve = TimePoints({{0, 1.0}, {90, 2.0}, {180, 4.0}});
        QCOMPARE_NEAR(SeriesValueAt(Curve, time), expected, 1e-9);
        // An empty curve gives 0 for every time.
        QCOMPARE(SeriesValueAt(TCurve(), time), 0.0);
    }

    void seriesTimeOfValueIsTheLastUpwardCrossing()
    {
        // Starts above 2, falls below, rises through 2 at 270 s, falls in recovery.
        const TCurve Curve = TimePoints({{0, 2.5}, {90, 1.5}, {180, 1.0}, {360, 3.0}, {450, 1.0}});
        // The curve also crosses 2.0 downward at 45 s, but that crossing is ignored. The rise from
        // 1.0 at 180 s to 3.0 at 360 s reaches 2.0 at its midpoint, 270 s.
        QCOMPARE_NEAR(SeriesTimeOfValue(Curve, 2.0), 270, 1e-6);
        // A value that is never reached gives 0.
        QCOMPARE(SeriesTimeOfValue(Curve, 5.0), 0.0);          // never reached
        // A value the curve already exceeds at its start gives the first sample's time, 0.
        QCOMPARE_NEAR(SeriesTimeOfValue(Curve, 0.5), 0, 1e-9); // below the first sample

        const TCurve Lactate = SmoothCurve(TimePoints({{0, 1.0}, {180, 1.5}, {360, 2.5}, {540, 4.5}}), 5);
        const double T = SeriesTimeOfValue(Lactate, 2.0);
        // In the source points, 2.0 lies between 1.5 at 180 s and 2.5 at 360 s, so the smoothed
        // crossing must fall in that interval.
        QVERIFY(T > 180 && T < 360);
        QCOMPARE_NEAR(SeriesValueAt(Lactate, T), 2.0, 1e-6);
    }

    void lineGeometry()
    {
        QVERIFY(!LineEquation({{100, 2}, {300, 2}}).Valid); // horizontal
        QVERIFY(!LineEquation({{100, 1}, {100, 2}}).Valid); // vertical
        TLine L{{100, 1}, {300, 2}};
        const TLineEquation Eq = LineEquation(L);
        QVERIFY(Eq.Valid);
        // The slope is (2 − 1) / (300 − 100) = 0.005, and the intercept is 1 − 0.005 × 100 = 0.5.
        QCOMPARE_NEAR(Eq.Slope, 0.005, 1e-9);
        QCOMPARE_NEAR(Eq.Intercept, 0.5, 1e-9);
        // The start X is divided by the factor and the end X multiplied by it, so 300 becomes 330.
        // Y is recomputed from the line equation: 0.5 + 0.005 × 330 = 2.15.
        ExtendLine(L, 1.1);
        QCOMPARE_NEAR(L.StartPoint.X, 100 / 1.1, 1e-9);
        QCOMPARE_NEAR(L.EndPoint.X, 330, 1e-9);
        QCOMPARE_NEAR(L.StartPoint.Y, 0.5 + 0.005 * 100 / 1.1, 1e-9);
        QCOMPARE_NEAR(L.EndPoint.Y, 2.15, 1e-9);
        TLine Unchanged = L;
        // A factor of 0 leaves the line exactly as it was.
        ExtendLine(Unchanged, 0);
        QCOMPARE(Unchanged, L);

        TPointD X;
        // Both lines have slope 0.01, so no intersection is reported.
        QVERIFY(!IntersectLines({{0, 1}, {100, 2}}, {{0, 3}, {100, 4}}, X)); // parallel
        // y = 1 + x/1000 and y = -3 + x/200 meet at (1000, 2).
        QVERIFY(IntersectLines({{0, 1}, {2000, 3}}, {{800, 1}, {1200, 3}}, X));
        QCOMPARE_NEAR(X.X, 1000, 1e-9);
        QCOMPARE_NEAR(X.Y, 2, 1e-12);
        // On the line from (0, 1) to (2000, 3), x = 500 gives 1 + 500 / 1000 = 1.5.
        QVERIFY(PointOnLine({{0, 1}, {2000, 3}}, 500, X));
        QCOMPARE_NEAR(X.Y, 1.5, 1e-9);
        // A horizontal line yields no point for a given x.
        QVERIFY(!PointOnLine({{0, 1}, {2000, 1}}, 500, X));
    }

    void dataFromTimePoint()
    {
        TTest Test;
        MakeCyclingTest(Test);
        EvaluateTest(Test);
        const TSchwelle Zero = DataFromTimePoint(Test, 0);
        // Time 0 gives an all-default result.
        QCOMPARE(Zero, TSchwelle());

        // Load linear in time between step ends; HF and lactate from the curves.
        const TSchwelle P = DataFromTimePoint(Test, 405);
        QCOMPARE_NEAR(P.Zeit, 405, 1e-9);
        // 405 s is 45 s into the 180 s step that rises from 125 W to 150 W, which gives 131.25 W.
        QCOMPARE_NEAR(P.Last, 125 + 25 * 45.0 / 180, 1e-9);
        QCOMPARE_NEAR(P.Lactat, SeriesValueAt(Test.Result().Curves.Lactate, 405), 1e-9);
        QCOMPARE_NEAR(P.HF, SeriesValueAt(Test.Result().Curves.HeartRate, 405), 1e-9);
        const TSchwelle OnStep = DataFromTimePoint(Test, 900);
        // 900 s is a step end, so the load is that step's 200 W with no interpolation.
        QCOMPARE_NEAR(OnStep.Last, 200, 1e-9);
        QCOMPARE_NEAR(OnStep.Lactat, 2.1, 0.02); // the step lies between two samples

        // Beyond the last step only the gas values found for that time are given.
        PSchwelle Gas = Test.AddRawValue();
        Gas->Device = 5;
        Gas->Zeit = 1700;
        Gas->VO2 = 3.1;
        PSchwelle End = Test.AddRawValue();
        End->Device = 5;
        End->Zeit = 4000;
        // 2000 s lies between the raw values at 1700 s and 4000 s, and the expected VO2 is the
        // 1700 s value unchanged.
        const TSchwelle After = DataFromTimePoint(Test, 2000);
        QCOMPARE_NEAR(After.VO2, 3.1, 1e-9);
        QCOMPARE(After.Last, 0.0);
        QCOMPARE(After.Lactat, 0.0);

        TTest Short; // two steps: nothing is looked up
        // Only the time is filled in. Every other field stays at its default.
        QCOMPARE(DataFromTimePoint(Short, 90), [] {
            TSchwelle S;
            S.Zeit = 90;
            return S;
        }());
    }

    void dataFromLoadPoint()
    {
        TTest Test;
        MakeCyclingTest(Test);
        EvaluateTest(Test);
        const TSchwelle P = DataFromLoadPoint(Test, 160);
        QCOMPARE_NEAR(P.Last, 160, 1e-9);
        // 160 W is 10 W into the 25 W step that starts from 150 W at 540 s, so the time is 540 +
        // 72 = 612 s.
        QCOMPARE_NEAR(P.Zeit, 540 + 180 * 10.0 / 25, 1e-9);
        QCOMPARE_NEAR(P.Lactat, SeriesValueAt(Test.Result().Curves.Lactate, P.Zeit), 1e-9);
        // Above the maximum the last two main steps are extended, values held at the curve's end.
        const TSchwelle Above = DataFromLoadPoint(Test, 300);
        // Extending the last two main steps puts 300 W one more 180 s step beyond 1440 s.
        QCOMPARE_NEAR(Above.Zeit, 1440 + 180, 1e-9);
        QCOMPARE_NEAR(Above.Lactat, SeriesValueAt(Test.Result().Curves.Lactate, 1620), 1e-9);
        // A load of zero or a negative load gives an all-default result.
        QCOMPARE(DataFromLoadPoint(Test, 0), TSchwelle());
        QCOMPARE(DataFromLoadPoint(Test, -5), TSchwelle());
    }
};

// Creates a QCoreApplication rather than a GUI application before running the slots.
QTEST_GUILESS_MAIN(TestCurves)
#include "test_curves.moc"
