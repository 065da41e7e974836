// SPDX-License-Identifier: GPL-3.0-or-later
// Estimate of the maximal oxygen uptake from the maximal load.
#include "evaluation/vo2max.h"
#include "frame/numbers.h"
#include "model/test.h"
#include "model/unitcaptions.h"

namespace {
constexpr double DefaultWeight = 70; // kg, when none was entered
}

QString VO2max(const TTest &Test, bool rel)
{
    const double M = Test.Result().MaxWert.Last;
    if (M == 0)
        return QString();
    double Absolute = 0; // l/min
    switch (Test.LoadUnit()) {
    case mgu_ActWatt:
        Absolute = (M * 11.2 + 230) / 1000;
        break;
    case mgu_Actkmh:
    case mgu_ms:
    case mgu_mph:
        // Every speed unit gives the estimate of the same run in km/h.
        Absolute = ConvertUnit(Test.LoadUnit(), mgu_Actkmh, M) * 0.253;
        break;
    default:
        break;
    }
    if (!rel)
        return QStringLiteral("VO2max(abs) = ") + FloatToStrFixed(Absolute, 2) + QStringLiteral(" l/min");
    const double W = Test.Header().Gewicht > 0 ? Test.Header().Gewicht : DefaultWeight;
    return QStringLiteral("VO2max(rel) = ") + FloatToStrFixed(Absolute / W * 1000, 2) + QStringLiteral(" ml/min/kg");
}
