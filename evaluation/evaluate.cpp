// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/evaluate.h"
#include "model/test.h"

bool TestIsEvaluable(const TTest &Test)
{
    return Test.MainStepCount() > 2;
}

const TTestCurves &EvaluateTest(TTest &Test)
{
    Test.BuildCurves();
    if (!TestIsEvaluable(Test))
        return Test.Curves();
    Test.CalcRegressions();
    Test.CalcThresholds();
    Test.CalcDerivedIANSParameter();
    if (!Test.Manual_IAS) {
        Test.IAS = Test.CalcIAS();
        // The lactate-plus models read the IAS: without this second pass the IANS shown
        // would belong to the IAS of the previous refresh.
        Test.CalcThresholds();
        Test.CalcDerivedIANSParameter();
    }
    return Test.Curves();
}
