// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagrams/diagram_lactate.h"
#include "charts/timeticker.h"
#include "diagrams/diagram_style.h"
#include "evaluation/evaluate.h"
#include "evaluation/literaturemethodcaptions.h"
#include "evaluation/literaturemethodconstruction.h"
#include "evaluation/testcurves.h"
#include "evaluation/zones.h"
#include "frame/chartids.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "model/test.h"
#include "model/trainingplan.h"
#include "model/unitcaptions.h"
#include <algorithm>
#include <cmath>

using namespace Diagram;

namespace {
// A 1 px dotted pen for the IANS guide lines that decorateIANS draws out to the axes.
QPen dotted(const QColor &Color)
{
    return QPen(Color, 1, Qt::DotLine);
}

// The literature method the IANS was taken over from: its fitted curve and its construction in
// a colour of their own (apart from lactate, heart rate, the thresholds and the zones, and dark
// enough for print), named beside its answer.
void decorateTakenOverMethod(TChartView &Chart, QCPAxis *Time, QCPAxis *Lactate, const TTest &Test)
{
    // The construction comes from the test's lactate steps and the method named by IANSMethod; if
    // it is invalid, nothing is drawn.
    const TMethodConstruction c = LiteratureMethodConstruction(LactateStepsOfTest(Test), Test.IANSMethod());
    if (!c.Valid)
        return;
    const QColor colour(150, 75, 0);
    // Above the series: the fit runs close to the lactate curve and would vanish below it.
    TChartDecorations *d = Chart.overlay();
    // Joins consecutive points of Line. Each load is turned into a time through DataFromLoadPoint,
    // because this diagram's key axis is time. It stops at the shorter of Load and Lactate, so a
    // line with fewer than two points draws nothing.
    const auto polyline = [&](const TMethodCurve &Line, const QPen &Pen) {
        for (std::size_t i = 1; i < Line.Load.size() && i < Line.Lactate.size(); ++i)
            d->addLine({{TDecoCoord::At(Time, Days(DataFromLoadPoint(Test, Line.Load[i - 1]).Zeit)),
                         TDecoCoord::At(Lactate, Line.Lactate[i - 1])},
                        {TDecoCoord::At(Time, Days(DataFromLoadPoint(Test, Line.Load[i]).Zeit)),
                         TDecoCoord::At(Lactate, Line.Lactate[i])},
                        Pen});
    };
    // The fitted curve is drawn dashed, and the construction's helper lines are drawn solid and
    // thinner.
    polyline(c.Curve, QPen(colour, 2, Qt::DashLine));
    for (const TMethodCurve &line : c.Lines)
        polyline(line, QPen(colour, 1.5));
    // The label is anchored at the construction's answer, its load turned into time, and names the
    // method through LiteratureMethodCaption.
    TDecoText label{
        {TDecoCoord::At(Time, Days(DataFromLoadPoint(Test, c.Load).Zeit), -8), TDecoCoord::At(Lactate, c.Lactate, -8)},
        Translate(QStringLiteral("%1 (als IANS übernommen)"), QStringLiteral("Diagram_MethodTakenOver"))
            .arg(LiteratureMethodCaption(Test.IANSMethod())),
        PixelFont(11, true),
        colour,
        Qt::AlignRight | Qt::AlignBottom};
    label.Placed = true;
    d->addText(label);
}
} // namespace

