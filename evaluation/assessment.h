// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The performance rating against age- and sex-dependent reference values.
#include <QString>
#include <vector>

class TTest;

struct TAssessmentBar
{
    QString Label;
    double Value = 0; // % of the reference
};

// Up to three bars in the order maximal performance, IANS, IAS; none for load units
// without reference values.
std::vector<TAssessmentBar> AssessmentBars(const TTest &Test);

// The start of the value axis: 50 %, or for a bar below that a step of 10 below the bar,
// so that every bar shows (never below 0).
double AssessmentAxisMin(const std::vector<TAssessmentBar> &Bars);
