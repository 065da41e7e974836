// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated download: ten made-up tests of ten measurements, for trying the reader
// without an analyser.
#include "devices/lactatescout.h"

#include <QDateTime>
#include <QPointer>
#include <cmath>

namespace {
double round2(double Value)
{
    return std::round(Value * 100.0) / 100.0;
}
} // namespace

void TLactateScout::SimulateData()
{
    AddLog(QStringLiteral("Simulate getting data!"));
    Clear();
    const QDateTime now = QDateTime::currentDateTime();
    QPointer<TLactateScout> alive(this);
    // Built aside, so a progress handler that clears the list cannot pull a test away.
    TLactateScoutTestList made;
    for (int i = 0; i < 10; ++i) {
        made.push_back(std::make_unique<TLactateScoutTest>());
        TLactateScoutTest *test = made.back().get();
        double previous = 0;
        for (int j = 0; j < 10; ++j) {
            emit OnReadDataProgress(10.0 * i + j);
            if (!alive)
                return;
            PLactateScoutMeasurement m = test->AddMeasurement();
            m->ID = quint16(10 * i + j);
            m->steplength = 180;
            m->Temperatur = 20;
            m->Date = ScoutDayNumber(now.addSecs(3600 * i + 180 * j));
            m->Status = 1;
            m->Typ = j == 0 ? 1 : j <= 6 ? 2 : 3;
            if (j <= 6)
                m->value = round2(std::exp(j / 1.7) * (i / 20.0 + 0.1) + 1);
            else
                m->value = round2(previous - std::exp(j / 1.2) * 0.001);
            previous = m->value;
            if (FRandom(12) == 1)
                m->Status = quint8(FRandom(7));
        }
    }
    FTestlist = std::move(made);
    emit OnDataComplete();
}
