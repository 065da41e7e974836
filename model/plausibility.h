// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values a lab can have measured: what the data-entry grid takes from the keyboard, and
// whether the steps of a test follow each other in time. Stored files are not checked: a test
// with values outside these ranges still loads, so nothing already stored is lost.
#include "frame/measunit.h"

class T_Steps;

struct TValueRange
{
    double Min = 0;
    double Max = 0;
    bool Contains(double Value) const { return Value >= Min && Value <= Max; }
};

// The plausible range of a quantity: lactate (mgu_Lactate) 0 to 30 mmol/l, heart rate (mgu_HR)
// 0 to 250 1/min, and a load in each load unit:
//   watts 0-1500 (a step of a graded test; elite cyclists end ramp tests near 600 W, and
//   1500 W is beyond any step a lab holds for a minute, while a digit typed twice is not),
//   kpm/min 0-9000 (1500 W at 6.12 kpm/min per watt),
//   km/h 0-60 (treadmill, track and road cycling field tests), m/s 0-16.7 and mph 0-37.3,
//   incline 0-45 % (the steepest lab treadmills).
// False, and Range untouched, for a quantity without a range.
bool PlausibleRange(TMeasUnit Unit, TValueRange &Range);
// Whether Value can have been measured in Unit; a quantity without a range takes any
// finite value that is not negative.
bool IsPlausible(TMeasUnit Unit, double Value);

// The index of the first step whose time is not later than the time of the step before it,
// or -1 when the step times rise throughout.
int FirstStepOutOfOrder(const T_Steps &Steps);
