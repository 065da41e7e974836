// SPDX-License-Identifier: GPL-3.0-or-later
// Tests changed on disk by another workstation while the windows that list them are open: the
// test and person selection show a saved test's new values, drop a removed one and show a new
// one, the user's marking staying on the tests still there; the check on activation finds
// what a drive without events never announces. The comparison shows a test saved elsewhere
// with its new values, leaves out and names a removed one, and never reads a test with unsaved
// changes again under the user. With TERVALO_SCREENSHOT_DIR set the comparison with a removed
// test is saved in German and English.
#include "mainwindowfixture.h"
#include "testhome.h"

#include "frame/folders.h"
#include "frame/language.h"
#include "frame/ui/languagewindows.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/comparisonview.h"
#include "mainwindow/fmain.h"
#include "mainwindow/personselection.h"
#include "mainwindow/selectiongrid.h"
#include "mainwindow/tablegrid.h"
#include "mainwindow/testselection.h"
#include "model/test.h"
#include "model/tests.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace {

template <typename T> T *child(QWidget &Parent, const char *Name)
{
    T *found = Parent.findChild<T *>(QString::fromLatin1(Name));
    if (!found)
        qFatal("no control %s", Name);
    return found;
}

// Another workstation opens File, changes it through Change and saves it with the program's writer.
bool changeElsewhere(const QString &File, const std::function<void(TTest &)> &Change)
{
    TTest test;
    test.SetFilename(File);
    if (!test.Load(false))
        return false;
    Change(test);
    return test.Save();
}

void setHeaderText(TTest &Test, QString T_TestHeader::*Field, const QString &Text)
{
    T_TestHeader header = Test.Header();
    header.*Field = Text;
    Test.SetHeader(header);
}

// The column Col of the rows, in the order shown.
QStringList column(const TSelectionGrid &Grid, int Col)
{
    QStringList cells;
    for (int r = 0; r < Grid.rowCount(); ++r)
        if (!Grid.isRowHidden(r))
            cells << Grid.Cell(r, Col);
    return cells;
}

QStringList marked(const TSelectionGrid &Grid, int Col)
{
    QStringList cells;
    for (int r : Grid.SelectedRowsInOrder())
        cells << Grid.Cell(r, Col);
    return cells;
}

// The realistic test of one athlete in Month, every load step Gain watts higher.
bool writeSeasonTest(const QString &File, int Month, double Gain)
{
    TTest test;
    FillRealisticTest(test);
    for (int i = 1; i <= test.HBEndIndex(); ++i)
        test.Steps().Items(i)->Last += Gain;
    T_TestHeader header = test.Header();
    header.Testdatum = double(QDate(1899, 12, 30).daysTo(QDate(2024, Month, 12))) + 0.4;
    test.SetHeader(header);
    return test.Save(File);
}

void activate(QWidget &Window)
{
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&Window, &activation);
}

} // namespace

class TestChangedElsewhere : public QObject
{
    Q_OBJECT

    std::unique_ptr<TTestHome> home;
    std::unique_ptr<TScriptedDialogs> dialogs;
    std::unique_ptr<TFMain> window;

    QString data(const QString &Name = QString()) const { return DataFolder() + Name; }

    // Three tests of one athlete (March, June, September), open, with the comparison showing.
    QStringList openSeason()
    {
        const QStringList season{data("maerz.itf"), data("juni.itf"), data("september.itf")};
        if (!writeSeasonTest(season[0], 3, 0) || !writeSeasonTest(season[1], 6, 15) ||
            !writeSeasonTest(season[2], 9, 30))
            qFatal("cannot write the season");
        window->OpenTestFiles(season);
        window->MainPages()->setCurrentIndex(TComparisonView::PageIndex);
        return season;
    }

private slots:
    void init()
    {
        home = std::make_unique<TTestHome>();
        dialogs = std::make_unique<TScriptedDialogs>();
        window = std::make_unique<TFMain>();
        window->resize(1280, 800);
        window->show();
        // Under Xvfb no window manager makes it active; the activation is sent where it counts.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        dialogs->Clear();
    }
    void cleanup()
    {
        window.reset();
        dialogs.reset();
        home.reset();
    }

