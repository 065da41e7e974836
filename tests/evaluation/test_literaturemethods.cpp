// SPDX-License-Identifier: GPL-3.0-or-later
// The threshold methods of the literature: the published reference table, fits on curves
// of known shape, realistic tests and the tests on which a method has no answer.
#include "evaltestdata.h"
#include "evaluation/curvefit.h"
#include "evaluation/literaturemethods.h"
#include "model/test.h"

#include <QtTest>
#include <cmath>

namespace {

// The reference package's demo test: rest value, 7 steps of 3 min (the last one 2 min),
// cycling in watts.
TLactateSteps DemoSteps()
{
    TLactateSteps s;
    s.HasBaseline = true;
    s.BaselineLactate = 0.93;
    s.BaselineHeartRate = 96;
    s.Load = {50, 75, 100, 125, 150, 175, 191};
    s.Lactate = {0.98, 1.23, 1.88, 2.80, 4.21, 6.66, 8.64};
    s.HeartRate = {114, 134, 154, 170, 182, 193, 198};
    return s;
}

const TMethodResult *Find(const std::vector<TMethodResult> &Results, const QString &Method)
{
    for (const TMethodResult &r : Results)
        if (r.Method == Method)
            return &r;
    return nullptr;
}

double Round(double Value, int Decimals)
{
    const double f = std::pow(10.0, Decimals);
    return std::round(Value * f) / f;
}

TLactateSteps StepsOf(const std::vector<double> &Load, double (*Lactate)(double))
{
    TLactateSteps s;
    s.Load = Load;
    for (double x : Load) {
        s.Lactate.push_back(Lactate(x));
        s.HeartRate.push_back(100 + 0.3 * x);
    }
    return s;
}

} // namespace

class TestLiteratureMethods : public QObject
{
    Q_OBJECT

private slots:
    void referenceTable_data();
    void referenceTable();
    void noDisplayedLoadOutsideTheTest_data();
    void noDisplayedLoadOutsideTheTest();
    void realisticTests_data();
    void realisticTests();
    void noAnswer_data();
    void noAnswer();
    void exactCubic();
    void exactExponential();
    void exactBrokenLines();
    void testStepsAreTheMainPhase();
};

// The table printed for the demo test: the load as displayed there (rounded to a tenth and
// shown with three significant digits, so "105." covers 104.5 to 105.5), the lactate to a
// tenth (Bsln+ shows the level itself) and the heart rate to whole beats.
void TestLiteratureMethods::referenceTable_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<double>("loadLow");
    QTest::addColumn<double>("loadHigh");
    QTest::addColumn<double>("lactate");
    QTest::addColumn<int>("heartRate");
    auto row = [](const char *m, double lo, double hi, double lac, int hr) {
        QTest::newRow(m) << QString::fromLatin1(m) << lo << hi << lac << hr;
    };
    row("LogLog", 83.35, 83.45, 1.4, 140);
    row("OBLA2.0", 104.5, 105.5, 2.0, 153);
    row("OBLA2.5", 117.5, 118.5, 2.5, 160);
    row("OBLA3.0", 128.95, 129.05, 3.0, 167);
    row("OBLA3.5", 136.95, 137.05, 3.5, 171);
    row("OBLA4.0", 144.95, 145.05, 4.0, 176);
    row("Bsln+0.5", 82.45, 82.55, 1.43, 139);
    row("Bsln+1.0", 103.5, 104.5, 1.93, 152);
    row("Bsln+1.5", 116.5, 117.5, 2.43, 159);
    row("Dmax", 131.5, 132.5, 3.1, 168);
    row("ModDmax", 139.5, 140.5, 3.6, 173);
    row("ExpDmax", 134.5, 135.5, 3.3, 170);
    row("LogPolyModDmax", 142.95, 143.05, 3.8, 175);
    row("LogExpModDmax", 145.5, 146.5, 4.0, 177);
    // The table shows 88.9: its iterative search stops a few hundredths of a watt beside the
    // least-squares optimum, which lies at 88.85 W (the residual there is smaller).
    row("LTP1", 88.80, 88.95, 1.5, 143);
    row("LTP2", 147.5, 148.5, 4.1, 178);
    row("LTratio", 71.15, 71.25, 1.2, 132);
}

