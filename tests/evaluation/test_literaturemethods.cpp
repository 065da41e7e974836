// SPDX-License-Identifier: GPL-3.0-or-later
// The threshold methods of the literature: the published reference table, fits on curves
// of known shape, realistic tests and the tests on which a method has no answer.
#include "evaltestdata.h"
#include "evaluation/curvefit.h"
#include "evaluation/evaluate.h"
#include "evaluation/literaturemethodcaptions.h"
#include "evaluation/literaturemethodconstruction.h"
#include "evaluation/literaturemethods.h"
#include "evaluation/modelcaption.h"
#include "evaluation/thresholdedit.h"
#include "frame/numbers.h"
#include "model/test.h"
#include "model/testfile.h"

#include <QtTest>
#include <cmath>
#include <random>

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

// A random realistic test: rest value one increment below, 5 to 16 steps, lactate rising
// exponentially with measurement noise.
void RandomTest(unsigned Seed, std::vector<double> &X, std::vector<double> &Y)
{
    std::mt19937 rng(Seed);
    std::uniform_real_distribution<double> u(0, 1);
    const int steps = 5 + int(rng() % 12);
    const double start = 50 + 25 * (rng() % 5), increment = 15 + 5 * (rng() % 4);
    const double base = 0.7 + u(rng), rate = 0.1 + 0.3 * u(rng), scale = 0.05 + 0.2 * u(rng);
    X = {start - increment};
    Y = {base + 0.2 * u(rng)};
    for (int i = 0; i < steps; ++i) {
        X.push_back(start + increment * i);
        Y.push_back(std::max(0.3, base + scale * std::exp(rate * i * 20 / steps) + 0.3 * (u(rng) - 0.5)));
    }
}

// Solves the small symmetric system A b = r by Gaussian elimination (N <= 4).
bool SolveSmall(double A[4][4], double *R, int N)
{
    for (int k = 0; k < N; ++k) {
        if (std::fabs(A[k][k]) < 1e-300)
            return false;
        for (int i = k + 1; i < N; ++i) {
            const double f = A[i][k] / A[k][k];
            for (int j = k; j < N; ++j)
                A[i][j] -= f * A[k][j];
            R[i] -= f * R[k];
        }
    }
    for (int k = N; k-- > 0;) {
        for (int j = k + 1; j < N; ++j)
            R[k] -= A[k][j] * R[j];
        R[k] /= A[k][k];
    }
    return true;
}