// Time is on the bottom axis, lactate on the left, heart rate on the right, and load on an extra
// lower axis from addLowerAxis. The time axis shown to the user is the one visibleKeyAxis returns
// for FTime, so both get the fonts and the ticker.
TLactateDiagram::TLactateDiagram(TChartView *Chart) : FChart(Chart)
{
    PrepareChart(FChart, ChartIdLactate);
    QCPAxisRect *rect = FChart->mainRect();
    FTime = rect->axis(QCPAxis::atBottom);
    FLactate = rect->axis(QCPAxis::atLeft);
    FHeartRate = rect->axis(QCPAxis::atRight);
    FHeartRate->setVisible(true);
    FLoad = FChart->addLowerAxis(0.70, 0.72);
    FLoad->setTickLabelFont(PixelFont(11));
    FLoad->setLabelFont(PixelFont(11, true));
    QCPAxis *shownTime = FChart->visibleKeyAxis(FTime);
    shownTime->setTickLabelFont(PixelFont(11));
    shownTime->setLabelFont(PixelFont(11, true));

    // One ticker object serves both time axes, so their minute:second ticks match.
    QSharedPointer<QCPAxisTicker> ticker(new TMinSecTicker);
    FTime->setTicker(ticker);
    shownTime->setTicker(ticker);
    FTime->grid()->setVisible(false);
    shownTime->grid()->setVisible(false);
    FHeartRate->grid()->setVisible(false);

    // The time axis starts at a fixed 0; only its maximum follows the data.
    TAxisScale time;
    time.AutoMin = false;
    time.Min = 0;
    time.MinOffset = 5;
    time.MaxOffset = 8; // the last measurement is not cut in half
    FChart->setAxisScale(FTime, time);
    TAxisScale lactate;
    lactate.MinOffset = 6; // the lowest point is not cut in half
    lactate.MaxOffset = 10;
    FChart->setAxisScale(FLactate, lactate);
    TAxisScale heartRate;
    // Heart rate starts at a fixed 40; its maximum follows the data.
    heartRate.AutoMin = false;
    heartRate.Min = 40;
    heartRate.MaxOffset = 10;
    FChart->setAxisScale(FHeartRate, heartRate);
    TAxisScale load;
    load.MaxOffset = 14;
    FChart->setAxisScale(FLoad, load);
    ColorAxis(FLactate, Qt::blue);
    ColorAxis(FHeartRate, Qt::red);
    // The series are created once; Fill, SetIANSInterval and SetMethodCurve later find them by the
    // ids given here.
    createSeries();
}

// The order of creation is the drawing order, so later series are drawn on top of earlier ones.
void TLactateDiagram::createSeries()
{
    // Drawn back to front: load, raw signal, curves, helpers, measured points.
    QCPGraph *load = FChart->addGraphSeries(QStringLiteral("SeriesLast"), QStringLiteral("Last"), FTime, FLoad);
    load->setLineStyle(QCPGraph::lsStepRight); // a step's load holds up to its end time
    QColor area = Silver();
    area.setAlpha(204);
    load->setBrush(area);
    load->setPen(QPen(Silver().darker(130), 1));

    // The 95 % interval of the IANS load: a band from the bottom up over its time range.
    QCPGraph *band = FChart->addGraphSeries(QStringLiteral("SeriesIANSBand"), QString(), FTime, FLactate);
    band->setPen(Qt::NoPen);
    band->setBrush(QColor(190, 147, 197, 70));

    QCPGraph *interp =
        FChart->addGraphSeries(QStringLiteral("SeriesLastInterp"), QStringLiteral("Last interp"), FTime, FLoad);
    interp->setPen(QPen(Qt::black, 1, Qt::DotLine));

    QCPGraph *signal =
        FChart->addGraphSeries(QStringLiteral("SeriesPulsSignal"), QStringLiteral("Pulssignal"), FTime, FHeartRate);
    QColor raw(Qt::red);
    raw.setAlpha(110);
    signal->setPen(QPen(raw, 1));

    QCPGraph *hfSpline = FChart->addGraphSeries(QStringLiteral("SeriesHFSpline"), QString(), FTime, FHeartRate);
    hfSpline->setPen(QPen(Qt::red, 2));
    QCPGraph *laSpline = FChart->addGraphSeries(QStringLiteral("SeriesLactatSpline"), QString(), FTime, FLactate);
    laSpline->setPen(QPen(Qt::blue, 2));
    QCPGraph *method = FChart->addGraphSeries(QStringLiteral("SeriesMethodCurve"), QString(), FTime, FLactate);
    method->setPen(QPen(QColor(0, 128, 128), 2, Qt::DashLine));

    // Two helper lines for the crossline model, two points each, that can be dragged freely. They
    // stay hidden until Fill activates them for that model, and SetCrossLinePoints places them.
    const struct
    {
        const char *Id;
        const char *Title;
        QCPScatterStyle::ScatterShape Shape;
    } helpers[] = {
        {"srHelperLTLow", "HelperLTLow", QCPScatterStyle::ssCross},
        {"srHelperLTHigh", "HelperLTHigh", QCPScatterStyle::ssCircle},
    };
    for (const auto &h : helpers) {
        TPointSeries *s =
            FChart->addPointSeries(QString::fromLatin1(h.Id), QString::fromLatin1(h.Title), FTime, FLactate);
        s->setShape(h.Shape);
        s->setSize(12);
        s->setOutline(QPen(Qt::darkGray, 2));
        s->setBrush(Qt::NoBrush);
        s->setConnectPen(QPen(Qt::gray, 2));
        s->setDragMode(TPointSeries::dmFree);
        s->setVisible(false);
    }

    TPointSeries *pulse =
        FChart->addPointSeries(QStringLiteral("SeriesPuls"), QStringLiteral("Puls"), FTime, FHeartRate);
    pulse->setBrush(Qt::red);
    pulse->setDragMode(TPointSeries::dmVertical);
    TPointSeries *lactate =
        FChart->addPointSeries(QStringLiteral("SeriesLactat"), QStringLiteral("Lactat"), FTime, FLactate);
    lactate->setBrush(Qt::blue);
    lactate->setDragMode(TPointSeries::dmVertical);
    for (TPointSeries *s : {pulse, lactate}) {
        s->setShape(QCPScatterStyle::ssDiamond);
        s->setSize(13);
        s->setOutline(QPen(Qt::white, 2));
    }

    // The IAS and IANS lines are vertical at a time; SetThresholdLines sets their positions and
    // whether they are shown.
    TChartLine *ias = FChart->addVerticalLine(QStringLiteral("IAS"), FTime);
    ias->setPen(QPen(IASColor(), 2));
    TChartLine *ians = FChart->addVerticalLine(QStringLiteral("IANS"), FTime);
    ians->setPen(QPen(IANSColor(), 2));
    // The ventilatory lines of this diagram are never shown.
    for (const char *id : {"AELactat", "ATLactat", "RCPLactat"}) {
        TChartLine *l = FChart->addVerticalLine(QString::fromLatin1(id), FTime);
        l->setPen(QPen(Qt::gray, 1, Qt::DotLine));
        l->setDraggable(false);
        l->setActive(false);
    }
}

