// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/assessment.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "model/test.h"
#include "model/unitcaptions.h"
#include <algorithm>
#include <cmath>

namespace {

// Threshold scores are capped at 235, and a threshold bar scoring below 50 is left out.
constexpr double MaxScore = 235;
constexpr double MinScore = 50;

// Reference maximum for the load unit, or 0 when there is none.
double ReferenceMax(TMeasUnit Unit, bool Male, double AgeFactor)
{
    // The reference speeds are 14 km/h for men and 12 km/h for women; for mph and m/s they are
    // converted before applying the age factor.
    const double Kmh = Male ? 14 : 12;
    switch (Unit) {
    case mgu_ActWatt:
        return (Male ? 3.0 : 2.5) * AgeFactor; // W/kg
    case mgu_Actkmh:
        return Kmh * AgeFactor;
    case mgu_mph:
    case mgu_ms:
        return ConvertUnit(mgu_Actkmh, Unit, Kmh) * AgeFactor;
    default:
        return 0;
    }
}

QString ThresholdLabel(const QString &Name, double Fraction, double Score)
{
    return Name + QStringLiteral("/max=") + FloatToStrFixed(Fraction / 100, 2) + QLatin1Char('\n') + QLatin1Char('(') +
           QString::number(static_cast<long long>(std::nearbyint(Score))) + QStringLiteral("%)");
}

} // namespace

std::vector<TAssessmentBar> AssessmentBars(const TTest &Test)
{
    std::vector<TAssessmentBar> Bars;
    const T_TestHeader &H = Test.Header();
    // Age counts as at least 30, so AgeFactor is 1 up to 30 and drops by 0.01 per year after that;
    // age 50 gives 0.8.
    const double Age = std::max((H.Testdatum - H.GebDat) / 365, 30.0);
    const double AgeFactor = 1 - (Age - 30) / 100;
    const TMeasUnit Unit = Test.LoadUnit();
    const double Reference = ReferenceMax(Unit, H.Maennlich, AgeFactor);
    if (Reference == 0)
        return Bars;

    const double Max = Test.Result().MaxWert.Last;
    double V;
    // For watts, the score is power per kg as a percentage of the W/kg reference; without a weight
    // it is 0 and no bar appears. For example, a man of 50 has a reference of 2.4 W/kg, so 240 W
    // at 80 kg gives 125. For speeds, reaching the reference gives 100 and 0 gives 50.
    if (Unit == mgu_ActWatt)
        V = H.Gewicht > 0 ? (Max / H.Gewicht) * 100 / Reference : 0;
    else
        V = Max * 50 / Reference + 50;
    if (V > 0)
        Bars.push_back({Translate(QStringLiteral("% max. Leist."), QStringLiteral("General_MaxPerf")), V});

    double F = 0, G = 0, ScoreIANS = 0, ScoreIAS = 0;
    // Both threshold scores need a maximum and an IANS above 0.1. An IANS at 60 % of the maximum
    // scores 50 and one at 100 % scores 150; the IAS scores 50 at 50 % and 150 at 90 %.
    if (Max > 0.1 && Test.IANS().Last > 0.1) {
        F = Test.IANS().Last / Max * 100;
        ScoreIANS = (F - 60) / 40 * 100 + 50;
        G = Test.IAS().Last / Max * 100;
        ScoreIAS = (G - 50) / 40 * 100 + 50;
    }
    ScoreIANS = std::min(ScoreIANS, MaxScore);
    ScoreIAS = std::min(ScoreIAS, MaxScore);
    if (ScoreIANS >= MinScore)
        Bars.push_back({ThresholdLabel(Translate(QStringLiteral("IANS"), QStringLiteral("General_IANS")), F, ScoreIANS),
                        ScoreIANS});
    if (ScoreIAS >= MinScore)
        Bars.push_back(
            {ThresholdLabel(Translate(QStringLiteral("IAS"), QStringLiteral("General_IAS")), G, ScoreIAS), ScoreIAS});
    return Bars;
}

double AssessmentAxisMin(const std::vector<TAssessmentBar> &Bars)
{
    // For example, a lowest bar of 37 gives (3 - 1) × 10 = 20, and a lowest bar of 5 would give
    // -10, which is clamped to 0.
    double lowest = MinScore;
    for (const TAssessmentBar &Bar : Bars)
        lowest = std::min(lowest, Bar.Value);
    if (lowest >= MinScore)
        return MinScore;
    return std::max(0.0, (std::floor(lowest / 10) - 1) * 10);
}
