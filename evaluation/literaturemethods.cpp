// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/literaturemethods.h"

#include "evaluation/curvefit.h"
#include "evaluation/testcurves.h"
#include "frame/translate.h"
#include "model/test.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Everything the methods share, fitted once.
struct TPrepared
{
    const TLactateSteps &Steps;
    std::vector<double> X; // loads with the rest value one increment below the first step
    std::vector<double> Y;
    TPolynomialFit Poly; // over X/Y: the default fit
    bool PolyOk = false;
    std::vector<double> PolyAtX; // the default fit at X
    TPolynomialFit MainPoly;     // over the main steps alone (Dmax family)
    bool MainPolyOk = false;
    TExponentialFit Exp; // over the main steps alone
    bool ExpOk = false;
    double HrSlope = 0, HrIntercept = 0;
    bool HasHr = false;
    double MinLoad = 0, MaxLoad = 0;

    explicit TPrepared(const TLactateSteps &S) : Steps(S) {}
};

double HeartRateAt(const TPrepared &P, double Load)
{
    return P.HasHr ? P.HrIntercept + P.HrSlope * Load : 0;
}

TMethodResult Failed(const QString &Method, const QString &Fit, const QString &Error)
{
    TMethodResult r;
    r.Method = Method;
    r.Fit = Fit;
    r.Error = Error;
    return r;
}

TMethodResult Answer(const TPrepared &P, const QString &Method, const QString &Fit, double Load, double Lactate,
                     double R2)
{
    if (!std::isfinite(Load) || Load < P.MinLoad - 1e-9 || Load > P.MaxLoad + 1e-9)
        return Failed(Method, Fit, Translate("Ergebnis außerhalb der getesteten Belastungen", "Methods_OutsideRange"));
    TMethodResult r;
    r.Method = Method;
    r.Fit = Fit;
    r.Valid = true;
    r.Load = Load;
    r.Lactate = Lactate;
    r.HeartRate = HeartRateAt(P, Load);
    r.R2 = R2;
    return r;
}

// The highest load at which the fitted values at the fitted loads reach Level, straight
// between them; NaN when Level lies outside the fitted values.
double LoadAtLevel(const TPrepared &P, double Level)
{
    const std::vector<double> &f = P.PolyAtX;
    const auto [lo, hi] = std::minmax_element(f.begin(), f.end());
    if (Level < *lo || Level > *hi)
        return std::nan("");
    for (std::size_t i = f.size() - 1; i-- > 0;) {
        const double a = f[i], b = f[i + 1];
        if (std::min(a, b) <= Level && Level <= std::max(a, b))
            return a == b ? P.X[i + 1] : P.X[i] + (Level - a) / (b - a) * (P.X[i + 1] - P.X[i]);
    }
    return std::nan("");
}

TMethodResult FixedLevel(const TPrepared &P, const QString &Method, double Level)
{
    const QString fit = QStringLiteral("poly3");
    const double load = LoadAtLevel(P, Level);
    if (std::isnan(load))
        return Failed(
            Method, fit,
            Translate("Die Lactatkurve erreicht %1 mmol/l nicht", "Methods_LevelNotReached").arg(Level, 0, 'f', 2));
    return Answer(P, Method, fit, load, Level, P.Poly.R2);
}

// Where the cubic over the main steps runs parallel to the line of the given slope: the
// point of greatest distance from that line, at or below the highest load.
TMethodResult PolyDmax(const TPrepared &P, const QString &Method, double Slope)
{
    const QString fit = QStringLiteral("poly3");
    if (!P.MainPolyOk)
        return Failed(Method, fit, Translate("Zu wenige Stufen für die Kurvenanpassung", "Methods_TooFewSteps"));
    double best = std::nan("");
    for (double root : P.MainPoly.PointsWithSlope(Slope))
        if (root <= P.MaxLoad && (std::isnan(best) || root > best))
            best = root;
    if (std::isnan(best))
        return Failed(Method, fit, Translate("Kein Punkt größten Abstands", "Methods_NoDmax"));
    return Answer(P, Method, fit, best, P.MainPoly(best), P.MainPoly.R2);
}

// The point of greatest distance between the exponential fit and its chord from Si to Sf.
TMethodResult ExpDmax(const TPrepared &P, const QString &Method, double Si, double Sf)
{
    const QString fit = QStringLiteral("exp");
    if (!P.ExpOk)
        return Failed(Method, fit, Translate("Die Exponentialanpassung konvergiert nicht", "Methods_ExpNoFit"));
    const double c = P.Exp.C, w = Sf - Si;
    if (w <= 0)
        return Failed(Method, fit, Translate("Kein Punkt größten Abstands", "Methods_NoDmax"));
    // Slope of the chord equals the slope b c e^(c x): x = Si + ln((e^(c w) - 1) / (c w)) / c.
    const double load = Si + std::log(std::expm1(c * w) / (c * w)) / c;
    return Answer(P, Method, fit, load, P.Exp(load), P.Exp.R2);
}

