// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Beat-to-beat (R-R) intervals as heart rates: each interval of n ms is a heart rate of
// 60000 / n at the moment the beat ends, the running sum of the intervals. Intervals no heart
// beats at (below 250 ms = 240/min, above 2500 ms = 24/min) are artefacts of the recording.
#include "devices/heartratesample.h"

#include <cstdint>
#include <vector>

constexpr int MinRRInterval = 250;
constexpr int MaxRRInterval = 2500;

struct TRRHeartRates
{
    std::vector<THeartRateSample> Samples;
    int Dropped = 0; // intervals outside MinRRInterval ... MaxRRInterval
};

// An artefact gives no sample, but its time still passes, so the samples after it stay at the
// time of the recording.
TRRHeartRates HeartRatesFromRR(const std::vector<std::int32_t> &Intervals);
