// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaltestdata.h"
#include "evaluation/curve.h"
#include "evaluation/evaluate.h"
#include "evaluation/zones.h"
#include "evaluation/zonetable.h"
#include "frame/numbers.h"
#include "model/trainingplan.h"
#include "nearcompare.h"

#include <QtTest>
#include <cmath>

namespace {

// Sets only the fields that CalcTB reads; the name and the colour keep their defaults.
TTrainingZone Zone(TOrientierung O, TBezug B, double Min, double Max, bool Rest = false)
{
    TTrainingZone Z;
    Z.Orientierung = O;
    Z.Bezug = B;
    Z.Min = Min;
    Z.Max = Max;
    Z.BezugRuhe = Rest;
    return Z;
}

// The test's point that a zone's percentage refers to; every other reference, tb_Max among them,
// falls to the result's maximal value.
const TSchwelle &Reference(const TTest &T, TBezug B)
{
    switch (B) {
    case tb_IAS:
        return T.IAS();
    case tb_IANS:
        return T.IANS();
    case tb_AE:
        return T.AE();
    case tb_AT:
        return T.AT();
    case tb_RCP:
        return T.RCP();
    default:
        return T.Result().MaxWert;
    }
}

// Cycling test with every reference placed: IAS searched, IANS by hand at 1170 s,
// AE 700 s, AT 1000 s, RCP 1300 s.
void MakeEvaluatedCycling(TTest &Test)
{
    // tm_user is set before the reference times are placed, and EvaluateTest runs only after all
    // of them are set.
    MakeCyclingTest(Test);
    Test.SetModel(tm_user);
    Test.SetIANS(WithTime(Test.IANS(), 1170));
    Test.SetAE(WithTime(Test.AE(), 700));
    Test.SetAT(WithTime(Test.AT(), 1000));
    Test.SetRCP(WithTime(Test.RCP(), 1300));
    EvaluateTest(Test);
}
} // namespace

