// SPDX-License-Identifier: GPL-3.0-or-later
// The bounds of a training zone applied to a test.
#include "evaluation/curve.h"
#include "evaluation/trainingprofile.h"
#include "model/test.h"

TSchwelle TTest::CalcTB(const TTB *TB, bool Lower) const
{
    if (!TB)
        return TSchwelle();
    const TSchwelle *Reference = nullptr;
    switch (TB->Bezug) {
    case tb_IAS:
        Reference = &IAS;
        break;
    case tb_IANS:
        Reference = &IANS;
        break;
    case tb_AE:
        Reference = &AE;
        break;
    case tb_AT:
        Reference = &AT;
        break;
    case tb_RCP:
        Reference = &RCP;
        break;
    case tb_Max:
        Reference = &MaxWert;
        break;
    }
    if (!Reference)
        return TSchwelle();
    const double P = Lower ? TB->Min : TB->Max;
    const TSchwelle *Rest = FSteps.Items(0);

    auto OnCurve = [&](const TCurve &Curve, double RestValue, double RefValue) {
        const double Target = TB->BezugRuhe ? RestValue + P * (RefValue - RestValue) / 100 : RefValue * P / 100;
        return DataFromTimePoint(SeriesTimeOfValue(Curve, Target));
    };
    switch (TB->Orientierung) {
    case to_leist:
        return DataFromLoadPoint(P * Reference->Last / 100);
    case to_lactat:
        return OnCurve(FCurves.Lactate, Rest ? Rest->Lactat : 0, Reference->Lactat);
    case to_HF:
        return OnCurve(FCurves.HeartRate, Rest ? Rest->HF : 0, Reference->HF);
    }
    return TSchwelle();
}