void TestLiteratureMethods::referenceTable()
{
    QFETCH(QString, method);
    QFETCH(double, loadLow);
    QFETCH(double, loadHigh);
    QFETCH(double, lactate);
    QFETCH(int, heartRate);
    const std::vector<TMethodResult> results = CalcLiteratureMethods(DemoSteps());
    const TMethodResult *r = Find(results, method);
    QVERIFY(r);
    QVERIFY2(r->Valid, qPrintable(r->Error));
    const double shown = Round(r->Load, 1);
    QVERIFY2(shown >= loadLow && shown <= loadHigh, qPrintable(QString::number(r->Load, 'f', 4)));
    QCOMPARE(Round(r->Lactate, lactate == Round(lactate, 1) ? 1 : 2), lactate);
    QCOMPARE(int(std::lround(r->HeartRate)), heartRate);
    QVERIFY(r->R2 > 0.99 && r->R2 <= 1.0);
}

void TestLiteratureMethods::noDisplayedLoadOutsideTheTest_data()
{
    QTest::addColumn<int>("fixture");
    QTest::newRow("cycling") << 0;
    QTest::newRow("running") << 1;
    QTest::newRow("low lactate") << 2;
    QTest::newRow("demo") << 3;
}

void TestLiteratureMethods::noDisplayedLoadOutsideTheTest()
{
    QFETCH(int, fixture);
    TTest test;
    TLactateSteps steps;
    if (fixture == 0)
        MakeCyclingTest(test);
    else if (fixture == 1)
        MakeRunningTest(test);
    else if (fixture == 2)
        MakeLowLactateTest(test);
    if (fixture < 3)
        steps = LactateStepsOfTest(test);
    else
        steps = DemoSteps();
    const std::vector<TMethodResult> results = CalcLiteratureMethods(steps);
    QCOMPARE(results.size(), LiteratureMethodNames().size());
    for (const TMethodResult &r : results) {
        if (!r.Valid) {
            QVERIFY2(!r.Error.isEmpty(), qPrintable(r.Method));
            continue;
        }
        QVERIFY2(r.Load >= steps.Load.front() && r.Load <= steps.Load.back(), qPrintable(r.Method));
        QVERIFY2(r.R2 >= 0 && r.R2 <= 1 + 1e-12, qPrintable(r.Method));
        QVERIFY2(r.Lactate > 0 && r.HeartRate > 0, qPrintable(r.Method));
    }
}

// What each realistic test must give: the methods without an answer, and the order of the
// methods that lie on one curve.
void TestLiteratureMethods::realisticTests_data()
{
    QTest::addColumn<int>("fixture");
    QTest::addColumn<QStringList>("withoutAnswer");
    QTest::newRow("cycling, W") << 0 << QStringList();
    // The lowest lactate/speed ratio lies at the rest value, below the first step.
    QTest::newRow("running, km/h") << 1 << QStringList{"LTratio"};
    QTest::newRow("lactate stays below 4") << 2 << QStringList{"OBLA4.0"};
    QTest::newRow("four main steps") << 3 << QStringList{"OBLA3.5", "OBLA4.0"};
}

void TestLiteratureMethods::realisticTests()
{
    QFETCH(int, fixture);
    QFETCH(QStringList, withoutAnswer);
    TTest test;
    if (fixture == 0)
        MakeCyclingTest(test);
    else if (fixture == 1)
        MakeRunningTest(test);
    else if (fixture == 2)
        MakeLowLactateTest(test);
    else
        FillSteps(
            test,
            {{0, 0, 70, 1.0}, {240, 100, 120, 1.1}, {480, 150, 135, 1.6}, {720, 200, 150, 2.4}, {960, 250, 165, 3.3}},
            4, mgu_ActWatt);
    const std::vector<TMethodResult> results = CalcLiteratureMethods(test);
    for (const TMethodResult &r : results)
        QVERIFY2(r.Valid != withoutAnswer.contains(r.Method), qPrintable(r.Method + QLatin1Char(' ') + r.Error));
    auto load = [&](const char *m) { return Find(results, QString::fromLatin1(m))->Load; };
    auto valid = [&](const char *m) { return Find(results, QString::fromLatin1(m))->Valid; };
    QVERIFY(load("OBLA2.0") < load("OBLA2.5"));
    QVERIFY(load("Bsln+0.5") < load("Bsln+1.0") && load("Bsln+1.0") < load("Bsln+1.5"));
    QVERIFY(load("LTP1") < load("LTP2"));
    if (valid("OBLA4.0"))
        QVERIFY(load("OBLA3.5") < load("OBLA4.0"));
    // The modified Dmax lines start higher on the curve than the plain one.
    QVERIFY(load("Dmax") <= load("ModDmax") + 1e-9);
    if (valid("LTratio"))
        QVERIFY(load("LTratio") < load("OBLA2.0"));
}

