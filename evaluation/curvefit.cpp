// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/curvefit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Least squares by Householder QR: Rows holds the design matrix row by row.
bool SolveLeastSquares(std::vector<std::vector<double>> Rows, std::vector<double> Y, std::vector<double> &Beta)
{
    const std::size_t m = Rows.size();
    const std::size_t n = m ? Rows[0].size() : 0;
    if (n == 0 || m < n)
        return false;
    for (std::size_t k = 0; k < n; ++k) {
        double norm = 0;
        for (std::size_t i = k; i < m; ++i)
            norm += Rows[i][k] * Rows[i][k];
        norm = std::sqrt(norm);
        if (norm < 1e-12)
            return false;
        const double alpha = Rows[k][k] > 0 ? -norm : norm;
        std::vector<double> v(m - k);
        for (std::size_t i = k; i < m; ++i)
            v[i - k] = Rows[i][k];
        v[0] -= alpha;
        double vv = 0;
        for (double e : v)
            vv += e * e;
        if (vv < 1e-300)
            continue;
        for (std::size_t j = k; j < n; ++j) {
            double s = 0;
            for (std::size_t i = k; i < m; ++i)
                s += v[i - k] * Rows[i][j];
            s = 2 * s / vv;
            for (std::size_t i = k; i < m; ++i)
                Rows[i][j] -= s * v[i - k];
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
            s -= Rows[k][j] * Beta[j];
        if (std::fabs(Rows[k][k]) < 1e-12)
            return false;
        Beta[k] = s / Rows[k][k];
    }
    return true;
}

// Solves the symmetric positive definite system G b = r (size n <= 4) by Cholesky.
bool SolveNormal(double G[4][4], const double *r, int n, double *b)
{
    double L[4][4] = {};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= i; ++j) {
            double s = G[i][j];
            for (int k = 0; k < j; ++k)
                s -= L[i][k] * L[j][k];
            if (i == j) {
                if (s <= 1e-14 * std::max(1.0, G[i][i]))
                    return false;
                L[i][i] = std::sqrt(s);
            } else {
                L[i][j] = s / L[j][j];
            }
        }
    }
    double z[4] = {};
    for (int i = 0; i < n; ++i) {
        double s = r[i];
        for (int k = 0; k < i; ++k)
            s -= L[i][k] * z[k];
        z[i] = s / L[i][i];
    }
    for (int i = n - 1; i >= 0; --i) {
        double s = z[i];
        for (int k = i + 1; k < n; ++k)
            s -= L[k][i] * b[k];
        b[i] = s / L[i][i];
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
    std::vector<std::vector<double>> rows(n, std::vector<double>(Degree + 1));
    for (std::size_t i = 0; i < n; ++i) {
        const double u = (X[i] - mid) / half;
        double p = 1;
        for (int k = 0; k <= Degree; ++k, p *= u)
            rows[i][k] = p;
    }
    std::vector<double> scaled;
    if (!SolveLeastSquares(rows, Y, scaled))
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
    std::vector<std::vector<double>> rows(n, std::vector<double>(Fit.Knots.size()));
    for (std::size_t i = 0; i < n; ++i)
        SplineBasis((X[i] - Fit.Low) / Fit.Scale, Fit.Knots, rows[i].data());
    if (!SolveLeastSquares(rows, Y, Fit.Coef))
        return false;
    std::vector<double> p(n);
    for (std::size_t i = 0; i < n; ++i)
        p[i] = Fit(X[i]);
    Fit.R2 = RSquared(Y, p);
    return true;
}

// --- broken line ---

TSample SampleLinearly(const std::vector<double> &X, const std::vector<double> &Y, double Step)
{
    TSample s;
    if (X.size() < 2 || X.size() != Y.size() || Step <= 0 || X.back() <= X.front())
        return s;
    const std::size_t m = static_cast<std::size_t>(std::floor((X.back() - X.front()) / Step + 1e-10));
    s.X.resize(m + 1);
    s.Y.resize(m + 1);
    std::size_t seg = 0;
    for (std::size_t i = 0; i <= m; ++i) {
        const double x = X.front() + i * Step;
        while (seg + 2 < X.size() && x > X[seg + 1])
            ++seg;
        const double dx = X[seg + 1] - X[seg];
        s.X[i] = x;
        s.Y[i] = dx > 0 ? Y[seg] + (Y[seg + 1] - Y[seg]) * (x - X[seg]) / dx : Y[seg];
    }
    return s;
}

namespace {

// Sums over the sample's tail (points above a break), in units u scaled to 0 .. 1 over the
// sample, so that the normal equations of any break points cost a binary search.
class TTailSums
{
public:
    explicit TTailSums(const TSample &S) : Low(S.X.front()), Range(S.X.back() - S.X.front())
    {
        const std::size_t n = S.Y.size();
        U.resize(n);
        Tail.resize(n + 1);
        for (std::size_t i = n; i-- > 0;) {
            const double u = U[i] = (S.X[i] - Low) / Range, y = S.Y[i];
            const TSums &next = Tail[i + 1];
            Tail[i] = {next.S0 + 1, next.S1 + u, next.S2 + u * u, next.Sy + y, next.Sxy + u * y};
            Syy += y * y;
        }
    }

