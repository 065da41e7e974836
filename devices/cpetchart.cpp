// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/cpetchart.h"

#include "frame/timeunits.h"
#include "model/test.h"

namespace {
// A raw value counts as respiratory only when its VO2 is positive. Rows without gas values are
// left out of the CPET curves.
bool isGas(const TSchwelle &Raw)
{
    return Raw.VO2 > 0;
}
} // namespace

bool HasGasValues(const TTest &Test)
{
    for (int i = 0; i < Test.CountRawData(); ++i)
        if (isGas(*Test.RawValue(i)))
            return true;
    return false;
}

TCpetChartData CpetChartData(const TTest &Test, TMeasUnit Left, TMeasUnit Right)
{
    TCpetChartData d;
    for (int i = 0; i < Test.CountRawData(); ++i) {
        if (!isGas(*Test.RawValue(i)))
            continue;
        // Left and Right take their times from the same gas rows, so when both units are chosen
        // their points line up one to one.
        const double x = SecondsToDays(Test.RawValue(i)->Zeit);
        if (Left != mgu_none)
            d.Left.push_back({x, Test.RawValueByUnit(i, Left)});
        if (Right != mgu_none)
            d.Right.push_back({x, Test.RawValueByUnit(i, Right)});
    }
    // Load has one point per step, at the step's time, whether or not there are gas rows at that
    // time.
    for (int i = 0; i < Test.Steps().Count(); ++i)
        d.Load.push_back({SecondsToDays(Test.Steps()[i]->Zeit), Test.Steps()[i]->Last});
    return d;
}
