// SPDX-License-Identifier: GPL-3.0-or-later
// The main window against a full drive, a second writer and a crash: a failed save keeps the
// asterisk and says why, a test another program holds opens read-only, a change made elsewhere
// is asked about, and unsaved tests of a killed program are offered at the next start.
#include "fulldisk.h"
#include "mainwindowfixture.h"
#include "testhome.h"

#include "frame/options.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/crashrecovery.h"
#include "mainwindow/fmain.h"
#include "model/recovery.h"
#include "model/test.h"
#include "model/testfile.h"
#include "model/testlock.h"
#include "model/testsession.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include <csignal>

class TestSaveConflicts : public QObject
{
    Q_OBJECT

    std::unique_ptr<TTestHome> home;
    std::unique_ptr<TScriptedDialogs> dialogs;

    QString data(const QString &Name) const { return home->File(QStringLiteral("Data/") + Name); }

    std::unique_ptr<TFMain> openWindow(const QString &File)
    {
        auto window = std::make_unique<TFMain>();
        window->Options().UseFileDialogForLoad = true;
        window->show();
        dialogs->AnswerFiles({File});
        window->OpenTests();
        return window;
    }

    // Changes the active test through the window, as a user would.
    static void change(TFMain &Window)
    {
        Find<QComboBox>(&Window, "ComboBox3")->setCurrentIndex(tm_mader);
        QCOMPARE(Window.windowTitle(), QStringLiteral("Tervalo *"));
    }

    void save(TFMain &Window, const QString &File, QList<int> Answers)
    {
        dialogs->AnswerFile(File);
        for (const int answer : Answers)
            dialogs->AnswerMessage(answer);
        Window.SaveTest();
    }

private slots:
    void init()
    {
        home = std::make_unique<TTestHome>();
        dialogs = std::make_unique<TScriptedDialogs>();
        QVERIFY(WriteRealisticTest(data(QStringLiteral("meier.itf")), QStringLiteral("Meier, Anna")));
    }
    void cleanup()
    {
        dialogs.reset();
        home.reset();
    }

    // Ctrl+S on a full drive: the message names the reason, the asterisk stays, the file and
    // its backup keep their bytes.
    void fullDriveKeepsTheAsterisk()
    {
        TFullDisk disk;
        const QString file = disk.Path() + QStringLiteral("meier.itf");
        QVERIFY(WriteRealisticTest(file, QStringLiteral("Meier, Anna")));
        const QByteArray before = FileBytes(file);
        const QByteArray backup = FileBytes(TestBackupPath(file));
        auto window = openWindow(file);
        change(*window);
        dialogs->Clear();

        disk.Arm();
        save(*window, file, {mrYes});
        disk.Release();

        QCOMPARE(dialogs->Asked().last().Type, mtError);
        QVERIFY2(dialogs->Asked().last().Text.contains(disk.ExpectedReason()),
                 qPrintable(dialogs->Asked().last().Text));
        QCOMPARE(window->windowTitle(), QStringLiteral("Tervalo *"));
        QCOMPARE(FileBytes(file), before);
        QCOMPARE(FileBytes(TestBackupPath(file)), backup);
    }

    // A second window opens a test the first holds read-only, with a bar that says who holds
    // it; it cannot save over it, but under another name, which ends the read-only state.
    void secondWindowOpensReadOnly()
    {
        const QString file = data(QStringLiteral("meier.itf"));
        auto first = openWindow(file);
        auto second = openWindow(file);
        auto *bar = Find<QToolBar>(second.get(), "ReadOnlyBar");
        QVERIFY(second->Session().ActiveReadOnly());
        QVERIFY(bar->isVisible());
        QVERIFY(!Find<QToolBar>(first.get(), "ReadOnlyBar")->isVisible());
        const QString text = Find<QLabel>(second.get(), "lblReadOnly")->text();
        QVERIFY2(text.contains(QSysInfo::machineHostName()), qPrintable(text));
        // A lock of this host's living process cannot be broken from here.
        QVERIFY(!bar->actions().last()->isVisible());

        change(*second);
        const QByteArray before = FileBytes(file);
        dialogs->Clear();
        save(*second, file, {mrYes});
        QCOMPARE(dialogs->Asked().last().Type, mtError);
        QVERIFY(dialogs->Asked().last().Text.contains(QSysInfo::machineHostName()));
        QCOMPARE(FileBytes(file), before);

        save(*second, data(QStringLiteral("meier-kopie.itf")), {});
        QVERIFY(!second->ActTest()->Modified());
        QVERIFY(!bar->isVisible());
        first.reset();
        second.reset();
    }

