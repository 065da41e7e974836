#include "evaluation/curve.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxFragments = 600;
constexpr double SecondsPerDay = 86400.0;

// Uniform cubic B-spline basis at distance D from a knot.
double Basis(double D)
{
    if (D < 1)
        return 2.0 / 3.0 - D * D + D * D * D / 2.0;
    if (D < 2)
        return (2 - D) * (2 - D) * (2 - D) / 6.0;
    return 0;
}

// Solves the interpolation system (first and last rows identity, inner rows 1/6, 2/3, 1/6)
// for one coordinate by elimination without pivoting; returns V1 .. Vn.
std::vector<double> ControlVertices(const std::vector<double> &P)
{
    const size_t n = P.size();
    std::vector<double> Diag(n, 2.0 / 3.0), Rhs(P), V(n);
    std::vector<double> Lower(n, 1.0 / 6.0), Upper(n, 1.0 / 6.0);
    Diag[0] = Diag[n - 1] = 1;
    Upper[0] = 0;
    Lower[n - 1] = 0;
    for (size_t j = 1; j < n; ++j) {
        const double m = Lower[j] / Diag[j - 1];
        Diag[j] -= m * Upper[j - 1];
        Rhs[j] -= m * Rhs[j - 1];
    }
    V[n - 1] = Rhs[n - 1] / Diag[n - 1];
    for (size_t j = n - 1; j-- > 0;)
        V[j] = (Rhs[j] - Upper[j] * V[j + 1]) / Diag[j];
    return V;
}

} // namespace

TCurve SmoothCurve(const std::vector<TPointD> &Points, int Factor)
{
    const int n = static_cast<int>(Points.size());
    if (n == 0)
        return {};
    const int Fragments = std::min(n * std::max(Factor, 1), MaxFragments);
    if (n == 1)
        return TCurve(Fragments + 1, TPointD{0, 0});

    std::vector<double> Px(n), Py(n);
    for (int j = 0; j < n; ++j) {
        Px[j] = Points[j].X;
        Py[j] = Points[j].Y;
    }
    const std::vector<double> Cx = ControlVertices(Px), Cy = ControlVertices(Py);
    // Vertices V0 .. Vn+1; the two outer ones give a zero second derivative at the ends.
    std::vector<TPointD> V(n + 2);
    for (int j = 0; j < n; ++j)
        V[j + 1] = {Cx[j], Cy[j]};
    V[0] = {2 * V[1].X - V[2].X, 2 * V[1].Y - V[2].Y};
    V[n + 1] = {2 * V[n].X - V[n - 1].X, 2 * V[n].Y - V[n - 1].Y};

    TCurve Curve;
    Curve.reserve(Fragments + 1);
    for (int k = 0; k <= Fragments; ++k) {
        const double a = (n - 1) * (double(k) / Fragments) + 1;
        const int c = std::max(0, static_cast<int>(a - 1));
        TPointD Sample;
        for (int i = c; i <= c + 3 && i <= n + 1; ++i) {
            const double B = Basis(std::fabs(i - a));
            if (B == 0)
                continue;
            Sample.X += V[i].X * B;
            Sample.Y += V[i].Y * B;
        }
        Curve.push_back(Sample);
    }
    // The chart keeps its points in ascending X; an overshooting spline is ordered the same way.
    std::stable_sort(Curve.begin(), Curve.end(),
                     [](const TPointD &A, const TPointD &B) { return A.X < B.X; });
    return Curve;
}

double SeriesValueAt(const TCurve &Curve, double Time)
{
    if (Curve.empty())
        return 0;
    // The samples are in ascending X, so the first one at or after Time is found by bisection.
    const double Limit = Time - 0.01;
    const auto It = std::lower_bound(Curve.begin(), Curve.end(), Limit,
                                     [](const TPointD &P, double L) { return P.X * SecondsPerDay < L; });
    if (It == Curve.end())
        return Curve.back().Y;
    if (It == Curve.begin())
        return It->Y;
    const TPointD &P0 = *(It - 1);
    const TPointD &P1 = *It;
    const double T0 = P0.X * SecondsPerDay, T1 = P1.X * SecondsPerDay;
    return P0.Y + (P1.Y - P0.Y) * (Time - T0) / (T1 - T0);
}

double SeriesTimeOfValue(const TCurve &Curve, double Value)
{
    double Result = 0;
    bool Above = false;
    for (size_t j = 0; j < Curve.size(); ++j) {
        const TPointD &P = Curve[j];
        if (P.Y < Value) {
            Above = false;
        } else if (!Above) {
            if (j == 0) {
                Result = P.X * SecondsPerDay;
            } else {
                const TPointD &Q = Curve[j - 1];
                const double T0 = Q.X * SecondsPerDay, T1 = P.X * SecondsPerDay;
                Result = T0 + (T1 - T0) * (Value - Q.Y) / (P.Y - Q.Y);
            }
            Above = true;
        }
    }
    return Result;
}
