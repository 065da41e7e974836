// SPDX-License-Identifier: GPL-3.0-or-later
// Every writer of the program goes through the one safe write: on a full drive each keeps the
// old file (and a test its backup) byte for byte and says why.
#include "devices/lactatescoutstore.h"
#include "devices/lactatescouttest.h"
#include "devices/pa7000.h"
#include "devices/scoutsettings.h"
#include "frame/fileops.h"
#include "frame/folders.h"
#include "frame/inifile.h"
#include "frame/options.h"
#include "frame/safewrite.h"
#include "fulldisk.h"
#include "model/sportcategories.h"
#include "model/test.h"
#include "model/testfile.h"
#include "model/trainingplan.h"
#include "protocols/profile.h"
#include "testbuilders.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One writer: writes its file (a second version when Second) into Folder; Error gets the
// message of a failed write.
using TWriter = std::function<bool(const QString &Folder, bool Second, QString *Error)>;

// Builds a test whose content differs between the first and the second version, so a second write
// that got through would change the file's bytes.
void fillSample(TTest &Test, bool Second)
{
    FillLargeTest(Test, 5, 0, Second ? QStringLiteral("Zweite Fassung") : QStringLiteral("Erste Fassung"));
}

// Maps every file path below Folder, hidden files and subfolders included, to its bytes, skipping
// paths ending in filler.bin; hidden files count because the temporary names checked in
// leftoversOfKilledWrites begin with '.', so a leftover temporary would show as a difference.
QMap<QString, QByteArray> snapshot(const QString &Folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String("filler.bin")))
            files.insert(path, FileBytes(path));
    }
    return files;
}

} // namespace

// Lets TWriter serve as a Qt Test data column, which needs a registered metatype.
Q_DECLARE_METATYPE(TWriter)

class TestSafeWrite : public QObject
{
    Q_OBJECT
private slots:
    // Runs once after all tests and removes the two copy sources the "file copy" writer puts in
    // the system temporary folder, outside the test disk.
    void cleanupTestCase()
    {
        for (const int version : {1, 2})
            QFile::remove(QDir::tempPath() + QStringLiteral("/tervalo-safewrite-%1.txt").arg(version));
    }

