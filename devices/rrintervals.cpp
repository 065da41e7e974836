// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/rrintervals.h"

// Only positive intervals move the clock, so a zero or negative interval leaves later times alone.
// Example: 800, 100, 900 gives 75/min at 0.8 s, one drop, and 66.7/min at 1.8 s.
TRRHeartRates HeartRatesFromRR(const std::vector<std::int32_t> &Intervals)
{
    TRRHeartRates result;
    result.Samples.reserve(Intervals.size());
    double milliseconds = 0;
    for (const std::int32_t rr : Intervals) {
        if (rr > 0)
            milliseconds += rr;
        if (rr < MinRRInterval || rr > MaxRRInterval) {
            ++result.Dropped;
            continue;
        }
        result.Samples.push_back({milliseconds / 1000.0, 60000.0 / rr});
    }
    return result;
}
