// SPDX-License-Identifier: GPL-3.0-or-later
// What a save of a test may and may not replace: backups of other tests, a change made
// elsewhere since the test was read, a test too large to be read again; and the lock that
// makes one program the writer of a test.
#include "model/test.h"
#include "model/testfile.h"
#include "model/testlock.h"
#include "testbuilders.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QtTest>

namespace {

void fill(TTest &Test, const QString &Name, int Raw = 0)
{
    FillLargeTest(Test, 5, Raw, Name);
}

QString saved(const QString &File, const QString &Name)
{
    TTest test;
    fill(test, Name);
    QString error;
    if (!test.Save(File, nullptr, &error))
        qFatal("%s", qPrintable(error));
    return File;
}

QString athleteIn(const QString &File)
{
    TTest test;
    test.SetFilename(File);
    return test.Load(true) ? test.Header().Sportler : QStringLiteral("<unreadable>");
}

// A lock file as QLockFile writes it, for a holder that is not this process.
void writeLockFile(const QString &TestFile, qint64 Pid, const QString &Host)
{
    QFile file(TTestLock::LockFileName(TestFile));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(Pid) + "\ntervalo\n" + Host.toUtf8() + "\n\n\ntervalo-user=anna\n");
}

qint64 finishedProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForStarted();
    const qint64 pid = process.processId(); // gone with the process
    process.waitForFinished();
    return pid;
}

} // namespace

class TestTestSaves : public QObject
{
    Q_OBJECT
private slots:
    // A backup is the last copy of its own test only: another test saved under the name keeps
    // it under a numbered name, the same test replaces it.
    void backupOfAnotherTestIsKept_data()
    {
        QTest::addColumn<bool>("fileLeft");
        QTest::addColumn<bool>("sameTest");
        QTest::addColumn<QStringList>("backups"); // athletes in Backup/X.itf, Backup/X (2).itf, …
        QTest::newRow("only the backup of a deleted test left") << false << false << QStringList{"Neu", "Gelöscht"};
        QTest::newRow("another test saved over the file") << true << false << QStringList{"Neu", "Alt"};
        QTest::newRow("the same test saved again") << true << true << QStringList{"Neu"};
    }
    void backupOfAnotherTestIsKept()
    {
        QFETCH(bool, fileLeft);
        QFETCH(bool, sameTest);
        QFETCH(QStringList, backups);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("X.itf"));
        const QString backup = TestBackupPath(file);
        saved(file, fileLeft ? QStringLiteral("Alt") : QStringLiteral("Gelöscht"));
        if (!fileLeft)
            QVERIFY(QFile::remove(file));

        TTest test;
        if (sameTest) {
            test.SetFilename(file);
            QVERIFY(test.Load(false));
            T_TestHeader header = test.Header();
            header.Sportler = QStringLiteral("Neu");
            test.SetHeader(header);
        } else {
            fill(test, QStringLiteral("Neu"));
        }
        QString error;
        QVERIFY2(test.Save(file, nullptr, &error), qPrintable(error));

