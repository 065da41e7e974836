// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/uncertainty.h"

#include "evaluation/evaluate.h"
#include "evaluation/literaturemethods.h"
#include "model/test.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace {

void HashBytes(quint64 &Hash, const void *Data, std::size_t Size)
{
    const auto *p = static_cast<const unsigned char *>(Data);
    for (std::size_t i = 0; i < Size; ++i) {
        // One FNV-1a step per byte: XOR the byte in, then multiply by the 64-bit FNV prime.
        Hash ^= p[i];
        Hash *= 0x100000001b3ULL; // FNV-1a
    }
}

void HashDouble(quint64 &Hash, double Value)
{
    quint64 bits = 0;
    // Hashes the double's bit pattern in host byte order, so 0.0 and -0.0 hash differently.
    std::memcpy(&bits, &Value, sizeof bits);
    HashBytes(Hash, &bits, sizeof bits);
}

// Standard normal numbers by the polar method: the same on every platform and library,
// unlike std::normal_distribution.
class TNormal
{
public:
    // Seeded from the hash of the test, so the same test always gives the same sequence of draws.
    explicit TNormal(quint64 Seed) : FEngine(Seed) {}

    double operator()()
    {
        if (FHasSpare) {
            FHasSpare = false;
            return FSpare;
        }
        double u, v, s;
        // Draws points in the square until one lies inside the unit circle and not at its centre.
        // Each accepted pair gives two normal values, and the second is kept as the spare for the
        // next call.
        do {
            u = 2 * uniform() - 1;
            v = 2 * uniform() - 1;
            s = u * u + v * v;
        } while (s >= 1 || s == 0);
        const double f = std::sqrt(-2 * std::log(s) / s);
        FSpare = v * f;
        FHasSpare = true;
        return u * f;
    }

private:
    // The top 53 bits of the 64-bit value, scaled into [0, 1).
    double uniform() { return double(FEngine() >> 11) * (1.0 / 9007199254740992.0); }

    std::mt19937_64 FEngine;
    bool FHasSpare = false;
    double FSpare = 0;
};

// The loads of one threshold over the draws.
struct TSamples
{
    std::vector<double> Loads;

    void Add(bool Answered, double Load)
    {
        // Unanswered and non-finite loads are dropped, so Share counts only the answers.
        if (Answered && std::isfinite(Load))
            Loads.push_back(Load);
    }

    TLoadInterval Interval(int Draws)
    {
        TLoadInterval i;
        if (Loads.empty() || Draws <= 0)
            return i;
        // Sorts Loads in place. The quantile interpolates linearly: with 5 loads and P = 0.025, h
        // = 0.1, giving Loads[0] + 0.1 * (Loads[1] - Loads[0]). Share is answers over all draws,
        // so 62 of 100 gives 0.62.
        std::sort(Loads.begin(), Loads.end());
        auto quantile = [&](double P) {
            const double h = (Loads.size() - 1) * P;
            const std::size_t lo = static_cast<std::size_t>(std::floor(h));
            const std::size_t hi = std::min(lo + 1, Loads.size() - 1);
            return Loads[lo] + (h - lo) * (Loads[hi] - Loads[lo]);
        };
        i.Low = quantile(0.025);
        i.High = quantile(0.975);
        i.Share = double(Loads.size()) / Draws;
        return i;
    }
};

bool Reached(const TSchwelle &Record)
{
    // A threshold counts as found only when both its time and its load are positive.
    return Record.Zeit > 0 && Record.Last > 0;
}

} // namespace

quint64 TestSeed(const TTest &Test)
{
    // Starts from the FNV-1a 64-bit offset basis and hashes every step's time, load, lactate and
    // heart rate, then the model and HBEndIndex. The seed changes whenever any of these change.
    quint64 hash = 0xcbf29ce484222325ULL;
    for (int i = 0; i < Test.Steps().Count(); ++i) {
        const TSchwelle &s = *Test.Steps().Items(i);
        for (double v : {s.Zeit, s.Last, s.Lactat, s.HF})
            HashDouble(hash, v);
    }
    const int model = int(Test.Model()), end = Test.HBEndIndex();
    HashBytes(hash, &model, sizeof model);
    HashBytes(hash, &end, sizeof end);
    return hash;
}

