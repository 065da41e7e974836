// SPDX-License-Identifier: GPL-3.0-or-later
// One live step of dragging the IANS line on the lactate diagram, as the mouse moves it: the
// line takes the pixel's time, the test recomputes the values at its thresholds, the result and
// zone grids are refilled and the lactate chart is drawn again. A 20-step test with 10,000 raw heart-rate
// values, offscreen. One frame at 60 Hz is 16 ms.
#include "frame/folders.h"
#include "mainwindow/diagrams.h"
#include "mainwindow/fmain.h"
#include "model/test.h"
#include "model/trainingplan.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

void MakeTest(TTest &Test)
{
    Test.Steps().Clear();
    Test.ClearRawValues();
    for (int i = 0; i <= 21; ++i) {
        P_Step S = Test.Steps().Add();
        const bool recovery = i == 21;
        S->Zeit = 180.0 * i;
        S->Last = i == 0 || recovery ? 0 : 85 + 15 * i;
        S->HF = recovery ? 150 : 70 + 6 * i;
        S->Lactat = recovery ? 9 : 0.9 + 0.08 * std::exp(0.22 * i);
    }
    Test.SetHBEndIndex(20);
    Test.SetLoadUnit(mgu_ActWatt);
    Test.SetModel(tm_dickhuthBike);
    T_TestHeader header = Test.Header();
    header.Gewicht = 72;
    Test.SetHeader(header);
    const double end = Test.Steps().Items(21)->Zeit;
    for (int i = 0; i < 10000; ++i) {
        TSchwelle *R = Test.AddRawValue();
        R->Device = 30;
        R->Zeit = end * i / 10000.0;
        R->HF = 70 + 130 * R->Zeit / end + 2 * std::sin(i * 0.1);
    }
}

void MakePlan(TTrainingPlan &Plan)
{
    Plan.ClearTB();
    const double bounds[][2] = {{50, 65}, {65, 80}, {80, 92}, {92, 102}, {102, 112}};
    for (const auto &b : bounds) {
        PTrainingZone Zone = Plan.AddTB();
        Zone->Orientierung = to_leist;
        Zone->Bezug = tb_IANS;
        Zone->Min = b[0];
        Zone->Max = b[1];
    }
}

void Send(QWidget *Widget, QEvent::Type Type, const QPointF &Pos, Qt::MouseButtons Buttons)
{
    QMouseEvent event(Type, Pos, Widget->mapToGlobal(Pos), Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      Buttons, Qt::NoModifier);
    QApplication::sendEvent(Widget, &event);
}

void BM_LiveIANSDrag(benchmark::State &State)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Profiles"));
    SetProgramFolder(home.path());
    {
        TFMain window;
        window.resize(1400, 950);
        window.show();
        MakeTest(*window.ActTest());
        MakePlan(window.Session().TrainingPlan());
        window.ShowTest();
        QApplication::processEvents();
        TChartView *chart = window.Diagrams()->LactateChart();
        chart->replot();
        TChartLine *ians = chart->line(QStringLiteral("IANS"));
        QCPAxis *time = ians->keyAxis();
        const double y = chart->lowerRect()->rect().center().y();
        const QPointF start(time->coordToPixel(ians->value()), y);
        Send(chart, QEvent::MouseButtonPress, start, Qt::LeftButton);
        int step = 0;
        for (auto _ : State) {
            // back and forth over 40 pixels, so every step is a real change
            const QPointF at = start + QPointF((step++ % 40) - 20, 0);
            Send(chart, QEvent::MouseMove, at, Qt::LeftButton);
            chart->replot(QCustomPlot::rpImmediateRefresh);
            benchmark::DoNotOptimize(window.ActTest()->IANS().Lactat);
        }
        Send(chart, QEvent::MouseButtonRelease, start, Qt::NoButton);
        State.counters["raw"] = window.ActTest()->CountRawData();
        window.hide();
    }
    SetProgramFolder(QString());
}
BENCHMARK(BM_LiveIANSDrag)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
