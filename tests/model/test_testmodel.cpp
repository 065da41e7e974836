// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/test.h"
#include "model/trainingplan.h"

#include <QtTest>
#include <functional>
#include <utility>
#include <vector>

namespace {
// Builds a step record with only time, load, heart rate, lactate and pause set; every other field
// keeps the value a default TSchwelle has, and most callers leave Pause at 0.
TSchwelle Step(double Zeit, double Last, double HF, double Lactat, int Pause = 0)
{
    TSchwelle S;
    S.Zeit = Zeit;
    S.Last = Last;
    S.HF = HF;
    S.Lactat = Lactat;
    S.Pause = Pause;
    return S;
}

// Replaces the whole step list of a test and only then sets the index of the last main step, so
// that index refers to the new steps.
void SetSteps(TTest &Test, std::initializer_list<TSchwelle> Steps, int HBEndIndex)
{
    Test.Steps().Clear();
    for (const TSchwelle &S : Steps)
        Test.Steps().Append(S);
    Test.SetHBEndIndex(HBEndIndex);
}

PSchwelle Raw(TTest &Test, int Device, double Zeit)
{
    PSchwelle R = Test.AddRawValue();
    R->Device = std::uint8_t(Device);
    R->Zeit = Zeit;
    return R;
}

// Reduces a step view to its times so a whole view can be checked with a single QCOMPARE against a
// QList.
QList<double> Times(const T_Steps &Steps)
{
    QList<double> T;
    for (int i = 0; i < Steps.Count(); ++i)
        T << Steps.Items(i)->Zeit;
    return T;
}
} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows that QFETCH reads
// in the slot of the same name.
class TestTestModel : public QObject
{
    Q_OBJECT
private slots:
    // A fresh test holds two steps 180 s apart with placeholder heart rate and lactate, and
    // nothing else: no raw data, no plan blocks, no target values, empty thresholds and a default
    // header.
    void newTest()
    {
        TTest Test;
        QCOMPARE(Test.Steps().Count(), 2);
        for (int i = 0; i < 2; ++i) {
            const TSchwelle &S = *Test.Steps().Items(i);
            QCOMPARE(S.Zeit, i * 180.0);
            QCOMPARE(S.HF, 80.0);
            QCOMPARE(S.Lactat, 1.0);
            QCOMPARE(S.Borg, 0); // not rated
        }
        QCOMPARE(Test.Model(), tm_user);
        QCOMPARE(Test.HBEndIndex(), 1);
        QVERIFY(!Test.Manual_IAS() && !Test.CrosslinesSetManually());
        QCOMPARE(Test.MainSteps().Count(), 1);
        QCOMPARE(Test.RecoverySteps().Count(), 0);
        // With HBEndIndex 1 and two steps, step 0 is the rest step and step 1 the only main step,
        // so the recovery view is empty.
        QCOMPARE(Test.RestSteps().Count(), 1);
        QCOMPARE(Test.IANS(), TSchwelle());
        QCOMPARE(Test.Header(), T_TestHeader());
        QCOMPARE(Test.TrainingPlan().CountTB(), 0);
        QCOMPARE(Test.SollWerte()[mgu_HR], 0.0);
        QCOMPARE(Test.CountRawData(), 0);
        // InitSchwelle resets fields that were set before, here Zeit from 3 back to 0.
        TSchwelle Init;
        Init.Zeit = 3;
        InitSchwelle(Init);
        QCOMPARE(Init.Borg, 0);
        QCOMPARE(Init.Zeit, 0.0);
    }

    // Insert copies the step at its position when there is one and makes a blank 180 s step past
    // the end; Items and operator[] give null outside 0..Count-1, and Delete returns the count
    // left.
    void stepListInsertDeleteAndRange()
    {
        T_Steps Steps;
        P_Step A = Steps.Add();
        A->Zeit = 60;
        A->Lactat = 2.5;
        A->Borg = 13;
        // Before an existing step: an exact copy of it.
        QCOMPARE(*Steps.Insert(0), *A);
        QCOMPARE(Steps.Count(), 2);
        // At the end: 180 s and nothing measured.
        const TSchwelle End = *Steps.Insert(2);
        QCOMPARE(End.Zeit, 180.0);
        QCOMPARE(End.Last + End.HF + End.Lactat, 0.0);
        QCOMPARE(End.Borg, 0);
        // Index 3 is one past the last of the three steps.
        QVERIFY(!Steps.Items(-1) && !Steps.Items(3) && !Steps[99]);
        // An index out of range deletes nothing: three steps are still there.
        QCOMPARE(Steps.Delete(5), 3);
        QCOMPARE(Steps.Delete(0), 2);
        T_Steps Copy;
        // Assign duplicates the records, so changing the copy leaves the original's 60 s.
        Copy.Assign(Steps);
        Copy.Items(0)->Zeit = 1; // a copy, not the same records
        QCOMPARE(Steps.Items(0)->Zeit, 60.0);
        Steps.Clear();
        QCOMPARE(Steps.Count(), 0);
    }

