// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison of several tests: rows as the evaluation left each test, and the changes
// between consecutive tests of one person.
#include "evaltestdata.h"
#include "evaluation/comparison.h"
#include "evaluation/comparisontable.h"
#include "evaluation/evaluate.h"
#include "frame/numbers.h"
#include "model/tests.h"
#include "model/unitcaptions.h"
#include "nearcompare.h"

#include <QDate>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

double day(int Year, int Month, int Day)
{
    // Returns the day count from 30 Dec 1899, the scale these tests store in GebDat and Testdatum;
    // for example day(1900, 1, 1) is 2.
    return double(QDate(1899, 12, 30).daysTo(QDate(Year, Month, Day)));
}

// The cycling test of one athlete on Date, with every load raised by LoadShift and every heart
// rate by HRShift: the lactate over time stays, so the fixed lactate levels and the 4 mmol/l
// threshold fall at the same times.
std::unique_ptr<TTest> athleteTest(const QString &Name, double Date, double LoadShift = 0, double HRShift = 0)
{
    auto test = std::make_unique<TTest>();
    MakeCyclingTest(*test);
    for (int i = 0; i < test->Steps().Count(); ++i) {
        TSchwelle *s = test->Steps().Items(i);
        // Only rows 1 to HBEndIndex (8 here) get the load shift, so the rest row and the recovery
        // rows keep a Last of 0, while HF is shifted in every row.
        if (i >= 1 && i <= test->HBEndIndex())
            s->Last += LoadShift;
        s->HF += HRShift;
    }
    test->SetModel(tm_mader);
    T_TestHeader header = test->Header();
    header.Sportler = Name;
    header.GebDat = day(1990, 5, 14);
    header.Testdatum = Date;
    test->SetHeader(header);
    // The caller owns the test; the comparison below only receives raw pointers to it.
    return test;
}

std::vector<TTest *> pointers(const std::vector<std::unique_ptr<TTest>> &Tests)
{
    // The pointers are non-owning, in the same order as Tests, and stay valid only while Tests
    // holds the tests.
    std::vector<TTest *> result;
    for (const auto &t : Tests)
        result.push_back(t.get());
    return result;
}

} // namespace

