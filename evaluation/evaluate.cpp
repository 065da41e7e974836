// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/evaluate.h"
#include "evaluation/literaturemethods.h"
#include "evaluation/testcurves.h"
#include "evaluation/thresholds.h"
#include "model/test.h"

bool TestIsEvaluable(const TTest &Test)
{
    return Test.MainStepCount() > 2;
}

const TEvaluationResult &EvaluateTest(TTest &Test)
{
    // The record lookups of the regressions read the curves from the test: they go in first.
    BuildCurves(Test);
    if (!TestIsEvaluable(Test)) {
        Test.ForgetIANSMethod();
        return Test.Result();
    }
    // The threshold records it writes follow from the values: that is no change of the test.
    const bool Modified = Test.Modified();
    Test.SetResult(CalcRegressions(Test));
    CalcThresholds(Test);
    CalcDerivedIANSParameter(Test);
    if (!Test.Manual_IAS()) {
        Test.SetIAS(CalcIAS(Test));
        // The lactate-plus models read the IAS: without this second pass the IANS shown
        // would belong to the IAS of the previous refresh.
        CalcThresholds(Test);
        CalcDerivedIANSParameter(Test);
    }
    // The IANS names a taken-over method only while it is that method's answer.
    if (!Test.IANSMethod().isEmpty() && !IANSIsMethodAnswer(Test))
        Test.ForgetIANSMethod();
    Test.SetModified(Modified);
    return Test.Result();
}
