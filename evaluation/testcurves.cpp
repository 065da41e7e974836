// SPDX-License-Identifier: GPL-3.0-or-later
// The smoothed curves of a test and the two record-valued lookups on them.
#include "evaluation/curve.h"
#include "model/test.h"
#include <cmath>

namespace {
constexpr int LactateFactor = 5;
constexpr int HeartRateFactor = 4;
constexpr int LoadCurveFactor = 5;
} // namespace

void TTest::BuildCurves()
{
    std::vector<TPointD> Lac, Hr, LoadLac, LoadHr;
    Lac.reserve(FSteps.Count());
    Hr.reserve(FSteps.Count());
    const int LastMain = LastMainIndex();
    for (int i = 0; i < FSteps.Count(); ++i) {
        const TSchwelle &Step = *FSteps.Items(i);
        const bool Main = i >= 1 && i <= LastMain;
        if (Step.Lactat > 0) {
            Lac.push_back({Step.Zeit / 86400, Step.Lactat});
            if (Main)
                LoadLac.push_back({Step.Last, Step.Lactat});
        }
        if (Step.HF > 0) {
            Hr.push_back({Step.Zeit / 86400, Step.HF});
            if (Main)
                LoadHr.push_back({Step.Last, Step.HF});
        }
    }
    FCurves.Lactate = SmoothCurve(Lac, LactateFactor);
    FCurves.HeartRate = SmoothCurve(Hr, HeartRateFactor);
    FCurves.LoadLactate = SmoothCurve(LoadLac, LoadCurveFactor);
    FCurves.LoadHeartRate = SmoothCurve(LoadHr, LoadCurveFactor);
}

double TTest::loadAtTime(double Time) const
{
    int k = 0;
    while (k < FSteps.Count() - 1 && FSteps.Items(k)->Zeit < Time)
        ++k;
    const TSchwelle &Next = *FSteps.Items(k);
    const TSchwelle &Prev = *FSteps.Items(k > 0 ? k - 1 : 0);
    double f = 0;
    if (std::fabs(Time - Prev.Zeit) > 1e-8 && Next.Zeit != Prev.Zeit)
        f = (Time - Prev.Zeit) / (Next.Zeit - Prev.Zeit);
    return Prev.Last + f * (Next.Last - Prev.Last); // pauses are not taken into account
}

TSchwelle TTest::DataFromTimePoint(double Time) const
{
    TSchwelle Result;
    Result.Zeit = Time;
    if (FSteps.Count() < 3 || Time == 0)
        return Result;
    if (const PSchwelle Gas = FindNearRawValue(5, Time))
        Result = *Gas;
    if (Time <= 0 || Time > FSteps.Last()->Zeit)
        return Result;
    Result.Zeit = Time;
    Result.Last = loadAtTime(Time);
    Result.HF = SeriesValueAt(FCurves.HeartRate, Time);
    Result.Lactat = SeriesValueAt(FCurves.Lactate, Time);
    return Result;
}

TSchwelle TTest::DataFromLoadPoint(double Load) const
{
    TSchwelle Result;
    if (FSteps.Count() < 3 || !(Load > 0))
        return Result;
    const int Stop = std::max(LastMainIndex(), 0);
    int k = 0;
    while (k < Stop && FSteps.Items(k)->Last < Load)
        ++k;
    const TSchwelle &Next = *FSteps.Items(k);
    const TSchwelle &Prev = *FSteps.Items(k > 0 ? k - 1 : 0);
    const double f = Next.Last != Prev.Last ? (Load - Prev.Last) / (Next.Last - Prev.Last) : 0;
    Result.Zeit = Prev.Zeit + f * (Next.Zeit - Prev.Zeit);
    Result.HF = SeriesValueAt(FCurves.HeartRate, Result.Zeit);
    Result.Lactat = SeriesValueAt(FCurves.Lactate, Result.Zeit);
    Result.Last = Load;
    return Result;
}
