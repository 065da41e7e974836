// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/curvefit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Least squares by Householder QR of the design matrix A (M rows of N columns, row by row),
// which it overwrites; the right-hand side Y is a copy.
bool SolveLeastSquares(std::vector<double> &A, std::size_t N, std::vector<double> Y, std::vector<double> &Beta)
{
    const std::size_t n = N;
    const std::size_t m = n ? A.size() / n : 0;
    if (n == 0 || m < n)
        return false;
    auto at = [&](std::size_t i, std::size_t j) -> double & { return A[i * n + j]; };
    std::vector<double> v(m);
    for (std::size_t k = 0; k < n; ++k) {
        double norm = 0;
        for (std::size_t i = k; i < m; ++i)
            norm += at(i, k) * at(i, k);
        norm = std::sqrt(norm);
        if (norm < 1e-12)
            return false;
        const double alpha = at(k, k) > 0 ? -norm : norm;
        for (std::size_t i = k; i < m; ++i)
            v[i - k] = at(i, k);
        v[0] -= alpha;
        double vv = 0;
        for (std::size_t i = 0; i < m - k; ++i)
            vv += v[i] * v[i];
        if (vv < 1e-300)
            continue;
        for (std::size_t j = k; j < n; ++j) {
            double s = 0;
            for (std::size_t i = k; i < m; ++i)
                s += v[i - k] * at(i, j);
            s = 2 * s / vv;
            for (std::size_t i = k; i < m; ++i)
                at(i, j) -= s * v[i - k];
        }
        double s = 0;
        for (std::size_t i = k; i < m; ++i)
            s += v[i - k] * Y[i];
        s = 2 * s / vv;
        for (std::size_t i = k; i < m; ++i)
            Y[i] -= s * v[i - k];
    }
    Beta.assign(n, 0);
    for (std::size_t k = n; k-- > 0;) {
        double s = Y[k];
        for (std::size_t j = k + 1; j < n; ++j)
            s -= at(k, j) * Beta[j];
        if (std::fabs(at(k, k)) < 1e-12)
            return false;
        Beta[k] = s / at(k, k);
    }
    return true;
}

// Golden-section search for the minimum of F on [Lo, Hi].
template <typename Function> double GoldenMinimum(Function F, double Lo, double Hi, int Iterations)
{
    const double g = (std::sqrt(5.0) - 1) / 2;
    double a = Lo, b = Hi;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = F(c), fd = F(d);
    for (int i = 0; i < Iterations; ++i) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = F(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = F(d);
        }
    }
    return fc < fd ? c : d;
}

double Quantile7(std::vector<double> X, double P)
{
    std::sort(X.begin(), X.end());
    const double h = (X.size() - 1) * P;
    const std::size_t lo = static_cast<std::size_t>(std::floor(h));
    const std::size_t hi = std::min(lo + 1, X.size() - 1);
    return X[lo] + (h - lo) * (X[hi] - X[lo]);
}

} // namespace

double RSquared(const std::vector<double> &Y, const std::vector<double> &P)
{
    if (Y.empty() || Y.size() != P.size())
        return 0;
    double mean = 0;
    for (double y : Y)
        mean += y;
    mean /= Y.size();
    double ssRes = 0, ssTot = 0;
    for (std::size_t i = 0; i < Y.size(); ++i) {
        ssRes += (Y[i] - P[i]) * (Y[i] - P[i]);
        ssTot += (Y[i] - mean) * (Y[i] - mean);
    }
    return ssTot > 0 ? 1 - ssRes / ssTot : (ssRes == 0 ? 1 : 0);
}

// --- polynomial ---

double TPolynomialFit::operator()(double X) const
{
    double y = 0;
    for (std::size_t k = Coef.size(); k-- > 0;)
        y = y * X + Coef[k];
    return y;
}

std::vector<double> TPolynomialFit::PointsWithSlope(double Slope) const
{
    // Derivative minus Slope, a polynomial of degree Coef.size() - 2 (at most quadratic here).
    std::vector<double> d;
    for (std::size_t k = 1; k < Coef.size(); ++k)
        d.push_back(k * Coef[k]);
    if (d.empty())
        return {};
    d[0] -= Slope;
    while (d.size() > 1 && d.back() == 0)
        d.pop_back();
    if (d.size() == 2)
        return {-d[0] / d[1]};
    if (d.size() != 3)
        return {};
    const double a = d[2], b = d[1], c = d[0];
    const double disc = b * b - 4 * a * c;
    if (disc < 0)
        return {-b / (2 * a)}; // the real part of the complex pair, as a root finder gives it
    const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    std::vector<double> roots;
    if (q != 0)
        roots = {q / a, c / q};
    else
        roots = {0.0, -b / a};
    std::sort(roots.begin(), roots.end());
    return roots;
}