// Does nothing without a test; the load title follows the test's load unit, and the time title
// goes on the time axis the user sees.
void TLactateDiagram::SetAxisTitles(const TTest *Test)
{
    if (!Test)
        return;
    FLoad->setLabel(UnitCaptionWithUnit(Test->LoadUnit(), true));
    FChart->visibleKeyAxis(FTime)->setLabel(UnitCaptionWithUnit(mgu_time, false));
    FLactate->setLabel(UnitCaptionWithUnit(mgu_Lactate, true));
    FHeartRate->setLabel(UnitCaptionWithUnit(mgu_HR, false));
}

// The series are looked up by their ids before they are cleared. Without a test, only the axes are
// adjusted and a replot is queued, which leaves an empty chart.
void TLactateDiagram::Fill(const TTest *Test)
{
    TPointSeries *lactate = FChart->points(QStringLiteral("SeriesLactat"));
    TPointSeries *pulse = FChart->points(QStringLiteral("SeriesPuls"));
    QCPGraph *load = FChart->graph(QStringLiteral("SeriesLast"));
    QCPGraph *interp = FChart->graph(QStringLiteral("SeriesLastInterp"));
    QCPGraph *signal = FChart->graph(QStringLiteral("SeriesPulsSignal"));
    FChart->clearSeries();
    if (!Test) {
        FChart->adjustAxes();
        FChart->replot(QCustomPlot::rpQueuedReplot);
        return;
    }

    // Manual curve fitting drags the crossing lines instead of the measured points.
    const bool crossline = Test->Model() == tm_Crossline;
    // In the crossline model the helper lines are shown and the measured points cannot be dragged;
    // in every other model the points can be dragged vertically.
    FChart->setSeriesActive(QStringLiteral("srHelperLTLow"), crossline);
    FChart->setSeriesActive(QStringLiteral("srHelperLTHigh"), crossline);
    lactate->setDragMode(crossline ? TPointSeries::dmNone : TPointSeries::dmVertical);
    pulse->setDragMode(crossline ? TPointSeries::dmNone : TPointSeries::dmVertical);

    QVector<QCPGraphData> raw;
    raw.reserve(Test->CountRawData());
    for (int i = 0; i < Test->CountRawData(); ++i) {
        const TSchwelle *r = Test->RawValue(i);
        // Samples with no heart rate are skipped, so the raw trace does not drop to zero.
        if (r && r->HF > 0)
            raw.append(QCPGraphData(Days(r->Zeit), r->HF));
    }
    signal->data()->set(raw, false);

    SetAxisTitles(Test);

    // Lactate counts as present when its mean is non-zero; otherwise the lactate points and spline
    // are switched off.
    const bool hasLactate = Test->MeanValue(mgu_Lactate) != 0;
    for (const char *id : {"SeriesLactat", "SeriesLactatSpline"})
        FChart->setSeriesActive(QString::fromLatin1(id), hasLactate);

    const T_Steps &steps = Test->Steps();
    // Steps after HBEndIndex were measured after the load and are drawn in the AfterLoad colour.
    const int lastMain = Test->HBEndIndex();
    for (int i = 0; i < steps.Count(); ++i) {
        const TSchwelle *s = steps.Items(i);
        const double t = Days(s->Zeit);
        const bool afterLoad = i > lastMain;
        // The load curve starts at time 0 with the first step's load, so the grey area begins at
        // the left edge.
        if (i == 0)
            load->addData(0, s->Last);
        if (s->Lactat > 0)
            lactate->add(t, s->Lactat, afterLoad ? AfterLoad() : LoadPhase(), i);
        if (s->HF > 0)
            pulse->add(t, s->HF, afterLoad ? AfterLoad() : QColor(Qt::red), i);
        load->addData(t, s->Last);
        // A pause adds a drop to zero: a step at 180 with 100 and a pause of 30 adds (180, 100)
        // and then (210, 0), both in Zeit units converted by Days.
        if (s->Pause > 0)
            load->addData(Days(s->Zeit + s->Pause), 0);
        // The dotted interpolation joins the step points directly and ignores pauses.
        interp->addData(t, s->Last);
    }

    // The splines get data only when the test has more than two main steps.
    if (Test->MainStepCount() > 2) {
        const TTestCurves &curves = Test->Result().Curves;
        SetCurveData(FChart->graph(QStringLiteral("SeriesLactatSpline")), curves.Lactate);
        SetCurveData(FChart->graph(QStringLiteral("SeriesHFSpline")), curves.HeartRate);
    }

    // For the crossline model, lactate is fixed to 90 % of the lowest and 110 % of the highest
    // step lactate: 1.2 and 8.0 mmol/l give 1.08 to 8.8. Otherwise the axis is automatic again.
    if (crossline) {
        TAxisScale s = FChart->axisScale(FLactate);
        s.AutoMin = s.AutoMax = false;
        s.Min = Test->GetMinStep().Lactat * 0.9;
        s.Max = Test->GetMaxStep().Lactat * 1.1;
        FChart->setAxisScale(FLactate, s);
    } else {
        FChart->setAxisAutomatic(FLactate);
    }
    FChart->adjustAxes();
    FChart->replot(QCustomPlot::rpQueuedReplot);
}

