// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/render/reportcharts.h"

#include "charts/chartview.h"
#include "diagrams/diagram_assessment.h"
#include "diagrams/diagram_comparison.h"
#include "diagrams/diagram_lactate.h"
#include "diagrams/diagram_load.h"
#include "diagrams/diagram_style.h"
#include "diagrams/gridpaint.h"
#include "diagrams/piechart.h"
#include "evaluation/resulttable.h"
#include "frame/chartids.h"
#include "model/test.h"
#include "model/tests.h"
#include "model/unitcaptions.h"
#include "report/reportsource.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>
#include <QSvgGenerator>
#include <QSvgRenderer>

namespace {

// Charts are built at the size they would have on a screen of this resolution and then drawn
// scaled to their place as vectors, so their fonts and lines keep the proportions of the window.
constexpr double kScreenDpi = 96;

// A chart widget laid out at its size without being shown: it gets the resize a window would
// give it.
void prepareOffscreen(QWidget &Widget, const QSize &Size)
{
    Widget.resize(Size);
    QResizeEvent resized(Size, Size);
    QCoreApplication::sendEvent(&Widget, &resized);
}

void drawSvg(QPainter &Painter, const QRectF &Rect, const QSize &Size, const std::function<void(QPainter &)> &Draw)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(Size);
    svg.setViewBox(QRect(QPoint(0, 0), Size));
    svg.setResolution(static_cast<int>(kScreenDpi));
    {
        QCPPainter painter(&svg);
        painter.setMode(QCPPainter::pmVectorized);
        painter.setMode(QCPPainter::pmNoCaching);
        Draw(painter);
    }
    QSvgRenderer renderer(buffer.data());
    renderer.render(&Painter, Rect);
}

} // namespace

QSize ReportChartSize(const QRectF &Rect, double Dpi)
{
    const double toScreen = kScreenDpi / std::max(1.0, Dpi);
    return QSize(std::max(80, qRound(Rect.width() * toScreen)), std::max(60, qRound(Rect.height() * toScreen)));
}

std::unique_ptr<TChartView> BuildReportChart(const QString &ChartId, const TReportSource &Source, const QSize &Size)
{
    const TTest *test = Source.Test;
    auto chart = std::make_unique<TChartView>();
    prepareOffscreen(*chart, Size);
    if (ChartId == ChartIdLactate && test) {
        TLactateDiagram d(chart.get());
        d.SetAxisTitles(test);
        d.Fill(test);
        d.SetThresholdLines(test);
        d.SetCrossLinePoints(test);
        Diagram::ColorAxis(d.LactateAxis(), Qt::blue);
        Diagram::ColorAxis(d.HeartRateAxis(), Qt::red);
        d.Decorate(test, &Source.Plan);
    } else if (ChartId == ChartIdLoad && test) {
        TLoadDiagram d(chart.get());
        d.SetAxisTitles(test);
        d.Fill(test);
        d.SetThresholdLines(test, false);
        d.Decorate(test, &Source.Plan, false);
    } else if (ChartId == ChartIdAssessment && test) {
        TAssessmentDiagram d(chart.get());
        d.SetTitles();
        d.DrawSetValues(test);
    } else if (ChartId == ChartIdComparison) {
        // The chart the page "Testvergleiche" shows, with the marks and the band as chosen there.
        TComparisonDiagram d(chart.get());
        d.Build(Source.Comparison, Source.ComparisonChoice);
    } else {
        return nullptr;
    }
    // Laid out as it will be drawn, so axes and labels have their places.
    chart->replot(QCustomPlot::rpImmediateRefresh);
    return chart;
}

void PaintReportChart(QPainter &Painter, const QRectF &Rect, const QString &ChartId, const TReportSource &Source)
{
    if (Rect.width() < 1 || Rect.height() < 1)
        return;
    const double dpi = Painter.device() ? Painter.device()->logicalDpiX() : kScreenDpi;
    const QSize size = ReportChartSize(Rect, dpi);
    if (ChartId == ChartIdZonePie) {
        TPieChart pie;
        pie.SetSlices(PlanPieSlices(Source.Plan));
        prepareOffscreen(pie, size);
        drawSvg(Painter, Rect, size, [&pie](QPainter &P) { pie.render(&P); });
        return;
    }
    if (std::unique_ptr<TChartView> chart = BuildReportChart(ChartId, Source, size))
        PaintChartVector(Painter, Rect, *chart, size);
}

void PaintChartVector(QPainter &Painter, const QRectF &Rect, QCustomPlot &Chart, const QSize &Size)
{
    drawSvg(Painter, Rect, Size, [&Chart, &Size](QPainter &P) {
        Chart.toPainter(static_cast<QCPPainter *>(&P), Size.width(), Size.height());
    });
}

TChartPainter ReportChartPainter(const TReportSource &Source)
{
    return [&Source](QPainter &Painter, const QRectF &Rect, const QString &ChartId) {
        PaintReportChart(Painter, Rect, ChartId, Source);
    };
}
