// SPDX-License-Identifier: GPL-3.0-or-later
// The smoothed curves of a test and the two record-valued lookups on them.
#include "evaluation/testcurves.h"
#include "evaluation/curve.h"
#include "frame/timeunits.h"
#include "model/rawsource.h"
#include "model/test.h"
#include <cmath>

namespace {
// Smoothing factors that SmoothCurve receives for each of the curves.
constexpr int LactateFactor = 5;
constexpr int HeartRateFactor = 4;
constexpr int LoadCurveFactor = 5;

// The time curves take every step that has a value, with x in days (Zeit / SecondsPerDay). The
// load curves take only the main steps 1 to LastMainIndex. A value of 0 counts as not measured and
// leaves the step out of that curve only.
TTestCurves smoothedCurves(const TTest &Test)
{
    std::vector<TPointD> Lac, Hr, LoadLac, LoadHr;
    Lac.reserve(Test.Steps().Count());
    Hr.reserve(Test.Steps().Count());
    const int LastMain = Test.LastMainIndex();
    for (int i = 0; i < Test.Steps().Count(); ++i) {
        const TSchwelle &Step = *Test.Steps().Items(i);
        const bool Main = i >= 1 && i <= LastMain;
        if (Step.Lactat > 0) {
            Lac.push_back({Step.Zeit / SecondsPerDay, Step.Lactat});
            if (Main)
                LoadLac.push_back({Step.Last, Step.Lactat});
        }
        if (Step.HF > 0) {
            Hr.push_back({Step.Zeit / SecondsPerDay, Step.HF});
            if (Main)
                LoadHr.push_back({Step.Last, Step.HF});
        }
    }
    TTestCurves Curves;
    Curves.Lactate = SmoothCurve(Lac, LactateFactor);
    Curves.HeartRate = SmoothCurve(Hr, HeartRateFactor);
    Curves.LoadLactate = SmoothCurve(LoadLac, LoadCurveFactor);
    Curves.LoadHeartRate = SmoothCurve(LoadHr, LoadCurveFactor);
    return Curves;
}

} // namespace

// Finds the first step whose end time is not before Time, stopping at the last step, and
// interpolates from the step before it. Example: 100 W ending at 180 s and 150 W ending at 360 s
// give 125 W at 270 s. Before the first step, Prev and Next are the same step, so its load is
// returned. Past the last step, f exceeds 1 and the line is extended.
double LoadAtTime(const TTest &Test, double Time)
{
    int k = 0;
    while (k < Test.Steps().Count() - 1 && Test.Steps().Items(k)->Zeit < Time)
        ++k;
    const TSchwelle &Next = *Test.Steps().Items(k);
    const TSchwelle &Prev = *Test.Steps().Items(k > 0 ? k - 1 : 0);
    double f = 0;
    if (std::fabs(Time - Prev.Zeit) > 1e-8 && Next.Zeit != Prev.Zeit)
        f = (Time - Prev.Zeit) / (Next.Zeit - Prev.Zeit);
    return Prev.Last + f * (Next.Last - Prev.Last); // pauses are not taken into account
}

void BuildCurves(TTest &Test)
{
    // Works on a copy of the whole result, so only the curves change.
    TEvaluationResult Result = Test.Result();
    Result.Curves = smoothedCurves(Test);
    Test.SetResult(std::move(Result));
}

// Under three steps, or at time 0, only Zeit is set. Otherwise a gas raw value near Time is copied
// in first. Inside the steps, Zeit, load, heart rate and lactate then overwrite its fields.
TSchwelle DataFromTimePoint(const TTest &Test, double Time)
{
    TSchwelle Result;
    Result.Zeit = Time;
    if (Test.Steps().Count() < 3 || Time == 0)
        return Result;
    if (const PSchwelle Gas = Test.FindNearRawValue(rv_Gas, Time))
        Result = *Gas;
    if (Time <= 0 || Time > Test.Steps().Last()->Zeit)
        return Result;
    Result.Zeit = Time;
    Result.Last = LoadAtTime(Test, Time);
    Result.HF = SeriesValueAt(Test.Result().Curves.HeartRate, Time);
    Result.Lactat = SeriesValueAt(Test.Result().Curves.Lactate, Time);
    return Result;
}

// Searches the main steps for the first one whose load reaches Load and interpolates the time.
// Example: 100 W at 180 s and 150 W at 360 s give 270 s for 125 W. Heart rate and lactate are then
// read from the curves at that time. Equal neighbouring loads give f = 0, which is the earlier
// step's time.
TSchwelle DataFromLoadPoint(const TTest &Test, double Load)
{
    TSchwelle Result;
    if (Test.Steps().Count() < 3 || !(Load > 0))
        return Result;
    const int Stop = std::max(Test.LastMainIndex(), 0);
    int k = 0;
    while (k < Stop && Test.Steps().Items(k)->Last < Load)
        ++k;
    const TSchwelle &Next = *Test.Steps().Items(k);
    const TSchwelle &Prev = *Test.Steps().Items(k > 0 ? k - 1 : 0);
    const double f = Next.Last != Prev.Last ? (Load - Prev.Last) / (Next.Last - Prev.Last) : 0;
    Result.Zeit = Prev.Zeit + f * (Next.Zeit - Prev.Zeit);
    Result.HF = SeriesValueAt(Test.Result().Curves.HeartRate, Result.Zeit);
    Result.Lactat = SeriesValueAt(Test.Result().Curves.Lactate, Result.Zeit);
    Result.Last = Load;
    return Result;
}

double HeartRateAtLoad(const TTest &Test, double Load)
{
    return DataFromLoadPoint(Test, Load).HF;
}