    // Step 0 is the rest step; hbEnd is the index of the last main step, so 2 gives main steps
    // 1..2 and recovery 3..4, 9 is cut back to the last step (all four main, no recovery), and 0
    // makes every step after the rest step a recovery step.
    void stepViewsStopAtTheLastStep_data()
    {
        QTest::addColumn<int>("hbEnd");
        QTest::addColumn<QList<double>>("main");
        QTest::addColumn<QList<double>>("recovery");
        QTest::newRow("two recovery steps") << 2 << QList<double>{180, 360} << QList<double>{540, 720};
        QTest::newRow("index beyond the steps") << 9 << QList<double>{180, 360, 540, 720} << QList<double>{};
        QTest::newRow("no main step") << 0 << QList<double>{} << QList<double>{180, 360, 540, 720};
    }
    void stepViewsStopAtTheLastStep()
    {
        QFETCH(int, hbEnd);
        QFETCH(QList<double>, main);
        QFETCH(QList<double>, recovery);
        TTest Test;
        SetSteps(Test,
                 {Step(0, 0, 70, 1), Step(180, 100, 110, 1), Step(360, 150, 130, 2), Step(540, 0, 120, 3),
                  Step(720, 0, 100, 2)},
                 hbEnd);
        QCOMPARE(Times(Test.MainSteps()), main);
        QCOMPARE(Times(Test.RecoverySteps()), recovery);
        QCOMPARE(Times(Test.RestSteps()), QList<double>{0});
        // StepsFromIndex(sg_Main) gives the same list as MainSteps, while the group value 3 gives
        // null.
        QCOMPARE(Times(*Test.StepsFromIndex(sg_Main)), main);
        QVERIFY(!Test.StepsFromIndex(TStepGroup(3)));
        // The views are copies.
        if (Test.MainSteps().Count() > 0) {
            // Writing into the view's first record must leave step 1 of the test at 180 s.
            Test.MainSteps().Items(0)->Zeit = -1;
            QCOMPARE(Test.Steps().Items(1)->Zeit, 180.0);
        }
    }

    // Steps lie 180 s apart; a 30 s pause on the first main step shortens the step length to 180 -
    // 30 = 150.
    void steplengthMinAndMaxStep()
    {
        TTest Test;
        SetSteps(Test,
                 {Step(0, 0, 70, 1), Step(180, 100, 110, 1), Step(360, 150, 130, 2), Step(540, 200, 150, 0),
                  Step(720, 0, 120, 5)},
                 3);
        QCOMPARE(Test.SteplengthSec(), 180);
        Test.Steps().Items(1)->Pause = 30;
        QCOMPARE(Test.SteplengthSec(), 150);
        // The minimum is the first main step, the one with 100 W.
        QCOMPARE(Test.GetMinStep(), *Test.Steps().Items(1));
        // The last main step has no lactate, the recovery step no load.
        QCOMPARE(Test.GetMaxStep(), *Test.Steps().Items(2));

        TTest One; // one main step: no step length, no maximum with load
        QCOMPARE(One.SteplengthSec(), 0);
        QCOMPARE(One.GetMaxStep(), TSchwelle());
        // With HBEndIndex 0 there is no main step, so the minimum is an empty record.
        One.SetHBEndIndex(0);
        QCOMPARE(One.GetMinStep(), TSchwelle());
    }

