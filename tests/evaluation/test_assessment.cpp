// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/assessment.h"
#include "evaluation/vo2max.h"
#include "frame/numbers.h"
#include "model/test.h"
#include "model/unitcaptions.h"

#include <QtTest>
#include <cmath>

namespace {
// A test with the values the assessment reads.
void Prepare(TTest &Test, TMeasUnit Unit, bool Male, double AgeYears, double Weight, double Max, double Ians = 0,
             double Ias = 0)
{
    Test.SetLoadUnit(Unit);
    T_TestHeader header = Test.Header();
    header.Maennlich = Male;
    header.Testdatum = 45000;
    // The birth date lies AgeYears * 365 days before the test date; for example 40 years gives
    // 14600 days. Leap days are ignored.
    header.GebDat = 45000 - AgeYears * 365;
    header.Gewicht = Weight;
    Test.SetHeader(header);
    // A new result is used so only MaxWert.Last is set. The thresholds are changed through copies
    // and setters, and a Last of 0 stands for a missing threshold.
    TEvaluationResult Result;
    Result.MaxWert.Last = Max;
    Test.SetResult(Result);
    TSchwelle ians = Test.IANS();
    ians.Last = Ians;
    Test.SetIANS(ians);
    TSchwelle ias = Test.IAS();
    ias.Last = Ias;
    Test.SetIAS(ias);
}
} // namespace

class TestAssessment : public QObject
{
    Q_OBJECT
private slots:
    // With a comma as the decimal separator, texts such as "IANS/max=0,80" and "3,59 l/min"
    // compare exactly.
    void initTestCase() { SetDecimalSeparator(','); }

