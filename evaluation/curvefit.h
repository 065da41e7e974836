// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Least-squares fits of lactate over load: polynomial, exponential plus constant, natural
// cubic spline, and continuous broken lines. Each fit reports its coefficient of
// determination R² on the points it was fitted to.
#include <vector>

struct TPolynomialFit
{
    std::vector<double> Coef; // Coef[k] multiplies x^k
    double R2 = 0;

    double operator()(double X) const;
    // Real roots of the first derivative minus Slope (where the curve runs parallel to a line).
    std::vector<double> PointsWithSlope(double Slope) const;
};

// False when there are fewer points than coefficients or the points are degenerate.
bool FitPolynomial(const std::vector<double> &X, const std::vector<double> &Y, int Degree, TPolynomialFit &Fit);

// Lactate = A + B * exp(C * load).
struct TExponentialFit
{
    double A = 0;
    double B = 0;
    double C = 0;
    double R2 = 0;

    double operator()(double X) const;
};

// False when the least-squares optimum lies at no finite rate (the curve is a straight
// line, or the points fit no exponential).
bool FitExponential(const std::vector<double> &X, const std::vector<double> &Y, TExponentialFit &Fit);

// Natural cubic spline with knots at the ends and at the inner quantiles of X, so that it
// has Df degrees of freedom besides the constant (Df - 1 inner knots).
struct TNaturalSplineFit
{
    std::vector<double> Knots; // in scaled units (0 .. 1 over the fitted range)
    std::vector<double> Coef;
    double Low = 0;
    double Scale = 1;
    double R2 = 0;

    double operator()(double X) const;
};

bool FitNaturalSpline(const std::vector<double> &X, const std::vector<double> &Y, int Df, TNaturalSplineFit &Fit);

// A continuous line with one or two break points fitted to the straight-line interpolation of
// (X, Y), X strictly ascending: the break points minimise the integral of the squared residual
// over X's range, the global minimum over all break points. On the log-log scale (X and Y above
// 0) the line is fitted to the logarithm of Y over the logarithm of X, with Y interpolated
// straight over X and the integral taken uniformly over X; break points are always in X.
enum TBrokenLineScale { bls_Linear, bls_LogLog };

struct TBrokenLineFit
{
    std::vector<double> BreakPoints;
    double R2 = 0;
    double Residual = 0; // the integral of the squared residual (per unit of X's range on the log-log scale)
};

bool FitBrokenLine(const std::vector<double> &X, const std::vector<double> &Y, int Breaks, TBrokenLineFit &Fit,
                   TBrokenLineScale Scale = bls_Linear);
// The residual integral of the best continuous line with these break points (ascending,
// strictly inside X's range); infinity when they are not or the points allow no line.
double BrokenLineResidual(const std::vector<double> &X, const std::vector<double> &Y,
                          const std::vector<double> &BreakPoints, TBrokenLineScale Scale = bls_Linear);

// The values of that line at X's first value, at each break point and at X's last value (on
// the log-log scale the logarithms of the lactate); empty where BrokenLineResidual is infinite.
std::vector<double> BrokenLineNodeValues(const std::vector<double> &X, const std::vector<double> &Y,
                                         const std::vector<double> &BreakPoints, TBrokenLineScale Scale = bls_Linear);

// Coefficient of determination of predictions P for observations Y.
double RSquared(const std::vector<double> &Y, const std::vector<double> &P);