void TLactateDiagram::SetThresholdLines(const TTest *Test)
{
    // Without a test, hasLactate is false; both lines are then inactive, and the && keeps Test
    // from being dereferenced.
    const bool hasLactate = Test && Test->HasMeasType(mgu_Lactate);
    TChartLine *ians = FChart->line(QStringLiteral("IANS"));
    TChartLine *ias = FChart->line(QStringLiteral("IAS"));
    // A threshold that could not be determined gets no line, except where the user places it.
    const bool placedByHand = Test && Test->Model() == tm_user;
    ians->setActive(hasLactate && (placedByHand || Test->IANS().Zeit > 0));
    ias->setActive(hasLactate && (placedByHand || Test->IAS().Zeit > 0));
    ians->setValue(Test ? Days(Test->IANS().Zeit) : 0);
    ias->setValue(Test ? Days(Test->IAS().Zeit) : 0);
    ians->setColor(IANSColor());
    ias->setColor(IASColor());
    // The ventilatory lines get their positions here, although they are never active.
    if (Test) {
        FChart->line(QStringLiteral("AELactat"))->setValue(Days(Test->AE().Zeit));
        FChart->line(QStringLiteral("ATLactat"))->setValue(Days(Test->AT().Zeit));
        FChart->line(QStringLiteral("RCPLactat"))->setValue(Days(Test->RCP().Zeit));
    }
}