bool FitPolynomial(const std::vector<double> &X, const std::vector<double> &Y, int Degree, TPolynomialFit &Fit)
{
    const std::size_t n = X.size();
    if (Degree < 0 || n != Y.size() || n < static_cast<std::size_t>(Degree) + 1)
        return false;
    const auto [lo, hi] = std::minmax_element(X.begin(), X.end());
    const double mid = (*lo + *hi) / 2;
    const double half = (*hi - *lo) / 2;
    if (half <= 0)
        return false;
    const std::size_t columns = std::size_t(Degree) + 1;
    std::vector<double> rows(n * columns);
    for (std::size_t i = 0; i < n; ++i) {
        const double u = (X[i] - mid) / half;
        double p = 1;
        for (int k = 0; k <= Degree; ++k, p *= u)
            rows[i * columns + std::size_t(k)] = p;
    }
    std::vector<double> scaled;
    if (!SolveLeastSquares(rows, columns, Y, scaled))
        return false;
    // Expand sum c_k ((x - mid) / half)^k into powers of x.
    Fit.Coef.assign(Degree + 1, 0);
    for (int k = 0; k <= Degree; ++k) {
        const double ck = scaled[k] / std::pow(half, k);
        double binom = 1;
        for (int j = 0; j <= k; ++j) {
            Fit.Coef[j] += ck * binom * std::pow(-mid, k - j);
            binom = binom * (k - j) / (j + 1);
        }
    }
    std::vector<double> p(n);
    for (std::size_t i = 0; i < n; ++i)
        p[i] = Fit(X[i]);
    Fit.R2 = RSquared(Y, p);
    return true;
}

// --- exponential ---

double TExponentialFit::operator()(double X) const
{
    return A + B * std::exp(C * X);
}

bool FitExponential(const std::vector<double> &X, const std::vector<double> &Y, TExponentialFit &Fit)
{
    const std::size_t n = X.size();
    if (n < 3 || n != Y.size())
        return false;
    const auto [lo, hi] = std::minmax_element(X.begin(), X.end());
    const double low = *lo, range = *hi - *lo;
    if (range <= 0)
        return false;
    // For a fixed rate K (per unit of the scaled load u in 0..1) A and B are linear: the
    // residual sum of squares is a function of K alone.
    auto linear = [&](double K, double &a, double &b) {
        double se = 0, see = 0, sy = 0, sey = 0, syy = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double e = std::exp(K * (X[i] - low) / range);
            se += e;
            see += e * e;
            sy += Y[i];
            sey += e * Y[i];
            syy += Y[i] * Y[i];
        }
        const double det = n * see - se * se;
        if (std::fabs(det) < 1e-12 * n * see)
            return std::numeric_limits<double>::infinity();
        b = (n * sey - se * sy) / det;
        a = (sy - b * se) / n;
        return syy - a * sy - b * sey;
    };
    auto rss = [&](double K) {
        double a, b;
        return linear(K, a, b);
    };
    // The coarse scan steps K evenly, so each point's e^(K u) follows by one multiplication.
    const double limit = 60, step = 0.5;
    std::vector<double> u(n), e(n), factor(n);
    double sy = 0, syy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        u[i] = (X[i] - low) / range;
        e[i] = std::exp(-limit * u[i]);
        factor[i] = std::exp(step * u[i]);
        sy += Y[i];
        syy += Y[i] * Y[i];
    }
    double best = std::numeric_limits<double>::infinity(), bestK = 0;
    const int steps = int(2 * limit / step);
    for (int k = 0; k <= steps; ++k) {
        const double K = -limit + k * step;
        if (k > 0)
            for (std::size_t i = 0; i < n; ++i)
                e[i] *= factor[i];
        if (std::fabs(K) < 1e-9)
            continue;
        double se = 0, see = 0, sey = 0;
        for (std::size_t i = 0; i < n; ++i) {
            se += e[i];
            see += e[i] * e[i];
            sey += e[i] * Y[i];
        }
        const double det = n * see - se * se;
        if (std::fabs(det) < 1e-12 * n * see)
            continue;
        const double b = (n * sey - se * sy) / det;
        const double a = (sy - b * se) / n;
        const double r = syy - a * sy - b * sey;
        if (r < best) {
            best = r;
            bestK = K;
        }
    }
    if (!std::isfinite(best) || std::fabs(bestK) >= limit - step / 2)
        return false;
    const double K = GoldenMinimum(rss, bestK - step, bestK + step, 45);
    // Below a rate of a half over the range the curve is a straight line for every
    // practical purpose and its parameters run away.
    if (std::fabs(K) < step)
        return false;
    double a = 0, b = 0;
    linear(K, a, b);
    Fit.C = K / range;
    Fit.B = b * std::exp(-Fit.C * low);
    Fit.A = a;
    std::vector<double> p(n);
    for (std::size_t i = 0; i < n; ++i)
        p[i] = Fit(X[i]);
    Fit.R2 = RSquared(Y, p);
    return true;
}

