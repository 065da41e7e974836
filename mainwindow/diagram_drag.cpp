// SPDX-License-Identifier: GPL-3.0-or-later
// Drags on the diagrams: the chart reports where a line or point went, the test takes the
// value, and the window refreshes (live grids while dragging, the full refresh at the end).
#include "mainwindow/diagram_cpet.h"
#include "mainwindow/diagram_style.h"
#include "mainwindow/diagrams.h"
#include "mainwindow/fmain.h"
#include "mainwindow/schedulegrid.h"
#include "mainwindow/stepgrid.h"
#include "model/test.h"
#include <QComboBox>
#include <QSignalBlocker>
#include <cmath>

using namespace Diagram;

namespace {
// Codes of the dragged line, which are also the result-grid columns framed while dragging.
constexpr int CodeIAS = 4;
constexpr int CodeIANS = 5;
constexpr int CodeAE = 6;
constexpr int CodeAT = 7;
constexpr int CodeRCP = 8;
} // namespace

void TDiagrams::wireDrags()
{
    struct TTimeLine
    {
        TChartView *Chart;
        const char *Id;
        int Code;
        TSchwelle TTest::*Record;
        bool UserModel;
    };
    const TTimeLine timeLines[] = {
        {Chart1(), "IANS", CodeIANS, &TTest::IANS, true}, {Chart1(), "IAS", CodeIAS, &TTest::IAS, false},
        {Chart2(), "AE", CodeAE, &TTest::AE, false},      {Chart2(), "AT", CodeAT, &TTest::AT, false},
        {Chart2(), "RCP", CodeRCP, &TTest::RCP, false},
    };
    for (const TTimeLine &l : timeLines) {
        TChartLine *line = l.Chart->line(QString::fromLatin1(l.Id));
        const int code = l.Code;
        const auto record = l.Record;
        const bool userModel = l.UserModel;
        connect(line, &TChartLine::moved, this, [this, code, record](double Value) {
            if (TTest *test = FMain.ActTest())
                liveThresholdMoved(code, test->*record, Value);
        });
        connect(line, &TChartLine::released, this, [this, record, userModel](double Value) {
            if (TTest *test = FMain.ActTest())
                thresholdReleased(test->*record, Value, userModel);
        });
    }
    // The IAS and IANS lines of the CPET diagram only show where the thresholds are.
    Chart2()->line(QStringLiteral("IASSpiro"))->setDraggable(false);
    Chart2()->line(QStringLiteral("IANSSpiro"))->setDraggable(false);

    // On the load diagram only the end of a drag counts.
    struct TLoadLine
    {
        const char *Id;
        TSchwelle TTest::*Record;
        bool UserModel;
    };
    const TLoadLine loadLines[] = {
        {"IANSLoad", &TTest::IANS, true}, {"IASLoad", &TTest::IAS, false}, {"AELoad", &TTest::AE, false},
        {"ATLoad", &TTest::AT, false},    {"RCPLoad", &TTest::RCP, false},
    };
    for (const TLoadLine &l : loadLines) {
        const auto record = l.Record;
        const bool userModel = l.UserModel;
        connect(Chart3()->line(QString::fromLatin1(l.Id)), &TChartLine::released, this,
                [this, record, userModel](double Value) {
                    if (TTest *test = FMain.ActTest())
                        loadLineReleased(test->*record, Value, userModel);
                });
    }

    connect(Chart1(), &TChartView::pointMoved, this, &TDiagrams::pointMoved);
    connect(Chart1(), &TChartView::pointReleased, this, &TDiagrams::pointReleased);
}

void TDiagrams::liveThresholdMoved(int Code, TSchwelle &Record, double Value)
{
    TTest *test = FMain.ActTest();
    Record.Zeit = Seconds(Value);
    if (Code == CodeIAS)
        test->Manual_IAS = true;
    FMain.TBGridActChangeCol = Code;
    test->CalcDerivedIANSParameter();
    FMain.FillResultAndZoneGrids();
    FLoad->SetThresholdLines(test, !FMain.ThreshOFF);
    redecorate();
    Chart1()->replot(QCustomPlot::rpQueuedReplot);
}

void TDiagrams::thresholdReleased(TSchwelle &Record, double Value, bool UserModel)
{
    Record.Zeit = Seconds(Value);
    finishLineDrag(UserModel);
}

void TDiagrams::loadLineReleased(TSchwelle &Record, double Load, bool UserModel)
{
    TTest *test = FMain.ActTest();
    Record.Zeit = test->DataFromLoadPoint(Load).Zeit;
    if (&Record == &test->IAS)
        test->Manual_IAS = true;
    finishLineDrag(UserModel);
}

void TDiagrams::finishLineDrag(bool UserModel)
{
    FMain.TBGridActChangeCol = -1;
    if (UserModel) {
        // A hand-placed IANS belongs to no model any more.
        FMain.ActTest()->SetModel(tm_user);
        const QSignalBlocker block(FMain.ComboBox3);
        FMain.ComboBox3->setCurrentIndex(tm_user);
    }
    FMain.ShowTest();
}

void TDiagrams::pointMoved(TPointSeries *Series, int Index)
{
    TTest *test = FMain.ActTest();
    if (!test)
        return;
    const QString id = Series->objectName();
    if (id == QLatin1String("srHelperLTLow") || id == QLatin1String("srHelperLTHigh")) {
        crossLinePointsMoved();
        return;
    }
    if (id != QLatin1String("SeriesLactat"))
        return; // a heart rate is taken when it is let go
    TSchwelle *step = test->Steps().Items(Series->point(Index).Tag);
    if (!step)
        return;
    step->Lactat = std::max(0.0, Series->point(Index).Y);
    test->BuildCurves();
    SetCurveData(Chart1()->graph(QStringLiteral("SeriesLactatSpline")), test->Curves().Lactate);
    FMain.MainGrid->Fill();
}

void TDiagrams::pointReleased(TPointSeries *Series, int Index)
{
    TTest *test = FMain.ActTest();
    if (!test)
        return;
    const QString id = Series->objectName();
    if (id == QLatin1String("SeriesPuls")) {
        if (TSchwelle *step = test->Steps().Items(Series->point(Index).Tag))
            step->HF = std::max(0.0, std::round(Series->point(Index).Y));
    }
    // Every change of the test ends in the one refresh, so the thresholds follow the points.
    FMain.ShowTest();
}

void TDiagrams::crossLinePointsMoved()
{
    TTest *test = FMain.ActTest();
    TPointSeries *low = Chart1()->points(QStringLiteral("srHelperLTLow"));
    TPointSeries *high = Chart1()->points(QStringLiteral("srHelperLTHigh"));
    if (low->count() != 2 || high->count() != 2)
        return;
    const auto toLine = [](const TPointSeries *Series) {
        TLine line;
        line.StartPoint = {Seconds(Series->point(0).X), Series->point(0).Y};
        line.EndPoint = {Seconds(Series->point(1).X), Series->point(1).Y};
        return line;
    };
    test->CrossLineLow = toLine(low);
    test->CrossLineHigh = toLine(high);
    test->CrosslinesSetManually = true;
    test->CalcThresholds();
    FLactate->SetThresholdLines(test);
    FLoad->SetThresholdLines(test, !FMain.ThreshOFF);
    FMain.FillResultAndZoneGrids();
    FMain.TPGrid->Fill(test, FMain.Session().Trainingsprofile());
    redecorate();
}