// Acts only for a crossline test. Each helper series must hold exactly two points, a start and an
// end; any other count is first reset to two points at the origin, so setPoint(0) and setPoint(1)
// have points to move.
void TLactateDiagram::SetCrossLinePoints(const TTest *Test)
{
    if (!Test || Test->Model() != tm_Crossline)
        return;
    TPointSeries *low = FChart->points(QStringLiteral("srHelperLTLow"));
    TPointSeries *high = FChart->points(QStringLiteral("srHelperLTHigh"));
    const auto place = [](TPointSeries *Series, const TLine &Line) {
        if (Series->count() != 2) {
            Series->clear();
            Series->add(0, 0);
            Series->add(0, 0);
        }
        Series->setPoint(0, Days(Line.StartPoint.X), Line.StartPoint.Y);
        Series->setPoint(1, Days(Line.EndPoint.X), Line.EndPoint.Y);
    };
    place(low, Test->CrossLineLow());
    place(high, Test->CrossLineHigh());
}

// Both layers are cleared first. The IANS guides need more than two steps, lactate and an IANS
// time. Zones need a plan with zones. The taken-over method needs a named, evaluable method.
// Labels need lactate. The load marks are always drawn.
void TLactateDiagram::Decorate(const TTest *Test, const TTrainingPlan *Plan)
{
    FChart->underlay()->clear();
    FChart->overlay()->clear();
    if (!Test)
        return;
    if (Test->Steps().Count() > 2 && Test->HasMeasType(mgu_Lactate) && Test->IANS().Zeit > 0)
        decorateIANS(*Test);
    if (Plan && Plan->CountTB() > 0 && Test->HasMeasType(mgu_Lactate))
        decorateZones(*Test, *Plan);
    if (!Test->IANSMethod().isEmpty() && TestIsEvaluable(*Test) && Test->HasMeasType(mgu_Lactate))
        decorateTakenOverMethod(*FChart, FTime, FLactate, *Test);
    if (Test->HasMeasType(mgu_Lactate))
        addLabels(*Test);
    addLoadMarks(*Test);
}

void TLactateDiagram::addLoadMarks(const TTest &Test)
{
    // The load of each step above the middle of its plateau.
    QCPAxis *time = FChart->visibleKeyAxis(FTime);
    const QFont font = PixelFont(9);
    const T_Steps &steps = Test.Steps();
    // Each mark needs the step before it, so the first step gets none, and steps without load are
    // skipped.
    for (int i = 1; i < steps.Count(); ++i) {
        const TSchwelle *previous = steps.Items(i - 1);
        const TSchwelle *step = steps.Items(i);
        if (step->Last <= 0)
            continue;
        // The plateau lies between the end of the previous step's pause and this step's time: a
        // previous step at 180 with a pause of 30 and this step at 360 give 270.
        const double middle = (previous->Zeit + previous->Pause + step->Zeit) / 2;
        TDecoText mark{{TDecoCoord::At(time, Days(middle)), TDecoCoord::At(FLoad, step->Last, -1)},
                       FormatUnitValue(Test.LoadUnit(), step->Last),
                       font,
                       Qt::darkGray,
                       Qt::AlignHCenter | Qt::AlignBottom};
        mark.Placed = true;
        FChart->overlay()->addText(mark);
    }
}