    void maximalPerformanceBar_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("male");
        QTest::addColumn<double>("age");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("expected");
        // 40 years: r = 0.9, H = 2.7 W/kg, 4 W/kg -> 148.1
        QTest::newRow("man 40, 300 W, 75 kg") << int(mgu_ActWatt) << true << 40.0 << 75.0 << 300.0 << 4 / 2.7 * 100;
        // For speeds the rows follow max * 50 / reference + 50. The m/s and mph rows name a
        // reference of 14 km/h for a man of 25 and 12 km/h for a woman of 25, so 15 km/h gives 15
        // * 50 / 12 + 50 = 112.5. The weight of 0 on the next row shows that speed bars do not
        // need a weight.
        QTest::newRow("woman 25, 15 km/h") << int(mgu_Actkmh) << false << 25.0 << 60.0 << 15.0 << 112.5;
        QTest::newRow("man 30, 14 km/h") << int(mgu_Actkmh) << true << 30.0 << 0.0 << 14.0 << 100.0;
        // 250 W over 50 kg is 5 W/kg; against 2.5 * 0.8 = 2.0 W/kg this gives a bar of 250 %.
        QTest::newRow("woman 50, 250 W") << int(mgu_ActWatt) << false << 50.0 << 50.0 << 250.0 << 5 / (2.5 * 0.8) * 100;
        QTest::newRow("man 25 in m/s") << int(mgu_ms) << true << 25.0 << 70.0 << 4.0
                                       << 4.0 * 50 / ConvertUnit(mgu_Actkmh, mgu_ms, 14) + 50;
        QTest::newRow("woman 25 in mph") << int(mgu_mph) << false << 25.0 << 70.0 << 9.0
                                         << 9.0 * 50 / ConvertUnit(mgu_Actkmh, mgu_mph, 12) + 50;
    }
    void maximalPerformanceBar()
    {
        QFETCH(int, unit);
        QFETCH(bool, male);
        QFETCH(double, age);
        QFETCH(double, weight);
        QFETCH(double, max);
        QFETCH(double, expected);
        TTest Test;
        Prepare(Test, TMeasUnit(unit), male, age, weight, max);
        const auto Bars = AssessmentBars(Test);
        QCOMPARE(int(Bars.size()), 1); // no IANS: no threshold bars
        QCOMPARE(Bars[0].Label, QString("% max. Leist."));
        // A tolerance is used because expected is computed with a different order of floating
        // point steps; the message prints the actual value on failure.
        QVERIFY2(std::fabs(Bars[0].Value - expected) < 1e-9, qPrintable(QString::number(Bars[0].Value)));
    }

    void thresholdBars()
    {
        TTest Test;
        // The bars come in a fixed order: performance, then IANS, then IAS. IANS 240 of a 300 W
        // maximum is a ratio of 0.80 and IAS 210 is 0.70, and each of these scores exactly 100.
        Prepare(Test, mgu_ActWatt, true, 30, 75, 300, 240, 210);
        const auto Bars = AssessmentBars(Test);
        QCOMPARE(int(Bars.size()), 3);
        QCOMPARE(Bars[1].Value, 100.0);
        // The label shows the ratio with two decimals, a line break, then the score as a whole
        // percentage.
        QCOMPARE(Bars[1].Label, QString("IANS/max=0,80\n(100%)"));
        QCOMPARE(Bars[2].Value, 100.0); // IAS at 70 % of the maximum
        QCOMPARE(Bars[2].Label, QString("IAS/max=0,70\n(100%)"));
    }

    void scoresAreCappedAndLowScoresLeftOut()
    {
        TTest Test;
        // IAS at 45 %: 43.75, no bar. IANS above the maximum: capped at 235.
        Prepare(Test, mgu_ActWatt, true, 30, 0, 300, 500, 135);
        const auto Bars = AssessmentBars(Test);
        // With a weight of 0 there is no performance bar, so the only bar is the IANS bar: 500 of
        // 300 W is a ratio of about 1.67, and its score is capped.
        QCOMPARE(int(Bars.size()), 1); // no weight: no performance bar either
        QCOMPARE(Bars[0].Value, 235.0);
        QVERIFY(Bars[0].Label.endsWith("(235%)"));

        // Test is reused: Prepare overwrites every field it sets. An IANS of 0.05 removes even the
        // IAS bar, although 200 of 300 W alone would score, so the IANS gates both threshold bars.
        Prepare(Test, mgu_ActWatt, true, 30, 75, 300, 0.05, 200);
        QCOMPARE(int(AssessmentBars(Test).size()), 1); // IANS of 0.05: no threshold bars at all
    }

    void halfScoresRoundToEven()
    {
        TTest Test;
        // IANS at 81 % and IAS at 71 % both score exactly 102.5, shown as 102.
        Prepare(Test, mgu_ActWatt, true, 30, 75, 300, 243, 213);
        const auto Bars = AssessmentBars(Test);
        QCOMPARE(int(Bars.size()), 3);
        // The bar value keeps the half; only the label rounds it, and 102.5 goes to the even 102.
        QCOMPARE(Bars[1].Value, 102.5);
        QCOMPARE(Bars[1].Label, QString("IANS/max=0,81\n(102%)"));
        QCOMPARE(Bars[2].Label, QString("IAS/max=0,71\n(102%)"));
    }

    // The value axis starts at 50 % unless a bar lies below; then it starts below that bar.
    void axisShowsBarsBelowFifty_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("axisMin");
        QTest::newRow("all above 50") << QList<double>{133.3, 125, 102} << 50.0;
        QTest::newRow("no bars") << QList<double>{} << 50.0;
        QTest::newRow("exactly 50") << QList<double>{50} << 50.0;
        // The rows fit a rule of rounding the lowest bar down to a multiple of ten, taking one
        // more step of ten and not going below 0: 38 gives 20, 40 gives 30 even beside a bar of
        // 120, 4 gives 0. A bar of exactly 50 does not lower the axis.
        QTest::newRow("max bar at 38 %") << QList<double>{38} << 20.0;
        QTest::newRow("max bar at 40 %") << QList<double>{40, 120} << 30.0;
        QTest::newRow("tiny bar") << QList<double>{4} << 0.0;
    }
    void axisShowsBarsBelowFifty()
    {
        QFETCH(QList<double>, values);
        std::vector<TAssessmentBar> bars;
        for (double v : values)
            bars.push_back({QStringLiteral("bar"), v});
        // QTEST fetches the expected value from the "axisMin" column itself.
        QTEST(AssessmentAxisMin(bars), "axisMin");
    }
    void weakAthletesBarShows()
    {
        // 1.1 W/kg against 3.0 W/kg gives a bar of about 37 %.
        TTest Test;
        // 88 W over 80 kg is 1.1 W/kg; against 3.0 W/kg this gives about 36.7 %. With no IANS this
        // performance bar is the only one.
        Prepare(Test, mgu_ActWatt, true, 30, 80, 88, 0, 0);
        const auto real = AssessmentBars(Test);
        QVERIFY(!real.empty() && real[0].Value < 50);
        // The axis must start below this bar, or the bar would not show on the chart.
        QVERIFY(AssessmentAxisMin(real) < real[0].Value);
    }

    void unitsWithoutReferenceHaveNoBars_data()
    {
        QTest::addColumn<int>("unit");
        QTest::newRow("kpm/min") << int(mgu_kpm_min);
        QTest::newRow("incline") << int(mgu_Neigung);
    }
    void unitsWithoutReferenceHaveNoBars()
    {
        QFETCH(int, unit);
        TTest Test;
        // Even with a maximum, weight and both thresholds given, these two units produce no bars.
        Prepare(Test, TMeasUnit(unit), true, 30, 75, 1800, 1500, 1200);
        QVERIFY(AssessmentBars(Test).empty());
    }

    void vo2max_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("weight");
        QTest::addColumn<QString>("absolute");
        QTest::addColumn<QString>("relative");
        QTest::newRow("300 W, no weight") << int(mgu_ActWatt) << 300.0 << 0.0 << "VO2max(abs) = 3,59 l/min"
                                          << "VO2max(rel) = 51,29 ml/min/kg";
        QTest::newRow("16 km/h, 64 kg") << int(mgu_Actkmh) << 16.0 << 64.0 << "VO2max(abs) = 4,05 l/min"
                                        << "VO2max(rel) = 63,25 ml/min/kg";
        // The same run in the other speed units gives the same estimate.
        QTest::newRow("16 km/h in m/s") << int(mgu_ms) << 16 / 3.6 << 64.0 << "VO2max(abs) = 4,05 l/min"
                                        << "VO2max(rel) = 63,25 ml/min/kg";
        QTest::newRow("16 km/h in mph") << int(mgu_mph) << 16 / 1.609 << 64.0 << "VO2max(abs) = 4,05 l/min"
                                        << "VO2max(rel) = 63,25 ml/min/kg";
        // A unit without an estimate still yields both texts with 0,00, whereas a maximum of 0
        // yields empty strings.
        QTest::newRow("kpm/min has no estimate") << int(mgu_kpm_min) << 1800.0 << 70.0 << "VO2max(abs) = 0,00 l/min"
                                                 << "VO2max(rel) = 0,00 ml/min/kg";
        QTest::newRow("incline has no estimate") << int(mgu_Neigung) << 12.0 << 70.0 << "VO2max(abs) = 0,00 l/min"
                                                 << "VO2max(rel) = 0,00 ml/min/kg";
        QTest::newRow("no maximum") << int(mgu_ActWatt) << 0.0 << 70.0 << ""
                                    << "";
    }
    void vo2max()
    {
        QFETCH(int, unit);
        QFETCH(double, max);
        QFETCH(double, weight);
        QFETCH(QString, absolute);
        QFETCH(QString, relative);
        TTest Test;
        // Only the load unit, maximum and weight are set here. false asks for the absolute text
        // and true for the relative one.
        Test.SetLoadUnit(TMeasUnit(unit));
        TEvaluationResult Result;
        Result.MaxWert.Last = max;
        Test.SetResult(Result);
        T_TestHeader header = Test.Header();
        header.Gewicht = weight;
        Test.SetHeader(header);
        QCOMPARE(VO2max(Test, false), absolute);
        QCOMPARE(VO2max(Test, true), relative);
    }
};

QTEST_GUILESS_MAIN(TestAssessment)
#include "test_assessment.moc"