    void valuesByQuantity()
    {
        TTest Test;
        SetSteps(Test, {Step(0, 0, 0, 1), Step(180, 100, 120, 2), Step(360, 150, 140, 3), Step(540, 0, 0, 4)}, 2);
        Test.Steps().Items(1)->VO2 = 2.5;
        Test.Steps().Items(2)->PDia = 80;
        QCOMPARE(TTest::StepValue(Test.Steps().Items(1), mgu_VO2), 2.5);
        QCOMPARE(TTest::StepValue(Test.Steps().Items(2), mgu_RRDia), 80.0);
        QCOMPARE(TTest::StepValue(Test.Steps().Items(2), mgu_ActWatt), 0.0); // load is no quantity here
        // A null step gives 0 instead of failing.
        QCOMPARE(TTest::StepValue(nullptr, mgu_HR), 0.0);
        // Steps 1 and 2 hold a heart rate, no step holds VCO2.
        QVERIFY(Test.HasMeasType(mgu_HR));
        QVERIFY(!Test.HasMeasType(mgu_VCO2));
        // Only two of four steps have a heart rate: divided by all four.
        QCOMPARE(Test.MeanValue(mgu_HR), 65.0);
        QCOMPARE(Test.MeanValue(mgu_VCO2), 0.0);
        PSchwelle R = Raw(Test, 5, 10);
        R->EQO2 = 28;
        // Index 0 is the only raw record; index 1 lies past the end and gives 0.
        QCOMPARE(Test.RawValueByUnit(0, mgu_EQO2), 28.0);
        QCOMPARE(Test.RawValueByUnit(1, mgu_EQO2), 0.0);
    }