    // The command line against a window: while the window holds the test an import is refused;
    // a change made without the lock (a drive where locks fail) is asked about at the save.
    void windowAgainstTheCommandLine_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("athleteInFile");
        QTest::addColumn<bool>("stillChanged");
        QTest::newRow("overwrite") << int(mrYes) << QStringLiteral("Fenster") << false;
        QTest::newRow("reload") << int(mrNo) << QStringLiteral("Kommandozeile") << false;
        QTest::newRow("cancel") << int(mrCancel) << QStringLiteral("Kommandozeile") << true;
    }
    void windowAgainstTheCommandLine()
    {
        QFETCH(int, answer);
        QFETCH(QString, athleteInFile);
        QFETCH(bool, stillChanged);
        const QString file = data(QStringLiteral("meier.itf"));
        auto window = openWindow(file);

        QProcess cli;
        cli.start(QStringLiteral(TERVALO_BIN_DIR "/tervalo-cli"),
                  {"--home", home->Path(), "import", "--cpet", TestData(QStringLiteral("cpet/ergometer_de.txt")),
                   "--into", file});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 1);
        QVERIFY(cli.readAllStandardError().contains("in Bearbeitung"));

        // Another program writes the file, not knowing of locks.
        QVERIFY(QFile::remove(TTestLock::LockFileName(file)));
        QVERIFY(WriteRealisticTest(file, QStringLiteral("Kommandozeile")));
        const QByteArray theirs = FileBytes(file);
        T_TestHeader header = window->ActTest()->Header();
        header.Sportler = QStringLiteral("Fenster");
        window->ActTest()->SetHeader(header);
        change(*window);
        dialogs->Clear();
        save(*window, file, {answer});

        QCOMPARE(dialogs->Asked().size(), 2); // the file, then the question about the change
        QVERIFY(dialogs->Asked().at(1).Text.contains(QStringLiteral("geändert")));
        QCOMPARE(dialogs->Asked().at(1).Buttons, mbYesNoCancel);
        QCOMPARE(window->ActTest()->Modified(), stillChanged);
        TTest read;
        read.SetFilename(file);
        QVERIFY(read.Load(true));
        QCOMPARE(read.Header().Sportler, athleteInFile);
        // Overwritten, the other version is kept in the backup folder under a numbered name.
        bool kept = false;
        const QDir backups(data(QStringLiteral("Backup")));
        for (const QString &name : backups.entryList({QStringLiteral("meier (*).itf")}, QDir::Files))
            kept = kept || FileBytes(backups.filePath(name)) == theirs;
        QCOMPARE(kept, answer == mrYes);
    }

    // A window killed with unsaved changes: the next start offers them, with their time, and
    // brings them back as unsaved changes of their file.
    void killedWindowsTestsAreOffered()
    {
        QTemporaryDir userData;
        const QString folder = userData.filePath(QStringLiteral("Tervalo/Recovery/"));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), userData.path());
        env.insert(QStringLiteral("TERVALO_RECOVERY_SECONDS"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        // An export named on the command line is imported as a new, unsaved test.
        program.start(QStringLiteral(TERVALO_BIN_DIR "/tervalo"),
                      {"--home", home->Path(), TestData(QStringLiteral("cpet/ergometer_de.txt"))});
        QVERIFY(program.waitForStarted());
        // The index names the tests and is written after them.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(folder).entryList({QStringLiteral("*.ini")}, QDir::Files).isEmpty(), 30000);
        ::kill(pid_t(program.processId()), SIGKILL);
        QVERIFY(program.waitForFinished());

        TFMain window;
        dialogs->Clear();
        dialogs->AnswerMessage(mrYes);
        StartCrashRecovery(window, folder, 60);
        QCOMPARE(dialogs->Asked().size(), 1);
        QCOMPARE(dialogs->Asked().at(0).Buttons, mbYesNoCancel);
        QVERIFY2(dialogs->Asked().at(0).Text.contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))),
                 qPrintable(dialogs->Asked().at(0).Text));
        QVERIFY(window.ActTest()->Modified());
        QVERIFY(window.ActTest()->CountRawData() > 0);
        QCOMPARE(window.windowTitle(), QStringLiteral("Tervalo *"));
        // Taken back: nothing is offered twice.
        QVERIFY(TRecovery(folder).Left().empty());
    }

    // A normal close leaves nothing to recover.
    void normalCloseRemovesRecoveryFiles()
    {
        QTemporaryDir userData;
        const QString folder = userData.filePath(QStringLiteral("Recovery/"));
        {
            auto window = openWindow(data(QStringLiteral("meier.itf")));
            StartCrashRecovery(*window, folder, 1);
            change(*window);
            QTRY_VERIFY_WITH_TIMEOUT(!QDir(folder).entryList({QStringLiteral("*.itf")}, QDir::Files).isEmpty(), 10000);
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    }
};

QTEST_MAIN(TestSaveConflicts)
#include "test_saveconflicts.moc"