class TestZones : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SetDecimalSeparator(','); }

    // 100 % of any reference, on any quantity, is the reference point itself: the curves
    // rise through the main phase, so the last upward crossing is the reference's time.
    void fullZoneBoundIsTheReference_data()
    {
        // The enum values are stored as int columns and cast back in the test function; there is
        // one row for each orientation, reference and rest setting.
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("bezug");
        QTest::addColumn<bool>("restBased");
        for (int o : {to_leist, to_lactat, to_HF})
            for (int b = tb_IAS; b <= tb_Max; ++b)
                for (bool rest : {false, true})
                    QTest::addRow("o%d b%d rest%d", o, b, int(rest)) << o << b << rest;
    }
    void fullZoneBoundIsTheReference()
    {
        QFETCH(int, orientation);
        QFETCH(int, bezug);
        QFETCH(bool, restBased);
        TTest Test;
        MakeEvaluatedCycling(Test);
        // Max 100 makes the upper bound 100 % of the reference, and the lower bound at 50 % gives
        // a second, earlier point.
        const TTrainingZone Z = Zone(TOrientierung(orientation), TBezug(bezug), 50, 100, restBased);
        const TSchwelle &R = Reference(Test, TBezug(bezug));
        QVERIFY(R.Zeit > 0);
        const TSchwelle Upper = CalcTB(Test, &Z, false);
        // The quantity compared is picked by the orientation: load, lactate or heart rate.
        const double Value = orientation == to_leist ? Upper.Last : orientation == to_lactat ? Upper.Lactat : Upper.HF;
        const double RefValue = orientation == to_leist ? R.Last : orientation == to_lactat ? R.Lactat : R.HF;
        QCOMPARE_NEAR(Value, RefValue, 1e-3);
        if (orientation == to_HF && bezug == tb_Max) {
            // The heart-rate curve overshoots the maximal step before it falls in recovery,
            // so it last rises through the maximal heart rate a little earlier.
            QVERIFY(Upper.Zeit > 1260 && Upper.Zeit < R.Zeit);
        } else {
            QCOMPARE_NEAR(Upper.Zeit, R.Zeit, 1e-3);
            QCOMPARE_NEAR(Upper.Last, R.Last, 1e-3);
        }
        // The lower bound lies below the upper one.
        const TSchwelle Lower = CalcTB(Test, &Z, true);
        // On the rising curves, 50 % is reached before 100 %.
        QVERIFY(Lower.Zeit < Upper.Zeit);
    }

    void loadZoneOfTheIans()
    {
        TTest Test;
        MakeCyclingTest(Test);
        Test.SetModel(tm_user);
        // With the IANS at 200 W, 80 % and 90 % give 160 W and 180 W.
        Test.SetIANS(WithTime(Test.IANS(), 900)); // the 200 W step
        EvaluateTest(Test);
        QCOMPARE_NEAR(Test.IANS().Last, 200, 1e-6);
        const TTrainingZone Z = Zone(to_leist, tb_IANS, 80, 90);
        const TSchwelle Low = CalcTB(Test, &Z, true), High = CalcTB(Test, &Z, false);
        QCOMPARE_NEAR(Low.Last, 160, 1e-6);
        QCOMPARE_NEAR(High.Last, 180, 1e-6);
        QCOMPARE_NEAR(Low.Zeit, 540 + 180 * 10 / 25.0, 1e-6);
        QCOMPARE_NEAR(High.Zeit, 540 + 180 * 30 / 25.0, 1e-6);
        // Rest based has no effect on load zones.
        TTrainingZone Rest = Z;
        Rest.BezugRuhe = true;
        // A load zone yields the same point whether or not it is rest based.
        QCOMPARE(CalcTB(Test, &Rest, true), Low);
    }

    void lactateZoneFromRestToIas()
    {
        TTest Test;
        MakeRunningTest(Test);
        Test.SetModel(tm_DickhuthRun);
        EvaluateTest(Test);
        QVERIFY(Test.IANS().HF > 0);
        // The first step's lactate is taken as the rest value.
        const double RestLactate = Test.Steps().Items(0)->Lactat;
        const TCurve &Curve = Test.Result().Curves.Lactate;
        const TTrainingZone WithRest = Zone(to_lactat, tb_IAS, 0, 100, true);
        const TSchwelle Low = CalcTB(Test, &WithRest, true);
        // The rest-based 0 % bound is the rest lactate itself, found where the lactate curve
        // reaches it.
        QCOMPARE_NEAR(Low.Zeit, SeriesTimeOfValue(Curve, RestLactate), 1e-9);
        QCOMPARE_NEAR(Low.Lactat, RestLactate, 1e-6);
        QCOMPARE_NEAR(CalcTB(Test, &WithRest, false).Lactat, Test.IAS().Lactat, 1e-6);
        // From 0 mmol/l the lower bound is never crossed upwards: time 0.
        const TTrainingZone FromZero = Zone(to_lactat, tb_IAS, 0, 100, false);
        // Without rest, 0 % is 0 mmol/l, which the curve never crosses upwards, so the result is
        // an empty point.
        QCOMPARE(CalcTB(Test, &FromZero, true), TSchwelle());
        // Half way between rest and IANS heart rate.
        const TTrainingZone Hr = Zone(to_HF, tb_IANS, 50, 100, true);
        // A rest-based 50 % lies half way between the rest and IANS heart rates: rest + 0.5 ×
        // (IANS - rest).
        const double Target = (Test.Steps().Items(0)->HF + Test.IANS().HF) / 2;
        QCOMPARE_NEAR(CalcTB(Test, &Hr, true).HF, Target, 1e-6);
    }

    void unknownOrientationOrNoZoneGivesNoPoint()
    {
        TTest Test;
        MakeEvaluatedCycling(Test);
        TTrainingZone Bad = Zone(to_leist, tb_IANS, 80, 90);
        // An orientation value of 7, a reference value of 9 and a null zone each give an empty
        // point.
        Bad.Orientierung = static_cast<TOrientierung>(7);
        QCOMPARE(CalcTB(Test, &Bad, true), TSchwelle());
        Bad = Zone(to_leist, static_cast<TBezug>(9), 80, 90);
        QCOMPARE(CalcTB(Test, &Bad, false), TSchwelle());
        QCOMPARE(CalcTB(Test, nullptr, false), TSchwelle());
    }

    void heartRateRounding_data()
    {
        QTest::addColumn<double>("hf");
        QTest::addColumn<int>("multiple");
        QTest::addColumn<int>("shown");
        // The rounding goes to the nearest multiple: 147.4 / 5 = 29.48 rounds to 29, giving 145,
        // and 147.5 / 5 = 29.5 rounds to 30, giving 150.
        QTest::newRow("147.4 by 5") << 147.4 << 5 << 145;
        QTest::newRow("147.5 by 5") << 147.5 << 5 << 150;
        QTest::newRow("142.4 by 5") << 142.4 << 5 << 140;
        QTest::newRow("157.6 by 5") << 157.6 << 5 << 160;
        // Halves go to even: 152.5 / 5 = 30.5 rounds to 30, giving 150; 146.5 by 1 gives 146, and
        // 155 by 10 (15.5) gives 160.
        QTest::newRow("152.5 by 5, half to even") << 152.5 << 5 << 150;
        QTest::newRow("147.4 by 1") << 147.4 << 1 << 147;
        QTest::newRow("147.5 by 1") << 147.5 << 1 << 148;
        QTest::newRow("146.5 by 1") << 146.5 << 1 << 146;
        QTest::newRow("0 taken as 1") << 146.5 << 0 << 146;
        QTest::newRow("by 10") << 155.0 << 10 << 160;
    }
    void heartRateRounding()
    {
        QFETCH(double, hf);
        QFETCH(int, multiple);
        QFETCH(int, shown);
        QCOMPARE(RoundHeartRate(hf, multiple), shown);
    }

    void paceText_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("pace");
        // The pace is minutes per distance unit: 60 / 12 = 5:00; 60 / 13 = 4.615 min = 4:36.9,
        // which shows as 04:37; 4 m/s is 14.4 km/h, or 250 s = 04:10. At 6 mph the pace is 10:00,
        // which is per mile.
        QTest::newRow("12 km/h") << int(mgu_Actkmh) << 12.0 << "05:00";
        QTest::newRow("13 km/h, seconds rounded") << int(mgu_Actkmh) << 13.0 << "04:37";
        QTest::newRow("4 m/s") << int(mgu_ms) << 4.0 << "04:10";
        QTest::newRow("6 mph") << int(mgu_mph) << 6.0 << "10:00";
        // A speed of zero, or a unit that is not a speed, gives no pace.
        QTest::newRow("0 km/h") << int(mgu_Actkmh) << 0.0 << "";
        QTest::newRow("watts") << int(mgu_ActWatt) << 200.0 << "";
    }
    void paceText()
    {
        QFETCH(int, unit);
        QFETCH(double, speed);
        QFETCH(QString, pace);
        QCOMPARE(PaceText(TMeasUnit(unit), speed), pace);
    }

    void zoneTableOfACyclingTest()
    {
        TTest Test;
        MakeCyclingTest(Test);
        Test.SetModel(tm_user);
        Test.SetIANS(WithTime(Test.IANS(), 900));
        EvaluateTest(Test);
        TTrainingPlan Plan;
        *Plan.AddTB() = Zone(to_leist, tb_IANS, 80, 90);
        Plan.ZoneAt(0)->Name = "GA2";
        Plan.ZoneAt(0)->Farbe = 0x00FF00;
        // The 5 is the heart-rate rounding multiple, as in the HeartRate line checked below.
        const auto Table = ZoneTableValues(Test, Plan, 5);
        QCOMPARE(int(Table.size()), 1);
        const TZoneTableColumn &C = Table[0];
        QCOMPARE(C.Name, QString("GA2"));
        QCOMPARE(C.Color, 0x00FF00);
        QCOMPARE(C.Load, QString("160 - 180"));
        QCOMPARE(C.Lactate, FloatToStrFixed(C.Lower.Lactat, 1) + " - " + FloatToStrFixed(C.Upper.Lactat, 1));
        QCOMPARE(C.HeartRate, QString("%1 - %2").arg(RoundHeartRate(C.Lower.HF, 5)).arg(RoundHeartRate(C.Upper.HF, 5)));
        // 160 × 4.186 = 669.8, shown as 670, and 180 × 4.186 = 753.5, shown as 753.
        QCOMPARE(C.Energy, QString("670 - 753")); // 4.186 kcal/h per watt
        QVERIFY(C.Pace.isEmpty());
    }

    void zoneTableOfARunningTest()
    {
        TTest Test;
        MakeRunningTest(Test);
        Test.SetModel(tm_user);
        Test.SetIANS(WithTime(Test.IANS(), 1080)); // 13 km/h
        EvaluateTest(Test);
        const TTrainingZone Z = Zone(to_leist, tb_IANS, 0, 100);
        const TZoneTableColumn C = ZoneTableColumn(Test, Z, 1);
        // Speeds are shown with one decimal and the comma separator; the last argument of
        // ZoneTableColumn is the heart-rate multiple.
        QCOMPARE(C.Load, QString("0,0 - 13,0"));
        QCOMPARE(C.Energy, QString("0 - 884")); // 68 kg x 13 km/h
        QVERIFY(C.Pace.isEmpty());              // the lower speed is 0
        const TZoneTableColumn D = ZoneTableColumn(Test, Zone(to_leist, tb_IANS, 50, 100), 1);
        // 50 % of 13 km/h is 6.5 km/h, and 60 / 6.5 = 9.23 min = 9:13.8, shown as 09:14; the upper
        // bound, 13 km/h, gives 04:37.
        QCOMPARE(D.Pace, QString("09:14 - 04:37"));
    }
};

QTEST_GUILESS_MAIN(TestZones)
#include "test_zones.moc"