    // Cycling units pair with cadence, treadmill speeds with incline, incline pairs back with
    // km/h, and any other unit with none.
    void loadUnit2_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("second");
        QTest::newRow("watts") << int(mgu_ActWatt) << int(mgu_cadence);
        QTest::newRow("kpm/min") << int(mgu_kpm_min) << int(mgu_cadence);
        QTest::newRow("km/h") << int(mgu_Actkmh) << int(mgu_Neigung);
        QTest::newRow("mph") << int(mgu_mph) << int(mgu_Neigung);
        QTest::newRow("m/s") << int(mgu_ms) << int(mgu_Neigung);
        QTest::newRow("incline") << int(mgu_Neigung) << int(mgu_Actkmh);
        QTest::newRow("other") << int(mgu_HR) << int(mgu_none);
    }
    void loadUnit2()
    {
        QFETCH(int, unit);
        QFETCH(int, second);
        TTest Test;
        Test.SetLoadUnit(TMeasUnit(unit));
        QCOMPARE(int(Test.LoadUnit2()), second);
    }

    void assignCopiesTheStoredPartOnly()
    {
        TTest Source;
        SetSteps(Source, {Step(0, 0, 70, 1), Step(180, 100, 110, 1), Step(360, 150, 130, 2)}, 2);
        // The only raw heart rate, 99 at 5 s, makes CalcMaxRohHFTime below yield 5.
        Raw(Source, 30, 5)->HF = 99;
        // Raw-data end times are fractions of a day (compare 400.0 / 86400 further down), so these
        // values are small.
        Source.SetRawDataVBEndTime(0.001);
        Source.SetRawDataHBEndTime(0.002);
        // The five thresholds get different times, 300 + 200 + 210 + 220 + 330 = 1260, so the sum
        // checked on the copy drops if any one is not copied.
        Source.SetIANS(WithTime(Source.IANS(), 300));
        Source.SetIAS(WithTime(Source.IAS(), 200));
        Source.SetAE(WithTime(Source.AE(), 210));
        Source.SetAT(WithTime(Source.AT(), 220));
        Source.SetRCP(WithTime(Source.RCP(), 330));
        Source.SetFilename("/x/a.itf");
        Source.SetModel(tm_mader);
        Source.SetLoadUnit(mgu_Actkmh);
        T_TestHeader header = Source.Header();
        header.Sportler = "Meier";
        Source.SetHeader(header);
        TValueArray targets = Source.SollWerte();
        targets[mgu_VO2] = 3.5;
        Source.SetSollWerte(targets);
        int Messages = 0;
        // The callback counts its calls; calling it through the copy raises the source's counter,
        // so the copy keeps the same callback.
        Source.SetDoMessage([&Messages](const QString &) { ++Messages; });
        Source.SetCrossLineLow({{1, 2}, {3, 4}});
        Source.SetCrosslinesSetManually(true);
        Source.SetManual_IAS(true);
        TEvaluationResult Result;
        Result.MaxWert.Last = 150;
        Result.AerobeSchwelle.Zeit = 250;
        Source.SetResult(Result);
        Source.CalcMaxRohHFTime();
        QCOMPARE(Source.MaxRohHFTime(), 5.0);
        // A plan block in the source, which the copy must not have.
        Source.TrainingPlan().AddTB();

        TTest Copy;
        Copy.Assign(Source);
        QCOMPARE(Copy.Steps().Count(), 3);
        QCOMPARE(Copy.CountRawData(), 1);
        // Raw records are duplicated: different pointers, same heart rate.
        QVERIFY(Copy.RawValue(0) != Source.RawValue(0));
        QCOMPARE(Copy.RawValue(0)->HF, 99.0);
        QCOMPARE(Copy.RawDataVBEndTime(), 0.001);
        QCOMPARE(Copy.RawDataHBEndTime(), 0.002);
        QCOMPARE(Copy.IANS().Zeit + Copy.IAS().Zeit + Copy.AE().Zeit + Copy.AT().Zeit + Copy.RCP().Zeit, 1260.0);
        QCOMPARE(Copy.Filename(), QString("/x/a.itf"));
        QCOMPARE(Copy.Model(), tm_mader);
        QCOMPARE(Copy.LoadUnit(), mgu_Actkmh);
        QCOMPARE(Copy.Header().Sportler, QString("Meier"));
        QCOMPARE(Copy.SollWerte()[mgu_VO2], 3.5);
        QCOMPARE(Copy.HBEndIndex(), 2);
        Copy.DoMessage()("x");
        QCOMPARE(Messages, 1);
        // Not copied: recomputed or reloaded where needed.
        QCOMPARE(Copy.CrossLineLow(), TLine());
        QVERIFY(!Copy.CrosslinesSetManually() && !Copy.Manual_IAS());
        QCOMPARE(Copy.Result().MaxWert, TSchwelle());
        QCOMPARE(Copy.Result().AerobeSchwelle, TSchwelle());
        QCOMPARE(Copy.MaxRohHFTime(), 0.0);
        QCOMPARE(Copy.TrainingPlan().CountTB(), 0);
    }

    // Every stored input is written through its setter: a new value marks the test changed, the
    // value it already holds does not (so an edit that puts back what was there is none).
    void settersMarkOnlyChanges()
    {
        // Each entry pairs the setter's name, used in the failure message, with a change away from
        // a fresh test's default value; HBEndIndex 0, for example, differs from the 1 a new test
        // has.
        const std::vector<std::pair<const char *, std::function<void(TTest &)>>> setters = {
            {"Header",
             [](TTest &T) {
                 T_TestHeader header = T.Header();
                 header.Gewicht = 71.5;
                 T.SetHeader(header);
             }},
            {"IAS", [](TTest &T) { T.SetIAS(WithTime(T.IAS(), 300)); }},
            {"IANS", [](TTest &T) { T.SetIANS(WithTime(T.IANS(), 600)); }},
            {"AE", [](TTest &T) { T.SetAE(WithTime(T.AE(), 200)); }},
            {"AT", [](TTest &T) { T.SetAT(WithTime(T.AT(), 500)); }},
            {"RCP", [](TTest &T) { T.SetRCP(WithTime(T.RCP(), 700)); }},
            {"CrossLineLow",
             [](TTest &T) {
                 T.SetCrossLineLow({{0, 1}, {600, 2}});
             }},
            {"CrossLineHigh",
             [](TTest &T) {
                 T.SetCrossLineHigh({{600, 2}, {900, 8}});
             }},
            {"CrosslinesSetManually", [](TTest &T) { T.SetCrosslinesSetManually(true); }},
            {"Manual_IAS", [](TTest &T) { T.SetManual_IAS(true); }},
            {"RawDataVBEndTime", [](TTest &T) { T.SetRawDataVBEndTime(0.002); }},
            {"RawDataHBEndTime", [](TTest &T) { T.SetRawDataHBEndTime(0.01); }},
            {"SollWerte",
             [](TTest &T) {
                 TValueArray targets = T.SollWerte();
                 targets[mgu_VO2] = 3.5;
                 T.SetSollWerte(targets);
             }},
            {"Model", [](TTest &T) { T.SetModel(tm_mader); }},
            {"LoadUnit", [](TTest &T) { T.SetLoadUnit(mgu_Actkmh); }},
            {"HBEndIndex", [](TTest &T) { T.SetHBEndIndex(0); }},
            {"IANSMethod", [](TTest &T) { T.SetIANSMethod(QStringLiteral("Dmax")); }},
        };
        // A fresh test for each setter, so the mark left by one change cannot hide a missing mark
        // from another.
        for (const auto &[name, change] : setters) {
            TTest test;
            QVERIFY(!test.Modified());
            change(test);
            QVERIFY2(test.Modified(), name);
            // The mark is cleared before the same value is set a second time.
            test.SetModified(false);
            change(test); // the value it holds now
            QVERIFY2(!test.Modified(), name);
        }
    }

    // Clear empties steps and raw data but keeps thresholds; ResetHeader restores the default
    // name, keeps the sport, clears weight and remark, and sets sex and both dates.
    void clearAndResetHeader()
    {
        TTest Test;
        Raw(Test, 10, 1);
        T_TestHeader header = Test.Header();
        header.Sportart = "Radsport";
        header.Gewicht = 70;
        header.Bemerkung = "x";
        Test.SetHeader(header);
        Test.SetIANS(WithTime(Test.IANS(), 5));
        Test.Clear();
        QCOMPARE(Test.Steps().Count(), 0);
        QCOMPARE(Test.CountRawData(), 0);
        QCOMPARE(Test.IANS().Zeit, 5.0);
        Test.ResetHeader();
        QCOMPARE(Test.Header().Sportler, QString("Sportlername"));
        QCOMPARE(Test.Header().Sportart, QString("Radsport"));
        QCOMPARE(Test.Header().Gewicht, 0.0);
        QVERIFY(Test.Header().Bemerkung.isEmpty());
        QVERIFY(Test.Header().Maennlich);
        // Dates are day counts from 30 Dec 1899, so today at midnight is this count and any time
        // of day adds a fraction below 1.
        const double Today = QDate(1899, 12, 30).daysTo(QDate::currentDate());
        QVERIFY(Test.Header().Testdatum >= Today && Test.Header().Testdatum < Today + 1);
        // After the reset the birth date equals the test date.
        QCOMPARE(Test.Header().GebDat, Test.Header().Testdatum);
    }

    // Only the records of device 30 go; the others keep their order, leaving times 1 and 3.
    void removeRawValuesOfOneDevice()
    {
        TTest Test;
        Raw(Test, 10, 1);
        Raw(Test, 30, 2);
        Raw(Test, 10, 3);
        Raw(Test, 30, 4);
        Test.RemoveRawValues(30);
        QCOMPARE(Test.CountRawData(), 2);
        QCOMPARE(Test.RawValue(0)->Zeit, 1.0);
        QCOMPARE(Test.RawValue(1)->Zeit, 3.0);
        // Indexes past the end or below zero give null.
        QVERIFY(!Test.RawValue(2) && !Test.RawValue(-1));
    }

    void findNearRawValue_data()
    {
        QTest::addColumn<int>("selector");
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("found"); // Zeit of the record found, -1 none
        // List: analyser block 0, 300, 600; heart-rate block 0, 100, 200, 700.
        QTest::newRow("analyser value in force") << 10 << 450.0 << 300.0;
        // The analyser's last record, 600, is followed in the list by the heart-rate block
        // starting at 0, and the row expects no record at 650.
        QTest::newRow("analyser, next record of another device") << 10 << 650.0 << -1.0;
        QTest::newRow("heart rate within its block") << 30 << 150.0 << 100.0;
        // The heart-rate record at 200 is followed by the one at 700, so at 650 the 200 record is
        // the one found.
        QTest::newRow("in force until the next record") << 30 << 650.0 << 200.0;
        QTest::newRow("last record by rule 4") << 30 << 700.0 << 700.0;
        QTest::newRow("after the last record") << 30 << 800.0 << -1.0;
        // Selectors 1 and 2 pick by value, not by device: 1 finds the heart-rate record at 100 for
        // time 150, 2 the lactate record at 300 for time 310.
        QTest::newRow("any record with a heart rate") << 1 << 150.0 << 100.0;
        QTest::newRow("any record with lactate") << 2 << 310.0 << 300.0;
        QTest::newRow("selector without match") << 5 << 150.0 << -1.0;
    }
    void findNearRawValue()
    {
        QFETCH(int, selector);
        QFETCH(double, time);
        QFETCH(double, found);
        TTest Test;
        for (double t : {0.0, 300.0, 600.0})
            Raw(Test, 10, t)->Lactat = 1 + t / 300;
        for (double t : {0.0, 100.0, 200.0, 700.0})
            Raw(Test, 30, t)->HF = 100 + t / 10;
        // A null result stands for no record found and is compared as -1.
        const PSchwelle R = Test.FindNearRawValue(selector, time);
        QCOMPARE(R ? R->Zeit : -1.0, found);
    }

    void singleRawValueOnlyThroughTheLastRecordRule()
    {
        TTest Test;
        // An empty raw list gives null.
        QVERIFY(!Test.FindNearRawValue(10, 0));
        Raw(Test, 10, 120)->Lactat = 2;
        QVERIFY(Test.FindNearRawValue(10, 100));  // before its time, same device
        QVERIFY(!Test.FindNearRawValue(10, 121)); // after its time
        QVERIFY(!Test.FindNearRawValue(2, 100));  // selector by value, not by device
    }

    void assignRawDataToSteps()
    {
        TTest Test;
        // The HBEndIndex of 3 given here is recomputed from the raw end time below.
        SetSteps(Test, {Step(0, 0, 0, 0), Step(180, 100, 0, 0), Step(360, 150, 0, 0), Step(540, 0, 0, 0)}, 3);
        Test.Steps().Items(3)->VO2 = 9; // no gas value in force there: cleared
        for (double t : {170.0, 350.0, 530.0})
            Raw(Test, 10, t)->Lactat = t / 100;
        for (double t : {0.0, 175.0, 355.0, 535.0, 600.0})
            Raw(Test, 30, t)->HF = 100 + t / 10;
        // Gas record at 179 s, just before the 180 s step, which takes its VO2 and Prot.
        PSchwelle Gas = Raw(Test, 5, 179);
        Gas->VO2 = 2.1;
        Gas->Lactat = 7; // ignored: the step already has the analyser's lactate
        Gas->Prot = 3;
        Raw(Test, 5, 400)->VO2 = 3.0;
        // The end of the main part, 400 s written as a fraction of a day.
        Test.SetRawDataHBEndTime(400.0 / 86400);
        Test.AssignRawDatatoSteps();
        // With the end at 400 s the last main step is the one at 360 s, index 2.
        QCOMPARE(Test.HBEndIndex(), 2);
        // Step 1 takes the 170 s lactate and the 175 s heart rate; step 2 the 350 s and 355 s
        // values.
        QCOMPARE(Test.Steps().Items(1)->Lactat, 1.7);
        QCOMPARE(Test.Steps().Items(2)->Lactat, 3.5);
        QCOMPARE(Test.Steps().Items(2)->HF, 135.5);
        QCOMPARE(Test.Steps().Items(1)->HF, 117.5);
        QCOMPARE(Test.Steps().Items(1)->VO2, 2.1);
        QCOMPARE(Test.Steps().Items(1)->Prot, 3.0);
        QCOMPARE(Test.Steps().Items(3)->VO2, 0.0);
    }

    void maxRawHeartRateTime()
    {
        TTest Test;
        Raw(Test, 10, 5)->Lactat = 3;
        // Only a lactate record exists, so no heart-rate maximum is found.
        Test.CalcMaxRohHFTime();
        QCOMPARE(Test.MaxRohHFTime(), 0.0); // no heart rate: none found
        Raw(Test, 30, 10)->HF = 150;
        Raw(Test, 30, 20)->HF = 182;
        Raw(Test, 30, 30)->HF = 182;
        Test.CalcMaxRohHFTime();
        QCOMPARE(Test.MaxRohHFTime(), 20.0); // the first of equal maxima
        // Clearing raw values does not reset the time found before.
        Test.ClearRawValues();
        Raw(Test, 10, 40)->Lactat = 3;
        Test.CalcMaxRohHFTime();
        QCOMPARE(Test.MaxRohHFTime(), 20.0); // no heart rate: unchanged
    }
};

// Runs the test slots under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestTestModel)
#include "test_testmodel.moc"