TMethodResult LogLog(const TPrepared &P)
{
    const QString method = QStringLiteral("LogLog"), fit = QStringLiteral("segmented");
    // Both axes logarithmic (Beaver). A rest value whose place falls at or below 0 (the first
    // load equals the increment, as on 50 + 50 W) has no logarithm: the fit takes the steps.
    std::vector<double> x, y;
    for (std::size_t i = 0; i < P.X.size(); ++i) {
        if (P.X[i] <= 0 && i == 0 && P.Steps.HasBaseline)
            continue;
        if (P.X[i] <= 0 || P.Y[i] <= 0)
            return Failed(method, fit, Translate("Werte von 0 lassen keinen Logarithmus zu", "Methods_ZeroLog"));
        x.push_back(P.X[i]);
        y.push_back(P.Y[i]);
    }
    TBrokenLineFit line;
    if (!FitBrokenLine(x, y, 1, line, bls_LogLog))
        return Failed(method, fit, Translate("Kein Knickpunkt gefunden", "Methods_NoBreak"));
    const double load = line.BreakPoints[0];
    return Answer(P, method, fit, load, P.Poly(load), line.R2);
}

} // namespace

std::size_t LactateRiseIndex(const TLactateSteps &Steps)
{
    const std::size_t n = Steps.Lactate.size();
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (Steps.Lactate[i + 1] - Steps.Lactate[i] >= 0.4)
            return i;
    return n;
}

TChordStart LogLogChordStart(const TLactateSteps &Steps, const TMethodResult &LogLog)
{
    // As the method is published: the log-log point as it is reported (load to a tenth, or a
    // hundredth for speeds in m/s, lactate to 0.1 mmol/l).
    const double scale = Steps.SampleStep >= 0.1 ? 10 : 100;
    return {std::round(LogLog.Load * scale) / scale, std::round(LogLog.Lactate * 10) / 10};
}

const std::vector<QString> &LiteratureMethodNames()
{
    static const std::vector<QString> names = {
        QStringLiteral("LogLog"),         QStringLiteral("OBLA2.0"),       QStringLiteral("OBLA2.5"),
        QStringLiteral("OBLA3.0"),        QStringLiteral("OBLA3.5"),       QStringLiteral("OBLA4.0"),
        QStringLiteral("Bsln+0.5"),       QStringLiteral("Bsln+1.0"),      QStringLiteral("Bsln+1.5"),
        QStringLiteral("Dmax"),           QStringLiteral("ModDmax"),       QStringLiteral("ExpDmax"),
        QStringLiteral("LogPolyModDmax"), QStringLiteral("LogExpModDmax"), QStringLiteral("LTP1"),
        QStringLiteral("LTP2"),           QStringLiteral("LTratio")};
    return names;
}

TLactateSteps LactateStepsOfTest(const TTest &Test)
{
    TLactateSteps s;
    const T_Steps &steps = Test.Steps();
    if (const TSchwelle *rest = steps[0]; rest && rest->Lactat > 0) {
        s.HasBaseline = true;
        s.BaselineLactate = rest->Lactat;
        s.BaselineHeartRate = rest->HF;
    }
    for (int i = 1; i <= Test.LastMainIndex(); ++i) {
        const TSchwelle *step = steps[i];
        if (!step || step->Lactat <= 0)
            continue;
        s.Load.push_back(step->Last);
        s.Lactate.push_back(step->Lactat);
        s.HeartRate.push_back(step->HF);
    }
    // A tenth of a unit suits watts and km/h; small ranges (m/s) need finer. Long ranges are
    // searched at no more than 2,000 points, which moves no result by a measurable amount.
    if (s.Load.size() >= 2) {
        const auto [lo, hi] = std::minmax_element(s.Load.begin(), s.Load.end());
        s.SampleStep = std::max(*hi - *lo >= 10 ? 0.1 : 0.01, (*hi - *lo) / 2000);
    }
    return s;
}

std::vector<TMethodResult> CalcLiteratureMethods(const TTest &Test)
{
    std::vector<TMethodResult> results = CalcLiteratureMethods(LactateStepsOfTest(Test));
    // The heart rate at a method's load is the evaluation's, as the IANS shows it once the
    // method is taken over.
    for (TMethodResult &r : results)
        if (r.Valid)
            r.HeartRate = HeartRateAtLoad(Test, r.Load);
    return results;
}

