// SPDX-License-Identifier: GPL-3.0-or-later
#include "testbuilders.h"

#include "model/test.h"
#include "model/trainingplan.h"

#include <algorithm>
#include <cmath>

// Clears the test first, so earlier steps and raw values are gone. Step 0 is rest at 0 W and step
// i starts at 180·i s with 50 + 25·i W; for i = 4 that gives 150 W, a heart rate of 92 and lactate
// 0.8 + 0.02·16 = 1.12.
void FillLargeTest(TTest &Test, int Steps, int Raw, const QString &Name)
{
    Test.Clear();
    Test.SetLoadUnit(mgu_ActWatt);
    T_TestHeader header = Test.Header();
    header.Sportler = Name;
    Test.SetHeader(header);
    for (int i = 0; i < Steps; ++i) {
        P_Step s = Test.Steps().Add();
        s->Zeit = 180.0 * i;
        s->Last = i == 0 ? 0 : 50 + 25 * i;
        s->HF = 70 + 5.5 * i;
        s->Lactat = 0.8 + 0.02 * i * i;
        // Borg wraps every 14 steps: step 14 is back at 6.
        s->Borg = 6 + i % 14;
    }
    Test.SetHBEndIndex(Steps - 1);
    for (int i = 0; i < Raw; ++i) {
        PSchwelle r = Test.AddRawValue();
        r->Device = 30;
        r->Zeit = i + 1;
        // The fmod keeps the heart rate within 70 up to below 180, whatever Raw is.
        r->HF = 70 + std::fmod(i * 0.37, 110.0);
    }
}

// Only the steps are cleared; raw values and the training plan stay. The header is read and
// written back, so its other fields are kept.
void FillSeasonTest(TTest &Test, int Index)
{
    Test.Steps().Clear();
    for (int i = 0; i < 20; ++i) {
        P_Step s = Test.Steps().Add();
        s->Last = i == 0 ? 0 : 60 + 20 * i + 3 * Index;
        s->Zeit = 180.0 * i;
        s->HF = 70 + 6 * i - 0.5 * Index;
        s->Lactat = 0.9 + 0.02 * i * i * (1 - 0.01 * Index);
        // Integer division spreads Borg 6 to 20 over the 20 values: i = 19 gives 14·19/19 = 14, so
        // Borg 20.
        s->Borg = 6 + std::min(14, i * 14 / 19);
    }
    // Index 18 leaves the last step outside the main steps.
    Test.SetHBEndIndex(18);
    Test.SetLoadUnit(mgu_ActWatt);
    Test.SetModel(tm_dickhuthBike);
    T_TestHeader header = Test.Header();
    header.Sportler = QStringLiteral("Benchmark, Bert");
    header.Gewicht = 72;
    header.Groesse = 178;
    header.Testdatum = 45300 + 30 * Index;
    Test.SetHeader(header);
}

// Appends to any recording already in the test; Zeit starts at 0.
void AddHeartRateRecording(TTest &Test, int Count)
{
    for (int i = 0; i < Count; ++i) {
        PSchwelle r = Test.AddRawValue();
        r->Device = 30;
        r->Zeit = i * 0.36;
        r->HF = 70 + 0.011 * i + 3 * std::sin(i * 0.05);
    }
}

void AddFiveZonePlan(TTest &Test)
{
    TTrainingPlan &plan = Test.TrainingPlan();
    const double bounds[][2] = {{40, 60}, {60, 75}, {75, 90}, {90, 100}, {100, 110}};
    const int colors[] = {0xFFC878, 0x6EC85A, 0x3CDCFA, 0x3296FF, 0x3C3CE6};
    for (int z = 0; z < 5; ++z) {
        PTrainingZone zone = plan.AddTB();
        zone->Min = bounds[z][0];
        zone->Max = bounds[z][1];
        zone->Name = QStringLiteral("Z%1").arg(z + 1);
        zone->Farbe = colors[z];
    }
    for (int d = 0; d < 28; ++d) {
        PTrainingDay day = plan.AddTE();
        // Days cycle through zone indices 0 to 4, so day 5 uses the first zone again.
        day->TB = d % 5;
        day->DauerSec = 3600;
        day->Inhalt = QStringLiteral("Training");
    }
}