bool CalcThresholdIntervals(const TTest &Test, TThresholdIntervals &Result, const TMeasurementError &Error, int Draws,
                            const std::atomic_bool *Cancel)
{
    // Result is reset first and filled only after the last draw. A false return (not evaluable,
    // Draws <= 0, or cancelled) therefore leaves it empty.
    Result = TThresholdIntervals();
    if (!TestIsEvaluable(Test) || Draws <= 0)
        return false;
    // One working copy; each draw starts from the test's own thresholds and lines again,
    // since the evaluation reads the IAS and the crossing lines it finds.
    TTest work;
    work.Assign(Test);
    work.SetCrossLineLow(Test.CrossLineLow());
    work.SetCrossLineHigh(Test.CrossLineHigh());
    work.SetCrosslinesSetManually(Test.CrosslinesSetManually());
    work.SetManual_IAS(Test.Manual_IAS());
    TNormal normal(TestSeed(Test));
    const std::size_t methods = LiteratureMethodNames().size();
    TSamples lactate2, lactate4, lactate6, ias, ians;
    std::vector<TSamples> method(methods);
    for (int d = 0; d < Draws; ++d) {
        // Cancel is checked once per draw, and a relaxed load is enough for this flag.
        if (Cancel && Cancel->load(std::memory_order_relaxed))
            return false;
        for (int i = 0; i < Test.Steps().Count(); ++i) {
            const TSchwelle &from = *Test.Steps().Items(i);
            TSchwelle &to = *work.Steps().Items(i);
            // A value drawn at or below 0 would read as "not measured": it stays a small value.
            if (from.Lactat > 0) {
                // The larger of the absolute and the relative error: 0.2 absolute and 5 % at 8
                // mmol/l give 0.4. Lactate is held at 0.05 at least and heart rate at 1 at least.
                const double sd = std::max(Error.LactateAbsolute, Error.LactateRelative * from.Lactat);
                to.Lactat = std::max(0.05, from.Lactat + sd * normal());
            }
            if (from.HF > 0)
                to.HF = std::max(1.0, from.HF + Error.HeartRate * normal());
        }
        // Restores the thresholds before every draw, so one draw's results do not carry into the
        // next.
        work.SetIAS(Test.IAS());
        work.SetIANS(Test.IANS());
        work.SetAE(Test.AE());
        work.SetAT(Test.AT());
        work.SetRCP(Test.RCP());
        work.SetCrossLineLow(Test.CrossLineLow());
        work.SetCrossLineHigh(Test.CrossLineHigh());
        EvaluateTest(work);
        lactate2.Add(Reached(work.Result().AerobeSchwelle), work.Result().AerobeSchwelle.Last);
        lactate4.Add(Reached(work.Result().AnaerobeSchwelle), work.Result().AnaerobeSchwelle.Last);
        lactate6.Add(Reached(work.Result().SechsLactat), work.Result().SechsLactat.Last);
        ias.Add(Reached(work.IAS()), work.IAS().Last);
        ians.Add(Reached(work.IANS()), work.IANS().Last);
        const std::vector<TMethodResult> results = CalcLiteratureMethods(LactateStepsOfTest(work));
        // Method results are matched to the names by index. Entries beyond either count are
        // ignored.
        for (std::size_t m = 0; m < methods && m < results.size(); ++m)
            method[m].Add(results[m].Valid, results[m].Load);
    }
    Result.Draws = Draws;
    Result.Lactate2 = lactate2.Interval(Draws);
    Result.Lactate4 = lactate4.Interval(Draws);
    Result.Lactate6 = lactate6.Interval(Draws);
    Result.IAS = ias.Interval(Draws);
    Result.IANS = ians.Interval(Draws);
    for (TSamples &s : method)
        Result.Methods.push_back(s.Interval(Draws));
    return true;
}
