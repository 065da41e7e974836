// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The smoothed curves of a test and the lookups of a whole record at a time or a load.
#include "model/schwelle.h"

class TTest;

// Rebuilds the four smoothed curves of the test from its steps, in its evaluation result (the
// rest of the result stays).
void BuildCurves(TTest &Test);
// The record at Time (seconds): load between the step end times, heart rate and lactate from
// the curves, gas values from the raw value in force; only Zeit for a time outside the steps.
TSchwelle DataFromTimePoint(const TTest &Test, double Time);
// The record where the main steps reach Load; the initial record for no load.
TSchwelle DataFromLoadPoint(const TTest &Test, double Load);
// The heart rate where the main steps reach Load, from the heart-rate curve: the rule of every
// threshold record, so a point taken over as a threshold keeps the heart rate shown for it.
double HeartRateAtLoad(const TTest &Test, double Load);
// The load at Time (seconds), linear between the step end times; pauses are not counted.
double LoadAtTime(const TTest &Test, double Time);
