// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/intervaljob.h"

#include "evaluation/evaluate.h"
#include "model/test.h"

#include <QMetaObject>
#include <QThreadPool>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>

// What the worker and the job share: the cancel flag, and whether the worker has ended (the
// job waits for that before it goes away).
struct TIntervalJob::TRun
{
    std::atomic_bool Cancel{false};
    std::mutex Mutex;
    std::condition_variable Ended;
    bool Done = false;
};

namespace {

// The inputs of the intervals beside the steps: the thresholds the evaluation starts from
// and the error.
quint64 KeyOf(const TTest &Test, const TMeasurementError &Error, int Draws)
{
    quint64 key = TestSeed(Test);
    auto mix = [&](double Value) {
        quint64 bits = 0;
        std::memcpy(&bits, &Value, sizeof bits);
        key = (key ^ bits) * 0x100000001b3ULL;
    };
    for (double v :
         {Test.IAS().Zeit, Test.IANS().Zeit, Test.CrossLineLow().StartPoint.X, Test.CrossLineLow().StartPoint.Y,
          Test.CrossLineLow().EndPoint.X, Test.CrossLineLow().EndPoint.Y, Test.CrossLineHigh().StartPoint.X,
          Test.CrossLineHigh().StartPoint.Y, Test.CrossLineHigh().EndPoint.X, Test.CrossLineHigh().EndPoint.Y,
          double(Test.Manual_IAS()), double(Test.CrosslinesSetManually()), Error.LactateAbsolute, Error.LactateRelative,
          Error.HeartRate, double(Draws)})
        mix(v);
    return key;
}

} // namespace

TIntervalJob::TIntervalJob(QObject *Parent) : QObject(Parent)
{
}

TIntervalJob::~TIntervalJob()
{
    cancelRunning();
}

void TIntervalJob::cancelRunning()
{
    for (const std::shared_ptr<TRun> &run : FRuns) {
        run->Cancel = true;
        std::unique_lock<std::mutex> lock(run->Mutex);
        run->Ended.wait(lock, [&run] { return run->Done; });
    }
    FRuns.clear();
}

void TIntervalJob::Start(const TTest *Test, const TMeasurementError &Error, int Draws)
{
    if (!Test || !TestIsEvaluable(*Test)) {
        const bool had = FHasResult || FBusy || FHasKey;
        if (FRun)
            FRun->Cancel = true; // its result is dropped by the generation
        ++FGeneration;
        FHasKey = FBusy = FHasResult = false;
        if (had)
            emit Finished();
        return;
    }
    const quint64 key = KeyOf(*Test, Error, Draws);
    if (FHasKey && key == FKey)
        return;
    if (FRun)
        FRun->Cancel = true; // a stale computation stops at its next draw; it is not waited for
    FKey = key;
    FHasKey = true;
    FHasResult = false;
    FBusy = true;
    const quint64 generation = ++FGeneration;
    auto copy = std::make_shared<TTest>();
    copy->Assign(*Test);
    copy->SetCrossLineLow(Test->CrossLineLow());
    copy->SetCrossLineHigh(Test->CrossLineHigh());
    copy->SetCrosslinesSetManually(Test->CrosslinesSetManually());
    copy->SetManual_IAS(Test->Manual_IAS());
    auto run = std::make_shared<TRun>();
    FRun = run;
    FRuns.erase(std::remove_if(FRuns.begin(), FRuns.end(),
                               [](const std::shared_ptr<TRun> &r) {
                                   std::lock_guard<std::mutex> lock(r->Mutex);
                                   return r->Done;
                               }),
                FRuns.end());
    FRuns.push_back(run);
    QThreadPool::globalInstance()->start([this, run, copy, Error, Draws, generation] {
        TThresholdIntervals result;
        const bool complete = CalcThresholdIntervals(*copy, result, Error, Draws, &run->Cancel);
        // The job outlives every run that may still deliver to it: its destructor waits for
        // all of them. A stale result is dropped by its generation.
        if (complete && !run->Cancel)
            QMetaObject::invokeMethod(
                this, [this, generation, result] { deliver(generation, result); }, Qt::QueuedConnection);
        std::lock_guard<std::mutex> lock(run->Mutex);
        run->Done = true;
        run->Ended.notify_all();
    });
}

void TIntervalJob::deliver(quint64 Generation, const TThresholdIntervals &Result)
{
    if (Generation != FGeneration)
        return; // a later Start asked for another test
    FResult = Result;
    FHasResult = true;
    FBusy = false;
    emit Finished();
}
