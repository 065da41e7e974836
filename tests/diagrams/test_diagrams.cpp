// SPDX-License-Identifier: GPL-3.0-or-later
// The single-test diagrams in the main window, driven by synthesised mouse events: threshold
// lines and points are dragged as a tester does it, the test and the grids follow.
#include "diagramfixture.h"
#include "findwidget.h"
#include "testhome.h"
#include "tests/charts/mousedrag.h"

#include "evaluation/testcurves.h"
#include "evaluation/thresholds.h"
#include "evaluation/zones.h"
#include "frame/numbers.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/diagram_cpet.h"
#include "mainwindow/diagrams.h"
#include "mainwindow/fmain.h"
#include "mainwindow/resultgrid.h"
#include "mainwindow/stepgrid.h"
#include "model/test.h"
#include "model/unitcaptions.h"
#include <QTableWidget>

#include <QComboBox>
#include <QTabWidget>
#include <QtTest>

namespace {
// The load a step-right stairs graph shows at X: the value of the first point at or after X.
double stairsValueAt(const QCPGraph *Graph, double X)
{
    for (auto it = Graph->data()->constBegin(); it != Graph->data()->constEnd(); ++it) {
        // QCustomPlot keeps the data sorted by key, so the first key at or after X lies in the
        // step that covers X. Past the last key the result is 0.
        if (it->key >= X)
            return it->value;
    }
    return 0;
}

// The point where a drag can grab the line: its position on the key axis, half way down the given
// axis rect.
QPointF lineCentre(TChartView *Chart, const QString &Id, QCPAxisRect *Rect)
{
    TChartLine *line = Chart->line(Id);
    return QPointF(line->keyAxis()->coordToPixel(line->value()), Rect->rect().center().y());
}
} // namespace

class TestDiagrams : public QObject
{
    Q_OBJECT

    std::unique_ptr<TDiagramWindow> w;
    // chart1 is the lactate chart over time, chart3 the chart over load.
    TChartView *chart1() { return w->Diagrams->LactateChart(); }
    TChartView *chart3() { return w->Diagrams->LoadChart(); }
    QComboBox *modelBox() { return Find<QComboBox>(w->Window.get(), "ComboBox3"); } // the IANS model
    TResultGrid *resultGrid() { return Find<TResultGrid>(w->Window.get(), "ResultGrid"); }

    void showPage(TChartView *Chart)
    {
        // Switches to the chart's tab and replots, so the pixel positions used by the synthesised
        // mouse are those on screen.
        Find<QTabWidget>(w->Window.get(), "FTBControl")->setCurrentWidget(Chart->parentWidget());
        QApplication::processEvents();
        Chart->replot();
    }

private slots:
    void init()
    {
        w = std::make_unique<TDiagramWindow>();
        // Every test starts from the cycling test with one heart-rate sample per second.
        w->Show([](TTest &T) { FillCyclingTest(T); });
        showPage(chart1());
        QVERIFY(w->Test().IANS().Zeit > 0);
    }
    void cleanup() { w.reset(); }

