// SPDX-License-Identifier: GPL-3.0-or-later
// The page "Testvergleiche": tests added and taken out through the grid's popup (questions
// answered by script), the grid against the single-test result grids, load axes per unit, the
// 2-4 mmol/l band, threshold marks, legend and points. With TERVALO_SCREENSHOT_DIR set the
// window is saved with three tests of one athlete over a season, in German and English.
#include "mainwindowfixture.h"
#include "testhome.h"

#include "charts/chartview.h"
#include "diagrams/gridpaint.h"
#include "frame/language.h"
#include "frame/options.h"
#include "frame/ui/languagewindows.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/comparisonview.h"
#include "mainwindow/fmain.h"
#include "mainwindow/resultgrid.h"
#include "mainwindow/tablegrid.h"
#include "mainwindow/testbox.h"
#include "model/test.h"
#include "model/tests.h"
#include "model/unitcaptions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace {

// Turns a calendar date into a whole-day count from the fixed origin date 1899-12-30; the day
// after that origin gives 1.0. Callers add a fraction on top, as writeSeasonTest does with 0.4.
double day(int Year, int Month, int Day)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(Year, Month, Day)));
}

// The realistic cycling test of one athlete later in the season: every load step Gain watts
// higher and the lactate a little lower.
bool writeSeasonTest(const QString &File, int Month, double Gain, double LactateFactor)
{
    // Starts from the same realistic test as the other tests, so the only differences between the
    // season files are Gain, LactateFactor and the date.
    TTest test;
    FillRealisticTest(test);
    // The loop runs from step 1 through HBEndIndex inclusive, so step 0 and any step after
    // HBEndIndex keep their values. For example, with Gain 15 and factor 0.9, a step of 100 W and
    // 4.0 mmol/l becomes 115 W and 3.6 mmol/l.
    for (int i = 1; i <= test.HBEndIndex(); ++i) {
        test.Steps().Items(i)->Last += Gain;
        test.Steps().Items(i)->Lactat *= LactateFactor;
    }
    T_TestHeader header = test.Header();
    // Each season file is dated the 12th of its Month, so the three files differ in date as well.
    header.Testdatum = day(2024, Month, 12) + 0.4;
    test.SetHeader(header);
    return test.Save(File);
}

// The running version in km/h, for a second load axis.
bool writeRunningTest(const QString &File, const QString &Athlete)
{
    TTest test;
    FillRealisticTest(test);
    // The loads become i + 7, so step 1 is 8 and step 2 is 9. The unit is switched to km/h only
    // afterwards, so it applies to these loads.
    for (int i = 1; i <= test.HBEndIndex(); ++i)
        test.Steps().Items(i)->Last = 7 + i;
    test.SetLoadUnit(mgu_Actkmh);
    T_TestHeader header = test.Header();
    header.Sportler = Athlete;
    test.SetHeader(header);
    return test.Save(File);
}

