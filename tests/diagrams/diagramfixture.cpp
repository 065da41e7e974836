// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagramfixture.h"
#include "testhome.h"

#include "frame/ui/scripteddialogs.h"
#include "mainwindow/diagrams.h"
#include "mainwindow/fmain.h"
#include "model/test.h"
#include "model/trainingplan.h"

#include <QDate>
#include <QtTest>
#include <cmath>

namespace {
double dayNumber(int Year, int Month, int Day)
{
    // Day numbers count from 30 Dec 1899 as day 0, so 1 Jan 1900 is 2. A fraction added to them is
    // the time of day.
    return double(QDate(1899, 12, 30).daysTo(QDate(Year, Month, Day)));
}

int bgr(int Red, int Green, int Blue)
{
    // Packs red into the low byte and blue into the third byte: bgr(255, 0, 0) is 0x0000FF and
    // bgr(0, 0, 255) is 0xFF0000.
    return Red | (Green << 8) | (Blue << 16);
}

void header(TTest &Test, const char *Name, bool Male, double Weight)
{
    T_TestHeader header = Test.Header();
    header.Sportler = QString::fromUtf8(Name);
    header.GebDat = dayNumber(1992, 7, 3);
    // The fraction 0.4 of a day puts the test at 9:36.
    header.Testdatum = dayNumber(2024, 4, 18) + 0.4;
    header.Gewicht = Weight;
    header.Groesse = 178;
    header.Maennlich = Male;
    Test.SetHeader(header);
}

struct TRow
{
    double Load, Zeit, HF, Lactat;
    int Pause;
};

void setSteps(TTest &Test, std::initializer_list<TRow> Rows, int HBEndIndex, TMeasUnit LoadUnit, TModell Model)
{
    // Steps and raw values are cleared first, so filling an active test that already holds data
    // replaces it rather than adding to it.
    Test.Steps().Clear();
    Test.ClearRawValues();
    for (const TRow &r : Rows) {
        P_Step s = Test.Steps().Add();
        s->Last = r.Load;
        s->Zeit = r.Zeit;
        s->HF = r.HF;
        s->Lactat = r.Lactat;
        s->Pause = r.Pause;
    }
    // HBEndIndex is the index of the last load step. Later steps count as recovery.
    Test.SetHBEndIndex(HBEndIndex);
    Test.SetLoadUnit(LoadUnit);
    Test.SetModel(Model);
}

// A heart rate that follows the steps with a lag, and a little breathing noise.
void addRawHeartRate(TTest &Test, double PerSecond)
{
    // A rate of 0 or less adds no samples, as FillCyclingTest(T, 0) needs. The test must already
    // have steps, because the last and first step are read below.
    if (PerSecond <= 0)
        return;
    const T_Steps &steps = Test.Steps();
    const double end = steps.Items(steps.Count() - 1)->Zeit;
    // The loop runs from 0 to count inclusive. At 1 sample per second, a test ending at 1920 s
    // gets 1921 samples.
    const int count = int(end * PerSecond);
    double hr = steps.Items(0)->HF;
    for (int i = 0; i <= count; ++i) {
        const double t = i / PerSecond;
        int k = 0;
        // k ends at the first step whose time is at or after t, or at the last step. Its heart
        // rate is the value the signal moves towards.
        while (k < steps.Count() - 1 && steps.Items(k)->Zeit < t)
            ++k;
        const double target = steps.Items(k)->HF;
        // A first-order lag: each sample closes 2 % per second of the gap, so at 1 Hz a 50 bpm gap
        // shrinks by 1 bpm.
        hr += (target - hr) * 0.02 / PerSecond;
        TSchwelle *r = Test.AddRawValue();
        r->Device = 30;
        r->Zeit = t;
        // The breathing noise (at most ±2.3 bpm) goes only into the stored value. hr itself stays
        // smooth, so the noise does not build up.
        r->HF = hr + 1.5 * std::sin(t / 7.0) + 0.8 * std::sin(t * 1.3);
    }
}
} // namespace

void FillCyclingTest(TTest &Test, double RawPerSecond)
{
    // Eleven rows: rest, eight load steps and two recovery values. HBEndIndex 8 makes the 380 W
    // step the last load step.
    setSteps(Test,
             {{0, 0, 72, 1.10, 0},
              {100, 180, 118, 1.05, 0},
              {140, 360, 129, 1.10, 0},
              {180, 540, 141, 1.35, 0},
              {220, 720, 153, 1.85, 0},
              {260, 900, 165, 2.70, 0},
              {300, 1080, 176, 4.10, 0},
              {340, 1260, 186, 6.30, 0},
              {380, 1440, 193, 9.20, 0},
              {0, 1620, 148, 9.60, 0},
              {0, 1920, 121, 8.10, 0}},
             8, mgu_ActWatt, tm_dickhuthBike);
    header(Test, "Mustermann, Max", true, 75.5);
    addRawHeartRate(Test, RawPerSecond);
}

