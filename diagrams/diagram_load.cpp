// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagrams/diagram_load.h"
#include "diagrams/diagram_style.h"
#include "evaluation/zones.h"
#include "frame/chartids.h"
#include "frame/translate.h"
#include "model/test.h"
#include "model/trainingplan.h"
#include "model/unitcaptions.h"

using namespace Diagram;

namespace {
// Ids of the four ventilatory series: the two point series come first, then the two interpolated
// graphs. The constructor depends on this order, because index below 2 makes a point series and an
// even index puts the series on the left axis. SetAxisTitles switches all four off.
const char *const SpiroSeries[] = {"SeriesSpiroLeftLoad", "SeriesSpiroRightLoad", "SeriesLoadSpiroLeftInterp",
                                   "SeriesLoadSpiroRightInterp"};
} // namespace

// Every series and line is created here once under a string id; Fill, SetThresholdLines and
// Decorate later only look them up by id, so each id must match the strings used there.
TLoadDiagram::TLoadDiagram(TChartView *Chart) : FChart(Chart)
{
    PrepareChart(FChart, ChartIdLoad);
    QCPAxisRect *rect = FChart->mainRect();
    // Load is the x axis for every series, with lactate on the left and heart rate on the right.
    FLoad = rect->axis(QCPAxis::atBottom);
    FLactate = rect->axis(QCPAxis::atLeft);
    FHeartRate = rect->axis(QCPAxis::atRight);
    FHeartRate->setVisible(true);
    FHeartRate->grid()->setVisible(false);
    // These two extra axes are added after PrepareChart, so they keep their default fonts; they
    // are only used by the ventilatory series.
    FSpiroLeft = rect->addAxis(QCPAxis::atLeft);
    FSpiroRight = rect->addAxis(QCPAxis::atRight);
    FSpiroLeft->setVisible(false);
    FSpiroRight->setVisible(false);

    TAxisScale lactate;
    lactate.MinOffset = 6; // the lowest point is not cut in half
    lactate.MaxOffset = 10;
    FChart->setAxisScale(FLactate, lactate);
    TAxisScale heartRate;
    // The heart-rate axis starts fixed at 40 and does not follow the data downwards; only its top
    // gets an offset.
    heartRate.AutoMin = false;
    heartRate.Min = 40;
    heartRate.MaxOffset = 10;
    FChart->setAxisScale(FHeartRate, heartRate);
    TAxisScale load;
    load.MinOffset = 10;
    load.MaxOffset = 10;
    FChart->setAxisScale(FLoad, load);
    ColorAxis(FLactate, Qt::blue);
    ColorAxis(FHeartRate, Qt::red);

    QCPGraph *laCurve = FChart->addGraphSeries(QStringLiteral("SeriesLoadLactatInterp"), QStringLiteral("Lactatkurve"),
                                               FLoad, FLactate);
    laCurve->setPen(QPen(Qt::blue, 2));
    QCPGraph *hrCurve =
        FChart->addGraphSeries(QStringLiteral("SeriesLoadHFInterp"), QStringLiteral("Pulskurve"), FLoad, FHeartRate);
    hrCurve->setPen(QPen(Qt::red, 2));
    // The four passes give a left point series, a right point series, a left graph and a right
    // graph. The static_cast gives both branches of the conditional the same pointer type.
    for (int i = 0; i < 4; ++i) {
        QCPAxis *axis = i % 2 == 0 ? FSpiroLeft : FSpiroRight;
        QCPAbstractPlottable *s =
            i < 2 ? static_cast<QCPAbstractPlottable *>(
                        FChart->addPointSeries(QString::fromLatin1(SpiroSeries[i]), QString(), FLoad, axis))
                  : FChart->addGraphSeries(QString::fromLatin1(SpiroSeries[i]), QString(), FLoad, axis);
        s->setVisible(false);
    }
    TPointSeries *hr =
        FChart->addPointSeries(QStringLiteral("SeriesHFLoad"), QStringLiteral("Pulswerte"), FLoad, FHeartRate);
    hr->setBrush(Qt::red);
    TPointSeries *la =
        FChart->addPointSeries(QStringLiteral("SeriesLactatLoad"), QStringLiteral("Lactatwerte"), FLoad, FLactate);
    la->setBrush(Qt::blue);
    for (TPointSeries *s : {hr, la}) {
        s->setShape(QCPScatterStyle::ssDiamond);
        s->setSize(11);
        s->setOutline(QPen(Qt::white, 2));
    }

    // Only the IAS and IANS lines start active; the AE, AT and RCP lines stay inactive until
    // SetThresholdLines is called with ShowVentilatory.
    const struct
    {
        const char *Id;
        QColor Color;
        bool Active;
    } lines[] = {
        {"IASLoad", IASColor(), true}, {"IANSLoad", IANSColor(), true}, {"AELoad", AEColor(), false},
        {"ATLoad", ATColor(), false},  {"RCPLoad", RCPColor(), false},
    };
    for (const auto &l : lines) {
        TChartLine *line = FChart->addVerticalLine(QString::fromLatin1(l.Id), FLoad);
        line->setPen(QPen(l.Color, 2));
        line->setActive(l.Active);
    }
}

