// SPDX-License-Identifier: GPL-3.0-or-later
// One full refresh of the main window (ShowTest) for a 20-step test with 10,000 raw heart-rate
// values: person fields, data-entry grid, evaluation, result and zone grids, calendar.
// The diagrams are left out (their refresh hook is cleared); they have a benchmark of their own.
#include "frame/folders.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/fmain.h"
#include "model/test.h"
#include "model/trainingprofile.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

void fillTest(TTest &Test)
{
    Test.Steps().Clear();
    for (int i = 0; i < 20; ++i) {
        P_Step s = Test.Steps().Add();
        s->Last = i == 0 ? 0 : 60 + 20 * i;
        s->Zeit = 180.0 * i;
        s->HF = 70 + 6 * i;
        s->Lactat = 0.9 + 0.02 * i * i;
        s->Borg = 6 + std::min(14, i * 14 / 19);
    }
    Test.SetHBEndIndex(18);
    Test.SetLoadUnit(mgu_ActWatt);
    Test.SetModel(tm_dickhuthBike);
    Test.Header.Sportler = QStringLiteral("Benchmark, Bert");
    Test.Header.Gewicht = 72;
    Test.Header.Groesse = 178;
    for (int i = 0; i < 10000; ++i) {
        PSchwelle r = Test.AddRawValue();
        r->Device = 30;
        r->Zeit = i * 0.36;
        r->HF = 70 + 0.011 * i + 3 * std::sin(i * 0.05);
    }
    TTrainingprofile &plan = Test.Trainingsprofile();
    const double bounds[][2] = {{40, 60}, {60, 75}, {75, 90}, {90, 100}, {100, 110}};
    for (const auto &b : bounds) {
        PTB zone = plan.AddTB();
        zone->Min = b[0];
        zone->Max = b[1];
    }
    for (int d = 0; d < 28; ++d) {
        PTE day = plan.AddTE();
        day->TB = d % 5;
        day->DauerSec = 3600;
    }
}

void BM_ShowTest(benchmark::State &State)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Profiles"));
    SetProgramFolder(home.path());
    TScriptedDialogs dialogs;
    TFMain window;
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    window.DiagramsRefresh = nullptr;
    fillTest(*window.ActTest());
    window.Session().UsePlanFromTest();
    window.ShowTest();
    for (auto _ : State)
        window.ShowTest();
    window.setAttribute(Qt::WA_DeleteOnClose, false);
}
BENCHMARK(BM_ShowTest)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