        QStringList found{athleteIn(backup)};
        for (int n = 2; QFileInfo::exists(dir.filePath(QStringLiteral("Backup/X (%1).itf").arg(n))); ++n)
            found << athleteIn(dir.filePath(QStringLiteral("Backup/X (%1).itf").arg(n)));
        QCOMPARE(found, backups);
        QCOMPARE(athleteIn(file), QStringLiteral("Neu"));
    }

    // A change made elsewhere after the test was read is never overwritten unasked; when the
    // user chooses to overwrite, the other version stays in the backup folder.
    void changeMadeElsewhereIsNotOverwritten()
    {
        QTemporaryDir dir;
        const QString file = saved(dir.filePath(QStringLiteral("T.itf")), QStringLiteral("Erst"));
        TTest mine;
        mine.SetFilename(file);
        QVERIFY(mine.Load(false));
        QVERIFY(!TestFileChangedOnDisk(mine));

        saved(file, QStringLiteral("Anderswo")); // another workstation
        const QByteArray theirs = FileBytes(file);
        QVERIFY(TestFileChangedOnDisk(mine));
        T_TestHeader header = mine.Header();
        header.Sportler = QStringLiteral("Hier");
        mine.SetHeader(header);
        mine.SetModified();
        QString error;
        QVERIFY(!mine.Save(QString(), nullptr, &error));
        QVERIFY2(error.contains(QStringLiteral("geändert")), qPrintable(error));
        QCOMPARE(FileBytes(file), theirs);
        QVERIFY(mine.Modified());

        mine.ForgetDiskState();
        QVERIFY2(mine.Save(QString(), nullptr, &error), qPrintable(error));
        QCOMPARE(athleteIn(file), QStringLiteral("Hier"));
        QStringList keptTheirs;
        const QDir backups(dir.filePath(QStringLiteral("Backup")));
        for (const QString &name : backups.entryList({QStringLiteral("T (*).itf")}, QDir::Files))
            if (FileBytes(backups.filePath(name)) == theirs)
                keptTheirs << name;
        QCOMPARE(keptTheirs.size(), 1);
        // Written by this test now: the next save is its own again.
        QVERIFY(!TestFileChangedOnDisk(mine));
        QVERIFY(mine.Save());
    }

    // Every test written can be read again: a save that would pass the reader's limit is
    // refused, saying by how many raw values, and the file stays as it was.
    void tooLargeToReadIsNotSaved()
    {
        QTemporaryDir dir;
        const QString file = saved(dir.filePath(QStringLiteral("T.itf")), QStringLiteral("Alt"));
        const QByteArray before = FileBytes(file);

        TTest big;
        fill(big, QStringLiteral("Lang"), MaxTestRawValues + 10000);
        bool cancelled = false;
        const qint64 size = TestFileBytes(big, nullptr, cancelled).size();
        QVERIFY(size > MaxInputFileSize);
        QString error;
        QVERIFY(!big.Save(file, nullptr, &error));
        QVERIFY2(error.contains(QStringLiteral("zu groß")), qPrintable(error));
        // "about N raw values too many": N as many as the bytes over the limit hold, within 5 %
        const double over = double(size - MaxInputFileSize) / (double(size) / big.CountRawData());
        bool found = false;
        for (const QString &word : error.split(QLatin1Char(' ')))
            if (const int n = word.toInt(); n > 0.95 * over && n < 1.05 * over)
                found = true;
        QVERIFY2(found, qPrintable(error + QStringLiteral(" / expected about %1").arg(over)));
        QCOMPARE(FileBytes(file), before);
        QVERIFY(big.Modified());
    }

    // The bytes a raw value takes, as the limit's comment states them (measured on a long
    // heart-rate recording, the kind of test that grows large).
    void bytesPerRawValueAsStated()
    {
        TTest small;
        TTest large;
        fill(small, QStringLiteral("A"), 1000);
        fill(large, QStringLiteral("A"), 21000);
        bool cancelled = false;
        const double perValue =
            double(TestFileBytes(large, nullptr, cancelled).size() - TestFileBytes(small, nullptr, cancelled).size()) /
            20000.0;
        QVERIFY2(perValue > 0.85 * TestFileBytesPerRawValue && perValue <= TestFileBytesPerRawValue,
                 qPrintable(QString::number(perValue)));
    }

    void oneWriterPerTest()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("T.itf"));
        auto first = std::make_unique<TTestLock>(file);
        QVERIFY(first->TryLock());
        TTestLock second(file);
        QVERIFY(!second.TryLock(200));
        QVERIFY(second.HeldByOther());
        QVERIFY2(second.HolderText().contains(QSysInfo::machineHostName()), qPrintable(second.HolderText()));
        QVERIFY(!second.Holder().OtherHost);
        QVERIFY(!second.Holder().User.isEmpty());
        first.reset();
        QVERIFY(second.TryLock());
        // The lock is hidden: no test list shows it.
        QVERIFY(QFileInfo(TTestLock::LockFileName(file)).fileName().startsWith(QLatin1Char('.')));
    }

    // A lock of a process of this host that is gone is taken over; one of another host is
    // shown with its holder and taken only when broken on purpose.
    void staleAndForeignLocks()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("T.itf"));
        writeLockFile(file, finishedProcessId(), QSysInfo::machineHostName());
        TTestLock stale(file);
        QVERIFY(stale.TryLock());
        stale.Unlock();

        writeLockFile(file, 1, QStringLiteral("labor-pc-2"));
        TTestLock foreign(file);
        QVERIFY(!foreign.TryLock());
        QVERIFY(foreign.HeldByOther());
        QVERIFY(foreign.Holder().OtherHost);
        QCOMPARE(foreign.Holder().User, QStringLiteral("anna"));
        QVERIFY2(foreign.HolderText().contains(QStringLiteral("anna")) &&
                     foreign.HolderText().contains(QStringLiteral("labor-pc-2")),
                 qPrintable(foreign.HolderText()));
        QVERIFY(foreign.BreakAndLock());
        QVERIFY(foreign.IsLocked());
    }
};

QTEST_GUILESS_MAIN(TestTestSaves)
#include "test_testsaves.moc"