    void draggingIANSShowsLiveValuesAndEndsUserDefined()
    {
        const double before = w->Test().IANS().Zeit;
        const QPointF from = lineCentre(chart1(), "IANS", chart1()->lowerRect());
        const QPointF to = from + QPointF(-60, 0);
        // The time axis counts days, so multiplying by 86400 gives the seconds the thresholds
        // store.
        const double expected = chart1()->line("IANS")->keyAxis()->pixelToCoord(to.x()) * 86400;
        int liveChecks = 0;
        // Three move steps, each followed by the callback. During the drag the IANS column (5) is
        // framed and shows its values as "=...%".
        MouseDrag(chart1(), from, to, 3, [&](int) {
            // The IANS column shows its share of the maximum and is framed.
            QCOMPARE(w->Window->FramedResultColumn(), 5);
            QCOMPARE(resultGrid()->FrameColumn(), 5);
            QVERIFY2(resultGrid()->Cell(5, 1).contains('=') && resultGrid()->Cell(5, 1).endsWith('%'),
                     qPrintable(resultGrid()->Cell(5, 1)));
            QVERIFY(resultGrid()->Cell(5, 3).contains('='));
            QVERIFY(!resultGrid()->Cell(4, 1).contains('=') || resultGrid()->Cell(4, 1).endsWith('%'));
            ++liveChecks;
        });
        QCOMPARE(liveChecks, 3);
        TTest &test = w->Test();
        QCOMPARE(test.Model(), tm_user);
        QCOMPARE(modelBox()->currentText(), QString("Benutzerdefiniert"));
        // After the drop the frame is gone and the model is user-defined, because a dragged IANS
        // no longer comes from a model.
        QCOMPARE(w->Window->FramedResultColumn(), -1);
        QCOMPARE(resultGrid()->FrameColumn(), -1);
        QVERIFY(!resultGrid()->Cell(5, 1).contains('='));
        QVERIFY(qAbs(test.IANS().Zeit - expected) < 0.5);
        QVERIFY(qAbs(test.IANS().Zeit - before) > 30);
        // The values at the new time are in the record and the line stands there.
        QCOMPARE(test.IANS().Lactat, DataFromTimePoint(test, test.IANS().Zeit).Lactat);
        QVERIFY(qAbs(chart1()->line("IANS")->value() * 86400 - test.IANS().Zeit) < 1e-6);
        QVERIFY(qAbs(chart3()->line("IANSLoad")->value() - test.IANS().Last) < 1e-9);
    }

    void draggingIASKeepsModelAndSurvivesModelSwitch()
    {
        TTest &test = w->Test();
        // A dragged IAS is flagged as manual but keeps the model. Switching the model afterwards
        // recomputes only the IANS, while the dragged IAS stays.
        QVERIFY(!test.Manual_IAS());
        const QPointF from = lineCentre(chart1(), "IAS", chart1()->lowerRect());
        const QPointF to = from + QPointF(45, 0);
        MouseDrag(chart1(), from, to, 4, [&](int) { QCOMPARE(resultGrid()->FrameColumn(), 4); });
        const double dragged = test.IAS().Zeit;
        QVERIFY(test.Manual_IAS());
        QCOMPARE(test.Model(), tm_dickhuthBike);
        QCOMPARE(modelBox()->currentIndex(), int(tm_dickhuthBike));
        QVERIFY(qAbs(dragged - chart1()->line("IAS")->keyAxis()->pixelToCoord(to.x()) * 86400) < 0.5);

        // The combo box index equals the model enum value.
        modelBox()->setCurrentIndex(tm_mader);
        QCOMPARE(test.Model(), tm_mader);
        QCOMPARE(test.IAS().Zeit, dragged);
        QCOMPARE(test.IANS().Zeit, test.Result().AnaerobeSchwelle.Zeit);
    }

    // A tester's dragged IAS, and the zones that hang on it, are what the reopened test shows.
    void draggedIASSurvivesSaveAndReopen()
    {
        const QPointF from = lineCentre(chart1(), "IAS", chart1()->lowerRect());
        MouseDrag(chart1(), from, from + QPointF(-40, 0), 4);
        TTest &test = w->Test();
        QVERIFY(test.Manual_IAS());
        QVERIFY(test.Modified());
        const double dragged = test.IAS().Zeit;
        QVERIFY(std::fabs(CalcIAS(test).Zeit - dragged) > 30); // the search would put it elsewhere
        // The zones shown come from the working plan, which the save puts into the test.
        const double zoneBound = CalcTB(test, w->Window->Session().TrainingPlan().ZoneAt(0), true).Last;
        QVERIFY(zoneBound > 0);

        // The file goes into the temporary home's Data folder, so the reopened window reads
        // exactly what was saved.
        const QString file = w->Home->Path() + QStringLiteral("Data/dragged.itf");
        w->Window->Session().SetActiveFileName(file);
        QVERIFY(w->Window->Session().SaveActiveTest());

        TFMain reopened;
        reopened.OpenTestFiles({file});
        TTest &again = *reopened.ActTest();
        QCOMPARE(again.Filename(), file);
        QVERIFY(again.Manual_IAS());
        QCOMPARE(again.IAS().Zeit, dragged);
        QCOMPARE(CalcTB(again, again.TrainingPlan().ZoneAt(0), true).Last, zoneBound);
    }