std::vector<TMethodResult> CalcLiteratureMethods(const TLactateSteps &Steps)
{
    std::vector<TMethodResult> results;
    const std::size_t n = Steps.Load.size();
    bool ascending = n >= 2;
    for (std::size_t i = 1; i < n; ++i)
        ascending = ascending && Steps.Load[i] > Steps.Load[i - 1];
    if (n < 4 || !ascending) {
        const QString why = n < 4 ? Translate("Zu wenige Stufen mit Lactatwert (mindestens 4)", "Methods_TooFewSteps4")
                                  : Translate("Die Belastung steigt nicht von Stufe zu Stufe", "Methods_LoadNotRising");
        for (const QString &m : LiteratureMethodNames())
            results.push_back(Failed(m, QString(), why));
        return results;
    }

    TPrepared p(Steps);
    p.MinLoad = Steps.Load.front();
    p.MaxLoad = Steps.Load.back();
    // The rest value stands one increment below the first step: at load 0 it would bend the
    // polynomial far away from the tested range.
    if (Steps.HasBaseline) {
        p.X.push_back(Steps.Load[0] - (Steps.Load[1] - Steps.Load[0]));
        p.Y.push_back(Steps.BaselineLactate);
    }
    p.X.insert(p.X.end(), Steps.Load.begin(), Steps.Load.end());
    p.Y.insert(p.Y.end(), Steps.Lactate.begin(), Steps.Lactate.end());
    p.PolyOk = FitPolynomial(p.X, p.Y, 3, p.Poly);
    for (double x : p.X)
        p.PolyAtX.push_back(p.Poly(x));
    p.MainPolyOk = FitPolynomial(Steps.Load, Steps.Lactate, 3, p.MainPoly);
    p.ExpOk = FitExponential(Steps.Load, Steps.Lactate, p.Exp);
    {
        std::vector<double> x, y;
        for (std::size_t i = 0; i < n; ++i)
            if (Steps.HeartRate[i] > 0) {
                x.push_back(Steps.Load[i]);
                y.push_back(Steps.HeartRate[i]);
            }
        TPolynomialFit line;
        if (x.size() >= 2 && FitPolynomial(x, y, 1, line)) {
            p.HasHr = true;
            p.HrIntercept = line.Coef[0];
            p.HrSlope = line.Coef[1];
        }
    }

    // LogLog
    const TMethodResult logLog = LogLog(p);
    results.push_back(logLog);

    // OBLA
    for (double level : {2.0, 2.5, 3.0, 3.5, 4.0})
        results.push_back(FixedLevel(p, QStringLiteral("OBLA%1").arg(level, 0, 'f', 1), level));

    // Baseline plus
    for (double plus : {0.5, 1.0, 1.5}) {
        const QString method = QStringLiteral("Bsln+%1").arg(plus, 0, 'f', 1);
        if (!Steps.HasBaseline)
            results.push_back(
                Failed(method, QStringLiteral("poly3"), Translate("Kein Ruhelactat", "Methods_NoBaseline")));
        else
            results.push_back(FixedLevel(p, method, Steps.BaselineLactate + plus));
    }

    // Dmax family
    const auto [minLac, maxLac] = std::minmax_element(Steps.Lactate.begin(), Steps.Lactate.end());
    results.push_back(PolyDmax(p, QStringLiteral("Dmax"), (*maxLac - *minLac) / (p.MaxLoad - p.MinLoad)));
    {
        const std::size_t rise = LactateRiseIndex(Steps);
        if (rise == n)
            results.push_back(Failed(QStringLiteral("ModDmax"), QStringLiteral("poly3"),
                                     Translate("Kein Anstieg um 0,4 mmol/l", "Methods_NoRise")));
        else
            results.push_back(PolyDmax(p, QStringLiteral("ModDmax"),
                                       (*maxLac - Steps.Lactate[rise]) / (p.MaxLoad - Steps.Load[rise])));
    }
    results.push_back(ExpDmax(p, QStringLiteral("ExpDmax"), p.MinLoad, p.MaxLoad));
    if (!logLog.Valid) {
        results.push_back(Failed(QStringLiteral("LogPolyModDmax"), QStringLiteral("poly3"), logLog.Error));
        results.push_back(Failed(QStringLiteral("LogExpModDmax"), QStringLiteral("exp"), logLog.Error));
    } else {
        const TChordStart start = LogLogChordStart(Steps, logLog);
        const double lastLoad = Steps.Load.back(), lastLactate = Steps.Lactate.back();
        results.push_back(
            PolyDmax(p, QStringLiteral("LogPolyModDmax"), (lastLactate - start.Lactate) / (lastLoad - start.Load)));
        results.push_back(ExpDmax(p, QStringLiteral("LogExpModDmax"), start.Load, lastLoad));
    }

    // Lactate turn points
    {
        TBrokenLineFit line;
        const bool ok = FitBrokenLine(p.X, p.Y, 2, line);
        for (int k = 0; k < 2; ++k) {
            const QString method = QStringLiteral("LTP%1").arg(k + 1);
            if (!ok)
                results.push_back(Failed(method, QStringLiteral("segmented"),
                                         Translate("Kein Knickpunkt gefunden", "Methods_NoBreak")));
            else
                results.push_back(Answer(p, method, QStringLiteral("segmented"), line.BreakPoints[k],
                                         p.Poly(line.BreakPoints[k]), line.R2));
        }
    }

    // Minimal lactate / load ratio on a natural spline, searched on the dense sample.
    {
        const QString method = QStringLiteral("LTratio"), fit = QStringLiteral("spline");
        TNaturalSplineFit spline;
        if (!FitNaturalSpline(p.X, p.Y, 4, spline)) {
            results.push_back(
                Failed(method, fit, Translate("Zu wenige Stufen für die Kurvenanpassung", "Methods_TooFewSteps")));
        } else {
            // The ratio is smooth: find the best of every tenth sample point, then the best
            // sample point around it.
            const double step = Steps.SampleStep;
            const long m = static_cast<long>(std::floor((p.X.back() - p.X.front()) / step + 1e-10));
            double bestLoad = std::nan(""), bestRatio = 0;
            long bestIndex = 0;
            auto consider = [&](long i) {
                const double x = p.X.front() + i * step;
                if (x <= 0)
                    return;
                const double ratio = spline(x) / x;
                if (std::isnan(bestLoad) || ratio < bestRatio) {
                    bestLoad = x;
                    bestRatio = ratio;
                    bestIndex = i;
                }
            };
            const long coarse = 10;
            for (long i = 0; i <= m; i += coarse)
                consider(i);
            consider(m);
            const long centre = bestIndex;
            for (long i = std::max(0L, centre - coarse); i <= std::min(m, centre + coarse); ++i)
                consider(i);
            if (std::isnan(bestLoad))
                results.push_back(Failed(method, fit, Translate("Kein Punkt größten Abstands", "Methods_NoDmax")));
            else
                results.push_back(Answer(p, method, fit, bestLoad, spline(bestLoad), spline.R2));
        }
    }
    if (!p.PolyOk)
        for (TMethodResult &r : results)
            if (r.Fit == QLatin1String("poly3") && r.Valid)
                r = Failed(r.Method, r.Fit,
                           Translate("Zu wenige Stufen für die Kurvenanpassung", "Methods_TooFewSteps"));
    return results;
}