double number(const QString &Text)
{
    // Works on a copy so the caller's text is kept. It accepts both decimal separators, so "3,5"
    // and "3.5" both give 3.5; unreadable text gives 0.
    return QString(Text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

} // namespace

// Each private slot is one case, and init and cleanup run around every case, so no case sees
// another's tests, window or scripted answers.
class TestComparison : public QObject
{
    Q_OBJECT

    std::unique_ptr<TTestHome> home;
    // Queues the answers that message boxes, file dialogs and modal dialogs receive in place of a
    // user. Asked() and Unanswered() show what was used.
    std::unique_ptr<TScriptedDialogs> dialogs;
    std::unique_ptr<TFMain> window;
    // Holds the March, June and September files in that order, so test index 0, 1 and 2 always
    // mean these three months.
    QStringList season;

    QString data(const QString &Name) const { return home->File(QStringLiteral("Data/") + Name); }
    // All four lookups below find their widget by object name inside the window, so a renamed
    // widget makes them fail.
    QComboBox *testBox() const { return Find<QComboBox>(window.get(), "cbTestSelect"); }
    TComparisonView *view() const { return window->Comparison(); }
    TTableGrid *grid() const { return Find<TTableGrid>(window.get(), "QuerGrid"); }
    TChartView *chart() const { return Find<TChartView>(window.get(), "QuerChart1"); }
    // The entries of the legend (a wrapped legend keeps empty cells).
    int legendEntries() const
    {
        int count = 0;
        // Adds the bool 0 or 1 for each legend slot, so only occupied slots are counted.
        for (int k = 0; k < chart()->legend->itemCount(); ++k)
            count += chart()->legend->item(k) != nullptr;
        return count;
    }

    void showPage() { window->MainPages()->setCurrentIndex(TComparisonView::PageIndex); }
    void addTests(const QStringList &Files)
    {
        // The file answer has to be queued before the action fires, because the add action opens
        // the file dialog at once and takes the queued answer. "Hinzufgen1" is the action's object
        // name as it stands.
        dialogs->AnswerFiles(Files);
        view()->GridPopup->findChild<QAction *>(QStringLiteral("Hinzufgen1"))->trigger();
    }

private slots:
    void init()
    {
        home = std::make_unique<TTestHome>();
        dialogs = std::make_unique<TScriptedDialogs>();
        // March is the unchanged base (gain 0, factor 1.0). June adds 15 W per step with lactate
        // ×0.9, and September adds 30 W with lactate ×0.82.
        season = QStringList{data("maerz.itf"), data("juni.itf"), data("september.itf")};
        QVERIFY(writeSeasonTest(season[0], 3, 0, 1.0));
        QVERIFY(writeSeasonTest(season[1], 6, 15, 0.9));
        QVERIFY(writeSeasonTest(season[2], 9, 30, 0.82));
        window = std::make_unique<TFMain>();
        // Makes loading go through the file dialog, so addTests can supply the files by script.
        window->Options().UseFileDialogForLoad = true;
        window->resize(1280, 800);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Drops whatever was asked during startup, so Asked() and Unanswered() cover only the case
        // itself.
        dialogs->Clear();
    }
    void cleanup()
    {
        // The window is destroyed first, while the scripted dialogs and the temporary home it may
        // still use are still alive.
        window.reset();
        dialogs.reset();
        home.reset();
    }

    void pageIsShownAndEmptyWithoutTests()
    {
        QVERIFY(window->MainPages()->isTabVisible(TComparisonView::PageIndex));
        // CloseTest asks about saving the start test; answering No discards it, leaving the page
        // with no test.
        dialogs->AnswerMessage(mrNo);
        window->CloseTest();
        showPage();
        // Only the header row is left. Note that Cell takes the column first and the row second.
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(grid()->Cell(0, 0), QStringLiteral("Test"));
        QCOMPARE(chart()->plottableCount(), 0);
    }

    void addThreeTestsAndTakeOneOut()
    {
        showPage();
        addTests(season);
        // The untouched start test gave way.
        QCOMPARE(window->Session().Tests().Count(), 3);
        QCOMPARE(grid()->rowCount(), 4);
        for (int i = 0; i < 3; ++i) {
            // Rows 1–3 follow the order of the added files. Column 0 holds the athlete's name and
            // is coloured by the test's index.
            QVERIFY(grid()->Cell(0, i + 1).startsWith(QStringLiteral("Mustermann, Max ")));
            QCOMPARE(grid()->CellColor(0, i + 1), TTests::TestColor(i));
            // Column 5 is the IANS column (see gridEqualsTheResultGrids). A filled cell means the
            // test was evaluated.
            QVERIFY(!grid()->Cell(5, i + 1).isEmpty());
        }

        // The popup offers taking out only over a test row.
        grid()->setCurrentCell(0, 0);
        // Emitting aboutToShow runs the popup's enable logic without opening the menu.
        // "estlschen1" is the action's name as it stands.
        emit view()->GridPopup->aboutToShow();
        QAction *remove = view()->GridPopup->findChild<QAction *>(QStringLiteral("estlschen1"));
        QVERIFY(!remove->isEnabled());
        grid()->setCurrentCell(2, 0);
        emit view()->GridPopup->aboutToShow();
        QVERIFY(remove->isEnabled());

        // An unchanged test leaves without a question; the June test has changes, so it is
        // asked about. Cancel keeps the test, yet the last test is active afterwards.
        window->Session().Tests().Items(1)->SetModified();
        // Making the first test active shows that, after Cancel, the active test still moves to
        // the last one (index 2).
        testBox()->setCurrentIndex(0);
        grid()->setCurrentCell(2, 0);
        dialogs->AnswerMessage(mrCancel);
        remove->trigger();
        QCOMPARE(dialogs->Asked().last().Type, mtWarning);
        QCOMPARE(window->Session().Tests().Count(), 3);
        QCOMPARE(testBox()->currentIndex(), 2);

        // No (do not save): the June test leaves the list and the grid.
        const QString june = grid()->Cell(0, 2);
        grid()->setCurrentCell(2, 0);
        dialogs->AnswerMessage(mrNo);
        remove->trigger();
        QCOMPARE(window->Session().Tests().Count(), 2);
        QCOMPARE(grid()->rowCount(), 3);
        QVERIFY(grid()->Cell(0, 1) != june && grid()->Cell(0, 2) != june);
        // With June removed, September slides from index 2 to index 1. The box and ActTest follow
        // it.
        QCOMPARE(window->Session().Tests().Items(1)->Filename(), season[2]);
        QCOMPARE(testBox()->currentIndex(), 1);
        QCOMPARE(window->ActTest(), window->Session().Tests().Items(1));
        QVERIFY(dialogs->Unanswered().isEmpty());
    }

    // Each row holds what the result grid shows for that test.
    void gridEqualsTheResultGrids()
    {
        showPage();
        addTests(season);
        // The single-test grid shows only the active test, so setting the test box picks which
        // test it shows.
        auto *result = Find<TResultGrid>(window.get(), "ResultGrid");
        for (int i = 0; i < 3; ++i) {
            testBox()->setCurrentIndex(i);
            for (int col = 1; col <= 6; ++col) {
                // A cell splits on spaces into at least four words. Word 0 is compared with result
                // row 1, word 2 with row 3, and, from column 4 on, word 4 with row 2.
                const QStringList parts = grid()->Cell(col, i + 1).split(QLatin1Char(' '));
                QVERIFY2(parts.size() >= 4, qPrintable(grid()->Cell(col, i + 1)));
                // Loads: one decimal here, the watt format there.
                QVERIFY2(qAbs(number(parts[0]) - number(result->Cell(col, 1))) <= 0.5,
                         qPrintable(parts[0] + " / " + result->Cell(col, 1)));
                QCOMPARE(parts[2], result->Cell(col, 3));
                if (col >= 4)
                    QCOMPARE(parts[4], result->Cell(col, 2));
            }
        }
        // Over the season the IANS load rose.
        const double march = number(grid()->Cell(5, 1).section(QLatin1Char(' '), 0, 0));
        const double september = number(grid()->Cell(5, 3).section(QLatin1Char(' '), 0, 0));
        QVERIFY2(september > march + 25, qPrintable(grid()->Cell(5, 1) + " / " + grid()->Cell(5, 3)));
    }

    void bandAndThresholdMarks()
    {
        showPage();
        addTests(season);
        // The band is off by default. The checkbox adds exactly one underlay box and removing the
        // tick takes it away again.
        QCOMPARE(chart()->underlay()->boxes().size(), 0);
        view()->cbShowTransition->setChecked(true);
        QCOMPARE(chart()->underlay()->boxes().size(), 1);
        const TDecoBox band = chart()->underlay()->boxes().first();
        // The box spans 4.0 at its top down to 2.0 at its bottom, which is the 2–4 mmol/l band.
        QCOMPARE(band.TopLeft.Y.Value, 4.0);
        QCOMPARE(band.BottomRight.Y.Value, 2.0);
        view()->cbShowTransition->setChecked(false);
        QCOMPARE(chart()->underlay()->boxes().size(), 0);

        QCOMPARE(chart()->overlay()->lines().size(), 0);
        view()->sQuerSchwellenBox->setCurrentIndex(2); // IANS
        // One line and one text are expected per test, each in the test's colour at its IANS load.
        QCOMPARE(chart()->overlay()->lines().size(), 3);
        QCOMPARE(chart()->overlay()->texts().size(), 3);
        for (int i = 0; i < 3; ++i) {
            const TDecoLine &line = chart()->overlay()->lines().at(i);
            // TestColor returns a BGR-packed value, so it is converted before being compared with
            // a QColor.
            QCOMPARE(line.Pen.color(), ColorFromBGR(TTests::TestColor(i)));
            QCOMPARE(line.From.X.Value, window->Session().Tests().Items(i)->IANS().Last);
            const TTest *test = window->Session().Tests().Items(i);
            QCOMPARE(chart()->overlay()->texts().at(i).Text,
                     QStringLiteral("IANS ") + FormatUnitValue(test->LoadUnit(), test->IANS().Last));
        }
        // The placed labels are read only after a replot, so they come from a drawn layout.
        chart()->replot();
        // The labels of the tests find room of their own: none covers another.
        const auto labels = chart()->overlay()->placedLabels();
        QCOMPARE(labels.size(), 3);
        for (int i = 0; i < labels.size(); ++i)
            for (int j = 0; j < i; ++j)
                QVERIFY(!labels.at(i).Rect.intersects(labels.at(j).Rect));
        view()->sQuerSchwellenBox->setCurrentIndex(0);
        QCOMPARE(chart()->overlay()->lines().size(), 0);
    }

    void legendAndPoints()
    {
        showPage();
        addTests(season);
        // One entry a test, then what solid and dashed mean.
        QCOMPARE(legendEntries(), 5);
        auto *points = chart()->points(QStringLiteral("QuerLac0"));
        QVERIFY(points);
        // The lactate fit of each test is named exactly like its grid row label.
        QCOMPARE(chart()->graph(QStringLiteral("QuerLacFit0"))->name(), grid()->Cell(0, 1));
        // Each test in its own colour: lactate solid, heart rate dashed.
        for (int i = 0; i < 3; ++i) {
            const QPen lactate = chart()->graph(QStringLiteral("QuerLacFit%1").arg(i))->pen();
            const QPen heartRate = chart()->graph(QStringLiteral("QuerHRFit%1").arg(i))->pen();
            QCOMPARE(lactate.color(), ColorFromBGR(TTests::TestColor(i)));
            QCOMPARE(lactate.style(), Qt::SolidLine);
            QCOMPARE(heartRate.color(), ColorFromBGR(TTests::TestColor(i)));
            QCOMPARE(heartRate.style(), Qt::DashLine);
        }
        // The legend stands above the plot, not on it.
        QVERIFY(chart()->legend->outerRect().bottom() <= chart()->mainRect()->outerRect().top());
        QCOMPARE(points->count(), 8);
        // Points are hidden until cbShowPoint is ticked.
        QVERIFY(!points->pointsVisible());
        view()->cbShowPoint->setChecked(true);
        QVERIFY(chart()->points(QStringLiteral("QuerLac0"))->pointsVisible());
        view()->cbShortLegend->setChecked(true);
        // With the short legend, the entries become one per series, and each name is prefixed with
        // the series kind, as the next two checks show.
        QCOMPARE(legendEntries(), 12);
        QCOMPARE(chart()->points(QStringLiteral("QuerLac0"))->name(), QStringLiteral("Lac ") + grid()->Cell(0, 1));
        QCOMPARE(chart()->graph(QStringLiteral("QuerHRFit2"))->name(), QStringLiteral("HR fit ") + grid()->Cell(0, 3));
        QVERIFY(!chart()->graph(QStringLiteral("QuerLacFit1"))->data()->isEmpty());
        QVERIFY(view()->LactateAxis()->visible());
        QCOMPARE(view()->LactateAxis()->range().lower, 0.5);
        QCOMPARE(view()->HeartRateAxis()->range().upper, 200.0);
    }

    // Watts and km/h get an axis each; a test with two main steps is listed with empty cells.
    void loadUnitsAndATestThatCannotBeEvaluated()
    {
        QVERIFY(writeRunningTest(data("lauf.itf"), QStringLiteral("Läufer, Lena")));
        TTest shortTest;
        FillRealisticTest(shortTest);
        // Cutting the test to two main steps leaves too little for an evaluation. The test is
        // still listed, but its result cells stay empty.
        shortTest.SetHBEndIndex(2);
        T_TestHeader header = shortTest.Header();
        header.Sportler = QStringLiteral("Kurz, Karl");
        shortTest.SetHeader(header);
        QVERIFY(shortTest.Save(data("kurz.itf")));
        showPage();
        addTests({season[0], data("lauf.itf"), data("kurz.itf")});
        // The March test in watts and the running test in km/h get one load axis each.
        QCOMPARE(view()->LoadAxes().size(), 2);
        QCOMPARE(view()->LoadAxes().at(0)->property("loadUnit").toInt(), int(mgu_ActWatt));
        QCOMPARE(view()->LoadAxes().at(1)->property("loadUnit").toInt(), int(mgu_Actkmh));
        QVERIFY(view()->LoadAxes().at(1)->label().contains(QStringLiteral("km/h")));
        // The second axis is placed further out than the first, so the two do not overlap.
        QVERIFY(view()->LoadAxes().at(1)->offset() > view()->LoadAxes().at(0)->offset());
        // Test index 1, the running test, plots its lactate points against the km/h axis.
        QCOMPARE(chart()->points(QStringLiteral("QuerLac1"))->keyAxis(), view()->LoadAxes().at(1));
        QCOMPARE(grid()->rowCount(), 4);
        QCOMPARE(grid()->Cell(0, 3).startsWith(QStringLiteral("Kurz, Karl")), true);
        for (int col = 1; col <= 6; ++col) {
            QVERIFY(!grid()->Cell(col, 1).isEmpty());
            QVERIFY(grid()->Cell(col, 3).isEmpty());
        }
    }

    void tenTestsTakeTheirColours()
    {
        showPage();
        QStringList files;
        // The same three files are added repeatedly, and each addition becomes its own row, giving
        // 10 tests and 11 rows.
        for (int i = 0; i < 10; ++i)
            files << season[i % 3];
        addTests(files);
        QCOMPARE(grid()->rowCount(), 11);
        // Row 9 holds test index 8, which still takes TestColor(8). Row 10, the tenth test, shows
        // 0, and its chart points are black.
        QCOMPARE(grid()->CellColor(0, 9), TTests::TestColor(8));
        QCOMPARE(grid()->CellColor(0, 10), 0); // black
        QCOMPARE(chart()->points(QStringLiteral("QuerLac9"))->brush().color(), QColor(Qt::black));
    }

    // The page follows the active test while it is showing.
    void editingTheActiveTestRefreshesThePage()
    {
        showPage();
        addTests(season);
        const QString before = grid()->Cell(6, 3);
        // The active test is the last one added, September, in row 3. Its step 8 is changed
        // directly, and ShowTest has to bring the new value into column 6.
        window->ActTest()->Steps().Items(8)->Last += 20;
        window->ShowTest();
        QVERIFY(grid()->Cell(6, 3) != before);
    }

    void screenshots()
    {
        // Without this variable the case is skipped, so normal runs save no pictures.
        const QString dir = qEnvironmentVariable("TERVALO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("TERVALO_SCREENSHOT_DIR not set");
        TAppLanguage language;
        TLanguageWindows windows(language);
        // The language objects live only for this case. Starting them gives the German picture
        // first.
        language.Start();
        showPage();
        addTests(season);
        view()->cbShowPoint->setChecked(true);
        view()->cbShowTransition->setChecked(true);
        view()->sQuerSchwellenBox->setCurrentIndex(2);
        // The short wait lets the chart lay out and paint before the window is grabbed.
        QTest::qWait(300);
        QVERIFY(window->grab().save(dir + QStringLiteral("/comparison_DEU.png")));
        view()->cbShortLegend->setChecked(true);
        view()->cbShowOptions->setChecked(true);
        language.SetLanguage(1033);
        // After the language is switched, LanguageSwitched relabels the window so the second
        // picture is in English.
        window->LanguageSwitched();
        QTest::qWait(300);
        QVERIFY(window->grab().save(dir + QStringLiteral("/comparison_ENG.png")));
    }
};

// Creates the application and runs every private slot, with init before and cleanup after each
// one.
QTEST_MAIN(TestComparison)
#include "test_comparison.moc"