    void draggingLactatePointChangesThatStep()
    {
        TPointSeries *lactate = chart1()->points("SeriesLactat");
        int index = -1;
        // The point's Tag is the step index. The loop keeps the last point tagged 5.
        for (int i = 0; i < lactate->count(); ++i)
            if (lactate->point(i).Tag == 5)
                index = i;
        QVERIFY(index >= 0);
        const QPointF from = lactate->pixelOf(index);
        // Moving up means a smaller pixel y, which is a higher lactate. The neighbouring step and
        // the step's time must stay unchanged.
        const QPointF to = from + QPointF(0, -40);
        const double expected = lactate->valueAxis()->pixelToCoord(to.y());
        MouseDrag(chart1(), from, to, 4);
        TTest &test = w->Test();
        QVERIFY(qAbs(test.Steps().Items(5)->Lactat - expected) < 1e-9);
        QVERIFY(test.Steps().Items(5)->Lactat > 2.9);
        QCOMPARE(test.Steps().Items(4)->Lactat, 1.85);
        QCOMPARE(test.Steps().Items(5)->Zeit, 900.0);
        // The main grid shows the new lactate with two decimals.
        QCOMPARE(w->Window->MainGrid()->Cell(3, 6), FloatToStrFixed(expected, 2));
    }

    void draggingHeartRatePointRoundsIt()
    {
        TPointSeries *pulse = chart1()->points("SeriesPuls");
        const QPointF from = pulse->pixelOf(3);
        QCOMPARE(pulse->point(3).Tag, 3);
        MouseDrag(chart1(), from, from + QPointF(0, -25), 2);
        const double hf = w->Test().Steps().Items(3)->HF;
        // Heart rate is stored as a whole number after a drag. The 25 px upward move must raise it
        // above its 141.
        QCOMPARE(hf, std::round(hf));
        QVERIFY(hf > 141);
    }

    void crossingLinePointsMoveTheIANS()
    {
        // In the crossline model the lactate points cannot be dragged. The two-point helper line
        // for the high part can, and moving its end point sets the crosslines by hand and moves
        // the IANS without changing the model.
        modelBox()->setCurrentIndex(tm_Crossline);
        TTest &test = w->Test();
        QCOMPARE(test.Model(), tm_Crossline);
        chart1()->replot();
        TPointSeries *high = chart1()->points("srHelperLTHigh");
        QVERIFY(chart1()->seriesActive("srHelperLTHigh"));
        QCOMPARE(high->count(), 2);
        QCOMPARE(chart1()->points("SeriesLactat")->dragMode(), TPointSeries::dmNone);
        const double before = test.IANS().Zeit;
        QVERIFY(before > 0);
        const QPointF from = high->pixelOf(1);
        MouseDrag(chart1(), from, from + QPointF(-30, 50), 3, [&](int) { QVERIFY(test.CrosslinesSetManually()); });
        QVERIFY(test.CrosslinesSetManually());
        QVERIFY2(qAbs(test.IANS().Zeit - before) > 5,
                 qPrintable(QString("%1 -> %2").arg(before).arg(test.IANS().Zeit)));
        QCOMPARE(test.Model(), tm_Crossline);
        // The line stands at the new IANS and the helpers show the test's lines.
        QVERIFY(qAbs(chart1()->line("IANS")->value() * 86400 - test.IANS().Zeit) < 1e-6);
        // The helper's X is in days, the test's end point in seconds.
        QVERIFY(qAbs(high->point(1).X * 86400 - test.CrossLineHigh().EndPoint.X) < 1e-6);
    }