// The mean squared residual of the best continuous broken line with these breaks, taken
// independently of the fit: on a fine midpoint sample of the straight-line interpolation
// (Cells cells over the range), by plain normal equations.
double DenseResidual(const std::vector<double> &X, const std::vector<double> &Y, const std::vector<double> &Breaks,
                     bool LogLog, int Cells = 20000)
{
    const int n = 2 + int(Breaks.size());
    double A[4][4] = {}, r[4] = {}, yy = 0;
    std::vector<double> rows;
    const double h = (X.back() - X.front()) / Cells;
    std::size_t seg = 0;
    for (int c = 0; c < Cells; ++c) {
        const double x = X.front() + h * (c + 0.5);
        while (x > X[seg + 1])
            ++seg;
        double y = Y[seg] + (Y[seg + 1] - Y[seg]) * (x - X[seg]) / (X[seg + 1] - X[seg]);
        // Scaled to 0 .. 1 for well-conditioned normal equations.
        auto scaled = [&](double v) {
            return LogLog ? std::log(v / X.front()) / std::log(X.back() / X.front())
                          : (v - X.front()) / (X.back() - X.front());
        };
        const double u = scaled(x);
        if (LogLog)
            y = std::log(y);
        double b[4] = {1, u, 0, 0};
        for (std::size_t k = 0; k < Breaks.size(); ++k)
            b[2 + k] = std::max(0.0, u - scaled(Breaks[k]));
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                A[i][j] += b[i] * b[j];
            r[i] += b[i] * y;
        }
        yy += y * y;
    }
    double beta[4] = {r[0], r[1], r[2], r[3]};
    if (!SolveSmall(A, beta, n))
        return std::nan("");
    double fitted = 0;
    for (int i = 0; i < n; ++i)
        fitted += beta[i] * r[i];
    return (yy - fitted) / Cells;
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
    void brokenLinesAreTheGlobalOptimum_data();
    void brokenLinesAreTheGlobalOptimum();
    void residualIsTheIntegral();
    void logMethodsOnCommonProtocols_data();
    void logMethodsOnCommonProtocols();
    void takenOverMethodKeepsItsHeartRate_data();
    void takenOverMethodKeepsItsHeartRate();
    void takeOverRecordsTheMethodInTheFile();
    void constructionOfEachMethod_data();
    void constructionOfEachMethod();
    void takenOverMethodHoldsWhileItIsTheIANS_data();
    void takenOverMethodHoldsWhileItIsTheIANS();
    void namesSayWhatTheyAddTo();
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
    row("LTP1", 88.85, 88.95, 1.5, 143);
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

    // Two straight lines in log-log coordinates meeting at 150 W, given at every watt (the
    // straight interpolation between them bends the logarithm by a negligible amount).
    std::vector<double> x, y;
    for (int load = 100; load <= 300; ++load) {
        x.push_back(load);
        y.push_back(load < 150 ? std::pow(load, 0.2) : std::pow(150, 0.2) * std::pow(load / 150.0, 3));
    }
    TBrokenLineFit line;
    QVERIFY(FitBrokenLine(x, y, 1, line, bls_LogLog));
    QVERIFY2(std::fabs(line.BreakPoints[0] - 150) < 0.05, qPrintable(QString::number(line.BreakPoints[0])));
    QVERIFY(line.R2 > 1 - 1e-6);

    // The line drawn for them runs through the corners.
    const std::vector<double> nodes = BrokenLineNodeValues(s.Load, s.Lactate, {140, 230});
    QCOMPARE(int(nodes.size()), 4);
    for (int k = 0; k < 4; ++k) {
        const double at = std::vector<double>{80, 140, 230, 290}[size_t(k)];
        QVERIFY2(std::fabs(nodes[size_t(k)] - threePieces(at)) < 1e-6, qPrintable(QString::number(nodes[size_t(k)])));
    }
    const std::vector<double> logNodes = BrokenLineNodeValues(x, y, {150}, bls_LogLog);
    QCOMPARE(int(logNodes.size()), 3);
    QVERIFY(std::fabs(std::exp(logNodes[1]) - std::pow(150, 0.2)) < 1e-3);
    QVERIFY(std::fabs(std::exp(logNodes[2]) - y.back()) < 1e-2 * y.back());
}

