// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/thresholdedit.h"
#include "evaluation/resulttable.h"
#include "evaluation/testcurves.h"
#include "evaluation/thresholds.h"
#include "model/test.h"
#include <algorithm>
#include <cmath>

const TSchwelle &ThresholdRecord(const TTest &Test, TThresholdKind Kind)
{
    // tk_RCP, and any value outside the enumeration, fall through to the RCP record.
    switch (Kind) {
    case tk_IAS:
        return Test.IAS();
    case tk_IANS:
        return Test.IANS();
    case tk_AE:
        return Test.AE();
    case tk_AT:
        return Test.AT();
    case tk_RCP:
        break;
    }
    return Test.RCP();
}

void SetThresholdRecord(TTest &Test, TThresholdKind Kind, const TSchwelle &Value)
{
    switch (Kind) {
    case tk_IAS:
        Test.SetIAS(Value);
        break;
    case tk_IANS:
        Test.SetIANS(Value);
        break;
    case tk_AE:
        Test.SetAE(Value);
        break;
    case tk_AT:
        Test.SetAT(Value);
        break;
    case tk_RCP:
        Test.SetRCP(Value);
        break;
    }
}

int ThresholdResultColumn(TThresholdKind Kind)
{
    // Only IAS and IANS have a column in the result table.
    switch (Kind) {
    case tk_IAS:
        return rc_IAS;
    case tk_IANS:
        return rc_IANS;
    default:
        return rc_None;
    }
}

void MoveThreshold(TTest &Test, TThresholdKind Kind, double Seconds)
{
    // The record first takes the new time. CalcDerivedIANSParameter then reads every record again
    // from the curves, so the moved one gets the load, lactate and heart rate of its new place.
    SetThresholdRecord(Test, Kind, WithTime(ThresholdRecord(Test, Kind), Seconds));
    if (Kind == tk_IAS)
        Test.SetManual_IAS(true);
    Test.SetModified();
    CalcDerivedIANSParameter(Test);
}

void EndThresholdDrag(TTest &Test, TThresholdKind Kind, double Seconds)
{
    MoveThreshold(Test, Kind, Seconds);
    // Under tm_user, CalcThresholds leaves the IANS where the hand put it.
    if (Kind == tk_IANS)
        Test.SetModel(tm_user);
}

void EndThresholdDragAtLoad(TTest &Test, TThresholdKind Kind, double Load)
{
    // Load is turned into a time through the main steps before the drag ends.
    EndThresholdDrag(Test, Kind, DataFromLoadPoint(Test, Load).Zeit);
}

void MoveStepLactate(TTest &Test, int StepIndex, double Lactate)
{
    // An index without a step changes nothing.
    TSchwelle *step = Test.Steps().Items(StepIndex);
    if (!step)
        return;
    step->Lactat = std::max(0.0, Lactate);
    Test.SetModified();
    // Lactate feeds the smoothed curves, so they are rebuilt at once.
    BuildCurves(Test);
}

void SetStepHeartRate(TTest &Test, int StepIndex, double HeartRate)
{
    TSchwelle *step = Test.Steps().Items(StepIndex);
    if (!step)
        return;
    step->HF = std::max(0.0, std::round(HeartRate));
    Test.SetModified();
}

void SetCrossLines(TTest &Test, const TLine &Low, const TLine &High)
{
    Test.SetCrossLineLow(Low);
    Test.SetCrossLineHigh(High);
    // The flag must be set before CalcThresholds, so tm_Crossline keeps these lines instead of
    // deriving its own.
    Test.SetCrosslinesSetManually(true);
    Test.SetModified();
    CalcThresholds(Test);
}

void ChooseModel(TTest &Test, TModell Model)
{
    // Only the model is stored; no threshold is computed again here.
    Test.SetModel(Model);
}
