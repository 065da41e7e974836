// SPDX-License-Identifier: GPL-3.0-or-later
// The threshold methods of the literature for a 20-step cycling test (all 17 methods with
// their fits, as the "Weitere Methoden" panel and evaluate --methods compute them).
#include "evaluation/evaluate.h"
#include "evaluation/literaturemethods.h"
#include "model/test.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Rest, 20 steps of 3 min from 100 W by 15 W with an exponential lactate rise.
void MakeTest(TTest &Test)
{
    Test.Steps().Clear();
    for (int i = 0; i <= 20; ++i) {
        P_Step S = Test.Steps().Add();
        S->Zeit = 180.0 * i;
        S->Last = i == 0 ? 0 : 85 + 15 * i;
        S->HF = 70 + 6 * i;
        S->Lactat = 0.9 + 0.08 * std::exp(0.22 * i);
    }
    Test.SetHBEndIndex(20);
    Test.SetLoadUnit(mgu_ActWatt);
    EvaluateTest(Test); // as the window shows it: heart rates from the evaluated curves
}

void BM_LiteratureMethods(benchmark::State &State)
{
    TTest test;
    MakeTest(test);
    for (auto _ : State) {
        std::vector<TMethodResult> results = CalcLiteratureMethods(test);
        benchmark::DoNotOptimize(results.data());
    }
}
BENCHMARK(BM_LiteratureMethods)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