// On random realistic tests the break points of LTP1/LTP2 and of LogLog leave no larger
// residual than the best of a brute-force grid over the break points.
void TestLiteratureMethods::brokenLinesAreTheGlobalOptimum_data()
{
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed = 1; seed <= 30; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void TestLiteratureMethods::brokenLinesAreTheGlobalOptimum()
{
    QFETCH(unsigned, seed);
    std::vector<double> x, y;
    RandomTest(seed, x, y);
    TLactateSteps steps;
    steps.HasBaseline = true;
    steps.BaselineLactate = y[0];
    steps.Load.assign(x.begin() + 1, x.end());
    steps.Lactate.assign(y.begin() + 1, y.end());
    steps.HeartRate.assign(steps.Load.size(), 0);
    const std::vector<TMethodResult> results = CalcLiteratureMethods(steps);
    const TMethodResult *ltp1 = Find(results, QStringLiteral("LTP1")), *ltp2 = Find(results, QStringLiteral("LTP2"));
    const TMethodResult *logLog = Find(results, QStringLiteral("LogLog"));
    TBrokenLineFit two, one;
    QVERIFY(FitBrokenLine(x, y, 2, two));
    QVERIFY(FitBrokenLine(x, y, 1, one, bls_LogLog));
    // A method whose break lies outside the steps has no answer; its fit is compared then.
    const std::vector<double> ltp =
        ltp1->Valid && ltp2->Valid ? std::vector<double>{ltp1->Load, ltp2->Load} : two.BreakPoints;
    const double logLoad = logLog->Valid ? logLog->Load : one.BreakPoints[0];
    const double ltpResidual = BrokenLineResidual(x, y, ltp);
    const double logResidual = BrokenLineResidual(x, y, {logLoad}, bls_LogLog);
    QVERIFY(std::isfinite(ltpResidual) && std::isfinite(logResidual));

    const double lo = x.front(), hi = x.back(), step = (hi - lo) / 150;
    double gridLtp = INFINITY, gridLog = INFINITY, atP = 0, atQ = 0, atLog = 0;
    for (int i = 1; i < 150; ++i) {
        for (int j = i + 1; j < 150; ++j) {
            const double r = BrokenLineResidual(x, y, {lo + i * step, lo + j * step});
            if (r < gridLtp) {
                gridLtp = r;
                atP = lo + i * step;
                atQ = lo + j * step;
            }
        }
        for (int k = 0; k < 4; ++k) {
            const double p = lo + (i + k / 4.0) * step;
            const double r = BrokenLineResidual(x, y, {p}, bls_LogLog);
            if (r < gridLog) {
                gridLog = r;
                atLog = p;
            }
        }
    }
    const double rounding = 1e-9;
    QVERIFY2(ltpResidual <= gridLtp * (1 + rounding), qPrintable(QStringLiteral("LTP %1/%2: %3, grid %4/%5: %6")
                                                                     .arg(ltp[0])
                                                                     .arg(ltp[1])
                                                                     .arg(ltpResidual, 0, 'g', 10)
                                                                     .arg(atP)
                                                                     .arg(atQ)
                                                                     .arg(gridLtp, 0, 'g', 10)));
    QVERIFY2(logResidual <= gridLog * (1 + rounding), qPrintable(QStringLiteral("LogLog %1: %2, grid %3: %4")
                                                                     .arg(logLoad)
                                                                     .arg(logResidual, 0, 'g', 10)
                                                                     .arg(atLog)
                                                                     .arg(gridLog, 0, 'g', 10)));
}

// The residual the fits minimise is the mean squared residual over the straight-line
// interpolation of the steps, on both scales.
void TestLiteratureMethods::residualIsTheIntegral()
{
    for (unsigned seed : {3u, 17u, 29u}) {
        std::vector<double> x, y;
        RandomTest(seed, x, y);
        const double span = x.back() - x.front();
        const std::vector<double> two = {x.front() + 0.3 * span, x.front() + 0.71 * span};
        const std::vector<double> one = {x.front() + 0.55 * span};
        const double linear = BrokenLineResidual(x, y, two), dense = DenseResidual(x, y, two, false);
        QVERIFY2(std::fabs(linear - dense) < 1e-6 * dense, qPrintable(QStringLiteral("%1 %2").arg(linear).arg(dense)));
        const double logLog = BrokenLineResidual(x, y, one, bls_LogLog), denseLog = DenseResidual(x, y, one, true);
        QVERIFY2(std::fabs(logLog - denseLog) < 1e-6 * denseLog,
                 qPrintable(QStringLiteral("%1 %2").arg(logLog).arg(denseLog)));
    }
    // Break points outside the range or out of order have no line.
    std::vector<double> x, y;
    RandomTest(5, x, y);
    QVERIFY(std::isinf(BrokenLineResidual(x, y, {x.front() - 1})));
    QVERIFY(std::isinf(BrokenLineResidual(x, y, {x[3], x[2]})));
}

// The most common cycling protocols start at the increment: the rest value's place is 0 W
// and has no logarithm. The log methods fit the steps alone; LogLog is compared with an
// independent search on a dense sample, the two log Dmax methods with their definition on
// that LogLog point.
void TestLiteratureMethods::logMethodsOnCommonProtocols_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("increment");
    QTest::addColumn<QList<double>>("lactate");
    QTest::newRow("50 + 50 W") << 50.0 << 50.0 << QList<double>{1.1, 1.2, 1.5, 2.1, 3.2, 5.0, 7.6};
    QTest::newRow("25 + 25 W") << 25.0 << 25.0 << QList<double>{0.9, 1.0, 1.0, 1.3, 1.7, 2.4, 3.5, 5.2, 7.9};
    QTest::newRow("1 + 1 m/s") << 1.0 << 1.0 << QList<double>{1.2, 1.3, 1.9, 3.4, 6.8};
}

