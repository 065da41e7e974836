// SPDX-License-Identifier: GPL-3.0-or-later
// tervalo-cli never reports a save that did not happen, never writes over its own inputs, and
// two commands writing into one test end with both changes or one refused.
#include "devices/lactatescoutstore.h"
#include "devices/lactatescouttest.h"
#include "devices/rawimport.h"
#include "frame/safewrite.h"
#include "fulldisk.h"
#include "model/test.h"
#include "model/testfile.h"
#include "model/testlock.h"
#include "testbuilders.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every test starts this binary as a child process, which lets two runs write into one test at the
// same time.
const QString Cli = QStringLiteral(TERVALO_BIN_DIR "/tervalo-cli");

// ExitCode stays -1 when the process did not end within the wait or did not exit normally, so no
// expected code of 0 or 1 matches such a run.
struct TResult
{
    int ExitCode = -1;
    QString Err;
};

// The process is started but not waited for, which lets two runs overlap; the caller owns it and
// must pass it to finish, which deletes it. --home and the home's path always come before Args.
QProcess *startCli(const TTestHome &Home, const QStringList &Args)
{
    auto *process = new QProcess;
    process->start(Cli, QStringList{QStringLiteral("--home"), Home.Path()} + Args);
    return process;
}

TResult finish(QProcess *Process)
{
    TResult result;
    // The wait is at most 120 seconds. Stderr is read even after a timeout or a crash, so the
    // failure message can show what the program said.
    if (Process->waitForFinished(120000) && Process->exitStatus() == QProcess::NormalExit)
        result.ExitCode = Process->exitCode();
    result.Err = QString::fromUtf8(Process->readAllStandardError());
    delete Process;
    return result;
}

// Starts the program and waits for it in one step, for slots that need no overlapping runs.
TResult runCli(const TTestHome &Home, const QStringList &Args)
{
    return finish(startCli(Home, Args));
}

// A test with steps and nothing from a device, as a lab keeps it before the imports.
QString writeBaseTest(const QString &File)
{
    TTest test;
    FillLargeTest(test, 8, 0, QStringLiteral("Läufer, Lena"));
    QString error;
    // Every slot depends on this file, so a failed save stops the whole run through qFatal.
    if (!test.Save(File, nullptr, &error))
        qFatal("%s", qPrintable(error));
    return File;
}

// One test of an analyser store with a lactate value per step.
QString writeScoutStore(const QString &File)
{
    TLactateScoutTestList store;
    store.push_back(std::make_unique<TLactateScoutTest>());
    // Six measurements with types 1, 2, 2, 2, 2, 3 and values 1.0 to 6.0; these six are what
    // twoWritersNeverLoseAnUpdate expects to find as lactate values after an import.
    const int phases[] = {1, 2, 2, 2, 2, 3};
    for (int n = 0; n < 6; ++n) {
        PLactateScoutMeasurement m = store[0]->AddMeasurement();
        m->Typ = phases[n];
        m->steplength = 180;
        m->Status = 1;
        m->value = 1.0 + n;
    }
    if (!SaveScoutStore(File, store))
        qFatal("cannot write the store");
    return File;
}

// A Polar file of Count heart rates, one a second.
QString writeLongHrm(const QString &File, int Count)
{
    QByteArray text = FileBytes(TestData(QStringLiteral("hrm/s410-sample.hrm")));
    // Keeps the sample's header up to and including the eight-character "[HRData]" tag and drops
    // its recorded values; with Interval set to 1, each following line is one second.
    text = text.left(text.indexOf("[HRData]") + 8) + "\r\n";
    text.replace("Interval=30", "Interval=1");
    QByteArray data;
    // Each value is 100 + i % 60, so it lies between 100 and 159: three digits plus CRLF make five
    // bytes a line. For example, Count 600 gives 3000 bytes.
    data.reserve(Count * 5);
    for (int i = 0; i < Count; ++i)
        data += QByteArray::number(100 + i % 60) + "\r\n";
    QFile file(File);
    if (!file.open(QIODevice::WriteOnly) || file.write(text + data) < 0)
        qFatal("cannot write %s", qPrintable(File));
    return File;
}

// Loads the test again from disk and counts its raw values of Device; it gives -1 when the file
// cannot be loaded, a value that no expected count matches.
int rawValuesFrom(const QString &File, int Device)
{
    TTest test;
    test.SetFilename(File);
    if (!test.Load(false))
        return -1;
    int count = 0;
    for (int i = 0; i < test.CountRawData(); ++i)
        count += test.RawValue(i)->Device == Device;
    return count;
}

QStringList temporaryFilesIn(const QString &Folder)
{
    QStringList found;
    for (const QString &name : QDir(Folder).entryList(QDir::Files | QDir::Hidden))
        if (IsSafeWriteTemporary(name) || name.contains(QRegularExpression(QStringLiteral("\\.[A-Za-z0-9]{6}$"))))
            found << name;
    return found;
}

} // namespace

