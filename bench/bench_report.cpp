// SPDX-License-Identifier: GPL-3.0-or-later
// One single-test report as a PDF: a 20-step test with 10,000 raw heart-rate values, its
// training plan with five zones and 28 days, the shipped two-page template with the lactate,
// load and assessment diagrams drawn as vectors (offscreen). Reports the PDF's size.
#include "evaluation/evaluate.h"
#include "frame/folders.h"
#include "frame/numbers.h"
#include "frame/options.h"
#include "model/test.h"
#include "model/trainingprofile.h"
#include "report/reportlayout.h"
#include "report/reportsource.h"
#include "report/templatereader.h"
#include "report/ui/reportcharts.h"
#include "report/ui/reportoutput.h"

#include <QApplication>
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
    const int colors[] = {0xFFC878, 0x6EC85A, 0x3CDCFA, 0x3296FF, 0x3C3CE6};
    for (int z = 0; z < 5; ++z) {
        PTB zone = plan.AddTB();
        zone->Min = bounds[z][0];
        zone->Max = bounds[z][1];
        zone->Name = QStringLiteral("Z%1").arg(z + 1);
        zone->Farbe = colors[z];
    }
    for (int d = 0; d < 28; ++d) {
        PTE day = plan.AddTE();
        day->TB = d % 5;
        day->DauerSec = 3600;
        day->Inhalt = QStringLiteral("Training");
    }
}

void BM_SingleReportPdf(benchmark::State &State)
{
    SetDecimalSeparator(QLatin1Char(','));
    TTest test;
    fillTest(test);
    EvaluateTest(test);
    TReportTemplate tpl;
    QStringList problems;
    const QString file =
        QStringLiteral(TERVALO_SOURCE_DIR "/resources/Reports/Single Reports/DEU/Einzelbericht 2 Seiten.rtm");
    if (!LoadReportTemplate(file, tpl, problems)) {
        State.SkipWithError("template cannot be read");
        return;
    }
    TOptions options;
    qint64 bytes = 0;
    for (auto _ : State) {
        const TReportSource source = SingleReportSource(test, test.Trainingsprofile(), options);
        const TReportDocument doc = LayoutReport(tpl, source);
        const QByteArray pdf = ReportPdfBytes(doc, ReportChartPainter(source));
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    State.counters["pdf_bytes"] = double(bytes);
}
BENCHMARK(BM_SingleReportPdf)->Unit(benchmark::kMillisecond);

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
