// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Smoothed curves through measured points and the lookups the evaluation reads off them.
#include "model/testtypes.h"

#include <limits>

// Interpolating uniform cubic B-spline in parametric form through Points (X and Y alike),
// sampled at min(n * Factor, 600) + 1 points, returned in ascending X.
TCurve SmoothCurve(const std::vector<TPointD> &Points, int Factor);

// Y of a time curve (X in days) at Time seconds, interpolated linearly between samples and
// held at the first and the last sample; 0 for an empty curve.
double SeriesValueAt(const TCurve &Curve, double Time);

// The time in seconds at which the curve last rises to Value, among the rises not later than
// LatestTime; 0 when there is none. A curve that starts at or above Value rises at its first
// sample.
double SeriesTimeOfValue(const TCurve &Curve, double Value,
                         double LatestTime = std::numeric_limits<double>::infinity());