    void droppingIANSOnTheLoadAxis()
    {
        showPage(chart3());
        const QPointF from = lineCentre(chart3(), "IANSLoad", chart3()->mainRect());
        const QPointF to = from + QPointF(-50, 0);
        // The load axis turns the drop position into a load. Dropping there sets the IANS to that
        // load and makes the model user-defined.
        const double load = w->Diagrams->Load().LoadAxis()->pixelToCoord(to.x());
        MouseDrag(chart3(), from, to, 3);
        TTest &test = w->Test();
        QCOMPARE(test.Model(), tm_user);
        QVERIFY2(qAbs(test.IANS().Last - load) < 0.5, qPrintable(QString("%1 %2").arg(test.IANS().Last).arg(load)));
    }

    void testWithoutLactateShowsNoLactateOrThresholds()
    {
        // All lactate values set to 0 leave no lactate curve and no thresholds, while heart rate
        // is still drawn.
        w->Show([](TTest &T) {
            FillCyclingTest(T, 0);
            for (int i = 0; i < T.Steps().Count(); ++i)
                T.Steps().Items(i)->Lactat = 0;
        });
        for (const char *id : {"SeriesLactat", "SeriesLactatSpline"})
            QVERIFY2(!chart1()->seriesActive(id), id);
        for (const char *id : {"SeriesLactatLoad", "SeriesLoadLactatInterp"})
            QVERIFY2(!chart3()->seriesActive(id), id);
        QVERIFY(chart1()->seriesActive("SeriesPuls"));
        QVERIFY(chart3()->seriesActive("SeriesHFLoad"));
        for (const char *id : {"IAS", "IANS"})
            QVERIFY(!chart1()->line(id)->active());
        for (const char *id : {"IASLoad", "IANSLoad"})
            QVERIFY(!chart3()->line(id)->active());
        for (TChartView *chart : {chart1(), chart3()}) {
            for (const TDecoText &t : chart->overlay()->texts())
                QVERIFY2(t.Text != "IAS" && t.Text != "IANS", qPrintable(t.Text));
        }
        // and the line cannot be grabbed where it would stand
        const QPointF at(chart1()->line("IANS")->keyAxis()->coordToPixel(chart1()->line("IANS")->value()),
                         chart1()->lowerRect()->rect().center().y());
        // A drag where the inactive IANS line would stand grabs nothing, so the model stays as it
        // was.
        MouseDrag(chart1(), at, at + QPointF(40, 0));
        QCOMPARE(w->Test().Model(), tm_dickhuthBike);
    }

    void stepsAfterEndOfLoadAreLimeAndNotOnTheLoadChart()
    {
        TTest &test = w->Test();
        QCOMPARE(test.HBEndIndex(), 8);
        for (const char *id : {"SeriesLactat", "SeriesPuls"}) {
            TPointSeries *s = chart1()->points(id);
            // The lactate chart draws all 11 steps. Steps after HBEndIndex 8 are lime (0, 255, 0).
            // The load chart draws only load steps 1 to 8, without rest and recovery.
            QCOMPARE(s->count(), 11);
            for (const TChartPoint &p : s->points()) {
                const QColor during = QString(id) == "SeriesLactat" ? QColor(Qt::blue) : QColor(Qt::red);
                QCOMPARE(p.Color, p.Tag > 8 ? QColor(0, 255, 0) : during);
            }
        }
        for (const char *id : {"SeriesLactatLoad", "SeriesHFLoad"}) {
            TPointSeries *s = chart3()->points(id);
            QCOMPARE(s->count(), 8);
            for (const TChartPoint &p : s->points())
                QVERIFY(p.Tag >= 1 && p.Tag <= 8);
        }
        // Ending the load earlier turns the last load step lime as well.
        test.SetHBEndIndex(7);
        w->Window->ShowTest();
        QCOMPARE(chart1()->points("SeriesLactat")->point(8).Color, QColor(0, 255, 0));
        QCOMPARE(chart3()->points("SeriesLactatLoad")->count(), 7);
    }

