// SPDX-License-Identifier: GPL-3.0-or-later
// One refresh of the page "Testvergleiche" for ten tests of 20 steps each: the core
// comparison (each test evaluated, rows and changes) and the rebuilt, replotted chart and grid.
#include "frame/folders.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/comparisonview.h"
#include "mainwindow/fmain.h"
#include "model/test.h"
#include "testbuilders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

void BM_ComparisonRefresh(benchmark::State &State)
{
    // The window runs on an empty temporary program folder with a Profiles subfolder, set before
    // TFMain is constructed.
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Profiles"));
    SetProgramFolder(home.path());
    TScriptedDialogs dialogs;
    TFMain window;
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    // The current test gets season index 0 and nine new tests get 1 to 9, which gives the ten
    // tests the counter reports.
    FillSeasonTest(*window.ActTest(), 0);
    for (int i = 1; i < 10; ++i)
        FillSeasonTest(*window.Session().NewEmptyTest(), i);
    // The page and view options are set before timing, so every timed refresh also includes
    // points, transitions and the third threshold entry.
    window.MainPages()->setCurrentIndex(TComparisonView::PageIndex);
    TComparisonView &view = *window.Comparison();
    view.cbShowPoint->setChecked(true);
    view.cbShowTransition->setChecked(true);
    view.sQuerSchwellenBox->setCurrentIndex(2);
    QApplication::processEvents();
    // One refresh outside the timed loop, after pending events are handled.
    view.Refresh();
    for (auto _ : State)
        view.Refresh();
    State.counters["tests"] = double(view.Comparison().Rows.size());
    // The window lives on the stack, so closing it must not delete it.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
}
BENCHMARK(BM_ComparisonRefresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication exists, because the platform plugin is chosen at construction;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
