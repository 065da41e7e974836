// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The heart rate a step takes from a recording. A sampled recording gives the sample in force
// at the step's time; an R-R recording (one value per beat) and, when the user asks for it,
// every recording give the mean over a window before the step's time, so one odd beat does
// not become the step's heart rate. A step outside the recording takes nothing and keeps its
// value.
#include "devices/heartratesample.h"

#include <vector>

struct THeartRateRule
{
    int MeanSeconds = 30;              // settings ImportHRMeanTime
    bool MeanForAllRecordings = false; // settings ImportHRMeanAll; R-R recordings always use it
};

// Heart rates are stored to a tenth of a beat per minute.
double RoundHeartRate(double HF);

// The heart rate for a step at Seconds from samples in time order; false when the time lies
// outside the recording or no sample with a heart rate falls into the window.
bool HeartRateForStep(const std::vector<THeartRateSample> &Samples, double Seconds, bool Mean, int MeanSeconds,
                      double &HF);