// Dotted guides run from the IANS time to the left edge for lactate, to the right edge for heart
// rate, and to the left edge for load, each with its value written beside it.
void TLactateDiagram::decorateIANS(const TTest &Test)
{
    TChartDecorations *d = FChart->underlay();
    const double t = Days(Test.IANS().Zeit);
    const QFont font = PixelFont(10);
    const TDecoCoord atLine = TDecoCoord::At(FTime, t);

    const TDecoCoord lactateY = TDecoCoord::At(FLactate, Test.IANS().Lactat);
    d->addLine({{TDecoCoord::AtEdge(TDecoCoord::edLeft), lactateY}, {atLine, lactateY}, dotted(Qt::blue)});
    TDecoText lactate{{TDecoCoord::At(FTime, t, -60), TDecoCoord::At(FLactate, Test.IANS().Lactat, -12)},
                      FloatToStrFixed(Test.IANS().Lactat, 1) + QStringLiteral(" mmol/l"),
                      font,
                      Qt::blue};
    lactate.Placed = true;
    d->addText(lactate);

    const TDecoCoord hrY = TDecoCoord::At(FHeartRate, Test.IANS().HF);
    d->addLine({{TDecoCoord::AtEdge(TDecoCoord::edRight, -3), hrY}, {atLine, hrY}, dotted(Qt::red)});
    TDecoText heartRate{{TDecoCoord::At(FTime, t, 8), TDecoCoord::At(FHeartRate, Test.IANS().HF, 3)},
                        FloatToStrFixed(Test.IANS().HF, 0) + QStringLiteral(" BPM"),
                        font,
                        Qt::red};
    heartRate.Placed = true;
    d->addText(heartRate);

    // The load guide uses the time axis the user sees, which sits on the same rect as FLoad.
    QCPAxis *time = FChart->visibleKeyAxis(FTime);
    const TDecoCoord loadY = TDecoCoord::At(FLoad, Test.IANS().Last);
    d->addLine({{TDecoCoord::At(time, t), loadY}, {TDecoCoord::AtEdge(TDecoCoord::edLeft), loadY}, dotted(Qt::black)});
    TDecoText load{{TDecoCoord::At(time, t, -60), TDecoCoord::At(FLoad, Test.IANS().Last, -12)},
                   FloatToStrFixed(Test.IANS().Last, 1) + QLatin1Char(' ') + UnitText(Test.LoadUnit()),
                   font,
                   Qt::black};
    load.Placed = true;
    d->addText(load);
}

void TLactateDiagram::decorateZones(const TTest &Test, const TTrainingPlan &Plan)
{
    TChartDecorations *d = FChart->underlay();
    const int count = Plan.CountTB();
    // The caller ensures count > 0. The 25 px next to the axes are shared among the zones: with 3
    // zones s is 8, and the columns run 0–8, 8–16 and 16–24 px after the rounding below.
    const double s = std::round(25.0 / count);
    const QFont font = PixelFont(10);
    QCPAxis *time = FTime;
    for (int i = 0; i < count; ++i) {
        const TTrainingZone *zone = Plan.ZoneAt(i);
        const TSchwelle lower = CalcTB(Test, zone, true);
        const TSchwelle upper = CalcTB(Test, zone, false);
        // A zone with no time for either of its bounds is not drawn.
        if (lower.Zeit <= 0 || upper.Zeit <= 0)
            continue;
        const QColor fill = Blended(zone->Farbe);
        const TDecoCoord x0 = TDecoCoord::At(time, Days(lower.Zeit));
        const TDecoCoord x1 = TDecoCoord::At(time, Days(upper.Zeit));
        // The zone over its lactate range and over its heart-rate range.
        // Narrow zones share a corner: their names find room of their own.
        TDecoBox overLactate{{x0, TDecoCoord::At(FLactate, upper.Lactat)},
                             {x1, TDecoCoord::At(FLactate, lower.Lactat)},
                             fill,
                             QPen(Silver(), 1),
                             10,
                             zone->Name,
                             font};
        overLactate.PlaceText = true;
        d->addBox(overLactate);
        TDecoBox overHeartRate{{x0, TDecoCoord::At(FHeartRate, upper.HF)},
                               {x1, TDecoCoord::At(FHeartRate, lower.HF)},
                               fill,
                               QPen(Silver(), 1),
                               10,
                               zone->Name,
                               font};
        overHeartRate.PlaceText = true;
        d->addBox(overHeartRate);
        // Narrow bars beside the axes, one column per zone.
        const double from = std::round(i * s * 1.01);
        const double to = std::round((i + 1) * s * 0.99);
        const QPen barPen(fill, 1);
        // On the right, the columns start 25 px inside the edge, so the last one ends at or near
        // the edge.
        d->addBox({{TDecoCoord::AtEdge(TDecoCoord::edRight, -25 + from), TDecoCoord::At(FHeartRate, upper.HF)},
                   {TDecoCoord::AtEdge(TDecoCoord::edRight, -25 + to), TDecoCoord::At(FHeartRate, lower.HF)},
                   fill,
                   barPen,
                   0});
        d->addBox({{TDecoCoord::AtEdge(TDecoCoord::edLeft, from), TDecoCoord::At(FLactate, upper.Lactat)},
                   {TDecoCoord::AtEdge(TDecoCoord::edLeft, to), TDecoCoord::At(FLactate, lower.Lactat)},
                   fill,
                   barPen,
                   0});
        d->addBox({{TDecoCoord::AtEdge(TDecoCoord::edLeft, from), TDecoCoord::At(FLoad, upper.Last)},
                   {TDecoCoord::AtEdge(TDecoCoord::edLeft, to), TDecoCoord::At(FLoad, lower.Last)},
                   fill,
                   barPen,
                   0});
    }
}

