// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The threshold models of a test, computed on its smoothed curves (EvaluateTest runs them in
// their order after BuildCurves).
#include "model/evaluationresult.h"
#include "model/schwelle.h"

class TTest;

// The fixed lactate levels in mmol/l: the aerobic threshold (AerobeSchwelle), the anaerobic
// threshold (AnaerobeSchwelle) and the six-mmol point (SechsLactat). Between the first two
// lies the aerobic-anaerobic transition.
constexpr double AerobicLactateLevel = 2.0;
constexpr double AnaerobicLactateLevel = 4.0;
constexpr double SixLactateLevel = 6.0;

// The evaluation result of the test's curves (built before): with them the 2, 4 and 6 mmol/l
// points reached under load, the first and the last main step, and the time range of the load
// phase (XBorders).
TEvaluationResult CalcRegressions(const TTest &Test);
// The IANS by the test's model (and the crossing lines of tm_Crossline unless set by hand).
void CalcThresholds(TTest &Test);
// Every threshold record (IAS, IANS, AE, AT, RCP) taken again from the curves at its time.
void CalcDerivedIANSParameter(TTest &Test);
// The IAS: the point of the lowest lactate-to-load ratio before the last main step.
TSchwelle CalcIAS(const TTest &Test);
