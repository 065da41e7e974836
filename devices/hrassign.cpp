// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/hrassign.h"

#include <algorithm>
#include <cmath>

namespace {
// Step and sample times are seconds with a few decimals; this absorbs the rounding.
constexpr double Tolerance = 0.001;
} // namespace

double RoundHeartRate(double HF)
{
    return std::round(HF * 10) / 10;
}

bool HeartRateForStep(const std::vector<THeartRateSample> &Samples, double Seconds, bool Mean, int MeanSeconds,
                      double &HF)
{
    if (Samples.empty() || Seconds < Samples.front().Seconds - Tolerance ||
        Seconds > Samples.back().Seconds + Tolerance)
        return false;
    // The first sample after the step's time.
    const auto after = std::upper_bound(Samples.begin(), Samples.end(), Seconds + Tolerance,
                                        [](double T, const THeartRateSample &S) { return T < S.Seconds; });
    if (!Mean) {
        if (after == Samples.begin())
            return false;
        const double value = std::prev(after)->HF;
        // A sample of 0 is a lost contact, not a heart rate.
        if (value <= 0)
            return false;
        HF = RoundHeartRate(value);
        return true;
    }
    const double from = Seconds - std::max(MeanSeconds, 1) - Tolerance;
    double sum = 0;
    int count = 0;
    for (auto it = after; it != Samples.begin();) {
        --it;
        if (it->Seconds < from)
            break;
        if (it->HF > 0) {
            sum += it->HF;
            ++count;
        }
    }
    if (count == 0)
        return false;
    HF = RoundHeartRate(sum / count);
    return true;
}