void TestLiteratureMethods::logMethodsOnCommonProtocols()
{
    QFETCH(double, start);
    QFETCH(double, increment);
    QFETCH(QList<double>, lactate);
    TLactateSteps s;
    s.HasBaseline = true;
    s.BaselineLactate = 1.0;
    for (int i = 0; i < lactate.size(); ++i) {
        s.Load.push_back(start + increment * i);
        s.Lactate.push_back(lactate[i]);
        s.HeartRate.push_back(100 + 10 * i);
    }
    s.SampleStep = increment >= 10 ? 0.1 : 0.01;
    const std::vector<TMethodResult> results = CalcLiteratureMethods(s);
    const TMethodResult *logLog = Find(results, QStringLiteral("LogLog"));
    QVERIFY2(logLog->Valid, qPrintable(logLog->Error));
    // The dense search: every hundredth of the increment over the steps.
    std::vector<double> x(s.Load.begin(), s.Load.end()), y(s.Lactate.begin(), s.Lactate.end());
    double expected = 0, best = INFINITY;
    const double step = increment / 100;
    for (double p = x.front() + step; p < x.back() - step / 2; p += step) {
        const double r = DenseResidual(x, y, {p}, true, 2000);
        if (r < best) {
            best = r;
            expected = p;
        }
    }
    QVERIFY2(std::fabs(logLog->Load - expected) <= 2 * step,
             qPrintable(QStringLiteral("%1 against %2").arg(logLog->Load).arg(expected)));

    // Both chords start at the LogLog point as reported and end at the last step.
    const double scale = s.SampleStep >= 0.1 ? 10 : 100;
    const double startLoad = std::round(logLog->Load * scale) / scale;
    const double startLactate = std::round(logLog->Lactate * 10) / 10;
    const double slope = (s.Lactate.back() - startLactate) / (s.Load.back() - startLoad);
    const TMethodResult *poly = Find(results, QStringLiteral("LogPolyModDmax"));
    const TMethodResult *exp = Find(results, QStringLiteral("LogExpModDmax"));
    QVERIFY2(poly->Valid, qPrintable(poly->Error));
    QVERIFY2(exp->Valid, qPrintable(exp->Error));
    TPolynomialFit cubic;
    QVERIFY(FitPolynomial(s.Load, s.Lactate, 3, cubic));
    const double h = 1e-4 * increment;
    QVERIFY(std::fabs((cubic(poly->Load + h) - cubic(poly->Load - h)) / (2 * h) - slope) < 1e-6 * std::fabs(slope));
    // On the exponential the chord from the start load to the last step runs parallel to
    // the curve at the method's load.
    TExponentialFit e;
    QVERIFY(FitExponential(s.Load, s.Lactate, e));
    const double chord = (e(s.Load.back()) - e(startLoad)) / (s.Load.back() - startLoad);
    QVERIFY(std::fabs(e.B * e.C * std::exp(e.C * exp->Load) - chord) < 1e-6 * chord);
}

// The heart rate a method shows is the one the IANS gets when the method is taken over.
void TestLiteratureMethods::takenOverMethodKeepsItsHeartRate_data()
{
    QTest::addColumn<QString>("method");
    for (const char *m : {"Dmax", "OBLA4.0", "LTP1", "LogLog"})
        QTest::newRow(m) << QString::fromLatin1(m);
}

void TestLiteratureMethods::takenOverMethodKeepsItsHeartRate()
{
    QFETCH(QString, method);
    TTest test;
    MakeCyclingTest(test);
    EvaluateTest(test);
    const std::vector<TMethodResult> results = CalcLiteratureMethods(test);
    const TMethodResult *r = Find(results, method);
    QVERIFY(r && r->Valid);
    TakeOverAsIANS(test, r->Method, r->Load);
    EvaluateTest(test);
    QVERIFY2(std::fabs(test.IANS().Last - r->Load) < 1e-6, qPrintable(QString::number(test.IANS().Last)));
    QVERIFY2(std::fabs(test.IANS().HF - r->HeartRate) < 1e-6,
             qPrintable(QStringLiteral("IANS %1, method %2").arg(test.IANS().HF).arg(r->HeartRate)));
}

// The taken-over method is part of the test and of its file; a file without the key (an
// older one, or any IANS of a model or a drag) names none, and writes no key either.
void TestLiteratureMethods::takeOverRecordsTheMethodInTheFile()
{
    TTest test;
    MakeCyclingTest(test);
    EvaluateTest(test);
    const auto fileText = [](const TTest &Test) {
        bool cancelled = false;
        const QByteArray bytes = TestFileBytes(Test, nullptr, cancelled);
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    };
    // With its byte order mark, which the text drops.
    const auto bytesOf = [](const QString &Text) {
        return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(Text.utf16()), Text.size() * 2);
    };
    QVERIFY(!fileText(test).contains(QLatin1String("IANSMethod")));
    const std::vector<TMethodResult> results = CalcLiteratureMethods(test);
    const TMethodResult *r = Find(results, QStringLiteral("Bsln+1.0"));
    QVERIFY(r && r->Valid);
    TakeOverAsIANS(test, r->Method, r->Load);
    EvaluateTest(test);
    QCOMPARE(test.IANSMethod(), QStringLiteral("Bsln+1.0"));
    QVERIFY(IANSIsMethodAnswer(test));

    const QString text = fileText(test);
    QVERIFY(text.contains(QLatin1String("\r\nManualIAS=0\r\nIANSMethod=Bsln+1.0\r\n")));
    TTest read;
    QVERIFY(ReadTestFileBytes(read, bytesOf(text), false, QStringLiteral("read.itf")));
    QCOMPARE(read.IANSMethod(), QStringLiteral("Bsln+1.0"));
    EvaluateTest(read);
    QCOMPARE(read.IANSMethod(), QStringLiteral("Bsln+1.0"));
    QCOMPARE(read.IANS().Last, test.IANS().Last);

    QString old = text;
    old.remove(QLatin1String("IANSMethod=Bsln+1.0\r\n"));
    TTest older;
    older.SetIANSMethod(QStringLiteral("Dmax")); // what a reader must not keep
    QVERIFY(ReadTestFileBytes(older, bytesOf(old), false, QStringLiteral("old.itf")));
    QVERIFY(older.IANSMethod().isEmpty());
}

