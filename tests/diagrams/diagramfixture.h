// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tests as the diagrams meet them: a cycling test with a recorded heart-rate signal and a
// treadmill test with lactate pauses, a zone plan relative to the IANS, and the main window
// with its diagrams.
#include <QString>
#include <memory>

class TDiagrams;
class TFMain;
class TScriptedDialogs;
class TTest;
class TTestHome;
class TTrainingPlan;

// Rest, eight 3-minute steps of 100 ... 380 W, two recovery values; RawPerSecond heart-rate
// samples per second of the test (0: none).
void FillCyclingTest(TTest &Test, double RawPerSecond = 1);
// A step test of 20 main steps (for timing) with Raw heart-rate values spread over it.
void FillLongTest(TTest &Test, int MainSteps, int Raw);
// Treadmill: rest, six steps of 8 ... 18 km/h with 30 s lactate pauses, one recovery value.
void FillRunningTest(TTest &Test);
// Five load zones relative to the IANS (REKOM ... SB).
void FillZonePlan(TTrainingPlan &Plan);

// The main window shown offscreen in a temporary program folder, with scripted dialogs.
struct TDiagramWindow
{
    TDiagramWindow();
    ~TDiagramWindow();
    // Puts the data into the active test and refreshes (as opening a file does).
    void Show(void (*Fill)(TTest &));
    TTest &Test();

    std::unique_ptr<TTestHome> Home;
    std::unique_ptr<TScriptedDialogs> Dialogs;
    std::unique_ptr<TFMain> Window;
    TDiagrams *Diagrams = nullptr;
};
