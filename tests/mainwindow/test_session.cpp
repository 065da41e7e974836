// SPDX-License-Identifier: GPL-3.0-or-later
// Opening, switching, saving and closing tests in the main window, with the file dialogs and
// questions answered by script.
#include "mainwindowfixture.h"
#include "testhome.h"

#include "frame/options.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/fmain.h"
#include "mainwindow/personpages.h"
#include "mainwindow/stepgrid.h"
#include "mainwindow/testbox.h"
#include "model/test.h"
#include "model/testsession.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace {
// Reads the whole file, or returns an empty array when it cannot be opened, so a missing file and
// an empty one compare equal.
QByteArray fileBytes(const QString &File)
{
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Each slot gets a fresh test home, scripted dialogs and a shown window from init; cleanup
// destroys them in reverse order of creation.
class TestSession : public QObject
{
    Q_OBJECT

    std::unique_ptr<TTestHome> home;
    // Answers queued here are used by the dialogs the window shows, and Asked() records each
    // dialog shown, which the tests count and inspect.
    std::unique_ptr<TScriptedDialogs> dialogs;
    std::unique_ptr<TFMain> window;

    // The Data folder of the test home is the folder save names are proposed in, as
    // proposedSaveNameStaysInDatabaseFolder checks.
    QString data(const QString &Name) const { return home->File(QStringLiteral("Data/") + Name); }

private slots:
    void init()
    {
        home = std::make_unique<TTestHome>();
        dialogs = std::make_unique<TScriptedDialogs>();
        // Both files are written before the window exists, so every slot can open them through the
        // scripted file dialog.
        QVERIFY(WriteRealisticTest(data(QStringLiteral("meier.itf")), QStringLiteral("Meier, Anna")));
        QVERIFY(WriteRealisticTest(data(QStringLiteral("huber.itf")), QStringLiteral("Huber, Jan")));
        window = std::make_unique<TFMain>();
        // These tests open through the file dialog; the test selection has tests of its own.
        window->Options().UseFileDialogForLoad = true;
        window->show();
        // Waiting for activation lets the key clicks and focus changes of the slots reach the
        // window's widgets.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Drops whatever was recorded while the window started, so each slot counts Asked() from
        // zero.
        dialogs->Clear();
    }
    void cleanup()
    {
        window.reset();
        dialogs.reset();
        home.reset();
    }

    // The session starts with one start test; opening two files replaces it, so the box holds
    // exactly the two, and the last opened becomes active.
    void openTwoTestsReplacesStartTestAndSwitches()
    {
        dialogs->AnswerFiles({data(QStringLiteral("meier.itf")), data(QStringLiteral("huber.itf"))});
        window->OpenTests();
        auto *box = Find<TTestBox>(window.get(), "cbTestSelect");
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QStringLiteral("meier.itf"));
        QCOMPARE(box->currentIndex(), 1);
        auto *name = Find<QLineEdit>(window.get(), "Edit3");
        QCOMPARE(name->text(), QStringLiteral("Huber, Jan"));

        // Switching the box makes the chosen session item active and refills the name field and
        // the step grid from it.
        box->setCurrentIndex(0);
        QCOMPARE(window->ActTest(), window->Session().Tests().Items(0));
        QCOMPARE(name->text(), QStringLiteral("Meier, Anna"));
        QCOMPARE(Find<TStepGrid>(window.get(), "MainGrid")->Cell(0, 9), QStringLiteral("380"));

        // A test with main steps is kept when more are opened.
        dialogs->AnswerFiles({data(QStringLiteral("meier.itf"))});
        // Once the active test has main steps it is kept, so the same file opened again becomes a
        // third entry and the active one.
        window->OpenTests();
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->currentIndex(), 2);
    }

    // The keyboard shortcuts run the menu window's commands by their numbers.
    void shortcutActionsOpenAndCloseTests()
    {
        // The actions are found by object name, so renumbering the menu commands breaks this
        // lookup.
        auto *open = window->findChild<QAction *>(QStringLiteral("MenuAction0"));
        auto *close = window->findChild<QAction *>(QStringLiteral("MenuAction8"));
        QVERIFY(open && close);
        dialogs->AnswerFiles({data(QStringLiteral("huber.itf"))});
        open->trigger();
        QCOMPARE(dialogs->Asked().at(0).Kind, TScriptedDialogs::dk_OpenFiles);
        QCOMPARE(dialogs->Asked().at(0).Caption, QStringLiteral("Tests öffnen"));
        QCOMPARE(window->ActTest()->Header().Sportler, QStringLiteral("Huber, Jan"));
        // The only dialog recorded so far is the open dialog, so a size of one proves no save
        // question was asked.
        close->trigger(); // unchanged: no question
        QCOMPARE(dialogs->Asked().size(), 1);
        QCOMPARE(window->Session().Tests().Count(), 0);
    }

    // The open fails, the error is answered with Ok, and the session keeps its single start test.
    void unreadableFileIsReportedAndStartTestStays()
    {
        dialogs->AnswerFiles({data(QStringLiteral("missing.itf"))});
        dialogs->AnswerMessage(mrOk);
        window->OpenTests();
        QCOMPARE(window->Session().Tests().Count(), 1);
        QCOMPARE(dialogs->Asked().last().Type, mtError);
    }

    // Each row pairs an athlete name with the expected file name: separators and reserved
    // characters each become one underscore, so the seven reserved characters after A, B and C
    // give five underscores plus the joining one, and a name with nothing usable falls back to
    // "Test".
    void proposedSaveNameStaysInDatabaseFolder_data()
    {
        QTest::addColumn<QString>("athlete");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "Mustermann, Max"
                               << "Mustermann, Max_2024_03_12.itf";
        QTest::newRow("path separators") << "../../etc/x"
                                         << "_.._etc_x_2024_03_12.itf";
        QTest::newRow("reserved characters") << "A:B*C?\"<>|"
                                             << "A_B_C______2024_03_12.itf";
        QTest::newRow("nothing usable") << " .. "
                                        << "Test_2024_03_12.itf";
    }
    // Runs on a bare session with no window, so only the name building is tested.
    void proposedSaveNameStaysInDatabaseFolder()
    {
        QFETCH(QString, athlete);
        TTestSession session;
        TTest *test = session.NewEmptyTest(athlete);
        FillRealisticTest(*test);
        // FillRealisticTest writes its own athlete into the header, so the name of the row is set
        // again after filling.
        T_TestHeader header = test->Header();
        header.Sportler = athlete;
        test->SetHeader(header);
        const QString folder = home->File(QStringLiteral("Data"));
        QTEST(QFileInfo(session.ProposedSaveName(folder)).fileName(), "file");
        // The folder check proves that no name, not even one with "../", leads outside the Data
        // folder.
        QCOMPARE(QFileInfo(session.ProposedSaveName(folder)).absolutePath(), QFileInfo(folder).absoluteFilePath());
    }

    void saveWritesAndAsksBeforeOverwriting()
    {
        // The start test is filled and given the plan from the test, so the written file has the
        // five blocks checked below.
        FillRealisticTest(*window->ActTest());
        window->Session().UsePlanFromTest();
        window->ShowTest();
        const QString target = data(QStringLiteral("huber.itf"));
        const QByteArray before = fileBytes(target);

        // No: the file stays as it was.
        dialogs->AnswerFile(target);
        // No answers the overwrite question, which follows the save dialog.
        dialogs->AnswerMessage(mrNo);
        window->SaveTest();
        QCOMPARE(dialogs->Asked().at(0).Kind, TScriptedDialogs::dk_SaveFile);
        // The program asks about overwriting; the file dialog does not ask as well.
        QVERIFY(!dialogs->Asked().at(0).ConfirmOverwrite);
        // Exactly two dialogs: the save dialog, which proposes a name in the Data folder, and the
        // program's own overwrite warning.
        QCOMPARE(dialogs->Asked().size(), 2);
        QCOMPARE(dialogs->Asked().at(0).Dir, data(QStringLiteral("Mustermann, Max_2024_03_12.itf")));
        QCOMPARE(dialogs->Asked().at(1).Type, mtWarning);
        QCOMPARE(fileBytes(target), before);

        // Yes: written, with the working plan.
        dialogs->AnswerFile(target);
        // The same target answered Yes is written and read back.
        dialogs->AnswerMessage(mrYes);
        window->SaveTest();
        TTest read;
        read.SetFilename(target);
        QVERIFY(read.Load(false));
        QCOMPARE(read.Header().Sportler, QStringLiteral("Mustermann, Max"));
        QCOMPARE(read.TrainingPlan().CountTB(), 5);

        // A new name needs no question and gets the extension.
        dialogs->Clear();
        // A name without extension is saved with ".itf" and, as no file exists yet, asks nothing
        // beyond the save dialog.
        dialogs->AnswerFile(data(QStringLiteral("neu")));
        window->SaveTest();
        QVERIFY(QFile::exists(data(QStringLiteral("neu.itf"))));
        QCOMPARE(dialogs->Asked().size(), 1);
        QCOMPARE(Find<TTestBox>(window.get(), "cbTestSelect")->currentText(), QStringLiteral("neu.itf"));
    }

    void saveQuestionOnClosingTheWindow_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        // Yes saves but leaves the window open, so close() returns false; No closes without
        // writing; Cancel does neither.
        QTest::newRow("yes saves and stays") << int(mrYes) << false << true;
        QTest::newRow("no closes") << int(mrNo) << true << false;
        QTest::newRow("cancel stays") << int(mrCancel) << false << false;
    }
    void saveQuestionOnClosingTheWindow()
    {
        QFETCH(int, answer);
        FillRealisticTest(*window->ActTest());
        window->ShowTest();
        // The question is answered first, then the save dialog that only the Yes row reaches.
        dialogs->AnswerMessage(answer);
        dialogs->AnswerFile(data(QStringLiteral("closing.itf")));
        const bool closed = window->close();
        QTEST(closed, "closed");
        QTEST(QFile::exists(data(QStringLiteral("closing.itf"))), "saved");
        QCOMPARE(dialogs->Asked().at(0).Buttons, mbYesNoCancel);
        QCOMPARE(dialogs->Asked().at(0).Caption, QStringLiteral("Tervalo"));
    }

    // Each test knows its unsaved changes. Closing the window asks about every changed test,
    // each shown while it is asked about, and about no other.
    void closingAsksAboutEveryChangedTest_data()
    {
        // Rows give whether two tests are changed, the answer to the first question, whether the
        // window closes and the file names asked about in order.
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("firstAnswer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("no to both closes") << true << int(mrNo) << true << QStringList{"meier.itf", "huber.itf"};
        QTest::newRow("cancel stops at the first") << true << int(mrCancel) << false << QStringList{"meier.itf"};
        QTest::newRow("yes saves the first and stays") << true << int(mrYes) << false << QStringList{"meier.itf"};
        QTest::newRow("unchanged tests are not asked about") << false << int(mrNo) << true << QStringList{};
    }
    void closingAsksAboutEveryChangedTest()
    {
        QFETCH(bool, change);
        QFETCH(int, firstAnswer);
        // A third, never changed test must never be asked about.
        QVERIFY(WriteRealisticTest(data(QStringLiteral("weber.itf")), QStringLiteral("Weber, Eva")));
        dialogs->AnswerFiles(
            {data(QStringLiteral("meier.itf")), data(QStringLiteral("huber.itf")), data(QStringLiteral("weber.itf"))});
        window->OpenTests();
        auto *box = Find<TTestBox>(window.get(), "cbTestSelect");
        QCOMPARE(box->count(), 3);
        if (change) {
            // The name of the first test typed in its field, the model of the second chosen.
            box->setCurrentIndex(0);
            auto *name = Find<QLineEdit>(window.get(), "Edit3");
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("Meier-Lang, Anna"));
            QTest::keyClick(name, Qt::Key_Return);
            box->setCurrentIndex(1);
            Find<QComboBox>(window.get(), "ComboBox3")->setCurrentIndex(tm_mader);
            // Ending on the unchanged third test makes the title show no asterisk although two
            // other tests are changed.
            box->setCurrentIndex(2);
        }
        QCOMPARE(window->windowTitle(), QStringLiteral("Tervalo"));
        dialogs->Clear();
        // Answers are queued in the order the dialogs come: the first question, then either the
        // save dialog and its overwrite question or the No for the second test.
        dialogs->AnswerMessage(firstAnswer);
        if (firstAnswer == mrYes) {
            dialogs->AnswerFile(data(QStringLiteral("meier.itf")));
            dialogs->AnswerMessage(mrYes); // overwrite
        } else {
            dialogs->AnswerMessage(mrNo);
        }
        const bool closed = window->close();
        QTEST(closed, "closed");
        QStringList asked;
        // Only Yes/No/Cancel messages are save questions; the last line of each holds the file
        // name asked about.
        for (const TScriptedDialogs::TAsked &q : dialogs->Asked())
            if (q.Kind == TScriptedDialogs::dk_Message && q.Buttons == mbYesNoCancel)
                asked << q.Text.section(QLatin1Char('\n'), -1);
        QTEST(asked, "asked");
        if (firstAnswer == mrYes) {
            TTest read;
            read.SetFilename(data(QStringLiteral("meier.itf")));
            QVERIFY(read.Load(false));
            QCOMPARE(read.Header().Sportler, QStringLiteral("Meier-Lang, Anna"));
            // After Yes the first test is saved and no longer changed, while the second keeps its
            // change and the window stays open.
            QVERIFY(!window->Session().Tests().Items(0)->Modified());
            QVERIFY(window->Session().Tests().Items(1)->Modified());
        }
    }

    // The title marks a changed active test; reloading a changed test asks before it drops
    // the changes, and a save clears the mark.
    void titleAndReloadFollowUnsavedChanges()
    {
        dialogs->AnswerFiles({data(QStringLiteral("meier.itf"))});
        window->OpenTests();
        QCOMPARE(window->windowTitle(), QStringLiteral("Tervalo"));
        // Unchanged, the reload asks nothing, so the open dialog stays the only record.
        window->ReloadTest(); // unchanged: no question
        QCOMPARE(dialogs->Asked().size(), 1);

        auto *model = Find<QComboBox>(window.get(), "ComboBox3");
        model->setCurrentIndex(tm_mader);
        QCOMPARE(window->windowTitle(), QStringLiteral("Tervalo *"));
        // No keeps the changed model; the reload question offers only Yes and No.
        dialogs->AnswerMessage(mrNo);
        window->ReloadTest();
        QCOMPARE(dialogs->Asked().last().Buttons, mbYesNo);
        QCOMPARE(window->ActTest()->Model(), tm_mader);
        // Yes reloads from the file, which restores the stored model in the test, the combo and
        // the title.
        dialogs->AnswerMessage(mrYes);
        window->ReloadTest();
        QCOMPARE(window->ActTest()->Model(), tm_dickhuthBike);
        QCOMPARE(model->currentIndex(), int(tm_dickhuthBike));
        QCOMPARE(window->windowTitle(), QStringLiteral("Tervalo"));

        // Changed again, then saved over the same file, which clears the mark.
        model->setCurrentIndex(tm_mader);
        dialogs->AnswerFile(data(QStringLiteral("meier.itf")));
        dialogs->AnswerMessage(mrYes);
        window->SaveTest();
        QVERIFY(!window->ActTest()->Modified());
        QCOMPARE(window->windowTitle(), QStringLiteral("Tervalo"));
    }

    // The start test has two steps; with one more it is still short enough to close without a
    // question.
    void shortTestClosesWithoutQuestion()
    {
        TTest *test = window->ActTest();
        test->Steps().Add(); // three steps
        window->CloseTest();
        QVERIFY(dialogs->Asked().isEmpty());
        QCOMPARE(window->Session().Tests().Count(), 0);
        // With no test left the grid is disabled, yet creating a new empty test still works.
        QVERIFY(!Find<TStepGrid>(window.get(), "MainGrid")->isEnabled());
        // Without a test the window can still create one.
        window->NewEmptyTest();
        QCOMPARE(Find<QLineEdit>(window.get(), "Edit3")->text(), QStringLiteral("Sportlername"));
    }

    // An intact file restores the stored heart rate over the change.
    void reloadKeepsTestWhenFileIsDamaged()
    {
        dialogs->AnswerFiles({data(QStringLiteral("meier.itf"))});
        window->OpenTests();
        window->ActTest()->Steps().Items(3)->HF = 99;
        window->ReloadTest();
        QCOMPARE(window->ActTest()->Steps().Items(3)->HF, 141.0);

        window->ActTest()->Steps().Items(3)->HF = 99;
        // The file is emptied and removed, so the reload fails; its error is answered and the test
        // in memory keeps the change and its 11 steps.
        QFile::resize(data(QStringLiteral("meier.itf")), 0);
        QFile::remove(data(QStringLiteral("meier.itf")));
        dialogs->AnswerMessage(mrOk);
        window->ReloadTest();
        QCOMPARE(window->ActTest()->Steps().Items(3)->HF, 99.0);
        QCOMPARE(window->ActTest()->Steps().Count(), 11);
    }

    // Maps each save answer to what a leaving command does: Yes saves and stops, No goes on,
    // Cancel stops.
    void leaveDecision_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("action");
        QTest::newRow("yes") << int(sa_Yes) << int(la_SaveAndStop);
        QTest::newRow("no") << int(sa_No) << int(la_Proceed);
        QTest::newRow("cancel") << int(sa_Cancel) << int(la_Stop);
    }
    void leaveDecision()
    {
        QFETCH(int, answer);
        QTEST(int(TTestSession::LeaveAfterAnswer(static_cast<TSaveAnswer>(answer))), "action");
    }

    // The test the screenshot shows is the realistic test of the fixture, written by the writer.
    void screenshotFixtureIsTheRealisticTest()
    {
        // The file under test data must hold the same steps, header and plan as FillRealisticTest
        // builds, with the end of load at step 8.
        TTest read, built;
        read.SetFilename(TestData(QStringLiteral("mainwindow/Mustermann, Max_2024_03_12.itf")));
        QVERIFY(read.Load(false));
        FillRealisticTest(built);
        QCOMPARE(read.Steps().Count(), built.Steps().Count());
        for (int i = 0; i < built.Steps().Count(); ++i)
            QCOMPARE(*read.Steps().Items(i), *built.Steps().Items(i));
        QCOMPARE(read.Header(), built.Header());
        QCOMPARE(read.HBEndIndex(), 8);
        QCOMPARE(read.TrainingPlan().CountTE(), built.TrainingPlan().CountTE());
    }

    void commandLineTestFileIsOpened()
    {
        // The command line must be set before the window is shown, so the window of init is
        // replaced by a new one.
        window.reset();
        window = std::make_unique<TFMain>();
        window->SetCommandLine({data(QStringLiteral("huber.itf"))});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Once the window is exposed the named file is the session's only test.
        QCOMPARE(window->Session().Tests().Count(), 1);
        QCOMPARE(window->ActTest()->Header().Sportler, QStringLiteral("Huber, Jan"));
    }
};

QTEST_MAIN(TestSession)
#include "test_session.moc"