void TLactateDiagram::addLabels(const TTest &Test)
{
    QCPAxis *time = FChart->visibleKeyAxis(FTime);
    const QFont font = PixelFont(13, true);
    // A threshold with no time gets no label.
    const auto label = [&](double Seconds, const QString &Text, const QColor &Color) {
        if (Seconds <= 0)
            return;
        // 20 px above the bottom of the plot (the load rect, which the visible time axis is on)
        TDecoText text{{TDecoCoord::At(time, Days(Seconds), 5), TDecoCoord::AtEdge(TDecoCoord::edBottom, -20)},
                       Text,
                       font,
                       Color,
                       Qt::AlignLeft | Qt::AlignTop};
        text.Placed = true;
        FChart->overlay()->addText(text);
    };
    label(Test.IAS().Zeit, Translate(QStringLiteral("IAS"), QStringLiteral("General_IAS")), IASColor());
    label(Test.IANS().Zeit, Translate(QStringLiteral("IANS"), QStringLiteral("General_IANS")), IANSColor());
}

void TLactateDiagram::SetIANSInterval(const TTest *Test, double Low, double High)
{
    QCPGraph *graph = FChart->graph(QStringLiteral("SeriesIANSBand"));
    if (!graph)
        return;
    QVector<QCPGraphData> points;
    // Low and High are loads, turned into times. Without a test, or with Low <= 0 or High < Low,
    // the data is emptied and the band disappears; Low equal to High gives a band of zero width.
    if (Test && Low > 0 && High >= Low) {
        const double from = Days(DataFromLoadPoint(*Test, Low).Zeit), to = Days(DataFromLoadPoint(*Test, High).Zeit);
        // Up to the highest lactate measured: the band must not widen the automatic axis.
        double top = 0;
        for (int i = 0; i < Test->Steps().Count(); ++i)
            top = std::max(top, Test->Steps().Items(i)->Lactat);
        points = {QCPGraphData(from, top), QCPGraphData(to, top)};
    }
    graph->data()->set(points, false);
}

// Pairs loads with lactates up to the shorter of the two vectors and turns each load into time;
// without a test, the curve is emptied.
void TLactateDiagram::SetMethodCurve(const TTest *Test, const std::vector<double> &Loads,
                                     const std::vector<double> &Lactates)
{
    QCPGraph *graph = FChart->graph(QStringLiteral("SeriesMethodCurve"));
    if (!graph)
        return;
    QVector<QCPGraphData> points;
    if (Test)
        for (std::size_t i = 0; i < Loads.size() && i < Lactates.size(); ++i)
            points.append(QCPGraphData(Days(DataFromLoadPoint(*Test, Loads[i]).Zeit), Lactates[i]));
    graph->data()->set(points, false);
}