// --- natural cubic spline ---

namespace {

// Truncated-power basis of the natural cubic spline with knots Xi (scaled units).
void SplineBasis(double U, const std::vector<double> &Xi, double *Row)
{
    const std::size_t K = Xi.size();
    Row[0] = 1;
    Row[1] = U;
    auto cube = [](double v) { return v > 0 ? v * v * v : 0.0; };
    const double tail = cube(U - Xi[K - 1]);
    auto d = [&](std::size_t k) { return (cube(U - Xi[k]) - tail) / (Xi[K - 1] - Xi[k]); };
    const double last = d(K - 2);
    for (std::size_t k = 0; k + 2 < K; ++k)
        Row[k + 2] = d(k) - last;
}

} // namespace

double TNaturalSplineFit::operator()(double X) const
{
    double row[16];
    if (Knots.size() > 16 || Coef.size() != Knots.size())
        return 0;
    SplineBasis((X - Low) / Scale, Knots, row);
    double y = 0;
    for (std::size_t k = 0; k < Coef.size(); ++k)
        y += row[k] * Coef[k];
    return y;
}

bool FitNaturalSpline(const std::vector<double> &X, const std::vector<double> &Y, int Df, TNaturalSplineFit &Fit)
{
    const std::size_t n = X.size();
    if (Df < 1 || Df > 15 || n != Y.size() || n < static_cast<std::size_t>(Df) + 1)
        return false;
    const auto [lo, hi] = std::minmax_element(X.begin(), X.end());
    Fit.Low = *lo;
    Fit.Scale = *hi - *lo;
    if (Fit.Scale <= 0)
        return false;
    Fit.Knots = {0.0};
    for (int k = 1; k < Df; ++k)
        Fit.Knots.push_back((Quantile7(X, double(k) / Df) - Fit.Low) / Fit.Scale);
    Fit.Knots.push_back(1.0);
    for (std::size_t k = 1; k < Fit.Knots.size(); ++k)
        if (Fit.Knots[k] <= Fit.Knots[k - 1])
            return false;
    const std::size_t columns = Fit.Knots.size();
    std::vector<double> rows(n * columns);
    for (std::size_t i = 0; i < n; ++i)
        SplineBasis((X[i] - Fit.Low) / Fit.Scale, Fit.Knots, &rows[i * columns]);
    if (!SolveLeastSquares(rows, columns, Y, Fit.Coef))
        return false;
    std::vector<double> p(n);
    for (std::size_t i = 0; i < n; ++i)
        p[i] = Fit(X[i]);
    Fit.R2 = RSquared(Y, p);
    return true;
}

// --- broken line ---

namespace {

// Integrals over the straight-line interpolation of the data, in units u scaled to 0 .. 1
// over the fitted range. Sums over whole segments are kept from each knot to the end, so the
// tail integrals from any point, and with them the residual of any break points, cost a
// binary search and the piece of one segment.
//
// Linear scale: u and y are the data, the integrals are closed forms. Log-log scale: u is the
// logarithm of the load and y the logarithm of the lactate interpolated straight over the
// load, integrated uniformly over the load; those integrals have no closed form and are taken
// by Gauss-Legendre quadrature on pieces short enough (each end at most 1.25 times the other,
// in load and in lactate) that the rule is exact to rounding.
class TLineMoments
{
public:
    struct TSums
    {
        double M0 = 0, M1 = 0, M2 = 0; // weight times 1, u, u²
        double Y0 = 0, Y1 = 0, YY = 0; // weight times y, u y, y²

