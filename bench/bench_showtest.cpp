// SPDX-License-Identifier: GPL-3.0-or-later
// One full refresh of the main window (ShowTest) for a 20-step test with 10,000 raw heart-rate
// values: person fields, data-entry grid, evaluation, result and zone grids, calendar.
// The diagrams are left out (their refresh hook is cleared); they have a benchmark of their own.
#include "frame/folders.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/fmain.h"
#include "model/test.h"
#include "model/trainingplan.h"
#include "testbuilders.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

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
    // The window's own refresh, without the views that redraw after it.
    QObject::disconnect(&window.Session().Notifier(), &TChangeNotifier::ActiveTestShown, nullptr, nullptr);
    FillSeasonTest(*window.ActTest());
    AddHeartRateRecording(*window.ActTest(), 10000);
    AddFiveZonePlan(*window.ActTest());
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
