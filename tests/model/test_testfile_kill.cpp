// SPDX-License-Identifier: GPL-3.0-or-later
// A save killed at any moment leaves a complete test: the test file or its backup loads and
// equals one of the saves. The test binary runs itself as the saving child ("--save-child").
#include "test_testfile_fixtures.h"

#include "model/test.h"
#include "model/testfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

namespace {

// Two versions of a large test that the child saves in turn; the name tells them apart.
const int StepCount = 20;
int rawCountOf(const QString &Name)
{
    return Name == QLatin1String("Version A") ? 20000 : 18000;
}

// Saves the two versions in turn, B first, until it is killed. It is one test read from the
// file and changed back and forth, as a user edits it: the backup stays its own.
int runSaveChild(const QString &File)
{
    TTest test;
    test.SetFilename(File);
    test.Load(false);
    fputs("ready\n", stdout);
    fflush(stdout);
    for (int k = 0;; ++k) {
        const QString version = k % 2 ? QStringLiteral("Version A") : QStringLiteral("Version B");
        FillLargeTest(test, StepCount, rawCountOf(version), version);
        QString error;
        if (!test.Save(File, nullptr, &error)) {
            fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
}

// The file loads completely and equals the version it names.
bool isCompleteSave(const QString &File, QString &Why, QString *Version = nullptr)
{
    TTest loaded;
    loaded.SetFilename(File);
    if (!loaded.Load(false, nullptr, &Why))
        return false;
    const QString name = loaded.Header().Sportler;
    if (name != QLatin1String("Version A") && name != QLatin1String("Version B")) {
        Why = QStringLiteral("unknown version ") + name;
        return false;
    }
    TTest expected;
    FillLargeTest(expected, StepCount, rawCountOf(name), name);
    if (loaded.CountRawData() != expected.CountRawData() || loaded.Steps().Count() != StepCount) {
        Why = QStringLiteral("%1: %2 raw values").arg(name).arg(loaded.CountRawData());
        return false;
    }
    for (int i = 0; i < expected.CountRawData(); ++i) {
        if (*loaded.RawValue(i) != *expected.RawValue(i)) {
            Why = QStringLiteral("%1: raw value %2 differs").arg(name).arg(i);
            return false;
        }
    }
    if (Version)
        *Version = name;
    return true;
}

} // namespace

class TestTestfileKill : public QObject
{
    Q_OBJECT

private slots:
    void killedSaveLeavesACompleteTest()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("athlete.itf"));
        const QString backup = TestBackupPath(file);
        // The kills fall within a few saves' time, as long as a save takes on this machine
        // (a sanitizer build on a busy machine takes many times as long as a plain one).
        QElapsedTimer saving;
        saving.start();
        {
            TTest first;
            FillLargeTest(first, StepCount, rawCountOf(QStringLiteral("Version A")), QStringLiteral("Version A"));
            QVERIFY(first.Save(file));
        }
        const quint32 killWindowMs = quint32(3 * saving.elapsed() + 100);
        // TERVALO_KILL_SEED repeats a run that failed: the seed is printed at every start.
        bool seeded = false;
        const quint32 given = qEnvironmentVariable("TERVALO_KILL_SEED").toUInt(&seeded);
        const quint32 seed = seeded ? given : QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        qInfo("seed %u (TERVALO_KILL_SEED=%u repeats it)", seed, seed);

        const int runs = 60;
        int fromBackup = 0;
        int leftovers = 0;
        int versionChanges = 0;
        QString lastVersion = QStringLiteral("Version A");
        for (int run = 0; run < runs; ++run) {
            // Every third run starts without a backup, so the kill can also hit the copy of
            // the old file into the backup folder.
            if (run % 3 == 2)
                QFile::remove(backup);
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-child"), file});
            QVERIFY(child.waitForStarted());
            QVERIFY(child.waitForReadyRead(30000));
            QTest::qWait(int(random.bounded(killWindowMs)));
            QVERIFY2(child.state() == QProcess::Running, child.readAllStandardError().constData());
            child.kill();
            QVERIFY(child.waitForFinished());

            QString why, version;
            if (isCompleteSave(file, why, &version)) {
                versionChanges += version != lastVersion;
                lastVersion = version;
            } else {
                ++fromBackup;
                QString backupWhy;
                QVERIFY2(isCompleteSave(backup, backupWhy),
                         qPrintable(QStringLiteral("run %1: file: %2; backup: %3").arg(run).arg(why, backupWhy)));
            }
            // A kill between naming the temporary file and renaming it leaves that file; the
            // next save takes it away, so they never pile up.
            for (const QString &folder : {dir.path(), dir.filePath(QStringLiteral("Backup"))}) {
                QStringList extra = QDir(folder).entryList(QDir::Files | QDir::Hidden);
                extra.removeAll(QStringLiteral("athlete.itf"));
                QVERIFY2(extra.size() <= 1, qPrintable(extra.join(QLatin1Char(' '))));
                leftovers += int(extra.size());
            }
        }
        qInfo("kills within %u ms of the child's start", killWindowMs);
        qInfo("%d kills: the test file was complete %d times (another save than before %d times), "
              "the backup %d times; a temporary file was left %d times",
              runs, runs - fromBackup, versionChanges, fromBackup, leftovers);
        // Kills fell both before and after completed saves.
        QVERIFY(versionChanges > 0);
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--save-child") == 0) {
        QCoreApplication app(argc, argv);
        return runSaveChild(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestTestfileKill test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_testfile_kill.moc"