class TestComparison : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SetDecimalSeparator(','); }

    // Rows hold exactly what the evaluation of each test left in its records.
    void rowsAreTheEvaluatedRecords()
    {
        std::vector<std::unique_ptr<TTest>> tests;
        tests.push_back(athleteTest("Berg, Lena", day(2024, 1, 10)));
        tests.push_back(athleteTest("Berg, Lena", day(2024, 5, 10), 25, -5));
        // EvaluateAndCompare evaluates each test, which writes its records, so ComparisonRecord
        // read from the tests afterwards must equal the values in the rows.
        const TComparison c = EvaluateAndCompare(pointers(tests));
        QCOMPARE(int(c.Rows.size()), 2);
        for (int i = 0; i < 2; ++i) {
            const TComparisonRow &row = c.Rows[size_t(i)];
            QCOMPARE(row.TestIndex, i);
            QVERIFY(row.Evaluable);
            // Rows keep the input order: row i has TestIndex i and the colour
            // TTests::TestColor(i).
            QCOMPARE(row.Color, TTests::TestColor(i));
            QCOMPARE(row.LoadUnit, mgu_ActWatt);
            for (int col = 0; col < ComparisonColumnCount; ++col) {
                const TSchwelle &record = ComparisonRecord(*tests[size_t(i)], TComparisonColumn(col));
                QVERIFY(row.Values[size_t(col)].Valid);
                QCOMPARE(row.Values[size_t(col)].Last, record.Last);
                QCOMPARE(row.Values[size_t(col)].HF, record.HF);
                QCOMPARE(row.Values[size_t(col)].Lactat, record.Lactat);
            }
            // The point count equals HBEndIndex, here 8, and it is 2 for HBEndIndex 2 further
            // below.
            QCOMPARE(int(row.LactatePoints.size()), 8);
            QCOMPARE(row.LactateFit.size(), tests[size_t(i)]->Result().Curves.LoadLactate.size());
        }
        QCOMPARE(c.Rows[0].Values[cc_MAX].Last, 275.0);
        // The maximum is the 275 W step; the shift of 25 moves it to 300.
        QCOMPARE(c.Rows[1].Values[cc_MAX].Last, 300.0);
    }

    // Only the loads changed by 25 W and the heart rates by -5/min: every level read off the
    // unchanged lactate curve shows exactly that change.
    void changesBetweenTwoTestsOfOnePerson()
    {
        std::vector<std::unique_ptr<TTest>> tests;
        tests.push_back(athleteTest("Berg, Lena", day(2024, 1, 10)));
        tests.push_back(athleteTest("Berg, Lena", day(2024, 5, 10), 25, -5));
        const TComparison c = EvaluateAndCompare(pointers(tests));
        QCOMPARE(int(c.Deltas.size()), 1);
        const TComparisonDelta &d = c.Deltas[0];
        QCOMPARE(d.FromRow, 0);
        QCOMPARE(d.ToRow, 1);
        QVERIFY(d.SameLoadUnit);
        for (TComparisonColumn col : {cc_2mmol, cc_4mmol, cc_6mmol, cc_IANS, cc_MAX}) {
            const double from = c.Rows[0].Values[col].Last;
            const double fromHR = c.Rows[0].Values[col].HF;
            QCOMPARE_NEAR(d.Load[col].Absolute, 25, 1e-6);
            QVERIFY(d.Load[col].PercentValid);
            // The percentage is relative to the earlier test's value; for example a level at 200 W
            // would give 25 / 200 * 100 = 12.5 %.
            QCOMPARE_NEAR(d.Load[col].Percent, 25 / from * 100, 1e-6);
            QCOMPARE_NEAR(d.HeartRate[col].Absolute, -5, 1e-6);
            QCOMPARE_NEAR(d.HeartRate[col].Percent, -5 / fromHR * 100, 1e-6);
        }
        // The IAS moves along the curve; its change is whatever the two evaluations gave.
        QVERIFY(d.Load[cc_IAS].Valid);
        QCOMPARE_NEAR(d.Load[cc_IAS].Absolute, tests[1]->IAS().Last - tests[0]->IAS().Last, 1e-6);
    }

    // Consecutive is by test date, per person; persons are never compared with each other.
    void consecutiveByDatePerPerson()
    {
        std::vector<std::unique_ptr<TTest>> tests;
        tests.push_back(athleteTest("Berg, Lena", day(2024, 9, 1), 50));
        tests.push_back(athleteTest("Kurz, Tom", day(2024, 2, 1)));
        tests.push_back(athleteTest("Berg, Lena", day(2024, 1, 1)));
        // "BERG, LENA" joins the other Berg tests, so names are matched without case; the 3 deltas
        // are 2 for Berg and 1 for Kurz.
        tests.push_back(athleteTest("BERG, LENA", day(2024, 5, 1), 25));
        tests.push_back(athleteTest("Kurz, Tom", day(2024, 6, 1), 10));
        const TComparison c = EvaluateAndCompare(pointers(tests));
        QCOMPARE(int(c.Deltas.size()), 3);
        // Berg: 1 Jan (row 2) -> 1 May (row 3) -> 1 Sep (row 0); then Kurz: row 1 -> row 4.
        const int expected[3][2] = {{2, 3}, {3, 0}, {1, 4}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(c.Deltas[size_t(i)].FromRow, expected[i][0]);
            QCOMPARE(c.Deltas[size_t(i)].ToRow, expected[i][1]);
        }
        // The load shifts are 0 in January, 25 in May and 50 in September, so both Berg steps are
        // +25, and Kurz goes from 0 to 10.
        QCOMPARE_NEAR(c.Deltas[0].Load[cc_MAX].Absolute, 25, 1e-6);
        QCOMPARE_NEAR(c.Deltas[1].Load[cc_MAX].Absolute, 25, 1e-6);
        QCOMPARE_NEAR(c.Deltas[2].Load[cc_MAX].Absolute, 10, 1e-6);
    }

    // Watts and km/h cannot be subtracted: only the heart rates are compared.
    void differentLoadUnitsCompareHeartRatesOnly()
    {
        std::vector<std::unique_ptr<TTest>> tests;
        tests.push_back(athleteTest("Berg, Lena", day(2024, 1, 10)));
        tests.push_back(std::make_unique<TTest>());
        MakeRunningTest(*tests[1]);
        tests[1]->SetModel(tm_mader);
        // The header is copied from the first test so both belong to one person; the date is then
        // set later than the first test, so the cycling test comes first.
        tests[1]->SetHeader(tests[0]->Header());
        T_TestHeader header = tests[1]->Header();
        header.Testdatum = day(2024, 3, 1);
        tests[1]->SetHeader(header);
        const TComparison c = EvaluateAndCompare(pointers(tests));
        QCOMPARE(int(c.Deltas.size()), 1);
        QVERIFY(!c.Deltas[0].SameLoadUnit);
        for (int col = 0; col < ComparisonColumnCount; ++col) {
            QVERIFY(!c.Deltas[0].Load[size_t(col)].Valid);
            QVERIFY(c.Deltas[0].HeartRate[size_t(col)].Valid);
        }
        // Grid column cc_MAX + 1 holds MAX because column 0 holds the test label. The text ends
        // with the heart rate percentage and carries no Watt unit.
        QVERIFY(ComparisonDeltaTable(c).Text(cc_MAX + 1, 1).endsWith(QStringLiteral("%)")));
        QVERIFY(!ComparisonDeltaTable(c).Text(cc_MAX + 1, 1).contains(QStringLiteral("Watt")));
    }

    // A test with two main steps stays in the comparison with empty values and no changes.
    void testThatCannotBeEvaluatedIsListedEmpty()
    {
        std::vector<std::unique_ptr<TTest>> tests;
        tests.push_back(athleteTest("Berg, Lena", day(2024, 1, 10)));
        tests.push_back(athleteTest("Berg, Lena", day(2024, 5, 10)));
        // With HBEndIndex 2 the test has too few main steps to evaluate. The IANS of 240 is stale
        // and must not reach the row.
        tests[1]->SetHBEndIndex(2);
        TSchwelle ians = tests[1]->IANS();
        ians.Last = 240; // left from an earlier evaluation: not shown
        tests[1]->SetIANS(ians);
        const TComparison c = EvaluateAndCompare(pointers(tests));
        QCOMPARE(int(c.Rows.size()), 2);
        QVERIFY(!c.Rows[1].Evaluable);
        for (const TComparisonValue &v : c.Rows[1].Values)
            QVERIFY(!v.Valid);
        QVERIFY(c.Rows[1].LactateFit.empty());
        QCOMPARE(int(c.Rows[1].LactatePoints.size()), 2);
        const TGridTable grid = ComparisonTable(c);
        // 3 grid rows are the header row and one row per test; row 2 keeps its label, but every
        // value cell is empty.
        QCOMPARE(grid.Rows, 3);
        QVERIFY(grid.Text(0, 2).startsWith(QStringLiteral("Berg, Lena ")));
        for (int col = 1; col <= ComparisonColumnCount; ++col) {
            QVERIFY(!grid.Text(col, 1).isEmpty());
            QVERIFY(grid.Text(col, 2).isEmpty());
        }
        for (int col = 0; col < ComparisonColumnCount; ++col)
            QVERIFY(!c.Deltas[0].Load[size_t(col)].Valid && !c.Deltas[0].HeartRate[size_t(col)].Valid);
    }

    // A test read from its file holds only its threshold times; the comparison evaluates it.
    void testOnlyReadIsEvaluatedBeforeComparing()
    {
        auto evaluated = athleteTest("Berg, Lena", day(2024, 1, 10));
        // The same test is evaluated directly to give the reference value, while the second copy
        // stays as read, with its IANS at 0.
        EvaluateTest(*evaluated);
        auto read = athleteTest("Berg, Lena", day(2024, 1, 10));
        QCOMPARE(read->IANS().Last, 0.0);
        const TComparison c = EvaluateAndCompare({read.get()});
        QCOMPARE(c.Rows[0].Values[cc_IANS].Last, evaluated->IANS().Last);
        QVERIFY(c.Rows[0].Values[cc_IANS].Last > 0);
    }

    void gridTexts()
    {
        std::vector<std::unique_ptr<TTest>> tests;
        tests.push_back(athleteTest("Berg, Lena", day(2024, 1, 10)));
        const TComparison c = EvaluateAndCompare(pointers(tests));
        const TGridTable grid = ComparisonTable(c);
        // There are 7 columns: the test label plus one column per comparison column, each shifted
        // by one.
        QCOMPARE(grid.Cols, 7);
        const QStringList headers{"Test", "2 mmol/l", "4 mmol/l", "6 mmol/l", "IAS", "IANS", "MAX"};
        for (int col = 0; col < 7; ++col)
            QCOMPARE(grid.Text(col, 0), headers[col]);
        QCOMPARE(grid.Text(0, 1), "Berg, Lena " + FormatUnitValue(mgu_Datetime, day(2024, 1, 10)));
        QCOMPARE(grid.Color(0, 1), TTests::TestColor(0));
        const TComparisonValue &max = c.Rows[0].Values[cc_MAX];
        // The MAX cell is taken from the 275 W step: load with one decimal, heart rate whole,
        // lactate with one decimal.
        QCOMPARE(grid.Text(cc_MAX + 1, 1),
                 QStringLiteral("275,0 %1 181 %2 6,6 %3")
                     .arg(UnitText(mgu_ActWatt), UnitCaption(mgu_HR, true), UnitCaption(mgu_Lactate, true)));
        QCOMPARE(max.Lactat, 6.6);
        const TComparisonValue &four = c.Rows[0].Values[cc_4mmol];
        // Unlike MAX, the 4 mmol/l cell has no lactate part, only load and heart rate.
        QCOMPARE(grid.Text(cc_4mmol + 1, 1), FloatToStrFixed(four.Last, 1) + " " + UnitText(mgu_ActWatt) + " " +
                                                 FloatToStrFixed(four.HF, 0) + " " + UnitCaption(mgu_HR, true));
    }

    void changeTexts_data()
    {
        QTest::addColumn<double>("absolute");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("percentValid");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("text");
        // The absolute change uses the given decimals and the percentage always one, each with its
        // own sign. -0.02 rounds to 0,0 and is shown without a sign, and an invalid percentage
        // leaves the bracket out.
        QTest::newRow("rise") << 12.04 << 1 << true << 5.06 << "+12,0 Watt (+5,1 %)";
        QTest::newRow("fall") << -3.0 << 0 << true << -1.94 << "-3 Watt (-1,9 %)";
        QTest::newRow("rounds to zero") << -0.02 << 1 << true << -0.01 << "0,0 Watt (0,0 %)";
        QTest::newRow("no percentage") << 4.0 << 1 << false << 0.0 << "+4,0 Watt";
    }
    void changeTexts()
    {
        QFETCH(double, absolute);
        QFETCH(int, decimals);
        QFETCH(bool, percentValid);
        QFETCH(double, percent);
        QTEST(SignedChangeText(absolute, decimals, "Watt", percentValid, percent), "text");
    }
};

QTEST_GUILESS_MAIN(TestComparison)
#include "test_comparison.moc"