// What the charts draw of a method: its answer, the fitted curve, and the lines it built
// (the level, the chord and the distance, the broken line, the line from the origin).
void TestLiteratureMethods::constructionOfEachMethod_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("lines");
    const std::pair<const char *, int> rows[] = {
        {"LogLog", 2},         {"OBLA4.0", 1},       {"Bsln+1.0", 1}, {"Dmax", 2}, {"ModDmax", 2}, {"ExpDmax", 2},
        {"LogPolyModDmax", 2}, {"LogExpModDmax", 2}, {"LTP1", 3},     {"LTP2", 3}, {"LTratio", 1}};
    for (const auto &[method, lines] : rows)
        QTest::newRow(method) << QString::fromLatin1(method) << lines;
}

void TestLiteratureMethods::constructionOfEachMethod()
{
    QFETCH(QString, method);
    QFETCH(int, lines);
    const TLactateSteps steps = DemoSteps();
    const std::vector<TMethodResult> results = CalcLiteratureMethods(steps);
    const TMethodResult *r = Find(results, method);
    QVERIFY(r && r->Valid);
    const TMethodConstruction c = LiteratureMethodConstruction(steps, method);
    QVERIFY(c.Valid);
    QCOMPARE(c.Load, r->Load);
    QCOMPARE(c.Lactate, r->Lactate);
    QVERIFY(c.Curve.Load.size() > 10);
    QCOMPARE(int(c.Lines.size()), lines);
    for (const TMethodCurve &line : c.Lines) {
        QVERIFY(line.Load.size() >= 2 && line.Load.size() == line.Lactate.size());
        for (std::size_t i = 0; i < line.Load.size(); ++i)
            QVERIFY(std::isfinite(line.Load[i]) && std::isfinite(line.Lactate[i]));
    }
    const TMethodCurve &first = c.Lines.front();
    if (method.contains(QLatin1String("Dmax"))) {
        // The distance stands at the answer, from the curve to the chord.
        const TMethodCurve &distance = c.Lines.back();
        QCOMPARE(distance.Load.front(), c.Load);
        QCOMPARE(distance.Lactate.front(), c.Lactate);
        QCOMPARE(distance.Load.back(), c.Load);
        QVERIFY(distance.Lactate.back() > c.Lactate); // the chord lies above the convex curve
        QCOMPARE(first.Load.back(), steps.Load.back());
    } else if (method.startsWith(QLatin1String("LTP"))) {
        // The pieces meet at LTP1 and LTP2.
        QVERIFY(std::fabs(c.Lines[0].Load.back() - Find(results, QStringLiteral("LTP1"))->Load) < 1e-9);
        QVERIFY(std::fabs(c.Lines[2].Load.front() - Find(results, QStringLiteral("LTP2"))->Load) < 1e-9);
        QVERIFY(std::fabs(c.Lines[0].Lactate.back() - c.Lines[1].Lactate.front()) < 1e-9);
    } else if (method == QLatin1String("LogLog")) {
        QVERIFY(std::fabs(first.Load.back() - c.Load) < 1e-9);
    } else if (method == QLatin1String("LTratio")) {
        // Through the origin and the answer.
        const double slope = c.Lactate / c.Load;
        for (std::size_t i = 0; i < first.Load.size(); ++i)
            QVERIFY(std::fabs(first.Lactate[i] - slope * first.Load[i]) < 1e-9);
        QVERIFY(first.Load.back() > c.Load);
    } else {
        QCOMPARE(first.Lactate.front(), c.Lactate);
        QCOMPARE(first.Load.back(), c.Load);
    }
    QVERIFY(!LiteratureMethodConstruction(steps, QStringLiteral("NoSuchMethod")).Valid);
}