void TLoadDiagram::SetAxisTitles(const TTest *Test)
{
    // A null test leaves the previous titles in place.
    if (!Test)
        return;
    FLoad->setLabel(UnitCaptionWithUnit(Test->LoadUnit(), false));
    FLactate->setLabel(UnitCaptionWithUnit(mgu_Lactate, true));
    FHeartRate->setLabel(UnitCaptionWithUnit(mgu_HR, false));
    FSpiroLeft->setLabel(UnitCaptionWithUnit(mgu_none, false));
    FSpiroRight->setLabel(UnitCaptionWithUnit(mgu_none, false));
    // This runs on every title update, so the ventilatory series are switched off again whatever
    // test is loaded.
    for (const char *id : SpiroSeries)
        FChart->setSeriesActive(QString::fromLatin1(id), false);
}

void TLoadDiagram::Fill(const TTest *Test)
{
    // Both point series are looked up before clearSeries and filled after it.
    TPointSeries *la = FChart->points(QStringLiteral("SeriesLactatLoad"));
    TPointSeries *hr = FChart->points(QStringLiteral("SeriesHFLoad"));
    FChart->clearSeries();
    // Without a test the chart is left with no data; only the axes are readjusted and a replot is
    // queued.
    if (!Test) {
        FChart->adjustAxes();
        FChart->replot(QCustomPlot::rpQueuedReplot);
        return;
    }
    SetAxisTitles(Test);
    // A test whose mean lactate is 0 has its lactate points and lactate curve deactivated, while
    // heart rate stays visible.
    const bool hasLactate = Test->MeanValue(mgu_Lactate) != 0;
    for (const char *id : {"SeriesLactatLoad", "SeriesLoadLactatInterp"})
        FChart->setSeriesActive(QString::fromLatin1(id), hasLactate);

    const T_Steps &steps = Test->Steps();
    const int lastMain = Test->HBEndIndex();
    // Step 0 is skipped, and the loop is bounded by both HBEndIndex and Count. For example, with 8
    // steps and an end index of 10, it visits steps 1 to 7 only.
    for (int i = 1; i <= lastMain && i < steps.Count(); ++i) {
        const TSchwelle *s = steps.Items(i);
        // A value of 0 counts as not measured and gives no point. The step index i is stored with
        // each point.
        if (s->Lactat > 0)
            la->add(s->Last, s->Lactat, QColor(Qt::blue), i);
        if (s->HF > 0)
            hr->add(s->Last, s->HF, QColor(Qt::red), i);
    }
    // The smoothed curves get data only when the test has at least three main steps.
    if (Test->MainStepCount() > 2) {
        SetCurveData(FChart->graph(QStringLiteral("SeriesLoadLactatInterp")), Test->Result().Curves.LoadLactate);
        SetCurveData(FChart->graph(QStringLiteral("SeriesLoadHFInterp")), Test->Result().Curves.LoadHeartRate);
    }
    FChart->adjustAxes();
    FChart->replot(QCustomPlot::rpQueuedReplot);
}

