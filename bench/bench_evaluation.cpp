// SPDX-License-Identifier: GPL-3.0-or-later
// The refresh after every edit: curves, thresholds and the zone table of a 20-step test.
#include "evaluation/evaluate.h"
#include "evaluation/zonetable.h"
#include "frame/numbers.h"
#include "model/test.h"
#include "model/trainingplan.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Rest, 20 steps of 3 min from 100 W by 15 W with an exponential lactate rise.
void MakeTest(TTest &Test, TModell Model)
{
    // Rebuilds the steps from scratch, so it may be called on a test that already has steps.
    Test.Steps().Clear();
    // 21 steps: i = 0 is rest at 0 W, then 100 W up to 385 W in 15 W steps.
    for (int i = 0; i <= 20; ++i) {
        P_Step S = Test.Steps().Add();
        S->Zeit = 180.0 * i;
        S->Last = i == 0 ? 0 : 85 + 15 * i;
        S->HF = 70 + 6 * i;
        // Lactate rises from about 0.98 at rest to 0.9 + 0.08 · e^4.4 ≈ 7.4 at the last step.
        S->Lactat = 0.9 + 0.08 * std::exp(0.22 * i);
    }
    Test.SetHBEndIndex(20);
    Test.SetLoadUnit(mgu_ActWatt);
    Test.SetModel(Model);
    T_TestHeader header = Test.Header();
    header.Gewicht = 72;
    Test.SetHeader(header);
}

void MakePlan(TTrainingPlan &Plan)
{
    // Five zones mixing the three orientations and three references, one of them with BezugRuhe
    // set.
    const struct
    {
        TOrientierung O;
        TBezug B;
        double Min, Max;
        bool Rest;
    } Zones[] = {{to_leist, tb_IAS, 50, 80, false},
                 {to_HF, tb_IAS, 80, 100, false},
                 {to_lactat, tb_IANS, 0, 70, true},
                 {to_leist, tb_IANS, 90, 100, false},
                 {to_HF, tb_Max, 95, 100, false}};
    for (const auto &Z : Zones) {
        PTrainingZone Zone = Plan.AddTB();
        Zone->Orientierung = Z.O;
        Zone->Bezug = Z.B;
        Zone->Min = Z.Min;
        Zone->Max = Z.Max;
        Zone->BezugRuhe = Z.Rest;
    }
}

void BM_FullEvaluation(benchmark::State &State)
{
    // The decimal separator is set before the zone table is built.
    SetDecimalSeparator(',');
    TTest Test;
    // The range argument is the model enum value; DenseRange registers one run per model from
    // tm_dickhuthBike to tm_Crossline.
    MakeTest(Test, TModell(State.range(0)));
    TTrainingPlan Plan;
    MakePlan(Plan);
    for (auto _ : State) {
        // Each iteration evaluates the test again and builds the zone table from it, with 5 as the
        // third argument.
        const TTestCurves &Curves = EvaluateTest(Test).Curves;
        auto Table = ZoneTableValues(Test, Plan, 5);
        // DoNotOptimize on the result data keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(Curves.Lactate.data());
        benchmark::DoNotOptimize(Table.data());
    }
}
BENCHMARK(BM_FullEvaluation)->DenseRange(tm_dickhuthBike, tm_Crossline)->Unit(benchmark::kMicrosecond);

// Evaluation alone, with one fixed model and no zone table.
void BM_EvaluateOnly(benchmark::State &State)
{
    TTest Test;
    MakeTest(Test, tm_dickhuthBike);
    for (auto _ : State)
        benchmark::DoNotOptimize(EvaluateTest(Test).Curves.Lactate.data());
}
BENCHMARK(BM_EvaluateOnly)->Unit(benchmark::kMicrosecond);

void BM_ZoneTableOnly(benchmark::State &State)
{
    SetDecimalSeparator(',');
    TTest Test;
    MakeTest(Test, tm_dickhuthBike);
    // Evaluated once outside the loop, so the timed part is the zone table alone.
    EvaluateTest(Test);
    TTrainingPlan Plan;
    MakePlan(Plan);
    for (auto _ : State) {
        auto Table = ZoneTableValues(Test, Plan, 5);
        benchmark::DoNotOptimize(Table.data());
    }
}
BENCHMARK(BM_ZoneTableOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