void FillLongTest(TTest &Test, int MainSteps, int Raw)
{
    Test.Steps().Clear();
    Test.ClearRawValues();
    // Step 0 is rest, steps 1 to MainSteps carry 25 W more each, and step MainSteps+1 is one
    // recovery value, all 120 s apart.
    for (int i = 0; i <= MainSteps + 1; ++i) {
        P_Step s = Test.Steps().Add();
        const bool recovery = i > MainSteps;
        s->Zeit = i * 120.0;
        s->Last = recovery ? 0 : 25.0 * i;
        s->HF = 70 + (recovery ? 60 : 6.0 * i);
        s->Lactat = recovery ? 6 : 0.9 + 0.02 * std::exp(0.3 * i);
    }
    Test.SetHBEndIndex(MainSteps);
    Test.SetLoadUnit(mgu_ActWatt);
    Test.SetModel(tm_dickhuthBike);
    header(Test, "Langer, Test", true, 70);
    // The sampling rate is Raw divided by the end time. With 20 main steps the test ends at 2520
    // s, so Raw 5040 gives 2 per second and 5041 samples.
    addRawHeartRate(Test, double(Raw) / Test.Steps().Items(Test.Steps().Count() - 1)->Zeit);
}

void FillRunningTest(TTest &Test)
{
    // The first five load steps carry a 30 s pause for the lactate sample, the last load step
    // none. HBEndIndex 6 marks 18 km/h as the last load step.
    setSteps(Test,
             {{0, 0, 68, 1.30, 0},
              {8, 180, 139, 1.25, 30},
              {10, 390, 152, 1.45, 30},
              {12, 600, 164, 2.05, 30},
              {14, 810, 176, 3.30, 30},
              {16, 1020, 186, 5.40, 30},
              {18, 1230, 194, 8.60, 0},
              {0, 1530, 151, 8.90, 0}},
             6, mgu_Actkmh, tm_DickhuthRun);
    header(Test, "Läuferin, Lena", false, 58);
}

void FillZonePlan(TTrainingPlan &Plan)
{
    struct TZone
    {
        const char *Name;
        double Min, Max;
        int Color;
    };
    // The five zones join without gaps from 50 to 112, each as Min and Max relative to the IANS.
    static const TZone zones[] = {
        {"REKOM", 50, 65, bgr(120, 200, 255)}, {"GA1", 65, 80, bgr(90, 200, 110)}, {"GA2", 80, 92, bgr(250, 220, 60)},
        {"EB", 92, 102, bgr(255, 150, 50)},    {"SB", 102, 112, bgr(230, 60, 60)},
    };
    Plan.ClearTB();
    for (const TZone &z : zones) {
        PTrainingZone tb = Plan.AddTB();
        tb->Name = QString::fromLatin1(z.Name);
        tb->Orientierung = to_leist;
        tb->Bezug = tb_IANS;
        tb->Min = z.Min;
        tb->Max = z.Max;
        tb->Farbe = z.Color;
    }
}

// The home and the scripted dialogs exist before the main window is created.
TDiagramWindow::TDiagramWindow()
{
    Home = std::make_unique<TTestHome>();
    Dialogs = std::make_unique<TScriptedDialogs>();
    Window = std::make_unique<TFMain>();
    Diagrams = Window->Diagrams();
    Window->resize(1280, 900);
    Window->show();
    // show() works asynchronously. Waiting for exposure lets the layout and pixel geometry settle
    // before mouse events are synthesised; a timeout only warns.
    if (!QTest::qWaitForWindowExposed(Window.get()))
        qWarning("main window not exposed");
}

TDiagramWindow::~TDiagramWindow()
{
    // The window goes before the dialogs and home it was created under. Diagrams points into the
    // window and must not be used after this.
    Window.reset();
}

void TDiagramWindow::Show(void (*Fill)(TTest &))
{
    Fill(Test());
    // The zone plan goes into the session's working plan, where the diagrams read their zone
    // boxes.
    FillZonePlan(Window->Session().TrainingPlan());
    Window->ShowTest();
    // Lets pending paint and layout events run, so charts and grids show the new test.
    QApplication::processEvents();
}

TTest &TDiagramWindow::Test()
{
    // Needs an active test; with none the dereference is invalid.
    return *Window->ActTest();
}
