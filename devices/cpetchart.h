// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the CPET page of the diagrams draws from a test's respiratory raw values: two chosen
// quantities over time and the load of the steps below them.
#include "frame/measunit.h"

#include <vector>

class TTest;

struct TCpetChartPoint
{
    double X = 0; // day fraction
    double Y = 0;
};

struct TCpetChartData
{
    std::vector<TCpetChartPoint> Left;  // quantity of the left axis over time
    std::vector<TCpetChartPoint> Right; // quantity of the right axis over time
    std::vector<TCpetChartPoint> Load;  // the steps' load at their times
};

// True when the test holds respiratory raw values (a spiroergometry test): the CPET page and
// the gas columns are shown for it.
bool HasGasValues(const TTest &Test);
TCpetChartData CpetChartData(const TTest &Test, TMeasUnit Left, TMeasUnit Right);
