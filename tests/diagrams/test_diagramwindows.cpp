// SPDX-License-Identifier: GPL-3.0-or-later
// The windows around the diagrams: the popup (print, export, single view), the enlarged chart
// that borrows a chart and gives it back, and the zone quick settings.
#include "diagramfixture.h"
#include "findwidget.h"
#include "testhome.h"

#include "evaluation/zones.h"
#include "frame/folders.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/bigchart.h"
#include "mainwindow/diagram_cpet.h"
#include "mainwindow/diagrams.h"
#include "mainwindow/fmain.h"
#include "mainwindow/tbcontroller.h"
#include "mainwindow/zonegrid.h"
#include "model/test.h"
#include "model/trainingplan.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPrinter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

// Each test here gets a new TDiagramWindow from init, filled by FillCyclingTest, and cleanup
// destroys it. Charts lent to the big window, answered dialogs and recorded opened files therefore
// start fresh in every test, so counts such as Opened().size() refer to that test alone.
class TestDiagramWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TDiagramWindow> w;

    // Opens the popup over Chart as a right click does and triggers one of its actions.
    void popupAction(TChartView *Chart, const char *Action)
    {
        // The event carries both the local point (50, 50) and its global position from
        // mapToGlobal. sendEvent delivers it at once, so the chart has set up the shared popup
        // before ChartPopup() is read.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 50), Chart->mapToGlobal(QPoint(50, 50)));
        QApplication::sendEvent(Chart, &event);
        QMenu *menu = w->Diagrams->ChartPopup();
        // The menu is closed before its action is triggered, so the action runs with no popup left
        // open; the QAction objects stay inside the menu and can still be found by object name.
        menu->close();
        QAction *action = menu->findChild<QAction *>(Action);
        // QVERIFY fails the test and returns from this helper only, so trigger() is never called
        // on a null action when the object name is not in the menu.
        QVERIFY(action);
        action->trigger();
    }

    // Checks that a chart was handed back to exactly where it came from: its parent is Page again,
    // it sits at LayoutIndex in the page's box layout, and it has the popup menu it had before it
    // was lent.
    static void verifyOnItsPage(TChartView *Chart, QWidget *Page, int LayoutIndex, QMenu *Popup)
    {
        QCOMPARE(Chart->parentWidget(), Page);
        auto *layout = qobject_cast<QBoxLayout *>(Page->layout());
        QCOMPARE(layout->indexOf(Chart), LayoutIndex);
        QCOMPARE(Chart->popupMenu(), Popup);
    }