    void pauseDropsTheLoadProfile()
    {
        w->Show(FillRunningTest);
        const QCPGraph *load = chart1()->graph("SeriesLast");
        QCOMPARE(load->lineStyle(), QCPGraph::lsStepRight);
        // Keys are in days. The first step ends at 180 s and its pause runs to 210 s, so 195 s
        // lies in the pause and shows load 0.
        const double day = 86400;
        QCOMPARE(stairsValueAt(load, 100 / day), 8.0);   // during the first step
        QCOMPARE(stairsValueAt(load, 195 / day), 0.0);   // 15 s into its 30 s pause
        QCOMPARE(stairsValueAt(load, 215 / day), 10.0);  // the next step runs
        QCOMPARE(stairsValueAt(load, 1215 / day), 18.0); // the last step has no pause
    }

    void axisTitlesFollowTheLoadUnit()
    {
        QCOMPARE(w->Diagrams->Load().LoadAxis()->label(), UnitCaptionWithUnit(mgu_ActWatt, false));
        QCOMPARE(w->Diagrams->Lactate().LoadAxis()->label(), UnitCaptionWithUnit(mgu_ActWatt, true));
        QVERIFY(w->Diagrams->Lactate().LoadAxis()->label().contains("Watt"));
        w->Show(FillRunningTest);
        QCOMPARE(w->Diagrams->Load().LoadAxis()->label(), UnitCaptionWithUnit(mgu_Actkmh, false));
        QVERIFY(w->Diagrams->Lactate().LoadAxis()->label().contains("km/h"));
        QCOMPARE(w->Diagrams->Lactate().LactateAxis()->label(), UnitCaptionWithUnit(mgu_Lactate, true));
        // The CPET grid's row 1 caption follows the load unit, written without the unit flag.
        QCOMPARE(w->Diagrams->Cpet().SpiroGrid->item(1, 0)->text(), UnitCaptionWithUnit(mgu_Actkmh, false));
    }

    void fewStepsShowPointsOnlyAndNoTestClearsAll()
    {
        // With only two points there is no spline or interpolation, only the points.
        w->Window->NewEmptyTest(); // two steps: rest and one load step
        QCOMPARE(chart1()->points("SeriesLactat")->count(), 2);
        QCOMPARE(chart1()->graph("SeriesLactatSpline")->data()->size(), 0);
        QCOMPARE(chart3()->graph("SeriesLoadLactatInterp")->data()->size(), 0);

        // closing every test leaves nothing to draw
        while (w->Window->ActTest()) {
            // Closing a test of four or more steps asks whether to save. The scripted answer is
            // No, and it must be set before CloseTest asks.
            if (w->Window->ActTest()->Steps().Count() >= 4)
                w->Dialogs->AnswerMessage(mrNo); // do not save
            w->Window->CloseTest();
        }
        for (TChartView *chart : {chart1(), chart3()}) {
            for (int i = 0; i < chart->plottableCount(); ++i) {
                bool found = false;
                // getKeyRange reports found as false for a plottable with no data.
                chart->plottable(i)->getKeyRange(found);
                QVERIFY2(!found, qPrintable(chart->plottable(i)->objectName()));
            }
            QVERIFY(chart->underlay()->boxes().isEmpty());
            QVERIFY(chart->overlay()->texts().isEmpty());
        }
        QVERIFY(!chart1()->line("IANS")->active());
        QCOMPARE(w->Diagrams->AssessmentChart()->bars("SeriesSetValues")->data()->size(), 0);
    }

    void zoneBoxesFollowThePlan()
    {
        // Five load zones relative to the IANS: one box over lactate and one over heart rate,
        // three bars each.
        QCOMPARE(chart1()->underlay()->boxes().size(), 5 * 5);
        QCOMPARE(chart3()->underlay()->boxes().size(), 5);
        w->Window->Session().TrainingPlan().ClearTB();
        w->Window->ShowTest();
        // With the plan emptied and the test shown again, no zone boxes are drawn.
        QCOMPARE(chart1()->underlay()->boxes().size(), 0);
        QCOMPARE(chart3()->underlay()->boxes().size(), 0);
        // the IANS guide lines stay
        QCOMPARE(chart1()->underlay()->lines().size(), 3);
    }
};

QTEST_MAIN(TestDiagrams)
#include "test_diagrams.moc"
