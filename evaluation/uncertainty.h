// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How sure a threshold is: a parametric bootstrap over the measurement error of the analyser.
// Each draw adds normal noise to every measured lactate (and heart rate) of the test, with
// loads and times as they are, evaluates the copy as the program does and computes the
// literature methods on it; the 2.5 % and 97.5 % quantiles of the loads found are the 95 %
// interval. The seed follows from the test's values, so a test always shows the same interval.
#include <QtGlobal>
#include <atomic>
#include <vector>

class TTest;

// Standard deviations of the measurement error: lactate max(Absolute, Relative x value).
struct TMeasurementError
{
    double LactateAbsolute = 0.1; // mmol/l
    double LactateRelative = 0.03;
    double HeartRate = 2; // 1/min
};

// A threshold answering in fewer draws than this share is unstable.
constexpr double StableShare = 0.8;

struct TLoadInterval
{
    double Low = 0;
    double High = 0;
    double Share = 0; // share of the draws in which the threshold had an answer

    bool Valid() const { return Share > 0; }
    bool Unstable() const { return Share < StableShare; }
};

struct TThresholdIntervals
{
    TLoadInterval Lactate2, Lactate4, Lactate6; // the fixed-lactate points
    TLoadInterval IAS, IANS;                    // by the test's model
    std::vector<TLoadInterval> Methods;         // in the order of LiteratureMethodNames()
    int Draws = 0;
};

// The seed of a test: a hash of its steps' times, loads, lactates and heart rates, its main
// phase and its model.
quint64 TestSeed(const TTest &Test);

// False when the test is not evaluable or Cancel was set (Result is then incomplete).
bool CalcThresholdIntervals(const TTest &Test, TThresholdIntervals &Result, const TMeasurementError &Error = {},
                            int Draws = 1000, const std::atomic_bool *Cancel = nullptr);
