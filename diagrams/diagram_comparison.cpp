// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagrams/diagram_comparison.h"

#include "charts/chartview.h"
#include "diagrams/diagram_style.h"
#include "evaluation/thresholds.h"
#include "frame/chartids.h"
#include "frame/translate.h"
#include "model/unitcaptions.h"

using namespace Diagram;

namespace {

// Tests are told apart by colour and, on grey paper, by the shape of their points.
const QCPScatterStyle::ScatterShape kShapes[] = {QCPScatterStyle::ssCircle,
                                                 QCPScatterStyle::ssSquare,
                                                 QCPScatterStyle::ssTriangle,
                                                 QCPScatterStyle::ssDiamond,
                                                 QCPScatterStyle::ssTriangleInverted,
                                                 QCPScatterStyle::ssCross,
                                                 QCPScatterStyle::ssPlus,
                                                 QCPScatterStyle::ssStar,
                                                 QCPScatterStyle::ssCrossCircle};

// Appends the row index to the kind, so "QuerLac" and row 2 give "QuerLac2"; this keeps the four
// series of each test apart from those of every other test.
QString seriesId(const char *Kind, int Row)
{
    return QString::fromLatin1(Kind) + QString::number(Row);
}

// cm_IAS gives the translated IAS caption, and every other mark gives the IANS caption; DrawMarks
// returns on cm_None before it asks for a caption.
QString markText(TComparisonMark Mark)
{
    return Mark == cm_IAS ? Translate(QStringLiteral("IAS"), QStringLiteral("General_IAS"))
                          : Translate(QStringLiteral("IANS"), QStringLiteral("General_IANS"));
}

} // namespace

// Each load axis stores its TMeasUnit as an int under this property name; loadAxis and DrawMarks
// find a test's axis by comparing against it.
const char *const TComparisonDiagram::UnitProperty = "loadUnit";

// The lactate axis is fixed to 0.5–15 and the heart-rate axis to 40–200, with automatic limits
// switched off, so every comparison shares these value ranges; only the load axes that loadAxis
// creates later follow their data.
TComparisonDiagram::TComparisonDiagram(TChartView *Chart) : FChart(Chart)
{
    PrepareChart(FChart, ChartIdComparison);
    // The legend stands in a row of its own above the plot, so it never covers a curve.
    FChart->setAutoAddPlottableToLegend(false);
    FChart->legend->setVisible(true);
    FChart->legend->setBrush(Qt::NoBrush);
    FChart->legend->setBorderPen(Qt::NoPen);
    FChart->legend->setIconSize(22, 8);
    FChart->legend->setFont(PixelFont(11));
    FChart->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    // The legend fills three entries across before it starts a new row, so seven entries give rows
    // of 3, 3 and 1.
    FChart->legend->setWrap(3);
    // QCustomPlot keeps the legend in the axis rect's inset layout by default; because of this
    // check the legend moves only while it is still there, so preparing the same chart again adds
    // no second row.
    if (FChart->mainRect()->insetLayout()->elements(false).contains(FChart->legend)) {
        FChart->mainRect()->insetLayout()->take(FChart->legend);
        FChart->plotLayout()->insertRow(0);
        FChart->plotLayout()->addElement(0, 0, FChart->legend);
        // A tiny stretch factor holds the legend row to its minimum height, and the axis rect, now
        // in row 1, gets the rest.
        FChart->plotLayout()->setRowStretchFactor(0, 0.001);
    }

    QCPAxisRect *rect = FChart->mainRect();
    QCPAxis *lactate = LactateAxis();
    QCPAxis *heartRate = HeartRateAxis();
    heartRate->setVisible(true);
    for (QCPAxis *axis : rect->axes())
        axis->grid()->setVisible(false);
    // The default bottom axis stays hidden, because each load unit gets a bottom axis of its own;
    // DrawMarks still uses it as a fallback.
    rect->axis(QCPAxis::atBottom)->setVisible(false);
    TAxisScale lactateScale;
    lactateScale.AutoMin = lactateScale.AutoMax = false;
    lactateScale.Min = 0.5;
    lactateScale.Max = 15;
    FChart->setAxisScale(lactate, lactateScale);
    TAxisScale heartRateScale;
    heartRateScale.AutoMin = heartRateScale.AutoMax = false;
    heartRateScale.Min = 40;
    heartRateScale.Max = 200;
    FChart->setAxisScale(heartRate, heartRateScale);
    ColorAxis(lactate, Qt::blue);
    ColorAxis(heartRate, Qt::red);
    // Format "g" with precision 3 writes ticks such as 0.5, 1 and 15 with no trailing zeros.
    lactate->setNumberFormat(QStringLiteral("g"));
    lactate->setNumberPrecision(3);
}

