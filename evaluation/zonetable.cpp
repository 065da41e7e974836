// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/zonetable.h"
#include "evaluation/zones.h"
#include "frame/numbers.h"
#include "model/test.h"
#include "model/trainingplan.h"
#include "model/unitcaptions.h"
#include <cmath>

namespace {
const QString RangeSeparator = QStringLiteral(" - ");

QString Range(const QString &Low, const QString &High)
{
    return Low + RangeSeparator + High;
}
} // namespace

const QString BoundUnknownText = QStringLiteral("–");

// A determined threshold has a Zeit above 0; the maximum needs a positive load. An unlisted Bezug
// counts as unknown.
bool ZoneReferenceKnown(const TTest &Test, const TTrainingZone &Zone)
{
    switch (Zone.Bezug) {
    case tb_IAS:
        return Test.IAS().Zeit > 0;
    case tb_IANS:
        return Test.IANS().Zeit > 0;
    case tb_AE:
        return Test.AE().Zeit > 0;
    case tb_AT:
        return Test.AT().Zeit > 0;
    case tb_RCP:
        return Test.RCP().Zeit > 0;
    case tb_Max:
        return Test.Result().MaxWert.Last > 0;
    }
    return false;
}

int RoundHeartRate(double HF, int Multiple)
{
    const int n = std::max(Multiple, 1);
    // Non-finite or huge values give 0, so the division and the cast to int stay in range.
    if (!std::isfinite(HF) || std::fabs(HF) > 1e6)
        return 0;
    // nearbyint uses the current rounding mode, which is halves to even by default. With Multiple
    // 5, HF 147.5 gives 29.5, which rounds to 30 and then 150. HF 142.5 gives 28.5, which rounds
    // to 28 and then 140.
    return n * static_cast<int>(std::nearbyint(HF / n)); // default rounding: halves to even
}

bool IsSpeedUnit(TMeasUnit LoadUnit)
{
    return LoadUnit == mgu_Actkmh || LoadUnit == mgu_mph || LoadUnit == mgu_ms;
}

QString PaceText(TMeasUnit LoadUnit, double Speed)
{
    if (!IsSpeedUnit(LoadUnit) || !(Speed > 0))
        return QString();
    // Metres per second become km/h by the factor 3.6; km/h and mph stay as they are, so the pace
    // is per km or per mile.
    const double f = LoadUnit == mgu_ms ? 3.6 : 1.0;
    const double Hours = 1.0 / (Speed * f);
    // Hours / 24 is the time as a fraction of a day: 12 km/h gives 1/12 h, that is 1/288 day or
    // five minutes.
    return FormatByPattern(QStringLiteral("nn:ss"), Hours / 24);
}

TZoneTableColumn ZoneTableColumn(const TTest &Test, const TTrainingZone &Zone, int HRRoundValue)
{
    TZoneTableColumn C;
    C.Name = Zone.Name;
    C.Color = Zone.Farbe;
    // Both bounds are computed before the reference check, so Lower and Upper are filled even when
    // the texts show the unknown mark.
    C.Lower = CalcTB(Test, &Zone, true);
    C.Upper = CalcTB(Test, &Zone, false);
    const TMeasUnit Unit = Test.LoadUnit();
    // Watts are shown without decimals, speeds with one.
    const int LoadDigits = Unit == mgu_ActWatt ? 0 : 1;
    // With an unknown reference, all four texts become the unknown mark on both sides and Pace
    // stays empty.
    if (!ZoneReferenceKnown(Test, Zone)) {
        C.Load = C.Lactate = C.HeartRate = C.Energy = Range(BoundUnknownText, BoundUnknownText);
        return C;
    }
    C.Load = Range(FloatToStrFixed(C.Lower.Last, LoadDigits), FloatToStrFixed(C.Upper.Last, LoadDigits));
    C.Lactate = Range(FloatToStrFixed(C.Lower.Lactat, 1), FloatToStrFixed(C.Upper.Lactat, 1));
    C.HeartRate = Range(QString::number(RoundHeartRate(C.Lower.HF, HRRoundValue)),
                        QString::number(RoundHeartRate(C.Upper.HF, HRRoundValue)));
    const double Weight = Test.Header().Gewicht;
    C.Energy = Range(FloatToStrFixed(EnergyExpenditure(Unit, Weight, C.Lower.Last), 0),
                     FloatToStrFixed(EnergyExpenditure(Unit, Weight, C.Upper.Last), 0));
    // Pace is set only when both bounds have a positive speed; otherwise it stays empty.
    if (IsSpeedUnit(Unit) && C.Lower.Last > 0 && C.Upper.Last > 0)
        C.Pace = Range(PaceText(Unit, C.Lower.Last), PaceText(Unit, C.Upper.Last));
    return C;
}

std::vector<TZoneTableColumn> ZoneTableValues(const TTest &Test, const TTrainingPlan &Plan, int HRRoundValue)
{
    std::vector<TZoneTableColumn> Columns;
    Columns.reserve(Plan.CountTB());
    // ZoneAt is dereferenced for every index below CountTB, one column per zone.
    for (int i = 0; i < Plan.CountTB(); ++i)
        Columns.push_back(ZoneTableColumn(Test, *Plan.ZoneAt(i), HRRoundValue));
    return Columns;
}