private slots:
    void init()
    {
        w = std::make_unique<TDiagramWindow>();
        // The window is shown with a freshly filled cycling test, so the charts hold curves before
        // any export, print or single view is tried.
        w->Show([](TTest &T) { FillCyclingTest(T, 0); });
    }
    void cleanup() { w.reset(); }

    void exportWritesTheBitmapAndOpensIt()
    {
        // Triggering the export action on the load chart writes TV_Chart.bmp into TempFolder();
        // the scripted dialogs record the file as opened instead of launching a viewer.
        popupAction(w->Diagrams->LoadChart(), "Exportieren1");
        const QString file = TempFolder() + "TV_Chart.bmp";
        QCOMPARE(w->Dialogs->Opened(), QStringList{file});
        const QImage image(file);
        // The bitmap is read back from disk, so this checks the written file and not the chart on
        // screen; it must have a fixed 1024 x 768 size whatever the window size.
        QCOMPARE(image.size(), QSize(1024, 768));
    }

    void printShowsTheChartEnlargedAndGivesItBack()
    {
        TChartView *chart = w->Diagrams->LactateChart();
        QWidget *page = chart->parentWidget();
        const QString pdf = w->Home->File("print.pdf");
        // The scripted print dialog calls this callback in place of the user. It redirects the
        // printer to a PDF file so no real printer is needed, and returning true means the dialog
        // was accepted.
        w->Dialogs->AnswerPrint([&](QPrinter &Printer) {
            Printer.setOutputFormat(QPrinter::PdfFormat);
            Printer.setOutputFileName(pdf);
            return true;
        });
        w->Diagrams->PrintChart(chart);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A written PDF starts with the bytes "%PDF-", so five bytes are enough to tell that the
        // print went through to the file.
        QCOMPARE(file.read(5), QByteArray("%PDF-"));
        // Printing goes through the big window; after it the big window must be hidden again and
        // the lactate chart back at index 0 of its page with its popup.
        QVERIFY(!w->Diagrams->BigChart()->isVisible());
        verifyOnItsPage(chart, page, 0, w->Diagrams->ChartPopup());

        // a cancelled print dialog prints nothing
        QFile::remove(pdf);
        w->Dialogs->AnswerPrint([](QPrinter &) { return false; });
        w->Diagrams->PrintChart(chart);
        // The file was removed just before, so it can only exist again if the cancelled dialog
        // still printed.
        QVERIFY(!QFile::exists(pdf));
    }

    void singleViewBorrowsOneChartAtATime()
    {
        TChartView *chart1 = w->Diagrams->LactateChart();
        TChartView *chart3 = w->Diagrams->LoadChart();
        QWidget *page1 = chart1->parentWidget();
        QWidget *page3 = chart3->parentWidget();
        // The load chart's position in its page layout is recorded before lending it, because
        // unlike the lactate chart it is not checked at a fixed index 0.
        const int index3 = qobject_cast<QBoxLayout *>(page3->layout())->indexOf(chart3);
        TFBigChart *big = w->Diagrams->BigChart();

        popupAction(chart3, "Einzelnanzeigen1");
        QVERIFY(big->isVisible());
        QCOMPARE(big->windowTitle(), QString("Lastdarstellung"));
        QCOMPARE(chart3->parentWidget(), big);
        // While a chart is lent its popup menu is null, so a right click on it inside the big
        // window does not open the page popup.
        QCOMPARE(chart3->popupMenu(), nullptr);
        QVERIFY(big->windowFlags() & Qt::WindowStaysOnTopHint);

        // lending another chart returns the first one
        w->Diagrams->ShowSingle(chart1);
        verifyOnItsPage(chart3, page3, index3, w->Diagrams->ChartPopup());
        QCOMPARE(chart1->parentWidget(), big);
        QCOMPARE(big->windowTitle(), QString("Laktatdiagnostik"));

        // Closing the big window gives back the chart it holds, here the lactate chart at index 0
        // of its page.
        big->close();
        verifyOnItsPage(chart1, page1, 0, w->Diagrams->ChartPopup());
        // its popup works again
        QSignalSpy opening(chart1, &TChartView::popupOpening);
        popupAction(chart1, "Exportieren1");
        // One popupOpening and one opened file show that the returned chart again routes right
        // clicks to the shared popup and that its actions work.
        QCOMPARE(opening.count(), 1);
        QCOMPARE(w->Dialogs->Opened().size(), 1);
    }

    void colourButtonsColourTheVentilatoryAxes()
    {
        TCpetControls &c = w->Diagrams->Cpet();
        // The colour dialog is scripted to accept this colour. The click must store it on the
        // button and apply it to both the axis label colour and the axis base pen.
        w->Dialogs->AnswerColor(true, QColor(0, 139, 139));
        c.btnLeftColor->click();
        QCOMPARE(TCpetControls::ButtonColor(c.btnLeftColor), QColor(0, 139, 139));
        QCOMPARE(c.SpiroLeftAxis()->labelColor(), QColor(0, 139, 139));
        QCOMPARE(c.SpiroLeftAxis()->basePen().color(), QColor(0, 139, 139));
        // Now the dialog is cancelled, so the load chart's right axis must keep the colour the
        // button already had, which the test expects to be QColor(128, 0, 128).
        w->Dialogs->AnswerColor(false);
        c.btnLoadRightColor->click();
        QCOMPARE(w->Diagrams->Load().SpiroRightAxis()->labelColor(), TCpetControls::ButtonColor(c.btnLoadRightColor));
        QCOMPARE(TCpetControls::ButtonColor(c.btnLoadRightColor), QColor(128, 0, 128));
    }

    void zoneQuickSettings()
    {
        TTrainingPlan &plan = w->Window->Session().TrainingPlan();
        // Fractional bounds are set on purpose: the spin boxes hold ints, so 70.6 and 85.9 show as
        // 70 and 85 (truncated, not rounded).
        plan.ZoneAt(2)->Min = 70.6;
        plan.ZoneAt(2)->Max = 85.9;
        w->Window->ShowTest();
        const QString before = Find<TZoneGrid>(w->Window.get(), "TBGrid")->Cell(3, 1);
        // Emitting zoneClicked(2) stands in for a click on the third zone in the grid; it opens
        // the zone quick settings with that zone selected.
        emit Find<TZoneGrid>(w->Window.get(), "TBGrid")->zoneClicked(2);
        TFTBController *c = w->Diagrams->TBController();
        QVERIFY(c->isVisible());
        QVERIFY(c->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(c->TBBox->count(), 5);
        QCOMPARE(c->TBBox->currentIndex(), 2);
        QCOMPARE(c->seLowerBound->value(), 70);
        QCOMPARE(c->seUpperBound->value(), 85);
        // showing was no edit
        QCOMPARE(plan.ZoneAt(2)->Min, 70.6);

        const auto zoneBoxRight = [&] {
            return w->Diagrams->LoadChart()->underlay()->boxes().at(2).BottomRight.X.Value;
        };
        const double rightBefore = zoneBoxRight();
        // Any change writes both spin box values back, so Min drops from 70.6 to the shown 70.0
        // while Max becomes 95.
        c->seUpperBound->setValue(95);
        QCOMPARE(plan.ZoneAt(2)->Min, 70.0);
        QCOMPARE(plan.ZoneAt(2)->Max, 95.0);
        // the zone grid and the zone bands follow at once
        QVERIFY(Find<TZoneGrid>(w->Window.get(), "TBGrid")->Cell(3, 1) != before);
        QVERIFY(zoneBoxRight() > rightBefore);
        // The right edge of the zone band on the load chart must equal the end CalcTB computes for
        // the changed zone.
        QCOMPARE(zoneBoxRight(), CalcTB(w->Test(), plan.ZoneAt(2), false).Last);

        // another zone from the box
        c->TBBox->setCurrentIndex(4);
        QCOMPARE(c->TBIndex(), 4);
        QCOMPARE(c->seLowerBound->value(), int(plan.ZoneAt(4)->Min));
        // TBBox holds 5 zones with indices 0 to 4, so index 5 and index -1 are rejected and the
        // selection stays at 4.
        c->SetTBIndex(5); // beyond the last zone
        QCOMPARE(c->TBIndex(), 4);
        c->SetTBIndex(-1);
        QCOMPARE(c->TBIndex(), 4);

        // a plan without zones
        plan.ClearTB();
        w->Window->ShowTest();
        QCOMPARE(c->TBBox->count(), 0);
        QVERIFY(!c->seUpperBound->isEnabled());
        QVERIFY(!c->seLowerBound->isEnabled());
        c->seUpperBound->setValue(50); // nothing to edit, nothing breaks
    }
};

QTEST_MAIN(TestDiagramWindows)
#include "test_diagramwindows.moc"
