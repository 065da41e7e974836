// SPDX-License-Identifier: GPL-3.0-or-later
// The front door of the main window, driven as a user drives it: the menu window and every
// command number, the language switch with the menu open, the test selection (filter,
// several tests at once, deleting into the backup folder, links that lead out of the data
// folder), the person selection and the whole "Neuer Test" flow down to the laid-out grid.
#include "mainwindowfixture.h"
#include "testhome.h"

#include "frame/folders.h"
#include "frame/inifile.h"
#include "frame/language.h"
#include "frame/options.h"
#include "frame/ui/glowbutton.h"
#include "frame/ui/languagewindows.h"
#include "frame/ui/progressform.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/fmain.h"
#include "mainwindow/fmenue.h"
#include "mainwindow/personselection.h"
#include "mainwindow/selectiongrid.h"
#include "mainwindow/stepgrid.h"
#include "mainwindow/testbox.h"
#include "mainwindow/testselection.h"
#include "model/test.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Looks up a descendant control by object name. It aborts the whole run with qFatal when no
// control has that name, so a renamed control fails loudly instead of crashing the test on a null
// pointer.
template <typename T> T *child(QWidget &Parent, const char *Name)
{
    T *found = Parent.findChild<T *>(QString::fromLatin1(Name));
    if (!found)
        qFatal("no control %s", Name);
    return found;
}

// Clicks a button of a window shown modally and returns what the window returns.
std::function<int(QDialog &)> click(const QString &Button)
{
    // The button name is captured by value because the lambda runs later, when the scripted
    // dialogs show the window. The result is read after the click, so it is whatever that button
    // set on the dialog.
    return [Button](QDialog &Dialog) {
        child<QAbstractButton>(Dialog, Button.toLatin1().constData())->click();
        return Dialog.result();
    };
}

// Builds a full test with FillRealisticTest, then changes only the athlete's name and the second
// address line before saving. The default street lets the person tests vary just the name; the
// result of Save is returned so callers can QVERIFY it.
bool writeTest(const QString &File, const QString &Athlete, const QString &Street = QStringLiteral("Hauptstraße 1"))
{
    TTest test;
    FillRealisticTest(test);
    // The header is a local copy, so the name and street reach the test only through SetHeader.
    T_TestHeader header = test.Header();
    header.Sportler = Athlete;
    header.Anschrift2 = Street;
    test.SetHeader(header);
    return test.Save(File);
}

} // namespace

// Drives the main window through its menu, test selection and person selection. The windows those
// paths open are answered by scripted callbacks queued in advance, and the test then checks what
// was asked. Each slot gets a fresh home, language and main window from init, and cleanup drops
// them again.
class TestFrontDoor : public QObject
{
    Q_OBJECT

    std::unique_ptr<TTestHome> home;
    // Answers queued with AnswerModal, AnswerMessage, AnswerFile and AnswerFiles are used, in
    // queue order, by the windows and messages the code under test shows. Asked records each of
    // these questions.
    std::unique_ptr<TScriptedDialogs> dialogs;
    std::unique_ptr<TAppLanguage> language;
    std::unique_ptr<TLanguageWindows> languageWindows;
    // The main window under test; it is rebuilt for every slot.
    std::unique_ptr<TFMain> window;

    // The name is appended without a separator, so callers write paths like data("Backup/") +
    // name. Without an argument it yields the data folder itself.
    QString data(const QString &Name = QString()) const { return DataFolder() + Name; }

    // The questions asked so far: "window:" and the object name for the program's windows,
    // else the caption (file dialogs) or the text (messages).
    QStringList asked() const
    {
        QStringList result;
        // Maps each recorded question to one comparable string, so a test can compare the whole
        // sequence at once.
        for (const TScriptedDialogs::TAsked &a : dialogs->Asked())
            result << (a.Kind == TScriptedDialogs::dk_Modal     ? QStringLiteral("window:") + a.Text
                       : a.Kind == TScriptedDialogs::dk_Message ? a.Text
                                                                : a.Caption);
        return result;
    }

private slots:
    void init()
    {
        // The test home is created first and destroyed last in cleanup, so it outlives every
        // object built after it.
        home = std::make_unique<TTestHome>();
        dialogs = std::make_unique<TScriptedDialogs>();
        language = std::make_unique<TAppLanguage>();
        // The language windows get the language object before Start is called, and the main window
        // is built only after that.
        languageWindows = std::make_unique<TLanguageWindows>(*language);
        language->Start();
        window = std::make_unique<TFMain>();
        window->show();
        // Waits until the window is active so that the clicks and key presses the tests send reach
        // it.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Clears what was recorded during start-up, so each test sees only the questions its own
        // actions cause.
        dialogs->Clear();
    }
    void cleanup()
    {
        // Releases everything in the reverse order of init.
        window.reset();
        languageWindows.reset();
        language.reset();
        dialogs.reset();
        home.reset();
    }