        void Add(const TSums &O)
        {
            M0 += O.M0;
            M1 += O.M1;
            M2 += O.M2;
            Y0 += O.Y0;
            Y1 += O.Y1;
            YY += O.YY;
        }
        void Subtract(const TSums &O)
        {
            M0 -= O.M0;
            M1 -= O.M1;
            M2 -= O.M2;
            Y0 -= O.Y0;
            Y1 -= O.Y1;
            YY -= O.YY;
        }
    };

    TLineMoments(const std::vector<double> &X, const std::vector<double> &Y, TBrokenLineScale Scale)
        : FScale(Scale), FX(X), FY(Y)
    {
        const std::size_t n = X.size();
        FLow = Scale == bls_LogLog ? std::log(X.front()) : X.front();
        FRange = (Scale == bls_LogLog ? std::log(X.back()) : X.back()) - FLow;
        FWidth = X.back() - X.front();
        FU.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            FU[i] = ToU(X[i]);
        FU.front() = 0;
        FU.back() = 1;
        FSuffix.resize(n);
        for (std::size_t k = n - 1; k-- > 0;) {
            FSuffix[k] = FSuffix[k + 1];
            FSuffix[k].Add(Piece(k, FU[k], FU[k + 1]));
        }
    }

    double ToX(double U) const
    {
        const double v = FLow + U * FRange;
        return FScale == bls_LogLog ? std::exp(v) : v;
    }
    double ToU(double X) const { return ((FScale == bls_LogLog ? std::log(X) : X) - FLow) / FRange; }
    const std::vector<double> &Knots() const { return FU; }
    const TSums &All() const { return FSuffix[0]; }

    // Integrals from P to the end.
    TSums Tail(double P) const
    {
        if (P <= 0)
            return FSuffix[0];
        if (P >= 1)
            return TSums();
        const std::size_t k = static_cast<std::size_t>(std::upper_bound(FU.begin(), FU.end(), P) - FU.begin()) - 1;
        if (P == FU[k])
            return FSuffix[k];
        TSums s = FSuffix[k + 1];
        s.Add(Piece(k, P, FU[k + 1]));
        return s;
    }

    double TotalSumOfSquares() const { return All().YY - All().Y0 * All().Y0 / All().M0; }

private:
    // Integrals over [A, B] (in u) inside segment K.
    TSums Piece(std::size_t K, double A, double B) const
    {
        TSums s;
        if (B <= A)
            return s;
        if (FScale == bls_Linear) {
            const double h = B - A;
            const double i0 = h, i1 = h * h / 2, i2 = h * h * h / 3; // t^j over t in [0, h]
            s.M0 = i0;
            s.M1 = A * i0 + i1;
            s.M2 = A * A * i0 + 2 * A * i1 + i2;
            const double du = FU[K + 1] - FU[K];
            const double m = du > 0 ? (FY[K + 1] - FY[K]) / du : 0;
            const double y0 = FY[K] + m * (A - FU[K]); // y = y0 + m t on the piece
            s.Y0 = y0 * i0 + m * i1;
            s.Y1 = A * s.Y0 + y0 * i1 + m * i2;
            s.YY = y0 * y0 * i0 + 2 * y0 * m * i1 + m * m * i2;
            return s;
        }
        static const double node[6] = {-0.9324695142031521, -0.6612093864662645, -0.2386191860831969,
                                       0.2386191860831969,  0.6612093864662645,  0.9324695142031521};
        static const double weight[6] = {0.1713244923791704, 0.3607615730481386, 0.4679139345726910,
                                         0.4679139345726910, 0.3607615730481386, 0.1713244923791704};
        const double xa = A <= FU[K] ? FX[K] : ToX(A), xb = B >= FU[K + 1] ? FX[K + 1] : ToX(B);
        const double dx = FX[K + 1] - FX[K];
        auto lactate = [&](double x) { return FY[K] + (FY[K + 1] - FY[K]) * (x - FX[K]) / dx; };
        const double ya = lactate(xa), yb = lactate(xb);
        const double spread = std::max(std::log(xb / xa), std::fabs(std::log(yb / ya)));
        const int pieces = std::max(1, int(std::ceil(spread / std::log(1.25))));
        const double h = (xb - xa) / pieces;
        for (int p = 0; p < pieces; ++p) {
            const double mid = xa + h * (p + 0.5);
            for (int j = 0; j < 6; ++j) {
                const double x = mid + h / 2 * node[j];
                const double w = weight[j] * h / 2 / FWidth, u = (std::log(x) - FLow) / FRange;
                const double y = std::log(lactate(x));
                s.M0 += w;
                s.M1 += w * u;
                s.M2 += w * u * u;
                s.Y0 += w * y;
                s.Y1 += w * u * y;
                s.YY += w * y * y;
            }
        }
        return s;
    }