    // Each row wraps one writer of the program; fullDiskKeepsOldFiles calls it once with room to
    // make the old files, then again with Second set while the disk is full.
    void fullDiskKeepsOldFiles_data()
    {
        QTest::addColumn<TWriter>("writer");
        QTest::newRow("test file and backup") << TWriter([](const QString &Folder, bool Second, QString *Error) {
            TTest test;
            fillSample(test, Second);
            return test.Save(Folder + QStringLiteral("T.itf"), nullptr, Error);
        });
        QTest::newRow("ini file") << TWriter([](const QString &Folder, bool Second, QString *Error) {
            TIniFile ini(Folder + QStringLiteral("a.ini"));
            ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), Second ? QStringLiteral("zwei") : QString());
            return ini.UpdateFile(Error);
        });
        QTest::newRow("settings") << TWriter([](const QString &Folder, bool Second, QString *Error) {
            TOptions options;
            options.Institut = Second ? QStringLiteral("Labor B") : QStringLiteral("Labor A");
            return options.Save(Folder + QStringLiteral("Setup.ini"), Error);
        });
        QTest::newRow("training plan") << TWriter([](const QString &Folder, bool Second, QString *Error) {
            TTest test;
            fillSample(test, Second);
            AddFiveZonePlan(test);
            TTrainingPlan &plan = test.TrainingPlan();
            plan.SetCountTE(Second ? 14 : 7);
            return plan.Save(Folder + QStringLiteral("plan.tpr"), nullptr, Error);
        });
        QTest::newRow("step profile") << TWriter([](const QString &Folder, bool Second, QString *Error) {
            TProfile profile;
            profile.SetStartLoad(Second ? 100 : 50);
            return profile.Save(Folder + QStringLiteral("Stufen.pro"), Error);
        });
        QTest::newRow("analyser store") << TWriter([](const QString &Folder, bool Second, QString *Error) {
            TLactateScoutTestList tests;
            tests.push_back(std::make_unique<TLactateScoutTest>());
            if (Second)
                tests.push_back(std::make_unique<TLactateScoutTest>());
            return SaveScoutStore(Folder + QStringLiteral("store.tst"), tests, Error);
        });
        // SaveScoutLog takes no folder, so the writer points the program folder at the disk;
        // fullDiskKeepsOldFiles sets it back afterwards.
        QTest::newRow("analyser log") << TWriter([](const QString &Folder, bool Second, QString *Error) {
            SetProgramFolder(Folder);
            return SaveScoutLog(QStringList{QStringLiteral("eins"), Second ? QStringLiteral("zwei") : QString()},
                                Error);
        });
        // AddSportCategory reports only through Error, so an empty Error counts as success.
        QTest::newRow("sport categories") << TWriter([](const QString &Folder, bool Second, QString *Error) {
            QStringList categories;
            AddSportCategory(Folder + QStringLiteral("Sportcat.txt"), categories,
                             Second ? QStringLiteral("Rudern") : QStringLiteral("Laufen"), Error);
            return Error->isEmpty();
        });
        // The second version changes the sample's header so the saved bytes differ; Save's message
        // is taken from LastError.
        QTest::newRow("heart-rate file") << TWriter([](const QString &Folder, bool Second, QString *Error) {
            TPA7000 hrm;
            if (!hrm.Load(TestData(QStringLiteral("hrm/s610-sample.hrm")))) {
                *Error = hrm.LastError();
                return false;
            }
            if (Second)
                hrm.PHeader()->Abtastrate = 15;
            const bool ok = hrm.Save(Folder + QStringLiteral("out.hrm"));
            *Error = hrm.LastError();
            return ok;
        });
        QTest::newRow("file copy") << TWriter([](const QString &Folder, bool Second, QString *Error) {
            // Both sources are written on the first call, while the drive still has room.
            const QString source = QDir::tempPath() + QStringLiteral("/tervalo-safewrite-%1.txt");
            if (!Second) {
                for (const int version : {1, 2}) {
                    QFile file(source.arg(version));
                    // Sources of 5000 and 10000 bytes, so the second copy needs more room than the
                    // first.
                    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(5000 * version, 'c')) < 0)
                        return false;
                }
            }
            const bool ok = CopyOrMoveFile(source.arg(Second ? 2 : 1), Folder + QStringLiteral("copy.txt"), false);
            *Error = ok ? QString() : QStringLiteral("copy failed");
            return ok;
        });
    }

    // The first write must succeed with room and leave files; the second runs between Arm and
    // Release and must fail, name the reason TFullDisk expects and leave every file as it was.
    void fullDiskKeepsOldFiles()
    {
        QFETCH(TWriter, writer);
        TTestHome home;
        TFullDisk disk;
        QString error;
        QVERIFY2(writer(disk.Path(), false, &error), qPrintable(error));
        const QMap<QString, QByteArray> before = snapshot(disk.Path());
        QVERIFY(!before.isEmpty());

        disk.Arm();
        error.clear();
        const bool saved = writer(disk.Path(), true, &error);
        // Release comes before the checks, since a failing QVERIFY returns at once and would skip
        // it.
        disk.Release();

        QVERIFY2(!saved, "a write to a full drive reported success");
        if (QString(QTest::currentDataTag()) != QLatin1String("file copy"))
            QVERIFY2(error.contains(disk.ExpectedReason()), qPrintable(error));
        // The same files with the same bytes: nothing cut, nothing left over.
        QCOMPARE(snapshot(disk.Path()), before);
        // Undoes the program folder set by the "analyser log" writer, so later rows and tests see
        // the test home again.
        SetProgramFolder(home.Path());
    }

    // A failed write must not block later ones: once the disk has room again, the same 10000 bytes
    // that failed are written in full.
    void writesAfterTheDiskHasRoomAgain()
    {
        TFullDisk disk;
        const QString file = disk.Path() + QStringLiteral("x.txt");
        QVERIFY(SafeWriteFile(file, "old"));
        disk.Arm();
        QString error;
        QVERIFY(!SafeWriteFile(file, QByteArray(10000, 'n'), &error));
        disk.Release();
        QVERIFY2(SafeWriteFile(file, QByteArray(10000, 'n'), &error), qPrintable(error));
        QCOMPARE(FileBytes(file), QByteArray(10000, 'n'));
    }

    // A device or a pipe is never replaced by a plain file; a link keeps pointing at its file.
    void targetsThatAreNoPlainFile()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QString error;
        // The pipe is refused with the ENODEV reason; a folder given as target is refused too.
        QVERIFY(!SafeWriteFile(fifo, "x", &error));
        QVERIFY2(error.contains(WriteFailureReason(ENODEV)), qPrintable(error));
        QVERIFY(!QFileInfo(fifo).isFile());
        QVERIFY(!SafeWriteFile(dir.path(), "x", &error));
        QVERIFY(QFileInfo(dir.path()).isDir());

        const QString real = dir.filePath(QStringLiteral("real.txt"));
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(SafeWriteFile(real, "old"));
        QVERIFY(QFile::link(real, link));
        QVERIFY(SafeWriteFile(link, "new"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(FileBytes(real), QByteArray("new"));
    }

    // The file is set to 0640 after its first write; after a second write its permission bits must
    // still be 0640 rather than those a newly created file would get.
    void keepsTheFilesPermissions()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("p.txt"));
        QVERIFY(SafeWriteFile(file, "old"));
        const QByteArray path = QFile::encodeName(file);
        QCOMPARE(::chmod(path.constData(), 0640), 0);
        QVERIFY(SafeWriteFile(file, "new"));
        struct stat info = {};
        QCOMPARE(::stat(path.constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0640));
    }

    // The temporary name does not grow with the target's: a name of the longest length a folder
    // allows can be written again and again.
    void longestNameSavesAgain()
    {
        QTemporaryDir dir;
        // 251 characters plus ".itf" make 255 bytes; the second Save passes an empty name and so
        // writes to the name of the first one, as the reload from that name shows.
        const QString name = QString(251, QLatin1Char('t')) + QStringLiteral(".itf");
        QCOMPARE(QFile::encodeName(name).size(), 255);
        TTest test;
        fillSample(test, false);
        QString error;
        QVERIFY2(test.Save(dir.filePath(name), nullptr, &error), qPrintable(error));
        T_TestHeader header = test.Header();
        header.Sportler = QStringLiteral("wieder");
        test.SetHeader(header);
        QVERIFY2(test.Save(QString(), nullptr, &error), qPrintable(error));
        TTest back;
        back.SetFilename(dir.filePath(name));
        QVERIFY(back.Load(false));
        QCOMPARE(back.Header().Sportler, QStringLiteral("wieder"));
        // One more character makes 256 bytes, and the write fails with the ENAMETOOLONG reason.
        QVERIFY(!SafeWriteFile(dir.filePath(name + QLatin1Char('x')), "x", &error));
        QVERIFY2(error.contains(WriteFailureReason(ENAMETOOLONG)), qPrintable(error));
    }

    // What a killed write left is removed by the next write into the folder; what another
    // process is writing right now stays.
    void leftoversOfKilledWrites()
    {
        QTemporaryDir dir;
        // Starts "true" and waits for it to end, so deadPid names a process of this host that has
        // finished.
        QProcess gone;
        gone.start(QStringLiteral("true"), {});
        QVERIFY(gone.waitForStarted());
        const qint64 deadPid = gone.processId();
        QVERIFY(gone.waitForFinished());
        // Builds names in the safe write's temporary pattern from a host tag, a process id and a
        // fixed suffix.
        auto tempName = [&](const QString &Host, qint64 Pid) {
            return dir.filePath(QStringLiteral(".~tervalo-%1-%2-abcDEF.tmp").arg(Host).arg(Pid));
        };
        // Five leftovers: this host with the finished process, this host with this running
        // process, two with other host tags (one aged below) and one in another name pattern, also
        // aged.
        const QString own = tempName(SafeWriteHostTag(), deadPid);
        const QString live = tempName(SafeWriteHostTag(), QCoreApplication::applicationPid());
        const QString foreignYoung = tempName(QStringLiteral("00000000"), 12345);
        const QString foreignOld = tempName(QStringLiteral("00000001"), 12345);
        const QString oldStyle = dir.filePath(QStringLiteral("T.itf.Ab12Cd"));
        for (const QString &file : {own, live, foreignYoung, foreignOld, oldStyle}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("partial");
        }
        // Two hours back serves as an age at which another host's leftover and the other name
        // pattern are removed, while a fresh leftover of another host stays.
        const QDateTime twoHoursAgo = QDateTime::currentDateTime().addSecs(-7200);
        for (const QString &file : {foreignOld, oldStyle}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(twoHoursAgo, QFileDevice::FileModificationTime));
        }
        // One write into the folder tidies it: this host's leftover whose process ended goes, the
        // running process's file stays, another host's file goes only once old, and the aged file
        // of the other pattern goes.
        QVERIFY(SafeWriteFile(dir.filePath(QStringLiteral("T.itf")), "new"));
        QVERIFY(!QFileInfo::exists(own));
        QVERIFY(QFileInfo::exists(live));
        QVERIFY(QFileInfo::exists(foreignYoung));
        QVERIFY(!QFileInfo::exists(foreignOld));
        QVERIFY(!QFileInfo::exists(oldStyle));
        // The live name matches the temporary pattern, so it was kept because its process still
        // runs, not because its name went unrecognised.
        QVERIFY(IsSafeWriteTemporary(QFileInfo(live).fileName()));
    }
};

QTEST_GUILESS_MAIN(TestSafeWrite)
#include "test_safewrite.moc"
