// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/literaturemethodconstruction.h"

#include "evaluation/curvefit.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Points along a line of load, so that it stays a line wherever the load is drawn over time.
constexpr int LinePoints = 40;

TMethodCurve Sampled(double FromLoad, double ToLoad, const std::function<double(double)> &Lactate)
{
    TMethodCurve line;
    for (int i = 0; i < LinePoints; ++i) {
        const double load = FromLoad + (ToLoad - FromLoad) * i / (LinePoints - 1);
        line.Load.push_back(load);
        line.Lactate.push_back(Lactate(load));
    }
    return line;
}

// Also upright (the distance of a Dmax method stands at one load).
TMethodCurve Straight(double Load1, double Lactate1, double Load2, double Lactate2)
{
    TMethodCurve line;
    for (int i = 0; i < LinePoints; ++i) {
        const double t = double(i) / (LinePoints - 1);
        line.Load.push_back(Load1 + (Load2 - Load1) * t);
        line.Lactate.push_back(Lactate1 + (Lactate2 - Lactate1) * t);
    }
    return line;
}

const TMethodResult *Find(const std::vector<TMethodResult> &Results, const QString &Method)
{
    for (const TMethodResult &r : Results)
        if (r.Method == Method)
            return &r;
    return nullptr;
}

// The chord a Dmax method measured its distance from, and that distance at its answer.
void AddChord(TMethodConstruction &C, double Load1, double Lactate1, double Load2, double Lactate2)
{
    C.Lines.push_back(Straight(Load1, Lactate1, Load2, Lactate2));
    if (Load2 != Load1) {
        const double onChord = Lactate1 + (Lactate2 - Lactate1) / (Load2 - Load1) * (C.Load - Load1);
        C.Lines.push_back(Straight(C.Load, C.Lactate, C.Load, onChord));
    }
}

// The broken line through X/Y with these break points, each piece a polyline (on the log-log
// scale a piece is straight in the logarithms).
void AddBrokenLine(TMethodConstruction &C, const std::vector<double> &X, const std::vector<double> &Y,
                   const std::vector<double> &Breaks, TBrokenLineScale Scale)
{
    const std::vector<double> values = BrokenLineNodeValues(X, Y, Breaks, Scale);
    if (values.size() != Breaks.size() + 2)
        return;
    std::vector<double> nodes{X.front()};
    nodes.insert(nodes.end(), Breaks.begin(), Breaks.end());
    nodes.push_back(X.back());
    for (std::size_t k = 0; k + 1 < nodes.size(); ++k) {
        const double a = nodes[k], b = nodes[k + 1], va = values[k], vb = values[k + 1];
        if (Scale == bls_LogLog)
            C.Lines.push_back(Sampled(a, b, [=](double x) {
                return std::exp(va + (vb - va) * (std::log(x) - std::log(a)) / (std::log(b) - std::log(a)));
            }));
        else
            C.Lines.push_back(Straight(a, va, b, vb));
    }
}

} // namespace

TMethodConstruction LiteratureMethodConstruction(const TLactateSteps &Steps, const QString &Method)
{
    TMethodConstruction c;
    const std::vector<TMethodResult> results = CalcLiteratureMethods(Steps);
    const TMethodResult *r = Find(results, Method);
    if (!r || !r->Valid)
        return c;
    c.Valid = true;
    c.Load = r->Load;
    c.Lactate = r->Lactate;
    c.Curve = LiteratureMethodCurve(Steps, Method);

    // The points the fits run through, the rest value one increment below the first step.
    std::vector<double> x, y;
    if (Steps.HasBaseline) {
        x.push_back(Steps.Load[0] - (Steps.Load[1] - Steps.Load[0]));
        y.push_back(Steps.BaselineLactate);
    }
    x.insert(x.end(), Steps.Load.begin(), Steps.Load.end());
    y.insert(y.end(), Steps.Lactate.begin(), Steps.Lactate.end());
    const double first = Steps.Load.front(), last = Steps.Load.back();
    const double lastLactate = Steps.Lactate.back();

    if (Method.startsWith(QLatin1String("OBLA")) || Method.startsWith(QLatin1String("Bsln+"))) {
        c.Lines.push_back(Straight(x.front(), c.Lactate, c.Load, c.Lactate));
    } else if (Method == QLatin1String("Dmax")) {
        const auto [lo, hi] = std::minmax_element(Steps.Lactate.begin(), Steps.Lactate.end());
        AddChord(c, first, *lo, last, *hi);
    } else if (Method == QLatin1String("ModDmax")) {
        const std::size_t rise = LactateRiseIndex(Steps);
        const double top = *std::max_element(Steps.Lactate.begin(), Steps.Lactate.end());
        if (rise < Steps.Load.size())
            AddChord(c, Steps.Load[rise], Steps.Lactate[rise], last, top);
    } else if (Method == QLatin1String("LogPolyModDmax")) {
        const TMethodResult *logLog = Find(results, QStringLiteral("LogLog"));
        if (logLog && logLog->Valid) {
            const TChordStart start = LogLogChordStart(Steps, *logLog);
            AddChord(c, start.Load, start.Lactate, last, lastLactate);
        }
    } else if (Method == QLatin1String("ExpDmax") || Method == QLatin1String("LogExpModDmax")) {
        TExponentialFit exp;
        double from = first;
        if (Method == QLatin1String("LogExpModDmax")) {
            const TMethodResult *logLog = Find(results, QStringLiteral("LogLog"));
            from = logLog && logLog->Valid ? LogLogChordStart(Steps, *logLog).Load : std::nan("");
        }
        if (std::isfinite(from) && FitExponential(Steps.Load, Steps.Lactate, exp))
            AddChord(c, from, exp(from), last, exp(last));
    } else if (Method == QLatin1String("LTP1") || Method == QLatin1String("LTP2")) {
        const TMethodResult *one = Find(results, QStringLiteral("LTP1"));
        const TMethodResult *two = Find(results, QStringLiteral("LTP2"));
        if (one && two && one->Valid && two->Valid)
            AddBrokenLine(c, x, y, {one->Load, two->Load}, bls_Linear);
    } else if (Method == QLatin1String("LogLog")) {
        // As the method fits: a rest value at or below load 0 has no logarithm and stays out.
        if (!x.empty() && x.front() <= 0 && Steps.HasBaseline) {
            x.erase(x.begin());
            y.erase(y.begin());
        }
        AddBrokenLine(c, x, y, {c.Load}, bls_LogLog);
    } else if (Method == QLatin1String("LTratio")) {
        // The line from the origin that touches the curve where lactate per load is least.
        // It starts where it reaches the lowest lactate of the test, so that it stays among
        // the points and ends a little beyond the touch.
        const double slope = c.Load > 0 ? c.Lactate / c.Load : 0;
        const double lowest = *std::min_element(y.begin(), y.end());
        const double from = slope > 0 ? std::clamp(lowest / slope, x.front(), c.Load) : x.front();
        const double to = std::min(x.back(), c.Load + (c.Load - from) * 0.25);
        c.Lines.push_back(Sampled(from, to, [slope](double v) { return slope * v; }));
    }
    return c;
}