QCPAxis *TComparisonDiagram::LactateAxis() const
{
    return FChart->mainRect()->axis(QCPAxis::atLeft);
}

QCPAxis *TComparisonDiagram::HeartRateAxis() const
{
    return FChart->mainRect()->axis(QCPAxis::atRight);
}

// Tests with the same load unit share one axis: two tests in watts and one in km/h give two load
// axes, created in the order the units first appear.
QCPAxis *TComparisonDiagram::loadAxis(TMeasUnit Unit)
{
    for (QCPAxis *axis : qAsConst(FLoadAxes))
        if (axis->property(UnitProperty).toInt() == int(Unit))
            return axis;
    QCPAxis *axis = FChart->mainRect()->addAxis(QCPAxis::atBottom);
    axis->setProperty(UnitProperty, int(Unit));
    axis->setLabel(UnitCaptionWithUnit(Unit, false));
    axis->setTickLabelFont(PixelFont(11));
    axis->setLabelFont(PixelFont(11, true));
    ColorAxis(axis, Qt::black);
    // Only the first load axis draws grid lines, so later axes, scaled differently, add no second
    // grid.
    axis->grid()->setVisible(FLoadAxes.isEmpty());
    axis->grid()->setPen(QPen(QColor(0, 0, 0, 60), 1, Qt::DotLine));
    axis->setBasePen(QPen(Qt::black, 1));
    TAxisScale scale;
    scale.MinOffset = 10;
    scale.MaxOffset = 10;
    FChart->setAxisScale(axis, scale);
    FLoadAxes.append(axis);
    return axis;
}

// Everything is cleared first (decorations, legend, series, earlier load axes), so Build can run
// again for a new comparison or a new choice.
void TComparisonDiagram::Build(const TComparison &Comparison, const TComparisonChartChoice &Choice)
{
    FChart->underlay()->clear();
    FChart->overlay()->clear();
    FChart->legend->clearItems();
    FChart->removeAllSeries();
    for (QCPAxis *axis : qAsConst(FLoadAxes))
        FChart->mainRect()->removeAxis(axis);
    // removeAxis deletes the axes, so the list must be emptied before loadAxis searches it again.
    FLoadAxes.clear();

    QCPAxis *lactate = LactateAxis();
    QCPAxis *heartRate = HeartRateAxis();
    lactate->setLabel(UnitCaptionWithUnit(mgu_Lactate, true));
    heartRate->setLabel(UnitCaptionWithUnit(mgu_HR, false));
    // The lactate axis starts hidden and appears once any row has lactate points; DrawBand uses
    // this visibility to skip the band when no test has lactate.
    lactate->setVisible(false);

    for (size_t i = 0; i < Comparison.Rows.size(); ++i) {
        const TComparisonRow &row = Comparison.Rows[i];
        const int r = int(i);
        const QColor color = ColorFromBGR(row.Color);
        // Shapes repeat after nine tests: row 9 gets the circle again, like row 0.
        const QCPScatterStyle::ScatterShape shape = kShapes[i % std::size(kShapes)];
        QCPAxis *key = loadAxis(row.LoadUnit);
        if (!lactate->visible() && !row.LactatePoints.empty())
            lactate->setVisible(true);

        // The fits come first so the points are drawn over them: lactate solid, heart rate dashed,
        // both in the test's colour.
        QCPGraph *laFit = FChart->addGraphSeries(seriesId("QuerLacFit", r), row.Name, key, lactate);
        laFit->setPen(QPen(color, 2.2));
        SetCurveData(laFit, row.LactateFit);
        TPointSeries *la =
            FChart->addPointSeries(seriesId("QuerLac", r), QStringLiteral("Lac ") + row.Name, key, lactate);
        QCPGraph *hrFit =
            FChart->addGraphSeries(seriesId("QuerHRFit", r), QStringLiteral("HR fit ") + row.Name, key, heartRate);
        hrFit->setPen(QPen(color, 1.6, Qt::DashLine));
        SetCurveData(hrFit, row.HeartRateFit);
        TPointSeries *hr =
            FChart->addPointSeries(seriesId("QuerHR", r), QStringLiteral("HR ") + row.Name, key, heartRate);
        // Both point series share the shape and outline, but lactate points are filled with the
        // test's colour and heart-rate points are white inside.
        for (TPointSeries *s : {la, hr}) {
            s->setShape(shape);
            s->setSize(7);
            s->setOutline(QPen(color, 1.2));
            s->setBrush(s == la ? QBrush(color) : QBrush(Qt::white));
            // With Choice.Points off, the points are still added but not drawn.
            s->setPointsVisible(Choice.Points);
        }
        for (const TPointD &p : row.LactatePoints)
            la->add(p.X, p.Y);
        for (const TPointD &p : row.HeartRatePoints)
            hr->add(p.X, p.Y);
        // One entry a test, its lactate line; the detailed legend lists every series.
        laFit->addToLegend();
        if (Choice.VerboseLegend) {
            la->addToLegend();
            hrFit->addToLegend();
            hr->addToLegend();
        }
    }
    // Without a test there is no load axis, so the key is added only when there are rows; then
    // FLoadAxes.first() exists.
    if (!Comparison.Rows.empty() && !Choice.VerboseLegend) {
        // What solid and dashed mean, once for all tests.
        QCPGraph *solid = FChart->addGraphSeries(QStringLiteral("QuerKeyLactate"), UnitCaption(mgu_Lactate, false),
                                                 FLoadAxes.first(), lactate);
        solid->setPen(QPen(Qt::black, 2.2));
        solid->addToLegend();
        QCPGraph *dashed = FChart->addGraphSeries(QStringLiteral("QuerKeyHeartRate"), UnitCaption(mgu_HR, false),
                                                  FLoadAxes.first(), heartRate);
        dashed->setPen(QPen(Qt::black, 1.6, Qt::DashLine));
        dashed->addToLegend();
    }
    // DrawMarks and DrawBand clear their own layers, so they draw correctly here and when called
    // alone; adjustAxes runs last, after all the data is in place.
    DrawMarks(Comparison, Choice.Mark);
    DrawBand(Choice.Band);
    FChart->adjustAxes();
}