    // Each row names a menu button and a text that the second question must contain. The row name
    // starts with the command number.
    void menuCommandsRunInTheMainWindow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("then"); // what the main window asked next
        QTest::newRow("0 Test laden") << "btnLoad"
                                      << "window:FTestSelection";
        QTest::newRow("1 Test speichern") << "btnSave"
                                          << "Test speichern";
        QTest::newRow("4 Optionen") << "btnOptions"
                                    << "window:FOptionen";
        QTest::newRow("5 Hilfe") << "BtnHelp"
                                 << "Das Handbuch wurde nicht gefunden:";
        QTest::newRow("7 Neuer Test") << "btnNewTest"
                                      << "window:FPersonSelection";
        QTest::newRow("10 Update") << "btnUpdate"
                                   << "Paketverwaltung";
    }
    // The menu answer clicks one button. The test then checks that the menu came first and that
    // the window asked the expected next thing.
    void menuCommandsRunInTheMainWindow()
    {
        QFETCH(QString, button);
        QFETCH(QString, then);
        // A filled test is loaded so that the save command is enabled.
        FillRealisticTest(*window->ActTest());
        window->ShowTest();
        // Without a manual, help says so instead of opening one.
        QVERIFY(QDir(home->File("DOCS")).removeRecursively());
        // The queued menu answer clicks the row's button. sBitBtn1 on the main window opens the
        // menu that uses this answer.
        dialogs->AnswerModal(click(button));
        child<QPushButton>(*window, "sBitBtn1")->click();
        const QStringList questions = asked();
        // Only a substring is compared, because messages such as the help one go on past the
        // expected text.
        QVERIFY2(questions.size() >= 2, qPrintable(questions.join(" | ")));
        QCOMPARE(questions[0], QString("window:FMenue"));
        QVERIFY2(questions[1].contains(then), qPrintable(questions.join(" | ")));
        // The menu is reset for its next showing.
        QCOMPARE(window->findChild<TFMenue *>()->ChosenAction(), ma_None);
    }

    // Checks commands reached through a menu button and commands run directly with RunMenuAction,
    // then that closing the test disables printing and saving.
    void commandsWithoutButtonsAndPrinting()
    {
        FillRealisticTest(*window->ActTest());
        window->ShowTest();
        // 3 opens the report window, 9 the print preview of the lactate diagram.
        dialogs->AnswerModal(click("btnPrint"));
        child<QPushButton>(*window, "sBitBtn1")->click();
        // Command 9 has no menu button, so it is run directly and must show the chart preview.
        window->RunMenuAction(ma_PrintChart);
        QCOMPARE(asked(), (QStringList{"window:FMenue", "window:FPrintForm", "window:ChartPreviewer1"}));
        dialogs->Clear();

        // 8 closes the active test (three steps or more are asked about first).
        dialogs->AnswerMessage(mrNo);
        window->RunMenuAction(ma_CloseTest);
        QCOMPARE(window->Session().Tests().Count(), 0);
        // Without a test, printing and saving are not offered.
        dialogs->AnswerModal([](QDialog &Menu) {
            const bool off = !child<QPushButton>(Menu, "btnPrint")->isEnabled() &&
                             !child<QPushButton>(Menu, "btnSave")->isEnabled() &&
                             child<QPushButton>(Menu, "btnLoad")->isEnabled();
            child<QToolButton>(Menu, "ImClose")->click();
            return off ? int(QDialog::Rejected) : 99;
        });
        QCOMPARE(window->ShowMenu(), ma_None);
        QCOMPARE(asked(),
                 (QStringList{"Aktuellen Test vor dem Verlassen noch speichern?\n\nMustermann, Max", "window:FMenue"}));
    }

    // With the start test's single main step, the menu must offer neither printing nor saving.
    void singleMainStepOffersNoPrinting()
    {
        // The start test has one main step.
        dialogs->AnswerModal([](QDialog &Menu) {
            const bool off =
                !child<QPushButton>(Menu, "btnPrint")->isEnabled() && !child<QPushButton>(Menu, "btnSave")->isEnabled();
            child<QToolButton>(Menu, "ImClose")->click();
            return off ? int(QDialog::Rejected) : 99;
        });
        QCOMPARE(window->ShowMenu(), ma_None);
        // ImClose runs no command: nothing else was asked.
        QCOMPARE(asked(), QStringList{"window:FMenue"});
    }

    // Checks the version label, that the language box holds two entries and starts on data 1031,
    // and the help note of the new-test button.
    void menuShowsVersionAndLanguages()
    {
        dialogs->AnswerModal([](QDialog &Menu) {
            auto *box = child<QComboBox>(Menu, "Langbox");
            const bool ok =
                child<QLabel>(Menu, "Label6")->text().startsWith("V0.1.0") && box->count() == 2 &&
                box->currentData().toUInt() == 1031 &&
                child<TGlowButton>(Menu, "btnNewTest")->Notes() == "Hier legen Sie eine neue Diagnostik an!";
            child<QToolButton>(Menu, "ImClose")->click();
            return ok ? int(QDialog::Rejected) : 99;
        });
        QCOMPARE(window->ShowMenu(), ma_None);
    }

    // Switches the language while the menu is open and proves that both the main window and the
    // open menu change at once.
    void englishRetranslatesOpenWindowsAtOnce()
    {
        QString mainCaption, menuCaption, menuNotes;
        bool stillOpen = false;
        dialogs->AnswerModal([&](QDialog &Menu) {
            auto *box = child<QComboBox>(Menu, "Langbox");
            // Choosing the entry with data 1033 switches to English, as the later comparisons
            // show. This takes effect through the combo box signal, without any button press.
            box->setCurrentIndex(box->findData(1033u));
            // Read while the menu is still open.
            mainCaption = child<QPushButton>(*window, "BitBtn7")->text();
            menuCaption = child<TGlowButton>(Menu, "btnNewTest")->text();
            menuNotes = child<TGlowButton>(Menu, "btnNewTest")->Notes();
            // A result of 0 means the menu has not yet been accepted or rejected.
            stillOpen = Menu.result() == 0;
            child<QToolButton>(Menu, "ImClose")->click();
            return Menu.result();
        });
        QCOMPARE(window->ShowMenu(), ma_None);
        QVERIFY(stillOpen);
        QCOMPARE(language->Language(), 1033u);
        QCOMPARE(mainCaption, QString("Profile"));
        QCOMPARE(menuCaption, QString("New test"));
        QCOMPARE(menuNotes, QString("Create a new diagnostic test here!"));
        // The choice is stored at once.
        TIniFile ini(TAppLanguage::LanguageIniPath());
        QCOMPARE(ini.ReadString("Settings", "Language", ""), QString("ENG"));
    }

    // Image3 turns translation mode on and must make Image2 visible. Image2 turns it off again and
    // must hide itself.
    void translationModeSwitch()
    {
        bool shownOn = false, hiddenOff = false;
        dialogs->AnswerModal([&](QDialog &Menu) {
            child<QToolButton>(Menu, "Image3")->click();
            shownOn = language->TranslationMode() && !child<QToolButton>(Menu, "Image2")->isHidden();
            child<QToolButton>(Menu, "Image2")->click();
            hiddenOff = !language->TranslationMode() && child<QToolButton>(Menu, "Image2")->isHidden();
            child<QToolButton>(Menu, "ImClose")->click();
            return Menu.result();
        });
        window->ShowMenu();
        QVERIFY(shownOn);
        QVERIFY(hiddenOff);
    }

    // Rebuilds the main window with the menu-at-start option and a command-line file that does not
    // exist.
    void menuOpensOneSecondAfterStart()
    {
        window.reset();
        window = std::make_unique<TFMain>();
        window->SetMenuAtStart(true);
        window->SetCommandLine({data("missing.itf")});
        dialogs->Clear();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Right after activation nothing is asked yet. The menu must appear later, with up to 3000
        // ms of waiting, and the missing file must cause no question.
        QVERIFY(asked().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(asked(), QStringList{"window:FMenue"}, 3000);
    }

    // Columns of the selection grid, as used here: 1 holds the file's base name, 3 the person and
    // 5 the remarks.
    void testSelectionFiltersAndOpensSeveral()
    {
        QStringList shown, remarks;
        int filtered = -1, all = -1;
        dialogs->AnswerModal([&](QDialog &Selection) {
            auto *grid = child<TSelectionGrid>(Selection, "Grid");
            for (int r = 0; r < grid->rowCount(); ++r) {
                shown << grid->Cell(r, 3);
                remarks << grid->Cell(r, 5);
            }
            // Typing the lower-case "mustermann" keeps 2 of the 4 rows visible. Clearing the
            // filter shows all 4 again.
            QTest::keyClicks(child<QLineEdit>(Selection, "edFilter"), "mustermann");
            filtered = grid->VisibleRowCount();
            child<QLineEdit>(Selection, "edFilter")->clear();
            all = grid->VisibleRowCount();
            // Rows 2 and 4 marked with Ctrl.
            grid->SelectRow(1);
            grid->selectionModel()->select(grid->model()->index(3, 1),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            child<QPushButton>(Selection, "btnOK")->click();
            return Selection.result();
        });
        window->OpenTests();
        QCOMPARE(shown, (QStringList{"Musterfrau, Erika", "Mustermann, Max", "Mustermann, Paul", "Sample, John"}));
        // The remarks as the sentences they are, not in their stored delimited form.
        QVERIFY2(remarks.value(1).startsWith(QStringLiteral("Stufentest Fahrradergometer, 100 W")),
                 qPrintable(remarks.value(1)));
        QCOMPARE(filtered, 2);
        QCOMPARE(all, 4);
        auto *selection = window->findChild<TFTestSelection *>();
        // The selected files come back in row order, Max before John.
        QCOMPARE(selection->SelectedFiles(),
                 (QStringList{data("Mustermann, Max_2024_03_12.itf"), data("Sample, John_2024_05_06.itf")}));
        // The start test gave way to the two opened ones, the second active.
        QCOMPARE(window->Session().Tests().Count(), 2);
        // The start test is replaced, and the last file opened is the active test.
        QCOMPARE(window->ActTest()->Header().Sportler, QString("Sample, John"));
        // Nothing is kept between showings.
        QVERIFY(selection->ViewList().isEmpty());
        QCOMPARE(child<QLineEdit>(*selection, "edFilter")->text(), QString());
    }

    // Pressing OK with nothing marked must keep the dialog open and show "Kein Test gewählt".
    // Cancel then closes it, leaving the single start test.
    void okWithoutMarkedTestSaysSo()
    {
        bool stayed = false;
        dialogs->AnswerModal([&](QDialog &Selection) {
            child<TSelectionGrid>(Selection, "Grid")->clearSelection();
            child<QPushButton>(Selection, "btnOK")->click();
            stayed = Selection.result() == 0;
            child<QPushButton>(Selection, "btnCancel")->click();
            return Selection.result();
        });
        dialogs->AnswerMessage(mrOk);
        window->OpenTests();
        QVERIFY(stayed);
        QCOMPARE(asked(), (QStringList{"window:FTestSelection", "Kein Test gewählt"}));
        QCOMPARE(window->Session().Tests().Count(), 1);
    }

    void deleteMarkedMovesToBackup()
    {
        // The file's bytes are kept so the copy in the backup folder can be compared with them.
        const QString max = data("Mustermann, Max_2024_03_12.itf");
        QFile original(max);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        original.close();
        QStringList rowsAfter;
        dialogs->AnswerModal([&](QDialog &Selection) {
            auto *grid = child<TSelectionGrid>(Selection, "Grid");
            grid->SelectRow(1);
            child<QPushButton>(Selection, "btnDelete")->click(); // answered Cancel: nothing happens
            grid->SelectRow(1);
            child<QPushButton>(Selection, "btnDelete")->click(); // answered OK
            for (int r = 0; r < grid->rowCount(); ++r)
                rowsAfter << grid->Cell(r, 1);
            child<QPushButton>(Selection, "btnCancel")->click();
            return Selection.result();
        });
        // The two answers are used in order: the first delete is cancelled and the second is
        // confirmed.
        dialogs->AnswerMessage(mrCancel);
        dialogs->AnswerMessage(mrOk);
        window->OpenTests();
        // Index 0 is the selection window itself, so index 1 is the first delete confirmation,
        // which must be a warning.
        QCOMPARE(dialogs->Asked()[1].Type, mtWarning);
        QVERIFY(dialogs->Asked()[1].Text.startsWith("Ausgewählte Tests wirklich löschen?"));
        QCOMPARE(rowsAfter, (QStringList{"Musterfrau, Erika_2024_04_18", "Mustermann, Paul_2024_06_03",
                                         "Sample, John_2024_05_06"}));
        QVERIFY(!QFileInfo::exists(max));
        // The backed-up name is the base name plus "_deleted_" and a suffix. Exactly one such file
        // must exist, holding exactly the original bytes, so the file was moved unchanged.
        const QStringList backup =
            QDir(data("Backup")).entryList({"Mustermann, Max_2024_03_12_deleted_*.itf"}, QDir::Files);
        QCOMPARE(backup.size(), 1);
        QFile moved(data("Backup/") + backup[0]);
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), bytes);
    }

    // Sets up three entries in the data folder: a link to a test outside it, a link to a folder
    // named like a test, and an empty file.
    void linkOutOfTheDataFolderIsNotFollowed()
    {
        QTemporaryDir outside;
        const QString secret = outside.filePath("secret.itf");
        QVERIFY(writeTest(secret, "Geheim, Gerda"));
        QVERIFY(QFile::link(secret, data("Verknüpfung.itf")));
        QVERIFY(QFile::link(outside.path(), data("Fremd.itf"))); // a link to a folder is no test
        QVERIFY(QFile(data("Kaputt.itf")).open(QIODevice::WriteOnly));

        QString linkRow, status;
        QStringList persons;
        dialogs->AnswerModal([&](QDialog &Selection) {
            auto *grid = child<TSelectionGrid>(Selection, "Grid");
            for (int r = 0; r < grid->rowCount(); ++r) {
                persons << grid->Cell(r, 3);
                // Remembers the remark of the link's row, which must say that the target is
                // outside the data folder.
                if (grid->Cell(r, 1) == "Verknüpfung")
                    linkRow = grid->Cell(r, 5);
            }
            status = child<QLabel>(Selection, "lblStatus")->text();
            // Deleting the link moves the link, never what it points to.
            for (int r = 0; r < grid->rowCount(); ++r)
                if (grid->Cell(r, 1) == "Verknüpfung")
                    grid->SelectRow(r);
            child<QPushButton>(Selection, "btnDelete")->click();
            child<QPushButton>(Selection, "btnCancel")->click();
            return Selection.result();
        });
        // Confirms the deletion of the link row.
        dialogs->AnswerMessage(mrOk);
        window->OpenTests();
        // The outside test's person must never be listed.
        QVERIFY(!persons.contains("Geheim, Gerda"));
        QVERIFY2(linkRow.contains("außerhalb des Datenordners"), qPrintable(linkRow));
        QVERIFY2(status.contains("2 Datei(en)"), qPrintable(status));
        // Deleting the link must leave its target in place. The data folder no longer has the
        // link, and the backup holds exactly one entry named after it.
        QVERIFY(QFileInfo::exists(secret));
        QVERIFY(!QFileInfo(data("Verknüpfung.itf")).isSymLink());
        QCOMPARE(QDir(data("Backup")).entryList({"Verknüpfung_deleted_*"}, QDir::System | QDir::Files).size(), 1);
    }

    // A selection window on a folder that does not exist must show the folder's name and
    // "existiert nicht" in its status, and must hide the grid.
    void missingDataFolderIsSaid()
    {
        TFTestSelection selection;
        selection.SetDataFolder(data("nicht da/"));
        QString status;
        bool gridHidden = false;
        dialogs->AnswerModal([&](QDialog &Dialog) {
            status = child<QLabel>(Dialog, "lblStatus")->text();
            gridHidden = child<TSelectionGrid>(Dialog, "Grid")->isHidden();
            // Returns Rejected without clicking anything, because only the state at showing is
            // checked.
            return int(QDialog::Rejected);
        });
        selection.ShowModal();
        QVERIFY2(status.contains("existiert nicht") && status.contains("nicht da"), qPrintable(status));
        QVERIFY(gridHidden);
    }

    // Four tests: three differ only in the case of the name, and one has the same name with
    // another street.
    void personSelectionListsEachPersonOnce()
    {
        const QString folder = home->File("Personen/");
        QVERIFY(QDir().mkpath(folder));
        // Person selection reads from the database path in the options, so that path is pointed at
        // the new folder.
        window->Options().Databasepath = folder;
        QVERIFY(writeTest(folder + "a.itf", "Meier, Anna"));
        QVERIFY(writeTest(folder + "b.itf", "MEIER, ANNA"));
        QVERIFY(writeTest(folder + "c.itf", "meier, anna"));
        QVERIFY(writeTest(folder + "d.itf", "Meier, Anna", "Bahnhofstraße 2"));

        QStringList rows;
        QString chosenName;
        T_TestHeader typed;
        dialogs->AnswerModal([&](QDialog &Dialog) {
            auto &selection = static_cast<TFPersonSelection &>(Dialog);
            auto *grid = child<TSelectionGrid>(Dialog, "Grid");
            for (int r = 0; r < grid->rowCount(); ++r)
                rows << grid->Cell(r, 0) + " " + grid->Cell(r, 3);
            grid->SelectRow(0);
            chosenName = selection.GetHeader().Sportler;
            // Typing a name makes it a new person.
            QTest::keyClicks(child<QLineEdit>(Dialog, "EdName"), "Neu, Nina");
            typed = selection.GetHeader();
            return int(QDialog::Rejected);
        });
        window->NewTestForPerson();
        // Column 0 holds the file's base name and column 3 the street. Only a and d remain, so
        // names are merged regardless of case and a different street keeps its own row.
        QCOMPARE(rows, (QStringList{"a Hauptstraße 1", "d Bahnhofstraße 2"}));
        QCOMPARE(chosenName, QString("Meier, Anna"));
        QCOMPARE(typed.Sportler, QString("Neu, Nina"));
        QCOMPARE(typed.Anschrift2, QString());
        // Cancelled: no new test.
        QCOMPARE(window->Session().Tests().Count(), 1);
    }

    void personFilterAndEnter()
    {
        bool chosen = false;
        dialogs->AnswerModal([&](QDialog &Dialog) {
            auto &selection = static_cast<TFPersonSelection &>(Dialog);
            auto *filter = child<QLineEdit>(Dialog, "edFilter");
            QTest::keyClicks(filter, "sample");
            // The filter leaves the single "Sample, John" row, and Return in the filter field
            // selects it. The check runs before the dialog closes.
            QTest::keyClick(filter, Qt::Key_Return);
            chosen = selection.SelectedTest() && selection.SelectedTest()->Header.Sportler == "Sample, John";
            return int(QDialog::Rejected);
        });
        window->NewTestForPerson();
        QVERIFY(chosen);
    }

    void newTestFlowEndsInTheLaidOutGrid()
    {
        // Three answers are queued and used in order: the menu's new-test button, the person row
        // for Erika, then the profile in the protocol window.
        dialogs->AnswerModal(click("btnNewTest"));
        dialogs->AnswerModal([](QDialog &Dialog) {
            auto *grid = child<TSelectionGrid>(Dialog, "Grid");
            for (int r = 0; r < grid->rowCount(); ++r)
                if (grid->Cell(r, 1) == "Musterfrau, Erika")
                    grid->SelectRow(r);
            child<QPushButton>(Dialog, "btnOK")->click();
            return Dialog.result();
        });
        dialogs->AnswerModal([](QDialog &Dialog) {
            auto *profiles = child<QComboBox>(Dialog, "ComboBox2");
            profiles->setCurrentIndex(profiles->findText("Fahrrad 50W + 50W 3min.pro"));
            child<QPushButton>(Dialog, "btnOK")->click();
            return Dialog.result();
        });
        child<QPushButton>(*window, "sBitBtn1")->click();
        QCOMPARE(asked(), (QStringList{"window:FMenue", "window:FPersonSelection", "window:FProtokoll"}));

        // The untouched start test gives way; the new test is the one left and active.
        QCOMPARE(window->Session().Tests().Count(), 1);
        TTest &test = *window->ActTest();
        QCOMPARE(test.Header().Sportler, QString("Musterfrau, Erika"));
        QVERIFY(!test.Header().Anschrift3.isEmpty());
        // The last test's remarks ("Laufband, 1 % Steigung, 8 km/h + ...") are that test's own.
        QCOMPARE(test.Header().Bemerkung, QString());
        // Weight and address are taken from Erika's last test, while remarks are not carried over.
        QCOMPARE(test.Header().Gewicht, 58.0); // proposed from the last test
        QCOMPARE(std::floor(test.Header().Testdatum), std::floor(NowAsDayNumber()));
        QCOMPARE(test.LoadUnit(), mgu_ActWatt);
        QCOMPARE(test.HBEndIndex(), 8);
        QCOMPARE(test.Steps().Count(), 12);
        auto *grid = child<TStepGrid>(*window, "MainGrid");
        QCOMPARE(grid->GridRowCount(), 13);
        // Row 1 holds end times and row 0 the loads. Columns 2 to 9 end at 3, 6, ... 24 minutes,
        // and the load at column 9 is 400, which is 8 times 50 W. The three columns after that add
        // only five minutes, reaching 29:00.
        QCOMPARE(grid->Cell(1, 2), QString("03:00"));
        QCOMPARE(grid->Cell(1, 9), QString("24:00"));
        QCOMPARE(grid->Cell(1, 12), QString("29:00"));
        QVERIFY(grid->Cell(0, 9).startsWith("400"));
        QCOMPARE(child<QComboBox>(*window, "cbLoadUnit")->currentData().toInt(), int(mgu_ActWatt));
        QCOMPARE(child<TTestBox>(*window, "cbTestSelect")->currentText(), QString("Musterfrau, Erika"));
        // Ready for typing: the grid has the focus.
        QVERIFY(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));
    }

    void profileButtonAsksBeforeMeasuredValuesGo()
    {
        // The filled test has 11 steps with measured values, and step 3's lactate of 1.35 shows
        // whether they survive.
        FillRealisticTest(*window->ActTest()); // 11 steps with heart rates and lactate
        window->ShowTest();
        auto chooseShortProfile = [](QDialog &Dialog) {
            auto *profiles = child<QComboBox>(Dialog, "ComboBox2");
            profiles->setCurrentIndex(profiles->findText("Laufband 8kmh + 2kmh 3min.pro")); // needs 11 steps: 6 + 4 + 1
            auto *steps = child<QSpinBox>(Dialog, "SpinEdit2");
            // The step count changes from 11 to 10, so applying the profile would change the
            // measured steps and a warning must come first.
            steps->setValue(5); // now it needs 10
            child<QPushButton>(Dialog, "btnOK")->click();
            return Dialog.result();
        };
        dialogs->AnswerModal(chooseShortProfile);
        // Answering No keeps the 11 steps and their values. The second run answers Yes and
        // replaces them with the profile's 10 steps in km/h, with no lactate.
        dialogs->AnswerMessage(mrNo);
        child<QPushButton>(*window, "BitBtn7")->click();
        QCOMPARE(window->ActTest()->Steps().Count(), 11);
        QCOMPARE(window->ActTest()->Steps()[3]->Lactat, 1.35);
        QCOMPARE(dialogs->Asked().last().Type, mtWarning);

        dialogs->AnswerModal(chooseShortProfile);
        dialogs->AnswerMessage(mrYes);
        child<QPushButton>(*window, "BitBtn7")->click();
        QCOMPARE(window->ActTest()->Steps().Count(), 10);
        QCOMPARE(window->ActTest()->LoadUnit(), mgu_Actkmh);
        QCOMPARE(window->ActTest()->Steps()[3]->Lactat, 0.0);
    }

    void openingSeveralTestsShowsProgress()
    {
        // The progress window of the form base reports each file as part of the whole.
        window->Options().UseFileDialogForLoad = true;
        dialogs->AnswerFiles({data("Mustermann, Max_2024_03_12.itf"), data("Sample, John_2024_05_06.itf")});
        window->OpenTests();
        // Only direct children of the main window are searched for the progress window.
        auto *progress = window->findChild<TFProgressform *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(progress);
        QVERIFY(progress->isHidden());
        // After both files are loaded, channel 1 stands at 100 and the window is hidden.
        QCOMPARE(progress->GetProgress(1), 100.0);
        QCOMPARE(window->Session().Tests().Count(), 2);

        // Saving goes through the same window and closes it at its end.
        bool cancelled = false;
        // Sets channel 1 to 50 first, so the later check shows that saving moves it back to 100
        // and hides the window again.
        progress->Progress(QStringLiteral("vorher"), cancelled, 1, 50);
        dialogs->AnswerFile(home->File("Gespeichert.itf"));
        window->SaveTest();
        QVERIFY(QFileInfo::exists(home->File("Gespeichert.itf")));
        QCOMPARE(progress->GetProgress(1), 100.0);
        QVERIFY(progress->isHidden());
    }
};

QTEST_MAIN(TestFrontDoor)
#include "test_frontdoor.moc"
