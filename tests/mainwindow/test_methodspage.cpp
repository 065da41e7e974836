// SPDX-License-Identifier: GPL-3.0-or-later
// The page of the literature methods in the main window: the table follows the active test,
// the selected method's curve goes onto the lactate diagram, and "Als IANS übernehmen" makes
// the method's load the IANS as a drag of the IANS line would.
#include "mainwindowfixture.h"
#include "testhome.h"

#include "charts/chartview.h"
#include "evaluation/literaturemethodcaptions.h"
#include "evaluation/literaturemethods.h"
#include "evaluation/literaturemethodstable.h"
#include "evaluation/resulttable.h"
#include "frame/options.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/fmain.h"
#include "mainwindow/methodspage.h"
#include "mainwindow/tablegrid.h"
#include "model/test.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

// Each test gets a fresh home folder, scripted dialogs and main window from init, with one
// realistic test file opened as the active test, so no test sees what another one changed.
class TestMethodsPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<TTestHome> home;
    std::unique_ptr<TScriptedDialogs> dialogs;
    // Reset first in cleanup, before the dialogs and the home folder that were created ahead of
    // it.
    std::unique_ptr<TFMain> window;

private slots:
    void init()
    {
        home = std::make_unique<TTestHome>();
        dialogs = std::make_unique<TScriptedDialogs>();
        const QString file = home->File(QStringLiteral("Data/meier.itf"));
        QVERIFY(WriteRealisticTest(file, QStringLiteral("Meier, Anna")));
        window = std::make_unique<TFMain>();
        // Sends the load through a file dialog, so the scripted answer queued below decides which
        // file OpenTests opens.
        window->Options().UseFileDialogForLoad = true;
        window->show();
        // The focus checks in selectionStaysVisible need a window that really is active; without
        // the wait setFocus may not take effect.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        dialogs->AnswerFiles({file});
        window->OpenTests();
        // Stops here when the scripted file did not become the active test, since every test reads
        // ActTest().
        QVERIFY(window->ActTest());
    }
    void cleanup()
    {
        // Tears down in the reverse order of creation.
        window.reset();
        dialogs.reset();
        home.reset();
    }

    void tableShowsTheCoreResults()
    {
        auto *grid = Find<TTableGrid>(window.get(), "MethodsGrid");
        QVERIFY(grid);
        const std::vector<TMethodResult> results = CalcLiteratureMethods(*window->ActTest());
        // Row 0 holds the captions, so a table with n method results has n + 1 rows.
        QCOMPARE(grid->rowCount(), int(results.size()) + 1);
        for (int i = 0; i < int(results.size()); ++i) {
            // Cell takes the column first, then the row: column 0 of row i + 1 names the i-th
            // method, in the order CalcLiteratureMethods returns them.
            QCOMPARE(grid->Cell(0, i + 1), LiteratureMethodCaption(results[size_t(i)].Method));
            // Every method row must explain itself through a tooltip on its first cell.
            QVERIFY(!grid->item(i + 1, 0)->toolTip().isEmpty());
        }
    }

    // The chosen method stays marked when the focus goes elsewhere (the grid never has it).
    void selectionStaysVisible()
    {
        auto *grid = Find<TTableGrid>(window.get(), "MethodsGrid");
        auto *show = Find<QCheckBox>(window.get(), "cbMethodCurve");
        QVERIFY(grid && show);
        // Show the page, so the grid is laid out and painted.
        QWidget *page = grid;
        // The grid sits somewhere below the page named TabSheet9; walking the parents finds that
        // page.
        while (page && page->objectName() != QLatin1String("TabSheet9"))
            page = page->parentWidget();
        QVERIFY(page);
        // The nearest tab widget above the page is switched to it, because a hidden page is
        // neither laid out nor painted and its grab would be empty.
        for (QWidget *w = page->parentWidget(); w; w = w->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
                tabs->setCurrentWidget(page);
                break;
            }
        // Row 3 is the fourth method, since row 0 holds the captions.
        grid->selectRow(3);
        show->setFocus();
        // The checkbox now holds the focus, so what follows shows the colour of a selection
        // without focus.
        QVERIFY(!grid->hasFocus());
        const QImage image = grid->viewport()->grab().toImage();
        auto background = [&](int Row) {
            // A pixel two points inside the top-left corner of the column 1 cell is taken, clear
            // of the grid lines and most likely of the text.
            const QRect cell = grid->visualItemRect(grid->item(Row, 1));
            return image.pixelColor(cell.left() + 2, cell.top() + 2);
        };
        QVERIFY(image.width() > 0);
        // The selected row keeps its fixed selection colour while unfocused; the next row stays
        // white.
        QCOMPARE(background(3), QColor(0xc6, 0xdc, 0xef));
        QCOMPARE(background(4), QColor(Qt::white));
    }

    // The intervals are computed off the window's thread and arrive in the methods grid, the
    // threshold grid's tooltips and as the band of the IANS on the lactate diagram.
    void intervalsArriveWhereTheResultsAre()
    {
        auto *page = Find<TMethodsPage>(window.get(), "TabSheet9");
        auto *grid = Find<TTableGrid>(window.get(), "MethodsGrid");
        auto *results = Find<TTableGrid>(window.get(), "ResultGrid");
        auto *chart = Find<TChartView>(window.get(), "Chart1");
        QVERIFY(page && grid && results && chart);
        // The intervals come from another thread and appear only after a while, so the page is
        // polled for up to 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(page->Intervals() != nullptr, 30000);
        const TThresholdIntervals &intervals = *page->Intervals();
        QVERIFY(intervals.IANS.Valid());
        int dmax = -1;
        // The Dmax row is found by its position in LiteratureMethodNames; the table row is that
        // index plus 1 for the caption row.
        for (int i = 0; i < int(LiteratureMethodNames().size()); ++i)
            if (LiteratureMethodNames()[size_t(i)] == QLatin1String("Dmax"))
                dmax = i;
        QVERIFY(!grid->Cell(mc_Interval, dmax + 1).isEmpty());
        // An interval is written as a range with an en dash between its bounds.
        QVERIFY(results->item(1, rc_IANS)->toolTip().contains(QStringLiteral(" – ")));
        QCPGraph *band = chart->graph(QStringLiteral("SeriesIANSBand"));
        QVERIFY(band);
        // Two points: the lower and the upper bound of the IANS interval.
        QCOMPARE(band->data()->size(), 2);
        // The band follows the lactate axis; it does not stretch it.
        QVERIFY(band->valueAxis()->range().upper < 20);
        // Divided by 86400 to match the key scale of the band's points; the small tolerance
        // absorbs rounding at the bounds.
        const double ians = window->ActTest()->IANS().Zeit / 86400;
        QVERIFY(band->data()->at(0)->key <= ians + 1e-9 && ians - 1e-9 <= band->data()->at(1)->key);
    }

    void takeOverMakesTheIANSUserDefined()
    {
        auto *grid = Find<TTableGrid>(window.get(), "MethodsGrid");
        auto *button = Find<QPushButton>(window.get(), "btnMethodAsIANS");
        QVERIFY(grid && button);
        // The button only works on a selected method, and none is selected after loading.
        QVERIFY(!button->isEnabled()); // nothing chosen yet
        const std::vector<TMethodResult> results = CalcLiteratureMethods(*window->ActTest());
        int dmax = -1;
        // Dmax is looked up in the computed results, so the row and the expected load come from
        // the same list.
        for (int i = 0; i < int(results.size()); ++i)
            if (results[size_t(i)].Method == QLatin1String("Dmax"))
                dmax = i;
        QVERIFY(dmax >= 0 && results[size_t(dmax)].Valid);
        // Plus 1 for the caption row.
        grid->selectRow(dmax + 1);
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);

        const TTest *test = window->ActTest();
        // Taking over the method's load switches the threshold model to user-defined, as a drag of
        // the IANS line does.
        QCOMPARE(test->Model(), tm_user);
        // The taken load may differ by rounding, so up to 0.5 is accepted; on failure the load
        // found is printed.
        QVERIFY2(std::fabs(test->IANS().Last - results[size_t(dmax)].Load) < 0.5,
                 qPrintable(QString::number(test->IANS().Last)));
        auto *model = Find<QComboBox>(window.get(), "ComboBox3");
        // The model combo follows the test's new model.
        QCOMPARE(model->currentIndex(), int(tm_user));
    }

    void selectedCurveIsDrawnOnTheLactateDiagram()
    {
        auto *grid = Find<TTableGrid>(window.get(), "MethodsGrid");
        auto *show = Find<QCheckBox>(window.get(), "cbMethodCurve");
        auto *chart = Find<TChartView>(window.get(), "Chart1");
        QVERIFY(grid && show && chart);
        QCPGraph *curve = chart->graph(QStringLiteral("SeriesMethodCurve"));
        QVERIFY(curve);
        grid->selectRow(1);
        // Selecting a row alone draws nothing; the curve waits for the checkbox.
        QCOMPARE(curve->data()->size(), 0);
        show->setChecked(true);
        // Checked, the method's curve is drawn with more than ten points; unchecked, it is emptied
        // again.
        QVERIFY(curve->data()->size() > 10);
        show->setChecked(false);
        QCOMPARE(curve->data()->size(), 0);
    }
};

QTEST_MAIN(TestMethodsPage)
#include "test_methodspage.moc"