class TestCliSaves : public QObject
{
    Q_OBJECT
private slots:
    // Every slot runs the built binary, so a missing one fails the run here once instead of in
    // each slot.
    void initTestCase()
    {
        if (!QFile::exists(Cli))
            QFAIL("tervalo-cli is not built");
    }

    // On a full drive an import fails with exit 1 and the reason; the test and its backup keep
    // their bytes, and a first save leaves neither file nor backup.
    void fullDriveKeepsTestAndBackup()
    {
        TTestHome home(false);
        TFullDisk disk;
        const QString test = writeBaseTest(disk.Path() + QStringLiteral("T.itf"));
        const QByteArray before = FileBytes(test);
        const QByteArray backupBefore = FileBytes(TestBackupPath(test));
        const QString hrm = writeLongHrm(home.File(QStringLiteral("hr.hrm")), 600);

        // Arm and Release enclose only the two imports. The test, its backup and the heart-rate
        // file were all written before, so only the imports' own writes meet the full drive.
        disk.Arm();
        const TResult into = runCli(home, {"import", "--hr", hrm, "--into", test});
        const TResult fresh = runCli(home, {"import", "--hr", hrm, "--new", disk.Path() + QStringLiteral("N.itf")});
        disk.Release();

        QCOMPARE(into.ExitCode, 1);
        QVERIFY2(into.Err.contains(disk.ExpectedReason()), qPrintable(into.Err));
        QCOMPARE(FileBytes(test), before);
        QCOMPARE(FileBytes(TestBackupPath(test)), backupBefore);
        QCOMPARE(fresh.ExitCode, 1);
        QVERIFY(!QFileInfo::exists(disk.Path() + QStringLiteral("N.itf")));
        QVERIFY(!QFileInfo::exists(TestBackupPath(disk.Path() + QStringLiteral("N.itf"))));
        // An interrupted write must also leave no temporary file in the folder.
        QCOMPARE(temporaryFilesIn(disk.Path()), QStringList());
    }

