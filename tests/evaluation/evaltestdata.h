// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Realistic graded exercise tests for the evaluation tests.
#include "model/test.h"
#include <vector>

struct TStepRow
{
    double Zeit;
    double Last;
    double HF;
    double Lactat;
};

// Replaces the steps of Test by Rows and sets the main phase to end at HBEndIndex.
void FillSteps(TTest &Test, const std::vector<TStepRow> &Rows, int HBEndIndex, TMeasUnit LoadUnit);

// Cycling in watts: rest, 8 steps of 3 min from 100 W by 25 W, 2 recovery steps whose
// lactate first rises above the last main step's.
void MakeCyclingTest(TTest &Test);
// Running in km/h: rest, 7 steps of 3 min from 8 km/h by 1 km/h, one recovery step.
void MakeRunningTest(TTest &Test);
// Cycling whose lactate tops out at 3.5 mmol/l.
void MakeLowLactateTest(TTest &Test);