    void testSelectionFollowsTheFolder()
    {
        const QString max = data("Mustermann, Max_2024_03_12.itf");
        const QString paul = data("Mustermann, Paul_2024_06_03.itf");
        const QString john = data("Sample, John_2024_05_06.itf");
        QStringList before, afterEvents, markedAfter, afterActivation;
        QString status;
        dialogs->AnswerModal([&](QDialog &Selection) {
            auto *grid = child<TSelectionGrid>(Selection, "Grid");
            before = column(*grid, 3);
            // Max, Paul and John marked; the list narrowed to "muster".
            grid->SelectRows({1, 2, 3}, 3);
            QTest::keyClicks(child<QLineEdit>(Selection, "edFilter"), "muster");
            // Elsewhere: Max's test gets another athlete name, Paul's is deleted, a new one comes.
            if (!changeElsewhere(
                    max, [](TTest &T) { setHeaderText(T, &T_TestHeader::Sportler, "Mustermann, Maximilian"); }) ||
                !QFile::remove(paul) ||
                !WriteRealisticTest(data("Mustermann, Moritz_2024_07_01.itf"), "Mustermann, Moritz"))
                return int(QDialog::Rejected);
            // The comparison below says it when the wait ran out.
            (void)QTest::qWaitFor(
                [&] {
                    const QStringList shown = column(*grid, 3);
                    return shown.size() == 3 && shown.contains("Mustermann, Maximilian");
                },
                20000);
            afterEvents = column(*grid, 3);
            markedAfter = marked(*grid, 3);
            status = child<QLabel>(Selection, "lblStatus")->text();
            // A drive without events: the change is found when the window is activated.
            child<QLineEdit>(Selection, "edFilter")->clear();
            if (!changeElsewhere(john, [](TTest &T) { setHeaderText(T, &T_TestHeader::Sportler, "Sample, Johanna"); }))
                return int(QDialog::Rejected);
            activate(Selection);
            afterActivation = column(*grid, 3);
            child<QPushButton>(Selection, "btnOK")->click();
            return Selection.result();
        });
        window->OpenTests();
        QCOMPARE(before, (QStringList{"Musterfrau, Erika", "Mustermann, Max", "Mustermann, Paul", "Sample, John"}));
        QCOMPARE(afterEvents, (QStringList{"Musterfrau, Erika", "Mustermann, Maximilian", "Mustermann, Moritz"}));
        // The marking stays on the tests still there; the one that went is said.
        QCOMPARE(markedAfter, QStringList{"Mustermann, Maximilian"});
        QVERIFY2(status.contains("Mustermann, Paul_2024_06_03"), qPrintable(status));
        QCOMPARE(afterActivation,
                 (QStringList{"Musterfrau, Erika", "Mustermann, Maximilian", "Mustermann, Moritz", "Sample, Johanna"}));
        auto *selection = window->findChild<TFTestSelection *>();
        QCOMPARE(selection->SelectedFiles(), (QStringList{max, john}));
        QCOMPARE(window->Session().Tests().Count(), 2);
        QCOMPARE(window->ActTest()->Header().Sportler, QString("Sample, Johanna"));
    }

    void comparisonFollowsTheFiles()
    {
        const QStringList season = openSeason();
        TComparisonView &view = *window->Comparison();
        TTableGrid &grid = *view.Grid();
        const auto cell = [&](int Row, int Col) {
            return grid.item(Row, Col) ? grid.item(Row, Col)->text() : QString();
        };
        QCOMPARE(grid.rowCount(), 4);
        const QString juniAt4 = cell(2, 2);
        QVERIFY(!juniAt4.isEmpty());
        QVERIFY(view.Notice->isHidden());

        // June saved elsewhere with every step 40 W higher: its row shows the new values.
        QVERIFY(changeElsewhere(season[1], [](TTest &T) {
            for (int i = 1; i <= T.HBEndIndex(); ++i)
                T.Steps().Items(i)->Last += 40;
        }));
        QTRY_VERIFY_WITH_TIMEOUT(cell(2, 2) != juniAt4, 20000);
        const TTests &tests = window->Session().Tests();
        QCOMPARE(tests.Items(1)->Steps().Items(1)->Last, tests.Items(0)->Steps().Items(1)->Last + 55);
        QVERIFY(!tests.Items(1)->Modified());
        QCOMPARE(grid.rowCount(), 4);

        // March removed elsewhere: it leaves the comparison, and the page says so.
        const QString maerzName = cell(1, 0);
        QVERIFY(QFile::remove(season[0]));
        QTRY_COMPARE_WITH_TIMEOUT(grid.rowCount(), 3, 20000);
        QVERIFY(cell(1, 0) != maerzName && cell(2, 0) != maerzName);
        QVERIFY(!view.Notice->isHidden());
        QVERIFY2(view.Notice->text().contains("maerz.itf") && view.Notice->text().contains(maerzName),
                 qPrintable(view.Notice->text()));
        // It stays open in the window: nothing the user has is taken away.
        QCOMPARE(tests.Count(), 3);
        // The popup takes out the test of the row, not the one at that place of the list.
        grid.setCurrentCell(2, 0);
        view.GridPopup->findChild<QAction *>(QStringLiteral("estlschen1"))->trigger();
        QCOMPARE(tests.Count(), 2);
        QCOMPARE(QFileInfo(tests.Items(1)->Filename()).fileName(), QString("juni.itf"));

        // June changed here and not saved, then saved elsewhere: the user's version stays,
        // found at the window's activation as on a drive without events.
        window->Session().SetActiveIndex(1);
        window->ShowTest();
        const double mine = window->ActTest()->Steps().Items(1)->Last + 5;
        QVERIFY(window->Session().Edit(ek_Cells, [&](TTest &T) { T.Steps().Items(1)->Last = mine; }));
        QVERIFY(changeElsewhere(season[1], [](TTest &T) { T.Steps().Items(1)->Last += 100; }));
        activate(*window);
        QCOMPARE(window->ActTest()->Steps().Items(1)->Last, mine);
        QVERIFY(window->ActTest()->Modified());
        QVERIFY2(view.Notice->text().contains("juni.itf") && view.Notice->text().contains("ungespeicherten"),
                 qPrintable(view.Notice->text()));
        // Its save asks, as for any file changed elsewhere.
        QVERIFY(window->Session().ActiveChangedOnDisk());
    }