    TBrokenLineScale FScale;
    const std::vector<double> &FX, &FY;
    double FLow = 0, FRange = 1, FWidth = 1;
    std::vector<double> FU;
    std::vector<TSums> FSuffix;
};

// The best continuous line with given break points and its residual. The line is written in
// hat functions at the ends and the break points, so the normal equations are tridiagonal;
// the gradient of the residual over the break points follows from the envelope theorem: twice
// the slope change at a break times the residual integrated above it.
class TBrokenLineProblem
{
public:
    static constexpr double MinPiece = 1e-3;

    TBrokenLineProblem(const TLineMoments &M, int Breaks) : FM(M), FBreaks(Breaks) {}

    // False for break points outside (0, 1), out of order or without a unique line.
    bool Evaluate(const double *P, double &Rss, double *Gradient = nullptr, double *Values = nullptr) const
    {
        TLineMoments::TSums tails[2];
        for (int a = 0; a < FBreaks; ++a) {
            if (!(P[a] > 0 && P[a] < 1) || (a > 0 && !(P[a] > P[a - 1])))
                return false;
            tails[a] = FM.Tail(P[a]);
        }
        return Solve(P, tails, Rss, Gradient, Values);
    }

    // The same with the tails at the break points given.
    // The normal equations of one piece [A, B] with moments M in its two hat functions.
    struct THat
    {
        double Left = 0, Right = 0, Cross = 0; // integrals of the left hat², right hat², their product
        double RhsLeft = 0, RhsRight = 0;      // integrals of y times each hat
        bool Ok = false;
    };
    static THat Hat(double A, double B, const TLineMoments::TSums &M)
    {
        THat h;
        const double l = B - A;
        // The moments of a piece are differences of sums over the whole range: below a
        // thousandth of it they lose their digits, and such a piece is no line anyway.
        if (!(l >= MinPiece))
            return h;
        const double l2 = l * l;
        h.Left = (B * B * M.M0 - 2 * B * M.M1 + M.M2) / l2;
        h.Right = (M.M2 - 2 * A * M.M1 + A * A * M.M0) / l2;
        h.Cross = (((A + B) * M.M1 - A * B * M.M0) - M.M2) / l2;
        h.RhsLeft = (B * M.Y0 - M.Y1) / l;
        h.RhsRight = (M.Y1 - A * M.Y0) / l;
        h.Ok = true;
        return h;
    }

    // The residual of the line over consecutive pieces with these hats; V gets the line's
    // values at the nodes.
    bool SolveHats(const THat *Hats, double &Rss, double *V = nullptr) const
    {
        const int n = FBreaks + 2;
        double diag[4] = {}, off[3] = {}, rhs[4] = {};
        for (int k = 0; k + 1 < n; ++k) {
            const THat &h = Hats[k];
            if (!h.Ok)
                return false;
            diag[k] += h.Left;
            diag[k + 1] += h.Right;
            off[k] = h.Cross;
            rhs[k] += h.RhsLeft;
            rhs[k + 1] += h.RhsRight;
        }
        double c[4], d[4], v[4];
        for (int k = 0; k < n; ++k) {
            const double den = diag[k] - (k > 0 ? off[k - 1] * c[k - 1] : 0);
            if (!(den > 1e-14 * diag[k]))
                return false;
            c[k] = k + 1 < n ? off[k] / den : 0;
            d[k] = (rhs[k] - (k > 0 ? off[k - 1] * d[k - 1] : 0)) / den;
        }
        for (int k = n; k-- > 0;)
            v[k] = d[k] - (k + 1 < n ? c[k] * v[k + 1] : 0);
        double fitted = 0;
        for (int k = 0; k < n; ++k)
            fitted += v[k] * rhs[k];
        Rss = std::max(0.0, FM.All().YY - fitted);
        if (V)
            std::copy(v, v + n, V);
        return true;
    }