TMethodCurve LiteratureMethodCurve(const TLactateSteps &Steps, const QString &Method, int Points)
{
    TMethodCurve curve;
    if (Steps.Load.size() < 4 || Points < 2)
        return curve;
    std::vector<double> x, y;
    const bool mainOnly = Method.contains(QLatin1String("Dmax"));
    if (Steps.HasBaseline && !mainOnly) {
        x.push_back(Steps.Load[0] - (Steps.Load[1] - Steps.Load[0]));
        y.push_back(Steps.BaselineLactate);
    }
    x.insert(x.end(), Steps.Load.begin(), Steps.Load.end());
    y.insert(y.end(), Steps.Lactate.begin(), Steps.Lactate.end());
    std::function<double(double)> f;
    TPolynomialFit poly;
    TExponentialFit exp;
    TNaturalSplineFit spline;
    if (Method == QLatin1String("ExpDmax") || Method == QLatin1String("LogExpModDmax")) {
        if (!FitExponential(x, y, exp))
            return curve;
        f = [&](double v) { return exp(v); };
    } else if (Method == QLatin1String("LTratio")) {
        if (!FitNaturalSpline(x, y, 4, spline))
            return curve;
        f = [&](double v) { return spline(v); };
    } else {
        if (!FitPolynomial(x, y, 3, poly))
            return curve;
        f = [&](double v) { return poly(v); };
    }
    const double lo = x.front(), hi = x.back();
    for (int i = 0; i < Points; ++i) {
        const double v = lo + (hi - lo) * i / (Points - 1);
        curve.Load.push_back(v);
        curve.Lactate.push_back(f(v));
    }
    return curve;
}

void TakeOverAsIANS(TTest &Test, const QString &Method, double Load)
{
    Test.SetIANS(WithTime(Test.IANS(), DataFromLoadPoint(Test, Load).Zeit));
    Test.SetModel(tm_user);
    Test.SetIANSMethod(Method);
}

bool IANSIsMethodAnswer(const TTest &Test)
{
    if (Test.IANSMethod().isEmpty() || Test.Model() != tm_user)
        return false;
    const TLactateSteps steps = LactateStepsOfTest(Test);
    for (const TMethodResult &r : CalcLiteratureMethods(steps))
        if (r.Method == Test.IANSMethod())
            return r.Valid && std::fabs(r.Load - Test.IANS().Last) <= steps.SampleStep / 2;
    return false;
}