    void screenshots()
    {
        const QString dir = qEnvironmentVariable("TERVALO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("TERVALO_SCREENSHOT_DIR not set");
        TAppLanguage language;
        TLanguageWindows windows(language);
        language.Start();
        const QStringList season = openSeason();
        QVERIFY(QFile::remove(season[0]));
        activate(*window);
        QVERIFY(!window->Comparison()->Notice->isHidden());
        QTest::qWait(300);
        QVERIFY(window->grab().save(dir + QStringLiteral("/comparison-gone_DEU.png")));
        language.SetLanguage(1033);
        window->LanguageSwitched();
        window->Comparison()->Refresh();
        QTest::qWait(300);
        QVERIFY(window->grab().save(dir + QStringLiteral("/comparison-gone_ENG.png")));
    }

    void personSelectionKeepsTheChosenPerson()
    {
        const QString erika = data("Musterfrau, Erika_2024_04_18.itf");
        QStringList afterChange;
        QString chosenBefore, chosenAfter, street, statusGone;
        bool noneChosen = false;
        dialogs->AnswerModal([&](QDialog &Dialog) {
            auto &selection = static_cast<TFPersonSelection &>(Dialog);
            auto *grid = child<TSelectionGrid>(Dialog, "Grid");
            for (int r = 0; r < grid->rowCount(); ++r)
                if (grid->Cell(r, 1) == "Musterfrau, Erika")
                    grid->SelectRow(r);
            chosenBefore = selection.GetHeader().Sportler;
            // Erika's address changes elsewhere: her row shows it and she stays chosen.
            if (!changeElsewhere(erika, [](TTest &T) { setHeaderText(T, &T_TestHeader::Anschrift2, "Neuer Weg 7"); }))
                return int(QDialog::Rejected);
            activate(Dialog);
            afterChange = column(*grid, 3);
            chosenAfter = selection.GetHeader().Sportler;
            street = selection.GetHeader().Anschrift2;
            // Her only test goes: nobody is chosen any more, and the window says why.
            if (!QFile::remove(erika))
                return int(QDialog::Rejected);
            activate(Dialog);
            noneChosen = selection.SelectedTest() == nullptr && marked(*grid, 1).isEmpty();
            statusGone = child<QLabel>(Dialog, "lblStatus")->text();
            return int(QDialog::Rejected);
        });
        window->NewTestForPerson();
        QCOMPARE(chosenBefore, QString("Musterfrau, Erika"));
        QVERIFY2(afterChange.contains("Neuer Weg 7"), qPrintable(afterChange.join(" | ")));
        QCOMPARE(chosenAfter, QString("Musterfrau, Erika"));
        QCOMPARE(street, QString("Neuer Weg 7"));
        QVERIFY(noneChosen);
        QVERIFY2(statusGone.contains("Musterfrau, Erika"), qPrintable(statusGone));
    }
};

QTEST_MAIN(TestChangedElsewhere)
#include "test_changedelsewhere.moc"