    // Values gets the line's values at the ends and the break points.
    bool Solve(const double *P, const TLineMoments::TSums *Tails, double &Rss, double *Gradient = nullptr,
               double *Values = nullptr) const
    {
        const int n = FBreaks + 2; // nodes 0, P..., 1
        double node[4], v[4];
        TLineMoments::TSums piece[3];
        THat hats[3];
        node[0] = 0;
        node[n - 1] = 1;
        for (int a = 0; a < FBreaks; ++a)
            node[a + 1] = P[a];
        for (int k = 0; k + 1 < n; ++k) {
            piece[k] = k == 0 ? FM.All() : Tails[k - 1];
            if (k + 1 < n - 1)
                piece[k].Subtract(Tails[k]);
            hats[k] = Hat(node[k], node[k + 1], piece[k]);
        }
        if (!SolveHats(hats, Rss, v))
            return false;
        if (Values)
            std::copy(v, v + n, Values);
        if (Gradient) {
            // The residual integrated over each piece, and the slope of the line on it.
            double residual[3], slope[3];
            for (int k = 0; k + 1 < n; ++k) {
                const TLineMoments::TSums &m = piece[k];
                const double a = node[k], b = node[k + 1], l = b - a;
                residual[k] = m.Y0 - (v[k] * (b * m.M0 - m.M1) + v[k + 1] * (m.M1 - a * m.M0)) / l;
                slope[k] = (v[k + 1] - v[k]) / l;
            }
            for (int a = 0; a < FBreaks; ++a) {
                double above = 0;
                for (int k = a + 1; k + 1 < n; ++k)
                    above += residual[k];
                Gradient[a] = 2 * (slope[a + 1] - slope[a]) * above;
            }
        }
        return true;
    }

private:
    const TLineMoments &FM;
    int FBreaks;
};

// Newton steps from Start on the residual, the Hessian from differences of the exact
// gradient; a step that does not lower the residual is halved. Returns the residual reached
// and leaves the point in Start.
double NewtonMinimum(const TBrokenLineProblem &Problem, int Breaks, double *Start)
{
    double r = 0, g[2] = {0, 0};
    if (!Problem.Evaluate(Start, r, g))
        return std::numeric_limits<double>::infinity();
    for (int iteration = 0; iteration < 50; ++iteration) {
        double H[2][2] = {};
        for (int a = 0; a < Breaks; ++a) {
            double q[2] = {Start[0], Start[1]};
            const double h = 1e-7;
            q[a] += (a + 1 < Breaks ? q[a] + h < q[a + 1] : q[a] + h < 1) ? h : -h;
            double rq = 0, gq[2] = {0, 0};
            if (!Problem.Evaluate(q, rq, gq))
                return r;
            for (int b = 0; b < Breaks; ++b)
                H[b][a] = (gq[b] - g[b]) / (q[a] - Start[a]);
        }
        double step[2] = {0, 0};
        const double gNorm = std::hypot(g[0], g[1]);
        if (gNorm == 0)
            break;
        if (Breaks == 1 && H[0][0] > 0) {
            step[0] = -g[0] / H[0][0];
        } else {
            const double h01 = (H[0][1] + H[1][0]) / 2;
            const double det = H[0][0] * H[1][1] - h01 * h01;
            if (Breaks == 2 && H[0][0] > 0 && det > 0) {
                step[0] = -(H[1][1] * g[0] - h01 * g[1]) / det;
                step[1] = -(H[0][0] * g[1] - h01 * g[0]) / det;
            } else {
                // Not convex here: a step downhill of a twentieth of the range.
                step[0] = -0.05 * g[0] / gNorm;
                step[1] = -0.05 * g[1] / gNorm;
            }
        }
        bool moved = false;
        double change = 0;
        for (int halving = 0; halving < 40 && !moved; ++halving) {
            double q[2] = {Start[0] + step[0], Start[1] + step[1]};
            double rq = 0, gq[2] = {0, 0};
            if (Problem.Evaluate(q, rq, gq) && rq <= r) {
                moved = true;
                change = std::max(std::fabs(q[0] - Start[0]), std::fabs(q[1] - Start[1]));
                Start[0] = q[0];
                Start[1] = q[1];
                r = rq;
                g[0] = gq[0];
                g[1] = gq[1];
            }
            step[0] /= 2;
            step[1] /= 2;
        }
        if (!moved || change < 1e-13)
            break;
    }
    return r;
}

bool UsableLine(const std::vector<double> &X, const std::vector<double> &Y, TBrokenLineScale Scale)
{
    if (X.size() < 3 || X.size() != Y.size() || !(X.back() > X.front()))
        return false;
    for (std::size_t i = 0; i < X.size(); ++i) {
        if (!std::isfinite(X[i]) || !std::isfinite(Y[i]) || (i > 0 && X[i] <= X[i - 1]))
            return false;
        if (Scale == bls_LogLog && (X[i] <= 0 || Y[i] <= 0))
            return false;
    }
    return true;
}

} // namespace

