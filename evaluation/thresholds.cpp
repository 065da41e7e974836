// SPDX-License-Identifier: GPL-3.0-or-later
// The threshold models: fixed-lactate points, IAS search, IANS by the selected model.
#include "evaluation/curve.h"
#include "evaluation/linegeometry.h"
#include "model/test.h"

namespace {
constexpr double CrossLineExtension = 1.1;
}

void TTest::CalcRegressions()
{
    XBorders.Min = 0;
    const int LastMain = LastMainIndex();
    XBorders.Max = LastMain >= 0 ? FSteps.Items(LastMain)->Zeit : 0;
    // A level first reached in the recovery was never held under load: no threshold there.
    const double EndOfLoad = XBorders.Max;
    AerobeSchwelle = DataFromTimePoint(SeriesTimeOfValue(FCurves.Lactate, 2, EndOfLoad));
    AnaerobeSchwelle = DataFromTimePoint(SeriesTimeOfValue(FCurves.Lactate, 4, EndOfLoad));
    SechsLactat = DataFromTimePoint(SeriesTimeOfValue(FCurves.Lactate, 6, EndOfLoad));
    MinWert = GetMinStep();
    MaxWert = GetMaxStep();
}

void TTest::CalcThresholds()
{
    switch (FModel) {
    case tm_dickhuthBike:
    case tm_DickhuthRun: {
        const double Delta = FModel == tm_dickhuthBike ? 1.0 : 1.5;
        IAS = DataFromTimePoint(IAS.Zeit);
        const int LastMain = LastMainIndex();
        const double EndOfLoad = LastMain >= 0 ? FSteps.Items(LastMain)->Zeit : 0;
        IANS = DataFromTimePoint(SeriesTimeOfValue(FCurves.Lactate, IAS.Lactat + Delta, EndOfLoad));
        break;
    }
    case tm_mader:
        IANS = AnaerobeSchwelle;
        break;
    case tm_user:
        break;
    case tm_Crossline: {
        IAS = DataFromTimePoint(IAS.Zeit);
        if (!CrosslinesSetManually) {
            const TSchwelle First = GetMinStep();
            CrossLineLow = {{First.Zeit, First.Lactat}, {AerobeSchwelle.Zeit, AerobeSchwelle.Lactat}};
            CrossLineHigh = {{AerobeSchwelle.Zeit, AerobeSchwelle.Lactat}, {MaxWert.Zeit, MaxWert.Lactat}};
            ExtendLine(CrossLineLow, CrossLineExtension);
            ExtendLine(CrossLineHigh, CrossLineExtension);
        }
        TPointD Cross;
        const double T = IntersectLines(CrossLineLow, CrossLineHigh, Cross) ? Cross.X : 0;
        IANS = DataFromTimePoint(T);
        break;
    }
    }
}

void TTest::CalcDerivedIANSParameter()
{
    IAS = DataFromTimePoint(IAS.Zeit);
    IANS = DataFromTimePoint(IANS.Zeit);
    AE = DataFromTimePoint(AE.Zeit);
    AT = DataFromTimePoint(AT.Zeit);
    RCP = DataFromTimePoint(RCP.Zeit);
}

// The point of the lowest lactate-to-load ratio before the last main step. Walking backwards
// with "<=" lets the earliest of equal minima win.
TSchwelle TTest::CalcIAS() const
{
    const int LastMain = LastMainIndex();
    const double EndTime = LastMain >= 0 ? FSteps.Items(LastMain)->Zeit : 0;
    double Best = -1, Ratio = 0, Time = 0;
    for (auto It = FCurves.Lactate.rbegin(); It != FCurves.Lactate.rend(); ++It) {
        const double T = It->X * 86400;
        if (T + 1 >= EndTime)
            continue;
        if (It->X > 0) {
            // Within the steps this is the load DataFromTimePoint gives, without the curve and
            // raw-value lookups it would do besides (thousands of raw values after an import).
            const double L =
                FSteps.Count() >= 3 && T <= FSteps.Last()->Zeit ? loadAtTime(T) : DataFromTimePoint(T).Last;
            if (L > 0) {
                Ratio = It->Y / L;
                if (Best == -1)
                    Best = Ratio;
            }
        }
        if (Ratio <= Best) {
            Best = Ratio;
            Time = T;
        }
    }
    return DataFromTimePoint(Time);
}