void TLoadDiagram::SetThresholdLines(const TTest *Test, bool ShowVentilatory)
{
    // The lactate lines depend on HasMeasType, whereas Fill uses the mean lactate. Without a test
    // both lines are inactive and their values are set to 0.
    const bool hasLactate = Test && Test->HasMeasType(mgu_Lactate);
    FChart->line(QStringLiteral("IANSLoad"))->setActive(hasLactate);
    FChart->line(QStringLiteral("IASLoad"))->setActive(hasLactate);
    FChart->line(QStringLiteral("IANSLoad"))->setValue(Test ? Test->IANS().Last : 0);
    FChart->line(QStringLiteral("IASLoad"))->setValue(Test ? Test->IAS().Last : 0);
    // The ventilatory lines need both a test and ShowVentilatory. Their values change only when a
    // test exists, so without one they keep their old positions.
    FChart->line(QStringLiteral("ATLoad"))->setActive(Test && ShowVentilatory);
    FChart->line(QStringLiteral("AELoad"))->setActive(Test && ShowVentilatory);
    FChart->line(QStringLiteral("RCPLoad"))->setActive(Test && ShowVentilatory);
    if (Test) {
        FChart->line(QStringLiteral("AELoad"))->setValue(Test->AE().Last);
        FChart->line(QStringLiteral("ATLoad"))->setValue(Test->AT().Last);
        FChart->line(QStringLiteral("RCPLoad"))->setValue(Test->RCP().Last);
    }
}

void TLoadDiagram::Decorate(const TTest *Test, const TTrainingPlan *Plan, bool ShowVentilatory)
{
    // Both layers are cleared first, so repeated calls do not stack boxes and labels; with no test
    // the chart ends up undecorated.
    FChart->underlay()->clear();
    FChart->overlay()->clear();
    if (!Test)
        return;
    if (Plan) {
        // Each zone of the plan gets a box spanning from the load of its lower bound to the load
        // of its upper bound. A zone is skipped when either bound has a time of 0 or less.
        for (int i = 0; i < Plan->CountTB(); ++i) {
            const TTrainingZone *zone = Plan->ZoneAt(i);
            const TSchwelle lower = CalcTB(*Test, zone, true);
            const TSchwelle upper = CalcTB(*Test, zone, false);
            if (lower.Zeit <= 0 || upper.Zeit <= 0)
                continue;
            const QColor fill = Blended(zone->Farbe);
            const TDecoPoint topLeft{TDecoCoord::At(FLoad, lower.Last), TDecoCoord::AtEdge(TDecoCoord::edTop, 1)};
            const TDecoPoint bottomRight{TDecoCoord::At(FLoad, upper.Last),
                                         TDecoCoord::AtEdge(TDecoCoord::edBottom, -30)};
            FChart->underlay()->addBox({topLeft, bottomRight, fill, QPen(fill, 1), 10});
            // The zone name is anchored at the upper load and aligned right, so it ends at the
            // box's right side. Its bottom offset of -47 is 17 beyond the box's -30.
            TDecoText name{{TDecoCoord::At(FLoad, upper.Last), TDecoCoord::AtEdge(TDecoCoord::edBottom, -30 - 17)},
                           zone->Name,
                           PixelFont(13, true),
                           Qt::black,
                           Qt::AlignRight | Qt::AlignTop};
            name.Placed = true;
            FChart->underlay()->addText(name);
        }
    }
    const QFont font = PixelFont(13, true);
    // The lambda skips records whose time is 0 or less. Otherwise it places the text at the
    // record's load and at the height given by Above. Lactate labels use 20 and ventilatory labels
    // use 30, so the two groups sit at different heights.
    const auto label = [&](const TSchwelle &Record, const QString &Text, const QColor &Color, int Above) {
        if (Record.Zeit <= 0)
            return;
        TDecoText text{{TDecoCoord::At(FLoad, Record.Last, 5), TDecoCoord::AtEdge(TDecoCoord::edBottom, -Above)},
                       Text,
                       font,
                       Color,
                       Qt::AlignLeft | Qt::AlignTop};
        text.Placed = true;
        FChart->overlay()->addText(text);
    };
    if (Test->HasMeasType(mgu_Lactate)) {
        label(Test->IAS(), Translate(QStringLiteral("IAS"), QStringLiteral("General_IAS")), IASColor(), 20);
        label(Test->IANS(), Translate(QStringLiteral("IANS"), QStringLiteral("General_IANS")), IANSColor(), 20);
    }
    // Ventilatory labels depend only on ShowVentilatory and not on whether lactate was measured.
    if (ShowVentilatory) {
        label(Test->AE(), QStringLiteral("AE"), AEColor(), 30);
        label(Test->AT(), QStringLiteral("AT"), ATColor(), 30);
        label(Test->RCP(), QStringLiteral("RCP"), RCPColor(), 30);
    }
}