double BrokenLineResidual(const std::vector<double> &X, const std::vector<double> &Y,
                          const std::vector<double> &BreakPoints, TBrokenLineScale Scale)
{
    const int breaks = int(BreakPoints.size());
    double r = std::numeric_limits<double>::infinity();
    if (!UsableLine(X, Y, Scale) || breaks < 1 || breaks > 2)
        return r;
    const TLineMoments moments(X, Y, Scale);
    double p[2];
    for (int a = 0; a < breaks; ++a)
        p[a] = moments.ToU(BreakPoints[size_t(a)]);
    if (!TBrokenLineProblem(moments, breaks).Evaluate(p, r))
        return std::numeric_limits<double>::infinity();
    return r;
}

std::vector<double> BrokenLineNodeValues(const std::vector<double> &X, const std::vector<double> &Y,
                                         const std::vector<double> &BreakPoints, TBrokenLineScale Scale)
{
    const int breaks = int(BreakPoints.size());
    if (!UsableLine(X, Y, Scale) || breaks < 1 || breaks > 2)
        return {};
    const TLineMoments moments(X, Y, Scale);
    double p[2], values[4], r = 0;
    for (int a = 0; a < breaks; ++a)
        p[a] = moments.ToU(BreakPoints[size_t(a)]);
    if (!TBrokenLineProblem(moments, breaks).Evaluate(p, r, nullptr, values))
        return {};
    return std::vector<double>(values, values + breaks + 2);
}