// Clearing the overlay first lets a change of threshold redraw only the marks; with cm_None the
// overlay stays empty.
void TComparisonDiagram::DrawMarks(const TComparison &Comparison, TComparisonMark Mark)
{
    FChart->overlay()->clear();
    if (Comparison.Rows.empty() || Mark == cm_None)
        return;
    const TComparisonColumn column = Mark == cm_IAS ? cc_IAS : cc_IANS;
    const QString label = markText(Mark);
    for (const TComparisonRow &row : Comparison.Rows) {
        // value.Last is the threshold's load, read from the column that matches the mark; a test
        // without a valid value gets no mark.
        const TComparisonValue &value = row.Values[column];
        if (!value.Valid)
            continue;
        QCPAxis *axis = nullptr;
        // loadAxis keeps units unique, so at most one axis matches.
        for (QCPAxis *a : qAsConst(FLoadAxes))
            if (a->property(UnitProperty).toInt() == int(row.LoadUnit))
                axis = a;
        // If no load axis matches the row's unit (for example, a comparison other than the one
        // last built), the hidden default bottom axis is used.
        if (!axis)
            axis = FChart->mainRect()->axis(QCPAxis::atBottom);
        const QColor color = ColorFromBGR(row.Color);
        // The line runs over the full plot height at the threshold load, measured on the test's
        // own load axis, so tests with different load units are marked on their own scales.
        FChart->overlay()->addLine({{TDecoCoord::At(axis, value.Last), TDecoCoord::AtEdge(TDecoCoord::edBottom)},
                                    {TDecoCoord::At(axis, value.Last), TDecoCoord::AtEdge(TDecoCoord::edTop)},
                                    QPen(color, 1.2)});
        // Above the bottom of the plot beside its line; the labels of several tests find room
        // of their own.
        TDecoText text{{TDecoCoord::At(axis, value.Last, 2), TDecoCoord::AtEdge(TDecoCoord::edBottom, -4)},
                       label + QLatin1Char(' ') + FormatUnitValue(row.LoadUnit, value.Last),
                       PixelFont(12, true),
                       color,
                       Qt::AlignLeft | Qt::AlignBottom};
        text.Placed = true;
        FChart->overlay()->addText(text);
    }
}

// Clearing the underlay first lets the band option be toggled without a rebuild; nothing is drawn
// when the band is switched off or when no test has lactate.
void TComparisonDiagram::DrawBand(bool Show)
{
    FChart->underlay()->clear();
    QCPAxis *lactate = LactateAxis();
    if (!Show || !lactate->visible())
        return;
    // 0xFFAAD5 (blue-green-red) at half transparency.
    QColor band = ColorFromBGR(0xFFAAD5);
    band.setAlpha(128);
    // The box spans the full plot width, between AnaerobicLactateLevel and AerobicLactateLevel on
    // the lactate axis.
    FChart->underlay()->addBox(
        {{TDecoCoord::AtEdge(TDecoCoord::edLeft), TDecoCoord::At(lactate, AnaerobicLactateLevel)},
         {TDecoCoord::AtEdge(TDecoCoord::edRight), TDecoCoord::At(lactate, AerobicLactateLevel)},
         band});
}
