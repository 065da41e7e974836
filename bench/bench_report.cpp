// SPDX-License-Identifier: GPL-3.0-or-later
// One single-test report as a PDF: a 20-step test with 10,000 raw heart-rate values, its
// training plan with five zones and 28 days, the shipped two-page template with the lactate,
// load and assessment diagrams drawn as vectors (offscreen). Reports the PDF's size.
#include "evaluation/evaluate.h"
#include "frame/folders.h"
#include "frame/numbers.h"
#include "frame/options.h"
#include "model/test.h"
#include "model/trainingplan.h"
#include "report/render/reportcharts.h"
#include "report/render/reportoutput.h"
#include "report/reportlayout.h"
#include "report/reportsource.h"
#include "report/templatereader.h"
#include "testbuilders.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

void BM_SingleReportPdf(benchmark::State &State)
{
    SetDecimalSeparator(QLatin1Char(','));
    TTest test;
    FillSeasonTest(test);
    AddHeartRateRecording(test, 10000);
    AddFiveZonePlan(test);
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
        const TReportSource source = SingleReportSource(test, test.TrainingPlan(), options);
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
