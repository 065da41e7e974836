// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/curve.h"
#include "frame/timeunits.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxFragments = 600;

// Solves M . V = P for the control vertices V1 .. Vn, X and Y alike (M has identity first and
// last rows and inner rows 1/6, 2/3, 1/6), by elimination without pivoting. The result is
// written into V[1] .. V[n].
void SolveControlVertices(const std::vector<TPointD> &P, std::vector<TPointD> &V)
{
    const size_t n = P.size();
    std::vector<double> Diag(n);
    const double Off = 1.0 / 6.0;
    Diag[0] = 1;
    V[1] = P[0];
    for (size_t j = 1; j < n; ++j) {
        const bool Last = j == n - 1;
        const double Lower = Last ? 0 : Off;       // M[j][j-1]
        const double UpperPrev = j == 1 ? 0 : Off; // M[j-1][j]
        const double m = Lower / Diag[j - 1];
        Diag[j] = (Last ? 1 : 2.0 / 3.0) - m * UpperPrev;
        V[j + 1] = {P[j].X - m * V[j].X, P[j].Y - m * V[j].Y};
    }
    V[n] = {V[n].X / Diag[n - 1], V[n].Y / Diag[n - 1]};
    for (size_t j = n - 1; j-- > 0;) {
        const double Upper = j == 0 ? 0 : Off;
        V[j + 1] = {(V[j + 1].X - Upper * V[j + 2].X) / Diag[j], (V[j + 1].Y - Upper * V[j + 2].Y) / Diag[j]};
    }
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

    // Vertices V0 .. Vn+1; the two outer ones give a zero second derivative at the ends.
    std::vector<TPointD> V(n + 2);
    SolveControlVertices(Points, V);
    V[0] = {2 * V[1].X - V[2].X, 2 * V[1].Y - V[2].Y};
    V[n + 1] = {2 * V[n].X - V[n - 1].X, 2 * V[n].Y - V[n - 1].Y};

    TCurve Curve;
    Curve.reserve(Fragments + 1);
    for (int k = 0; k <= Fragments; ++k) {
        // Knot position a = (n - 1) t + 1; vertices c .. c+3 lie at distances 1+u, u, 1-u,
        // 2-u from it, so the uniform cubic basis gives these four weights.
        const double a = (n - 1) * (double(k) / Fragments) + 1;
        const int c = std::max(0, static_cast<int>(a - 1));
        const double u = a - 1 - c, w = 1 - u;
        // Written so that u = 0 gives exactly 1/6, 4/6, 1/6, 0: the end samples then fall
        // exactly on the end points.
        const double u2 = u * u, u3 = u2 * u;
        const double B[4] = {w * w * w / 6, (3 * u3 - 6 * u2 + 4) / 6, (-3 * u3 + 3 * u2 + 3 * u + 1) / 6, u3 / 6};
        TPointD Sample;
        for (int i = 0; i < 4 && c + i <= n + 1; ++i) {
            Sample.X += V[c + i].X * B[i];
            Sample.Y += V[c + i].Y * B[i];
        }
        Curve.push_back(Sample);
    }
    // The chart keeps its points in ascending X; an overshooting spline is ordered the same way.
    const auto ByX = [](const TPointD &A, const TPointD &B) { return A.X < B.X; };
    if (!std::is_sorted(Curve.begin(), Curve.end(), ByX))
        std::stable_sort(Curve.begin(), Curve.end(), ByX);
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

double SeriesTimeOfValue(const TCurve &Curve, double Value, double LatestTime)
{
    double Result = 0;
    bool Above = false;
    for (size_t j = 0; j < Curve.size(); ++j) {
        const TPointD &P = Curve[j];
        if (P.Y < Value) {
            Above = false;
        } else if (!Above) {
            double Rise = P.X * SecondsPerDay;
            if (j > 0) {
                const TPointD &Q = Curve[j - 1];
                const double T0 = Q.X * SecondsPerDay, T1 = P.X * SecondsPerDay;
                Rise = T0 + (T1 - T0) * (Value - Q.Y) / (P.Y - Q.Y);
            }
            if (Rise <= LatestTime)
                Result = Rise;
            Above = true;
        }
    }
    return Result;
}
