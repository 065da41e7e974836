// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/plausibility.h"

#include "model/steps.h"

#include <cmath>

namespace {

constexpr double kMaxWatt = 1500;
constexpr double kKpmPerWatt = 6.12;
constexpr double kMaxKmh = 60;

} // namespace

bool PlausibleRange(TMeasUnit Unit, TValueRange &Range)
{
    switch (Unit) {
    case mgu_Lactate:
        Range = {0, 30};
        return true;
    case mgu_HR:
        Range = {0, 250};
        return true;
    case mgu_ActWatt:
        Range = {0, kMaxWatt};
        return true;
    case mgu_kpm_min:
        // 1500 W × 6.12 = 9180 kpm/min, rounded to whole thousands gives 9000.
        Range = {0, std::round(kMaxWatt * kKpmPerWatt / 1000) * 1000};
        return true;
    case mgu_Actkmh:
        Range = {0, kMaxKmh};
        return true;
    // The same top speed, rounded to one decimal as the grid shows these units.
    case mgu_ms:
        // 60 / 3.6 = 16.67 m/s gives 16.7; 60 / 1.609344 = 37.28 mph gives 37.3.
        Range = {0, std::round(kMaxKmh / 3.6 * 10) / 10};
        return true;
    case mgu_mph:
        Range = {0, std::round(kMaxKmh / 1.609344 * 10) / 10};
        return true;
    case mgu_Neigung:
        Range = {0, 45};
        return true;
    default:
        return false;
    }
}

bool IsPlausible(TMeasUnit Unit, double Value)
{
    if (!std::isfinite(Value))
        return false;
    TValueRange range;
    if (!PlausibleRange(Unit, range))
        return Value >= 0;
    return range.Contains(Value);
}

int FirstStepOutOfOrder(const T_Steps &Steps)
{
    for (int i = 1; i < Steps.Count(); ++i)
        if (!(Steps.Items(i)->Zeit > Steps.Items(i - 1)->Zeit))
            return i;
    return -1;
}
