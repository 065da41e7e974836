// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/linegeometry.h"

// The intercept is the mean of the intercepts through the two ends, so neither end is favoured. A
// line whose ends share an X or a Y comes back with Valid false, slope 0 and intercept 0. Example:
// (0, 1) to (2, 5) gives slope 4 / 2 = 2 and intercept (1 + 5 - 2 * 2) / 2 = 1.
TLineEquation LineEquation(const TLine &Line)
{
    const double dx = Line.EndPoint.X - Line.StartPoint.X;
    const double dy = Line.EndPoint.Y - Line.StartPoint.Y;
    TLineEquation Result;
    if (dx == 0 || dy == 0)
        return Result;
    Result.Slope = dy / dx;
    Result.Intercept = (Line.StartPoint.Y + Line.EndPoint.Y - (Line.StartPoint.X + Line.EndPoint.X) * Result.Slope) / 2;
    Result.Valid = true;
    return Result;
}

bool PointOnLine(const TLine &Line, double X, TPointD &Point)
{
    const TLineEquation Eq = LineEquation(Line);
    if (!Eq.Valid)
        return false;
    Point = {X, Eq.Slope * X + Eq.Intercept};
    return true;
}

// The ends are scaled about X = 0, not about the middle: Factor 2 moves ends at X 100 and 300 to
// 50 and 600. A zero or negative Factor, or an invalid line, leaves the line untouched.
void ExtendLine(TLine &Line, double Factor)
{
    if (Factor <= 0)
        return;
    const TLineEquation Eq = LineEquation(Line);
    if (!Eq.Valid)
        return;
    const double StartX = Line.StartPoint.X / Factor;
    const double EndX = Line.EndPoint.X * Factor;
    Line.StartPoint = {StartX, Eq.Slope * StartX + Eq.Intercept};
    Line.EndPoint = {EndX, Eq.Slope * EndX + Eq.Intercept};
}

// X solves Sa X + Ia = Sb X + Ib; equal slopes give no point even when the lines coincide.
bool IntersectLines(const TLine &A, const TLine &B, TPointD &Point)
{
    const TLineEquation Ea = LineEquation(A), Eb = LineEquation(B);
    if (!Ea.Valid || !Eb.Valid || Ea.Slope == Eb.Slope)
        return false;
    const double X = (Eb.Intercept - Ea.Intercept) / (Ea.Slope - Eb.Slope);
    Point = {X, Ea.Slope * X + Ea.Intercept};
    return true;
}