void TestLiteratureMethods::noAnswer_data()
{
    QTest::addColumn<QList<double>>("load");
    QTest::addColumn<QList<double>>("lactate");
    QTest::addColumn<bool>("baseline");
    QTest::addColumn<QStringList>("withoutAnswer");
    QTest::addColumn<QString>("errorFragment");
    const QStringList all = [] {
        QStringList l;
        for (const QString &m : LiteratureMethodNames())
            l << m;
        return l;
    }();
    QTest::newRow("three steps") << QList<double>{100, 150, 200} << QList<double>{1, 2, 4} << true << all
                                 << QStringLiteral("4");
    QTest::newRow("load falls") << QList<double>{100, 150, 140, 200, 250} << QList<double>{1, 1.5, 2, 3, 5} << true
                                << all << QStringLiteral("Belastung");
    QTest::newRow("no rest value") << QList<double>{100, 150, 200, 250, 300} << QList<double>{1, 1.3, 2, 3.5, 6}
                                   << false << QStringList{"Bsln+0.5", "Bsln+1.0", "Bsln+1.5"}
                                   << QStringLiteral("Ruhelactat");
    QTest::newRow("flat lactate") << QList<double>{100, 150, 200, 250, 300} << QList<double>{1, 1.1, 1.0, 1.2, 1.1}
                                  << true << QStringList{"OBLA2.0", "ModDmax", "Bsln+0.5"} << QString();
}

void TestLiteratureMethods::noAnswer()
{
    QFETCH(QList<double>, load);
    QFETCH(QList<double>, lactate);
    QFETCH(bool, baseline);
    QFETCH(QStringList, withoutAnswer);
    QFETCH(QString, errorFragment);
    TLactateSteps s;
    s.HasBaseline = baseline;
    s.BaselineLactate = 0.9;
    s.Load.assign(load.begin(), load.end());
    s.Lactate.assign(lactate.begin(), lactate.end());
    s.HeartRate.assign(load.size(), 0);
    const std::vector<TMethodResult> results = CalcLiteratureMethods(s);
    QCOMPARE(results.size(), LiteratureMethodNames().size());
    for (const QString &m : withoutAnswer) {
        const TMethodResult *r = Find(results, m);
        QVERIFY2(r && !r->Valid, qPrintable(m));
        QVERIFY2(r->Error.contains(errorFragment), qPrintable(r->Error));
    }
    for (const TMethodResult &r : results)
        if (r.Valid) {
            QVERIFY2(r.Load >= s.Load.front() && r.Load <= s.Load.back(), qPrintable(r.Method));
            QCOMPARE(r.HeartRate, 0.0); // no heart rates measured
        }
}

void TestLiteratureMethods::exactCubic()
{
    // lactate = 1 + (x/100)^3: R² = 1, the fixed levels at their closed-form loads.
    const TLactateSteps s = StepsOf({50, 100, 150, 200, 250, 300}, [](double x) { return 1 + std::pow(x / 100, 3); });
    TPolynomialFit fit;
    QVERIFY(FitPolynomial(s.Load, s.Lactate, 3, fit));
    QCOMPARE(fit.R2, 1.0);
    QVERIFY(std::fabs(fit.Coef[3] - 1e-6) < 1e-15 && std::fabs(fit.Coef[0] - 1) < 1e-9);
    const std::vector<TMethodResult> results = CalcLiteratureMethods(s);
    const TMethodResult *obla4 = Find(results, QStringLiteral("OBLA4.0"));
    // Straight between the fitted values at the steps 100 (2) and 150 (4.375) W.
    QVERIFY(std::fabs(obla4->Load - (100 + 50 * 2 / 2.375)) < 1e-9);
    // Dmax: the cubic's slope 3x²/1e6 equals the chord's slope from 50 to 300 W.
    const double chord = (std::pow(3.0, 3) - std::pow(0.5, 3)) / 250;
    QVERIFY(std::fabs(Find(results, QStringLiteral("Dmax"))->Load - std::sqrt(chord * 1e6 / 3)) < 1e-6);
    QCOMPARE(Find(results, QStringLiteral("Dmax"))->R2, 1.0);
}

