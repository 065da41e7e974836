// SPDX-License-Identifier: GPL-3.0-or-later
// Drags on the diagrams: the chart reports where a line or point went, the test takes the
// value, and the window refreshes (live grids while dragging, the full refresh at the end).
#include "diagrams/diagram_style.h"
#include "evaluation/resulttable.h"
#include "evaluation/thresholdedit.h"
#include "mainwindow/diagram_cpet.h"
#include "mainwindow/diagrams.h"
#include "mainwindow/fmain.h"
#include "mainwindow/schedulegrid.h"
#include "mainwindow/stepgrid.h"
#include "model/test.h"
#include <QComboBox>
#include <QSignalBlocker>
#include <cmath>

using namespace Diagram;

void TDiagrams::wireDrags()
{
    struct TTimeLine
    {
        TChartView *Chart;
        const char *Id;
        TThresholdKind Kind;
    };
    const TTimeLine timeLines[] = {
        {LactateChart(), "IANS", tk_IANS}, {LactateChart(), "IAS", tk_IAS}, {CpetChart(), "AE", tk_AE},
        {CpetChart(), "AT", tk_AT},        {CpetChart(), "RCP", tk_RCP},
    };
    for (const TTimeLine &l : timeLines) {
        TChartLine *line = l.Chart->line(QString::fromLatin1(l.Id));
        const TThresholdKind kind = l.Kind;
        connect(line, &TChartLine::moved, this, [this, kind](double Value) { liveThresholdMoved(kind, Value); });
        connect(line, &TChartLine::released, this, [this, kind](double Value) {
            if (TTest *test = FMain.ActTest()) {
                beginDrag(ek_Threshold);
                EndThresholdDrag(*test, kind, Seconds(Value));
                finishLineDrag();
            }
        });
    }
    // The IAS and IANS lines of the CPET diagram only show where the thresholds are.
    CpetChart()->line(QStringLiteral("IASSpiro"))->setDraggable(false);
    CpetChart()->line(QStringLiteral("IANSSpiro"))->setDraggable(false);

    // On the load diagram only the end of a drag counts.
    struct TLoadLine
    {
        const char *Id;
        TThresholdKind Kind;
    };
    const TLoadLine loadLines[] = {
        {"IANSLoad", tk_IANS}, {"IASLoad", tk_IAS}, {"AELoad", tk_AE}, {"ATLoad", tk_AT}, {"RCPLoad", tk_RCP},
    };
    for (const TLoadLine &l : loadLines) {
        const TThresholdKind kind = l.Kind;
        connect(LoadChart()->line(QString::fromLatin1(l.Id)), &TChartLine::released, this, [this, kind](double Load) {
            if (TTest *test = FMain.ActTest()) {
                beginDrag(ek_Threshold);
                EndThresholdDragAtLoad(*test, kind, Load);
                finishLineDrag();
            }
        });
    }

    connect(LactateChart(), &TChartView::pointMoved, this, &TDiagrams::pointMoved);
    connect(LactateChart(), &TChartView::pointReleased, this, &TDiagrams::pointReleased);
}

void TDiagrams::liveThresholdMoved(TThresholdKind Kind, double Value)
{
    TTest *test = FMain.ActTest();
    if (!test)
        return;
    beginDrag(ek_Threshold);
    MoveThreshold(*test, Kind, Seconds(Value));
    FMain.SetFramedResultColumn(ThresholdResultColumn(Kind));
    FMain.FillResultAndZoneGrids();
    FLoad->SetThresholdLines(test, FMain.VentThresholdsShown());
    redecorate();
    LactateChart()->replot(QCustomPlot::rpQueuedReplot);
}

void TDiagrams::beginDrag(TEditKind Kind)
{
    // A drag is one change of the test from its first move to its release.
    if (!FMain.Session().EditOpen())
        FMain.Session().BeginEdit(Kind);
}

bool TDiagrams::endDrag()
{
    return FMain.Session().EndEdit();
}

void TDiagrams::finishLineDrag()
{
    FMain.SetFramedResultColumn(rc_None);
    // The refresh also shows the model the drag left in the model box (a hand-placed IANS has
    // none); the edit path refreshes when the drag changed the test.
    if (!endDrag())
        FMain.ShowTest();
}

void TDiagrams::pointMoved(TPointSeries *Series, int Index)
{
    TTest *test = FMain.ActTest();
    if (!test)
        return;
    const QString id = Series->objectName();
    if (id == QLatin1String("srHelperLTLow") || id == QLatin1String("srHelperLTHigh")) {
        beginDrag(ek_Threshold);
        crossLinePointsMoved();
        return;
    }
    if (id != QLatin1String("SeriesLactat"))
        return; // a heart rate is taken when it is let go
    beginDrag(ek_StepPoint);
    MoveStepLactate(*test, Series->point(Index).Tag, Series->point(Index).Y);
    SetCurveData(LactateChart()->graph(QStringLiteral("SeriesLactatSpline")), test->Result().Curves.Lactate);
    FMain.MainGrid()->Fill();
}

void TDiagrams::pointReleased(TPointSeries *Series, int Index)
{
    TTest *test = FMain.ActTest();
    if (!test)
        return;
    const QString id = Series->objectName();
    if (id == QLatin1String("SeriesPuls")) {
        beginDrag(ek_StepPoint);
        SetStepHeartRate(*test, Series->point(Index).Tag, Series->point(Index).Y);
    }
    // Every change of the test ends in the one refresh, so the thresholds follow the points.
    if (!endDrag())
        FMain.ShowTest();
}

void TDiagrams::crossLinePointsMoved()
{
    TTest *test = FMain.ActTest();
    TPointSeries *low = LactateChart()->points(QStringLiteral("srHelperLTLow"));
    TPointSeries *high = LactateChart()->points(QStringLiteral("srHelperLTHigh"));
    if (low->count() != 2 || high->count() != 2)
        return;
    const auto toLine = [](const TPointSeries *Series) {
        TLine line;
        line.StartPoint = {Seconds(Series->point(0).X), Series->point(0).Y};
        line.EndPoint = {Seconds(Series->point(1).X), Series->point(1).Y};
        return line;
    };
    SetCrossLines(*test, toLine(low), toLine(high));
    FLactate->SetThresholdLines(test);
    FLoad->SetThresholdLines(test, FMain.VentThresholdsShown());
    FMain.FillResultAndZoneGrids();
    FMain.FillCalendarGrid();
    redecorate();
}