// The method stays named while the IANS is its answer, and is forgotten by the evaluation
// once the IANS comes from elsewhere.
void TestLiteratureMethods::takenOverMethodHoldsWhileItIsTheIANS_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("holds");
    enum { none, drag, model, lactate, heartRate, lastStep, remark, fewSteps };
    QTest::newRow("as taken over") << "Dmax" << int(none) << true;
    QTest::newRow("IANS dragged") << "Dmax" << int(drag) << false;
    QTest::newRow("another model") << "LTP1" << int(model) << false;
    QTest::newRow("lactate moves the answer") << "Dmax" << int(lactate) << false;
    QTest::newRow("lactate moves a fixed level") << "OBLA4.0" << int(lactate) << false;
    QTest::newRow("heart rate moves nothing") << "Dmax" << int(heartRate) << true;
    QTest::newRow("main phase shortened") << "ModDmax" << int(lastStep) << false;
    QTest::newRow("remarks move nothing") << "LTratio" << int(remark) << true;
    QTest::newRow("too few steps") << "OBLA2.0" << int(fewSteps) << false;
}

void TestLiteratureMethods::takenOverMethodHoldsWhileItIsTheIANS()
{
    QFETCH(QString, method);
    QFETCH(int, change);
    QFETCH(bool, holds);
    TTest test;
    MakeCyclingTest(test);
    EvaluateTest(test);
    const std::vector<TMethodResult> results = CalcLiteratureMethods(test);
    const TMethodResult *r = Find(results, method);
    QVERIFY(r && r->Valid);
    TakeOverAsIANS(test, r->Method, r->Load);
    EvaluateTest(test);
    QCOMPARE(test.IANSMethod(), method);
    switch (change) {
    case 1:
        EndThresholdDrag(test, tk_IANS, test.IANS().Zeit + 45);
        break;
    case 2:
        ChooseModel(test, tm_mader);
        break;
    case 3:
        MoveStepLactate(test, 6, test.Steps().Items(6)->Lactat + 0.6);
        break;
    case 4:
        SetStepHeartRate(test, 5, test.Steps().Items(5)->HF + 6);
        break;
    case 5:
        test.SetHBEndIndex(test.HBEndIndex() - 1);
        break;
    case 6: {
        T_TestHeader header = test.Header();
        header.Bemerkung = QStringLiteral("nüchtern");
        test.SetHeader(header);
        break;
    }
    case 7:
        test.SetHBEndIndex(2);
        break;
    }
    EvaluateTest(test);
    QCOMPARE(test.IANSMethod(), holds ? method : QString());
    QCOMPARE(IANSIsMethodAnswer(test), holds);
    // Forgotten for good: the IANS back at the old load names no method.
    if (!holds && change == 1) {
        EndThresholdDragAtLoad(test, tk_IANS, r->Load);
        EvaluateTest(test);
        QVERIFY(test.IANSMethod().isEmpty());
    }
}

// "Bsln+1.0" adds to the rest lactate, the IANS model "Basislaktat + 1,0 mmol/l" to the
// lactate at the IAS: the two never share a name, and every method says what it is.
void TestLiteratureMethods::namesSayWhatTheyAddTo()
{
    SetDecimalSeparator(QLatin1Char(','));
    QCOMPARE(LiteratureMethodCaption(QStringLiteral("Bsln+1.0")), QStringLiteral("Ruhelaktat + 1,0"));
    QCOMPARE(LiteratureMethodCaption(QStringLiteral("OBLA4.0")), QStringLiteral("OBLA 4,0"));
    QVERIFY(LiteratureMethodDefinition(QStringLiteral("Bsln+0.5")).contains(QStringLiteral("+ 0,5 mmol/l")));
    QStringList captions;
    for (int m = 0; m < ModellCount; ++m)
        captions << ModellCaption(TModell(m));
    for (const QString &method : LiteratureMethodNames()) {
        const QString caption = LiteratureMethodCaption(method);
        QVERIFY2(!LiteratureMethodDefinition(method).isEmpty(), qPrintable(method));
        QVERIFY2(captions.filter(caption).isEmpty(), qPrintable(caption));
    }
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
