// SPDX-License-Identifier: GPL-3.0-or-later
// The threshold models: fixed-lactate points, IAS search, IANS by the selected model.
#include "evaluation/thresholds.h"
#include "evaluation/curve.h"
#include "evaluation/linegeometry.h"
#include "evaluation/testcurves.h"
#include "frame/timeunits.h"
#include "model/test.h"

namespace {
// Factor handed to ExtendLine for both crossing lines.
constexpr double CrossLineExtension = 1.1;
}

TEvaluationResult CalcRegressions(const TTest &Test)
{
    // Starts from an empty result that keeps only the curves. XBorders runs from 0 to the end time
    // of the last main step, or to 0 when there is none.
    TEvaluationResult Result;
    Result.Curves = Test.Result().Curves;
    Result.XBorders.Min = 0;
    const int LastMain = Test.LastMainIndex();
    Result.XBorders.Max = LastMain >= 0 ? Test.Steps().Items(LastMain)->Zeit : 0;
    // A level first reached in the recovery was never held under load: no threshold there.
    const double EndOfLoad = Result.XBorders.Max;
    const TCurve &Lactate = Result.Curves.Lactate;
    Result.AerobeSchwelle = DataFromTimePoint(Test, SeriesTimeOfValue(Lactate, AerobicLactateLevel, EndOfLoad));
    Result.AnaerobeSchwelle = DataFromTimePoint(Test, SeriesTimeOfValue(Lactate, AnaerobicLactateLevel, EndOfLoad));
    Result.SechsLactat = DataFromTimePoint(Test, SeriesTimeOfValue(Lactate, SixLactateLevel, EndOfLoad));
    Result.MinWert = Test.GetMinStep();
    Result.MaxWert = Test.GetMaxStep();
    return Result;
}

void CalcThresholds(TTest &Test)
{
    switch (Test.Model()) {
    case tm_dickhuthBike:
    case tm_DickhuthRun: {
        // The IANS is where the lactate curve reaches the IAS lactate plus Delta within the load
        // phase. An IAS at 1.8 mmol/l gives 2.8 for bike and 3.3 for run.
        const double Delta = Test.Model() == tm_dickhuthBike ? 1.0 : 1.5;
        Test.SetIAS(DataFromTimePoint(Test, Test.IAS().Zeit));
        const int LastMain = Test.LastMainIndex();
        const double EndOfLoad = LastMain >= 0 ? Test.Steps().Items(LastMain)->Zeit : 0;
        Test.SetIANS(DataFromTimePoint(
            Test, SeriesTimeOfValue(Test.Result().Curves.Lactate, Test.IAS().Lactat + Delta, EndOfLoad)));
        break;
    }
    case tm_mader:
        Test.SetIANS(Test.Result().AnaerobeSchwelle);
        break;
    case tm_user:
        break;
    case tm_Crossline: {
        Test.SetIAS(DataFromTimePoint(Test, Test.IAS().Zeit));
        // Unless set by hand, the low line runs from the first step to the 2 mmol point and the
        // high line from there to the maximum, both extended.
        if (!Test.CrosslinesSetManually()) {
            const TSchwelle First = Test.GetMinStep();
            const TSchwelle &Aerobic = Test.Result().AerobeSchwelle;
            const TSchwelle &Max = Test.Result().MaxWert;
            TLine Low = {{First.Zeit, First.Lactat}, {Aerobic.Zeit, Aerobic.Lactat}};
            TLine High = {{Aerobic.Zeit, Aerobic.Lactat}, {Max.Zeit, Max.Lactat}};
            ExtendLine(Low, CrossLineExtension);
            ExtendLine(High, CrossLineExtension);
            Test.SetCrossLineLow(Low);
            Test.SetCrossLineHigh(High);
        }
        TPointD Cross;
        // Lines that do not cross put the IANS at time 0, where only Zeit is set.
        const double T = IntersectLines(Test.CrossLineLow(), Test.CrossLineHigh(), Cross) ? Cross.X : 0;
        Test.SetIANS(DataFromTimePoint(Test, T));
        break;
    }
    }
}

void CalcDerivedIANSParameter(TTest &Test)
{
    // Each record is read again from the curves at its own time.
    Test.SetIAS(DataFromTimePoint(Test, Test.IAS().Zeit));
    Test.SetIANS(DataFromTimePoint(Test, Test.IANS().Zeit));
    Test.SetAE(DataFromTimePoint(Test, Test.AE().Zeit));
    Test.SetAT(DataFromTimePoint(Test, Test.AT().Zeit));
    Test.SetRCP(DataFromTimePoint(Test, Test.RCP().Zeit));
}

// The point of the lowest lactate-to-load ratio before the last main step. Walking backwards
// with "<=" lets the earliest of equal minima win.
TSchwelle CalcIAS(const TTest &Test)
{
    const int LastMain = Test.LastMainIndex();
    const double EndTime = LastMain >= 0 ? Test.Steps().Items(LastMain)->Zeit : 0;
    double Best = -1, Ratio = 0, Time = 0;
    const TCurve &Lactate = Test.Result().Curves.Lactate;
    for (auto It = Lactate.rbegin(); It != Lactate.rend(); ++It) {
        const double T = It->X * SecondsPerDay;
        // Skips curve points from one second before the end of the last main step onwards.
        if (T + 1 >= EndTime)
            continue;
        if (It->X > 0) {
            // Within the steps this is the load DataFromTimePoint gives, without the curve and
            // raw-value lookups it would do besides (thousands of raw values after an import).
            const double L = Test.Steps().Count() >= 3 && T <= Test.Steps().Last()->Zeit
                                 ? LoadAtTime(Test, T)
                                 : DataFromTimePoint(Test, T).Last;
            if (L > 0) {
                Ratio = It->Y / L;
                if (Best == -1)
                    Best = Ratio;
            }
        }
        // A point with no usable load keeps the previous Ratio, so it can still win a tie. While
        // Best is still -1, Ratio 0 never wins. Example: 2.0 mmol/l at 100 W gives 0.02 and 3.0 at
        // 200 W gives 0.015, so the later point wins. With no winner, Time stays 0.
        if (Ratio <= Best) {
            Best = Ratio;
            Time = T;
        }
    }
    return DataFromTimePoint(Test, Time);
}