    double ToX(double P) const { return Low + P * Range; }

    // First index whose u lies above P.
    std::size_t From(double P) const
    {
        return static_cast<std::size_t>(std::upper_bound(U.begin(), U.end(), P) - U.begin());
    }
    // Residual sum of squares of the continuous line with break points P (ascending, in u).
    double Rss(const double *P, int Breaks) const
    {
        const int n = 2 + Breaks;
        double G[4][4] = {};
        double r[4] = {};
        const TSums &all = Tail[0];
        G[0][0] = all.S0;
        G[0][1] = all.S1;
        G[1][1] = all.S2;
        r[0] = all.Sy;
        r[1] = all.Sxy;
        std::size_t j[2];
        for (int a = 0; a < Breaks; ++a) {
            const double p = P[a];
            const std::size_t k = j[a] = From(p);
            G[0][2 + a] = Tail[k].S1 - p * Tail[k].S0;
            G[1][2 + a] = Tail[k].S2 - p * Tail[k].S1;
            G[2 + a][2 + a] = Tail[k].S2 - 2 * p * Tail[k].S1 + p * p * Tail[k].S0;
            r[2 + a] = Tail[k].Sxy - p * Tail[k].Sy;
        }
        if (Breaks == 2) {
            const double p = P[0], q = P[1];
            const std::size_t k = j[1];
            G[2][3] = Tail[k].S2 - (p + q) * Tail[k].S1 + p * q * Tail[k].S0;
        }
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < a; ++b)
                G[a][b] = G[b][a];
        double beta[4];
        if (!SolveNormal(G, r, n, beta))
            return std::numeric_limits<double>::infinity();
        double fitted = 0;
        for (int a = 0; a < n; ++a)
            fitted += beta[a] * r[a];
        return Syy - fitted;
    }

    double TotalSumOfSquares() const { return Syy - Tail[0].Sy * Tail[0].Sy / Tail[0].S0; }

private:
    struct TSums
    {
        double S0 = 0, S1 = 0, S2 = 0, Sy = 0, Sxy = 0;
    };
    double Low, Range;
    std::vector<double> U;
    std::vector<TSums> Tail;
    double Syy = 0;
};

} // namespace

bool FitBrokenLine(const TSample &Sample, int Breaks, TBrokenLineFit &Fit)
{
    if (Breaks < 1 || Breaks > 2 || Sample.Y.size() < 4 * (static_cast<std::size_t>(Breaks) + 1) ||
        Sample.X.size() != Sample.Y.size() || Sample.X.back() <= Sample.X.front())
        return false;
    const TTailSums sums(Sample);
    const double inf = std::numeric_limits<double>::infinity();
    double best = inf;
    double p[2] = {0, 0};
    if (Breaks == 1) {
        const int grid = 100;
        for (int k = 1; k < grid; ++k) {
            const double c = double(k) / grid;
            const double r = sums.Rss(&c, 1);
            if (r < best) {
                best = r;
                p[0] = c;
            }
        }
        if (!std::isfinite(best))
            return false;
        // The residual sum wiggles slightly between sample points: scan finer before the
        // golden section.
        const int fine = 50;
        const double h = 1.0 / grid, centre = p[0];
        for (int k = -fine; k <= fine; ++k) {
            const double c = centre + h * k / fine;
            const double r = sums.Rss(&c, 1);
            if (r < best) {
                best = r;
                p[0] = c;
            }
        }
        p[0] = GoldenMinimum([&](double c) { return sums.Rss(&c, 1); }, p[0] - h / fine, p[0] + h / fine, 40);
        best = sums.Rss(p, 1);
    } else {
        const int grid = 20;
        for (int a = 1; a < grid; ++a)
            for (int b = a + 1; b < grid; ++b) {
                const double c[2] = {double(a) / grid, double(b) / grid};
                const double r = sums.Rss(c, 2);
                if (r < best) {
                    best = r;
                    p[0] = c[0];
                    p[1] = c[1];
                }
            }
        if (!std::isfinite(best))
            return false;
        // Alternate one-dimensional searches, each within its neighbours.
        double h = 1.0 / grid;
        for (int round = 0; round < 8; ++round) {
            for (int a = 0; a < 2; ++a) {
                const double lo = std::max(a == 0 ? 0.0 : p[0], p[a] - h);
                const double hi = std::min(a == 0 ? p[1] : 1.0, p[a] + h);
                double q[2] = {p[0], p[1]};
                p[a] = GoldenMinimum(
                    [&](double c) {
                        q[a] = c;
                        return sums.Rss(q, 2);
                    },
                    lo, hi, 25);
            }
            h *= 0.5;
        }
        best = sums.Rss(p, 2);
    }
    if (!std::isfinite(best))
        return false;
    Fit.BreakPoints.clear();
    for (int a = 0; a < Breaks; ++a) {
        if (p[a] <= 0 || p[a] >= 1)
            return false;
        Fit.BreakPoints.push_back(sums.ToX(p[a]));
    }
    const double tss = sums.TotalSumOfSquares();
    Fit.R2 = tss > 0 ? 1 - best / tss : 1;
    return true;
}
