// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one evaluation of a test, run after every change: the main window's refresh, the
// command-line tool and the reports all go through it.
#include "model/evaluationresult.h"

class TTest;

// True when the main phase has more than two steps, so thresholds are computed.
bool TestIsEvaluable(const TTest &Test);

// Rebuilds the smoothed curves and, for an evaluable test, the threshold records in the
// order regressions, thresholds, derived values, IAS search. After it the IANS of the
// lactate-plus models belongs to the IAS shown, the IANS names a taken-over literature method
// only while it is that method's answer, and a second call changes nothing. The evaluation is
// no change of the test: its changed mark stays as it was.
// Returns the evaluation result (held by the test, Result()); a test that cannot be evaluated
// gets its curves only.
const TEvaluationResult &EvaluateTest(TTest &Test);
