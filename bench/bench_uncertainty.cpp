// SPDX-License-Identifier: GPL-3.0-or-later
// The intervals of every threshold of a 20-step cycling test (1,000 draws of the measurement
// error), as the window computes them after each change.
//
// By hand, "bench_uncertainty --coverage=1000" checks the intervals themselves: it draws
// that many synthetic tests from a known lactate curve with the assumed analyser error and
// counts how often the 95 % interval of the 4 mmol/l point covers the true load (the point
// the evaluation finds on the error-free test).
#include "evaluation/evaluate.h"
#include "evaluation/uncertainty.h"
#include "model/test.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// Rest, Steps steps of 3 min from 100 W by Increment with an exponential lactate rise.
void MakeTest(TTest &Test, int Steps, double Increment)
{
    Test.Steps().Clear();
    for (int i = 0; i <= Steps; ++i) {
        P_Step S = Test.Steps().Add();
        S->Zeit = 180.0 * i;
        S->Last = i == 0 ? 0 : 100 + Increment * (i - 1);
        S->HF = 70 + 120.0 * i / Steps;
        S->Lactat = 0.9 + 0.08 * std::exp(0.22 * i * 20 / Steps);
    }
    Test.SetHBEndIndex(Steps);
    Test.SetLoadUnit(mgu_ActWatt);
    Test.SetModel(tm_dickhuthBike);
    EvaluateTest(Test);
}

void BM_ThresholdIntervals(benchmark::State &State)
{
    TTest test;
    MakeTest(test, 20, 15);
    for (auto _ : State) {
        TThresholdIntervals intervals;
        CalcThresholdIntervals(test, intervals);
        benchmark::DoNotOptimize(intervals.Methods.data());
    }
}
BENCHMARK(BM_ThresholdIntervals)->Unit(benchmark::kMillisecond);

int Coverage(int Tests)
{
    TTest truth;
    MakeTest(truth, 10, 25);
    const double trueLoad = truth.Result().AnaerobeSchwelle.Last;
    const TMeasurementError error;
    std::mt19937_64 rng(20261213);
    std::normal_distribution<double> z;
    int covered = 0, answered = 0;
    TTest test;
    for (int t = 0; t < Tests; ++t) {
        test.Assign(truth);
        for (int i = 0; i < test.Steps().Count(); ++i) {
            TSchwelle &s = *test.Steps().Items(i);
            const double sd = std::max(error.LactateAbsolute, error.LactateRelative * s.Lactat);
            s.Lactat = std::max(0.05, s.Lactat + sd * z(rng));
            s.HF += error.HeartRate * z(rng);
        }
        EvaluateTest(test);
        TThresholdIntervals intervals;
        CalcThresholdIntervals(test, intervals);
        if (!intervals.Lactate4.Valid())
            continue;
        ++answered;
        if (intervals.Lactate4.Low <= trueLoad && trueLoad <= intervals.Lactate4.High)
            ++covered;
    }
    std::printf("4 mmol/l at %.2f W: covered in %d of %d tests with an interval (%.1f %%), %d tests\n", trueLoad,
                covered, answered, answered ? 100.0 * covered / answered : 0.0, Tests);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--coverage=", 11) == 0)
            return Coverage(std::atoi(argv[i] + 11));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
