// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the evaluation computes of a test besides its threshold records: the smoothed curves,
// the fixed-lactate points and the reference steps. It follows from the test's values alone;
// nothing of it is stored in the file.
#include "model/schwelle.h"
#include "model/testtypes.h"

struct TEvaluationResult
{
    TTestCurves Curves;
    TSchwelle AerobeSchwelle;   // lactate curve reaches 2 mmol/l
    TSchwelle AnaerobeSchwelle; // 4 mmol/l
    TSchwelle SechsLactat;      // 6 mmol/l
    TSchwelle MinWert;          // first main step
    TSchwelle MaxWert;          // last main step with load and lactate
    TMinMax XBorders;           // time range of the main phase
};
