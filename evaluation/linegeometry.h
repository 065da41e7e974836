// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Straight lines of the crossing-lines model: X time in seconds, Y lactate.
#include "model/testtypes.h"

struct TLineEquation
{
    double Slope = 0;
    double Intercept = 0;
    bool Valid = false; // vertical and horizontal lines are not usable
};

TLineEquation LineEquation(const TLine &Line);
// The point of the line at X; false when the line is not valid.
bool PointOnLine(const TLine &Line, double X, TPointD &Point);
// Moves the start to X = Start.X / Factor and the end to X = End.X * Factor along the line.
void ExtendLine(TLine &Line, double Factor);
// False for invalid or parallel lines.
bool IntersectLines(const TLine &A, const TLine &B, TPointD &Point);