bool FitBrokenLine(const std::vector<double> &X, const std::vector<double> &Y, int Breaks, TBrokenLineFit &Fit,
                   TBrokenLineScale Scale)
{
    if (Breaks < 1 || Breaks > 2 || !UsableLine(X, Y, Scale) || X.size() < std::size_t(Breaks) + 2)
        return false;
    const TLineMoments moments(X, Y, Scale);
    const TBrokenLineProblem problem(moments, Breaks);
    const double inf = std::numeric_limits<double>::infinity();
    // Every combination of grid points first. The residual is smooth between knots, so the global minimum lies in the
    // basin of one of the best local minima of the grid; the three best are refined by Newton
    // steps.
    std::vector<double> grid;
    {
        // At least 16 cells (24 for two breaks, whose basins lie closer): knots split on short
        // tests, every second knot on very long ones (the refinement crosses knots).
        const std::vector<double> &knots = moments.Knots();
        const int segments = int(knots.size()) - 1, cells = Breaks == 1 ? 16 : 24;
        const int split = std::max(1, (cells + segments - 1) / segments);
        const int stride = std::max(1, (segments + cells / 2) / cells);
        for (int k = 0; k < segments; k += stride)
            for (int j = 0; j < split; ++j)
                grid.push_back(knots[size_t(k)] + (knots[size_t(k) + 1] - knots[size_t(k)]) * j / split);
        grid.push_back(1);
    }
    const int g = int(grid.size());
    std::vector<TLineMoments::TSums> tails(static_cast<std::size_t>(g));
    tails[0] = moments.All();
    for (int i = 1; i + 1 < g; ++i)
        tails[size_t(i)] = moments.Tail(grid[size_t(i)]);
    struct TStart
    {
        int I, J;
        double R;
    };
    std::vector<TStart> starts;
    if (Breaks == 1) {
        std::vector<double> r(size_t(g), inf);
        for (int i = 1; i + 1 < g; ++i)
            if (!problem.Solve(&grid[size_t(i)], &tails[size_t(i)], r[size_t(i)]))
                r[size_t(i)] = inf;
        for (int i = 1; i + 1 < g; ++i)
            if (std::isfinite(r[size_t(i)]) && r[size_t(i)] <= r[size_t(i - 1)] && r[size_t(i)] <= r[size_t(i + 1)])
                starts.push_back({i, 0, r[size_t(i)]});
    } else {
        // The first piece [0, g_i] and the last [g_j, 1] are eliminated once per grid point:
        // each leaves a quadratic in the line's value at its inner end. A pair then costs the
        // middle piece and a 2 x 2 system.
        struct TEnd
        {
            double D = 0, R = 0, Fitted = 0;
            bool Ok = false;
        };
        std::vector<TEnd> first(static_cast<std::size_t>(g)), last(static_cast<std::size_t>(g));
        for (int i = 1; i + 1 < g; ++i) {
            TLineMoments::TSums head = tails[0];
            head.Subtract(tails[size_t(i)]);
            const TBrokenLineProblem::THat a = TBrokenLineProblem::Hat(0, grid[size_t(i)], head);
            if (a.Ok && a.Left > 0)
                first[size_t(i)] = {a.Right - a.Cross * a.Cross / a.Left, a.RhsRight - a.Cross * a.RhsLeft / a.Left,
                                    a.RhsLeft * a.RhsLeft / a.Left, true};
            const TBrokenLineProblem::THat c = TBrokenLineProblem::Hat(grid[size_t(i)], 1, tails[size_t(i)]);
            if (c.Ok && c.Right > 0)
                last[size_t(i)] = {c.Left - c.Cross * c.Cross / c.Right, c.RhsLeft - c.Cross * c.RhsRight / c.Right,
                                   c.RhsRight * c.RhsRight / c.Right, true};
        }
        const double yy = moments.All().YY;
        std::vector<double> r(size_t(g * g), inf);
        auto at = [&](int i, int j) { return r[size_t(i * g + j)]; };
        for (int i = 1; i + 1 < g; ++i) {
            if (!first[size_t(i)].Ok)
                continue;
            for (int j = i + 1; j + 1 < g; ++j) {
                if (!last[size_t(j)].Ok)
                    continue;
                TLineMoments::TSums mid = tails[size_t(i)];
                mid.Subtract(tails[size_t(j)]);
                const TBrokenLineProblem::THat b = TBrokenLineProblem::Hat(grid[size_t(i)], grid[size_t(j)], mid);
                if (!b.Ok)
                    continue;
                const TEnd &f = first[size_t(i)], &l = last[size_t(j)];
                const double a11 = f.D + b.Left, a22 = b.Right + l.D, a12 = b.Cross;
                const double r1 = f.R + b.RhsLeft, r2 = b.RhsRight + l.R;
                const double det = a11 * a22 - a12 * a12;
                if (!(det > 1e-14 * a11 * a22))
                    continue;
                const double fitted = f.Fitted + l.Fitted + (a22 * r1 * r1 - 2 * a12 * r1 * r2 + a11 * r2 * r2) / det;
                r[size_t(i * g + j)] = std::max(0.0, yy - fitted);
            }
        }
        for (int i = 1; i + 1 < g; ++i)
            for (int j = i + 1; j + 1 < g; ++j) {
                // Neighbours outside the pairs hold infinity, so no bounds are checked.
                const double v = at(i, j);
                if (std::isfinite(v) && v <= at(i, j - 1) && v <= at(i, j + 1) && v <= at(i - 1, j - 1) &&
                    v <= at(i - 1, j) && v <= at(i - 1, j + 1) && v <= at(i + 1, j - 1) && v <= at(i + 1, j) &&
                    v <= at(i + 1, j + 1))
                    starts.push_back({i, j, v});
            }
    }
    std::sort(starts.begin(), starts.end(), [](const TStart &a, const TStart &b) { return a.R < b.R; });
    if (starts.size() > 3)
        starts.resize(3);
    double best = inf;
    double p[2] = {0, 0};
    for (const TStart &s : starts) {
        double q[2] = {grid[size_t(s.I)], Breaks == 2 ? grid[size_t(s.J)] : 0};
        const double rq = std::min(s.R, NewtonMinimum(problem, Breaks, q));
        if (rq < best) {
            best = rq;
            p[0] = q[0];
            p[1] = q[1];
        }
    }
    if (!std::isfinite(best))
        return false;
    Fit.BreakPoints.clear();
    for (int a = 0; a < Breaks; ++a)
        Fit.BreakPoints.push_back(moments.ToX(p[a]));
    const double tss = moments.TotalSumOfSquares();
    Fit.Residual = best;
    Fit.R2 = tss > 0 ? 1 - best / tss : 1;
    return true;
}