    // An output that is one of the command's inputs, or no regular file, is refused; an
    // existing file of another kind only with --force.
    void outputsNeverOverwriteInputs_data()
    {
        QTest::addColumn<QStringList>("args"); // "@T" the test, "@TPL" the template, "@X" the store
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("outputIsPdf");
        QTest::newRow("report over its test") << QStringList{"report", "@T", "-o", "@T"} << "@T" << 1 << false;
        QTest::newRow("report over its test, forced")
            << QStringList{"report", "@T", "-o", "@T", "--force"} << "@T" << 1 << false;
        QTest::newRow("report over a second name of its test")
            << QStringList{"report", "@T", "-o", "@LINK"} << "@LINK" << 1 << false;
        QTest::newRow("report over its template")
            << QStringList{"report", "@T", "--template", "@TPL", "-o", "@TPL"} << "@TPL" << 1 << false;
        QTest::newRow("report over another test") << QStringList{"report", "@T", "-o", "@U"} << "@U" << 1 << false;
        QTest::newRow("report over another test, forced")
            << QStringList{"report", "@T", "-o", "@U", "--force"} << "@U" << 0 << true;
        QTest::newRow("report over a pipe")
            << QStringList{"report", "@T", "-o", "@FIFO", "--force"} << "@FIFO" << 1 << false;
        QTest::newRow("report over an older report")
            << QStringList{"report", "@T", "-o", "@PDF"} << "@PDF" << 0 << true;
        QTest::newRow("store over its source")
            << QStringList{"scout", "--load", "@X", "--save", "@X"} << "@X" << 1 << false;
        QTest::newRow("store over a test")
            << QStringList{"scout", "--load", "@X", "--save", "@U"} << "@U" << 1 << false;
    }
    void outputsNeverOverwriteInputs()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, output);
        QFETCH(int, exitCode);
        QFETCH(bool, outputIsPdf);
        TTestHome home;
        // Each token maps to a file in the home. @LINK becomes a second hard link to T.itf, @FIFO
        // a named pipe with a .pdf name, @PDF an older report and @TPL a copy of a shipped
        // template. Arguments that are not tokens, such as "report" or "-o", pass through
        // unchanged.
        const QMap<QString, QString> files{
            {"@T", writeBaseTest(home.File(QStringLiteral("T.itf")))},
            {"@U", writeBaseTest(home.File(QStringLiteral("U.itf")))},
            {"@X", writeScoutStore(home.File(QStringLiteral("x.tst")))},
            {"@TPL", home.File(QStringLiteral("mine.rtm"))},
            {"@LINK", home.File(QStringLiteral("T-link.itf"))},
            {"@FIFO", home.File(QStringLiteral("fifo.pdf"))},
            {"@PDF", home.File(QStringLiteral("old.pdf"))},
        };
        // With no template in that folder, value(0) gives an empty path and the copy below fails
        // the slot.
        const QString shipped = QDir(home.File(QStringLiteral("Reports/Single Reports/DEU")))
                                    .entryInfoList({QStringLiteral("*.rtm")}, QDir::Files)
                                    .value(0)
                                    .filePath();
        QVERIFY(QFile::copy(shipped, files["@TPL"]));
        // Through the hard link T.itf has a second name, so the row that writes to @LINK expects a
        // refusal although its path differs from @T.
        QVERIFY(::link(QFile::encodeName(files["@T"]).constData(), QFile::encodeName(files["@LINK"]).constData()) == 0);
        QCOMPARE(::mkfifo(QFile::encodeName(files["@FIFO"]).constData(), 0600), 0);
        home.WriteFile(QStringLiteral("old.pdf"), "%PDF-1.4 old report");
        const QString target = files.value(output);
        // For the pipe, before stays empty and the pipe is not read, since opening a pipe with no
        // writer would block.
        const QByteArray before = QFileInfo(target).isFile() ? FileBytes(target) : QByteArray();

        QStringList resolved;
        for (const QString &arg : args)
            resolved << files.value(arg, arg);
        const TResult run = runCli(home, resolved);
        QVERIFY2(run.ExitCode == exitCode, qPrintable(run.Err));
        // There are three outcomes. An allowed report leaves a new PDF, a refused write over a
        // regular file leaves its bytes as they were, and the pipe must still exist without having
        // become a regular file.
        if (outputIsPdf) {
            QVERIFY(FileBytes(target).startsWith("%PDF-"));
            QVERIFY(FileBytes(target) != before);
        } else if (QFileInfo(target).isFile()) {
            QCOMPARE(FileBytes(target), before);
        } else {
            QVERIFY(!QFileInfo(target).isFile()); // the pipe is still a pipe
            QVERIFY(QFileInfo::exists(target));
        }
        // Every expected refusal must also give a reason on stderr.
        QVERIFY(!exitCode || !run.Err.isEmpty());
    }

    // A recording too long for a test file is refused before anything is written, naming how
    // much is too much.
    void tooLongRecordingIsRefused()
    {
        TTestHome home(false);
        const QString test = writeBaseTest(home.File(QStringLiteral("T.itf")));
        const QByteArray before = FileBytes(test);
        // 120000 one-second values, against 300 to 900 in the other slots; the message is accepted
        // in German or in English.
        const QString hrm = writeLongHrm(home.File(QStringLiteral("long.hrm")), 120000);
        const TResult run = runCli(home, {"import", "--hr", hrm, "--into", test});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Err.contains(QStringLiteral("zu groß")) || run.Err.contains(QStringLiteral("too large")),
                 qPrintable(run.Err));
        QCOMPARE(FileBytes(test), before);
    }

    // A new test never takes the place of the last copy of a deleted one.
    void newTestKeepsTheBackupOfADeletedOne()
    {
        TTestHome home(false);
        const QString test = writeBaseTest(home.File(QStringLiteral("X.itf")));
        // The base test's save already left a backup equal to the test; that last copy is kept
        // here before the test is deleted.
        const QByteArray last = FileBytes(TestBackupPath(test));
        QVERIFY(QFile::remove(test));
        const TResult run =
            runCli(home, {"import", "--scout-store", writeScoutStore(home.File(QStringLiteral("x.tst"))),
                          "--scout-test", "1", "--new", test});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        // The last copy of the deleted test must have moved byte for byte to "X (2).itf" in
        // Backup, while the plain backup name now holds a copy of the new test.
        QCOMPARE(FileBytes(home.File(QStringLiteral("Backup/X (2).itf"))), last);
        QCOMPARE(FileBytes(TestBackupPath(test)), FileBytes(test));
    }

    // The longest name a folder allows is written and written again.
    void longestNameImportsTwice()
    {
        TTestHome home(false);
        // 251 letters and ".itf" make 255 characters, the name limit of common Linux file systems.
        // The first run creates the file and the second writes it again; the second must succeed
        // too and leave all 300 heart rates in the test.
        const QString name = QString(251, QLatin1Char('n')) + QStringLiteral(".itf");
        const QString store = writeScoutStore(home.File(QStringLiteral("x.tst")));
        TResult run = runCli(home, {"import", "--scout-store", store, "--scout-test", "1", "--new", home.File(name)});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        run = runCli(home, {"import", "--hr", writeLongHrm(home.File(QStringLiteral("hr.hrm")), 300), "--into",
                            home.File(name)});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        QCOMPARE(rawValuesFrom(home.File(name), DeviceHeartRateFile), 300);
    }

    // What a killed report left beside its output goes with the next write there.
    void leftoverOfAKilledReportIsRemoved()
    {
        TTestHome home;
        const QString test = writeBaseTest(home.File(QStringLiteral("T.itf")));
        // Starting and waiting for `true` gives the id of a process that no longer runs. The
        // leftover is named with this host's tag and that id, as a killed write would leave it,
        // and the next write into that folder must remove it.
        QProcess gone;
        gone.start(QStringLiteral("true"), {});
        QVERIFY(gone.waitForStarted());
        const qint64 deadPid = gone.processId();
        QVERIFY(gone.waitForFinished());
        const QString leftover =
            home.File(QStringLiteral(".~tervalo-%1-%2-AbCdEf.tmp").arg(SafeWriteHostTag()).arg(deadPid));
        home.WriteFile(QFileInfo(leftover).fileName(), "%PDF-1.4 cut");
        const TResult run = runCli(home, {"report", test, "-o", home.File(QStringLiteral("out.pdf"))});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        QVERIFY(!QFileInfo::exists(leftover));
    }

    // Two imports into one test at the same time, many times: every round ends with both
    // changes in the test, or one import refused with a message and the test holding the other.
    void twoWritersNeverLoseAnUpdate_data()
    {
        QTest::addColumn<int>("waitSeconds");
        QTest::newRow("refused while the other writes") << 0;
        QTest::newRow("waiting for the other") << 60;
    }
    void twoWritersNeverLoseAnUpdate()
    {
        QFETCH(int, waitSeconds);
        TTestHome home(false);
        const QString hrm = writeLongHrm(home.File(QStringLiteral("hr.hrm")), 900);
        const QString store = writeScoutStore(home.File(QStringLiteral("x.tst")));
        const QString test = home.File(QStringLiteral("T.itf"));
        const QStringList wait{QStringLiteral("--wait"), QString::number(waitSeconds)};
        // Each of the 40 rounds starts from a newly written base test with its old backup removed,
        // so every round begins in the same state.
        const int rounds = 40;
        int both = 0, heartRateRefused = 0, lactateRefused = 0;
        for (int round = 0; round < rounds; ++round) {
            QFile::remove(test);
            QFile::remove(TestBackupPath(test));
            writeBaseTest(test);
            // Both imports are started before either is waited for, so their writes can overlap.
            QProcess *heartRate = startCli(home, QStringList{"import", "--hr", hrm, "--into", test} + wait);
            QProcess *lactate = startCli(
                home, QStringList{"import", "--scout-store", store, "--scout-test", "1", "--into", test} + wait);
            const TResult hr = finish(heartRate);
            const TResult lac = finish(lactate);
            const int hrValues = rawValuesFrom(test, DeviceHeartRateFile);
            const int lacValues = rawValuesFrom(test, DeviceLactateScout);
            const QString round_ = QStringLiteral("round %1: %2 / %3").arg(round).arg(hr.Err, lac.Err);
            // The only accepted ends are both imports succeeding with 900 heart rates and 6
            // lactate values, or one import refused with "in Bearbeitung" and none of its values
            // in the test. Any other pair of exit codes, such as -1 from a hang, fails the round.
            if (hr.ExitCode == 0 && lac.ExitCode == 0) {
                ++both;
                QVERIFY2(hrValues == 900 && lacValues == 6, qPrintable(round_));
            } else if (hr.ExitCode == 1 && lac.ExitCode == 0) {
                ++heartRateRefused;
                QVERIFY2(hr.Err.contains(QStringLiteral("in Bearbeitung")), qPrintable(round_));
                QVERIFY2(hrValues == 0 && lacValues == 6, qPrintable(round_));
            } else if (hr.ExitCode == 0 && lac.ExitCode == 1) {
                ++lactateRefused;
                QVERIFY2(lac.Err.contains(QStringLiteral("in Bearbeitung")), qPrintable(round_));
                QVERIFY2(hrValues == 900 && lacValues == 0, qPrintable(round_));
            } else {
                QFAIL(
                    qPrintable(QStringLiteral("exit codes %1 and %2 in ").arg(hr.ExitCode).arg(lac.ExitCode) + round_));
            }
            // Once both imports have ended, the lock file of the test must be gone.
            QVERIFY2(!QFileInfo::exists(TTestLock::LockFileName(test)), qPrintable(round_));
        }
        qInfo("%d rounds: %d with both changes, %d heart-rate imports refused, %d lactate imports refused", rounds,
              both, heartRateRefused, lactateRefused);
        // With a wait of 60 seconds, an import that finds the test locked must wait instead of
        // giving up, so every round must end with both changes. With 0, refusals are allowed and
        // are only counted.
        if (waitSeconds > 0)
            QCOMPARE(both, rounds);
    }
};

QTEST_GUILESS_MAIN(TestCliSaves)
#include "test_cli_saves.moc"
