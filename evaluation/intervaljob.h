// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The intervals of a test computed on a worker thread, so the window stays responsive: each
// Start works on a copy of the test, a new Start cancels the computation before it, and only
// the result of the latest Start arrives (Finished, in the thread of the job's owner).
#include "evaluation/uncertainty.h"

#include <QObject>
#include <memory>
#include <vector>

class TTest;

class TIntervalJob : public QObject
{
    Q_OBJECT
public:
    explicit TIntervalJob(QObject *Parent = nullptr);
    // Cancels the computations still running and waits for their workers to stop.
    ~TIntervalJob() override;

    // Starts the intervals of Test unless the same test (same values, thresholds and error)
    // is already computed or being computed; nullptr or a test that is not evaluable clears.
    void Start(const TTest *Test, const TMeasurementError &Error = {}, int Draws = 1000);
    // The intervals of the latest Start; nullptr while they are computed or without a test.
    const TThresholdIntervals *Result() const { return FHasResult ? &FResult : nullptr; }
    // Whether a computation is running.
    bool Busy() const { return FBusy; }

signals:
    // The result of the latest Start has arrived, or it was cleared.
    void Finished();

private:
    struct TRun;
    void cancelRunning();
    void deliver(quint64 Generation, const TThresholdIntervals &Result);

    std::shared_ptr<TRun> FRun;               // the computation of the latest Start
    std::vector<std::shared_ptr<TRun>> FRuns; // every one not known to have ended
    quint64 FGeneration = 0;
    quint64 FKey = 0;
    bool FHasKey = false;
    bool FBusy = false;
    bool FHasResult = false;
    TThresholdIntervals FResult;
};
