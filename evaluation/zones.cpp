// SPDX-License-Identifier: GPL-3.0-or-later
// The bounds of a training zone applied to a test.
#include "evaluation/zones.h"
#include "evaluation/curve.h"
#include "evaluation/testcurves.h"
#include "model/test.h"
#include "model/trainingplan.h"

// Finds the threshold record the zone is based on, takes its Min or Max percent, and turns that
// into a point. A load-based zone takes that percent of the reference load. A lactate or
// heart-rate zone first finds the target value, then looks up the record at the time the test's
// curve reaches it.
TSchwelle CalcTB(const TTest &Test, const TTrainingZone *TB, bool Lower)
{
    if (!TB)
        return TSchwelle();
    const TSchwelle *Reference = nullptr;
    switch (TB->Bezug) {
    case tb_IAS:
        Reference = &Test.IAS();
        break;
    case tb_IANS:
        Reference = &Test.IANS();
        break;
    case tb_AE:
        Reference = &Test.AE();
        break;
    case tb_AT:
        Reference = &Test.AT();
        break;
    case tb_RCP:
        Reference = &Test.RCP();
        break;
    case tb_Max:
        Reference = &Test.Result().MaxWert;
        break;
    }
    // A Bezug outside the listed cases leaves Reference null and gives the initial record.
    if (!Reference)
        return TSchwelle();
    const double P = Lower ? TB->Min : TB->Max;
    // The first step is the resting value; a test with no steps counts rest as 0.
    const TSchwelle *Rest = Test.Steps().Items(0);

    auto OnCurve = [&](const TCurve &Curve, double RestValue, double RefValue) {
        // With BezugRuhe, rest lactate 1.0, reference 4.0 and P 80 give 1.0 + 80 × 3.0 / 100 =
        // 3.4; without it 4.0 × 80 / 100 = 3.2.
        const double Target = TB->BezugRuhe ? RestValue + P * (RefValue - RestValue) / 100 : RefValue * P / 100;
        return DataFromTimePoint(Test, SeriesTimeOfValue(Curve, Target));
    };
    switch (TB->Orientierung) {
    case to_leist:
        // P 90 with a reference load of 250 W gives the point at 225 W.
        return DataFromLoadPoint(Test, P * Reference->Last / 100);
    case to_lactat:
        return OnCurve(Test.Result().Curves.Lactate, Rest ? Rest->Lactat : 0, Reference->Lactat);
    case to_HF:
        return OnCurve(Test.Result().Curves.HeartRate, Rest ? Rest->HF : 0, Reference->HF);
    }
    return TSchwelle();
}