void TestLiteratureMethods::exactExponential()
{
    // lactate = 0.5 + 0.2 e^(0.015 x): the fit finds the parameters, ExpDmax its closed form.
    const TLactateSteps s =
        StepsOf({80, 120, 160, 200, 240, 280}, [](double x) { return 0.5 + 0.2 * std::exp(0.015 * x); });
    TExponentialFit fit;
    QVERIFY(FitExponential(s.Load, s.Lactate, fit));
    QVERIFY(std::fabs(fit.A - 0.5) < 1e-6 && std::fabs(fit.B - 0.2) < 1e-6 && std::fabs(fit.C - 0.015) < 1e-8);
    QVERIFY(fit.R2 > 1 - 1e-12);
    const double c = 0.015, si = 80, sf = 280;
    const double expected = std::log((std::exp(c * sf) - std::exp(c * si)) / (c * (sf - si))) / c;
    const std::vector<TMethodResult> results = CalcLiteratureMethods(s);
    const TMethodResult *r = Find(results, QStringLiteral("ExpDmax"));
    QVERIFY(r && std::fabs(r->Load - expected) < 1e-4);
    // A straight line has no exponential optimum at a finite rate.
    QVERIFY(!FitExponential({100, 150, 200, 250}, {1, 2, 3, 4}, fit));
}

void TestLiteratureMethods::exactBrokenLines()
{
    // Three straight pieces meeting at 140 and 230 W: LTP1 and LTP2 at the corners, R² = 1.
    auto threePieces = [](double x) {
        return x <= 140 ? 1 + 0.002 * x : x <= 230 ? 1.28 + 0.02 * (x - 140) : 3.08 + 0.08 * (x - 230);
    };
    const TLactateSteps s = StepsOf({80, 110, 140, 170, 200, 230, 260, 290}, threePieces);
    const std::vector<TMethodResult> results = CalcLiteratureMethods(s);
    QVERIFY(std::fabs(Find(results, QStringLiteral("LTP1"))->Load - 140) < 1e-3);
    QVERIFY(std::fabs(Find(results, QStringLiteral("LTP2"))->Load - 230) < 1e-3);
    QVERIFY(Find(results, QStringLiteral("LTP1"))->R2 > 1 - 1e-9);

    // Two straight lines in log-log coordinates meeting at 150 W.
    TSample sample;
    for (int i = 0; i <= 200; ++i) {
        const double x = std::log(100 + i);
        sample.X.push_back(x);
        sample.Y.push_back(x < std::log(150) ? 0.2 * x : 0.2 * std::log(150) + 3 * (x - std::log(150)));
    }
    TBrokenLineFit line;
    QVERIFY(FitBrokenLine(sample, 1, line));
    QVERIFY(std::fabs(std::exp(line.BreakPoints[0]) - 150) < 1e-3);
    QVERIFY(line.R2 > 1 - 1e-9);
}

void TestLiteratureMethods::testStepsAreTheMainPhase()
{
    TTest test;
    MakeCyclingTest(test); // two recovery steps with rising lactate after step 8
    const TLactateSteps s = LactateStepsOfTest(test);
    QCOMPARE(int(s.Load.size()), 8);
    QCOMPARE(s.Load.back(), 275.0);
    QVERIFY(s.HasBaseline);
    QCOMPARE(s.BaselineLactate, 0.9);
    // A step without lactate is left out rather than read as 0 mmol/l.
    test.Steps()[3]->Lactat = 0;
    QCOMPARE(int(LactateStepsOfTest(test).Load.size()), 7);
}

QTEST_GUILESS_MAIN(TestLiteratureMethods)
#include "test_literaturemethods.moc"
