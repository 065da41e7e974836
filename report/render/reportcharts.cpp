// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/render/reportcharts.h"

#include "charts/chartview.h"
#include "diagrams/diagram_assessment.h"
#include "diagrams/diagram_lactate.h"
#include "diagrams/diagram_load.h"
#include "diagrams/diagram_style.h"
#include "diagrams/gridpaint.h"
#include "diagrams/piechart.h"
#include "evaluation/resulttable.h"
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

TComparisonChartBuilder &comparisonBuilder()
{
    static TComparisonChartBuilder builder;
    return builder;
}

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

void plainComparisonChart(TChartView &Chart, const QList<const TTest *> &Tests)
{
    Diagram::PrepareChart(&Chart, QStringLiteral("QuerChart1"));
    QCPAxisRect *rect = Chart.mainRect();
    QCPAxis *load = rect->axis(QCPAxis::atBottom);
    QCPAxis *lactate = rect->axis(QCPAxis::atLeft);
    QCPAxis *heartRate = rect->axis(QCPAxis::atRight);
    heartRate->setVisible(true);
    Diagram::ColorAxis(lactate, Qt::blue);
    Diagram::ColorAxis(heartRate, Qt::red);
    lactate->setLabel(UnitCaptionWithUnit(mgu_Lactate, true));
    heartRate->setLabel(UnitCaptionWithUnit(mgu_HR, false));
    if (!Tests.isEmpty() && Tests.first())
        load->setLabel(UnitCaptionWithUnit(Tests.first()->LoadUnit(), false));
    lactate->setRange(0.5, 15);
    heartRate->setRange(40, 200);
    Chart.legend->setVisible(true);
    Chart.legend->setFont(Diagram::PixelFont(10));
    Chart.legend->setBrush(Qt::NoBrush);
    Chart.legend->setBorderPen(Qt::NoPen);
    double minLoad = 1e300, maxLoad = -1e300;
    for (int i = 0; i < Tests.size(); ++i) {
        const TTest *test = Tests.at(i);
        if (!test)
            continue;
        const QColor color = ColorFromBGR(TTests::TestColor(i));
        const QString name =
            test->Header.Sportler + QLatin1Char(' ') + FormatUnitValue(mgu_Datetime, test->Header.Testdatum);
        const TTestCurves &curves = test->Curves();
        QCPGraph *la = Chart.addGraphSeries(QStringLiteral("Lac%1").arg(i), name, load, lactate);
        Diagram::SetCurveData(la, curves.LoadLactate);
        la->setPen(QPen(color, 2.5));
        QCPGraph *hr =
            Chart.addGraphSeries(QStringLiteral("HR%1").arg(i), QStringLiteral("HR ") + name, load, heartRate);
        Diagram::SetCurveData(hr, curves.LoadHeartRate);
        hr->setPen(QPen(color, 1.5, Qt::DashLine));
        hr->removeFromLegend();
        for (const TPointD &p : curves.LoadLactate) {
            minLoad = std::min(minLoad, p.X);
            maxLoad = std::max(maxLoad, p.X);
        }
    }
    if (minLoad < maxLoad)
        load->setRange(minLoad, maxLoad);
}

} // namespace

void SetComparisonChartBuilder(TComparisonChartBuilder Builder)
{
    comparisonBuilder() = std::move(Builder);
}

void PaintReportChart(QPainter &Painter, const QRectF &Rect, const QString &ChartId, const TReportSource &Source)
{
    if (Rect.width() < 1 || Rect.height() < 1)
        return;
    const double dpi = Painter.device() ? Painter.device()->logicalDpiX() : kScreenDpi;
    const double toScreen = kScreenDpi / std::max(1.0, dpi);
    const QSize size(std::max(80, qRound(Rect.width() * toScreen)), std::max(60, qRound(Rect.height() * toScreen)));
    const TTest *test = Source.Test;

    if (ChartId == QLatin1String("Chart5")) {
        TPieChart pie;
        pie.SetSlices(PlanPieSlices(Source.Plan));
        prepareOffscreen(pie, size);
        drawSvg(Painter, Rect, size, [&pie](QPainter &P) { pie.render(&P); });
        return;
    }

    TChartView chart;
    prepareOffscreen(chart, size);
    if (ChartId == QLatin1String("Chart1") && test) {
        TLactateDiagram d(&chart);
        d.SetAxisTitles(test);
        d.Fill(test);
        d.SetThresholdLines(test);
        d.SetCrossLinePoints(test);
        Diagram::ColorAxis(d.LactateAxis(), Qt::blue);
        Diagram::ColorAxis(d.HeartRateAxis(), Qt::red);
        d.Decorate(test, &Source.Plan);
    } else if (ChartId == QLatin1String("Chart3") && test) {
        TLoadDiagram d(&chart);
        d.SetAxisTitles(test);
        d.Fill(test);
        d.SetThresholdLines(test, false);
        d.Decorate(test, &Source.Plan, false);
    } else if (ChartId == QLatin1String("Chart4") && test) {
        TAssessmentDiagram d(&chart);
        d.SetTitles();
        d.DrawSetValues(test);
    } else if (ChartId == QLatin1String("QuerChart1")) {
        if (comparisonBuilder())
            comparisonBuilder()(chart, Source.Tests);
        else
            plainComparisonChart(chart, Source.Tests);
    } else {
        return; // "Chart2", the hidden CPET diagram, and unknown names stay empty
    }
    PaintChartVector(Painter, Rect, chart, size);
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
