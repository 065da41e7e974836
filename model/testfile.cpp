// SPDX-License-Identifier: GPL-3.0-or-later
// TTest::Save and TTest::Load: the test file on disk, its backup and the progress reports.
#include "model/testfile.h"

#include "frame/filemessages.h"
#include "frame/folders.h"
#include "frame/inputfile.h"
#include "frame/progress.h"
#include "frame/safewrite.h"
#include "frame/translate.h"
#include "model/test.h"
#include "model/trainingplan.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

QByteArray hashOf(const QByteArray &Bytes)
{
    return QCryptographicHash::hash(Bytes, QCryptographicHash::Sha1);
}

QString megabytes(qint64 Bytes)
{
    return QString::number(double(Bytes) / (1024.0 * 1024.0), 'f', 1);
}

// A test the program writes must be one it reads again.
QString tooLargeText(const TTest &Test, qint64 Size)
{
    const qint64 perRawValue = std::max<qint64>(1, Size / std::max(1, Test.CountRawData()));
    const qint64 excess = (Size - MaxInputFileSize + perRawValue - 1) / perRawValue;
    return Translate(QStringLiteral("Der Test wäre mit %1 MB zu groß (höchstens %2 MB, etwa %3 Rohwerte); "
                                    "es sind etwa %4 Rohwerte zu viel. Er wird nicht gespeichert."),
                     QStringLiteral("TestFile_TooLarge"))
        .arg(megabytes(Size), megabytes(MaxInputFileSize))
        .arg(MaxTestRawValues)
        .arg(excess);
}

// Where the last copy of another test goes when its backup's name is needed: "X (2).itf", …
QString numberedBackupName(const QString &Backup)
{
    const QFileInfo info(Backup);
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

bool TestFileChangedOnDisk(const TTest &Test)
{
    if (!SameFilePath(Test.DiskFile(), Test.Filename()))
        return false;
    QByteArray bytes;
    // A file removed in between is no change to lose.
    if (!QFileInfo::exists(Test.Filename()))
        return false;
    return !ReadInputFile(Test.Filename(), bytes) || hashOf(bytes) != Test.DiskHash();
}

bool TestFileGone(const TTest &Test)
{
    const QFileInfo info(Test.Filename());
    return SameFilePath(Test.DiskFile(), Test.Filename()) && !info.exists() && !info.isSymLink();
}

QString TestFileChangedText(const QString &FileName)
{
    return Translate(QStringLiteral("Die Datei \"%1\" wurde seit dem Laden an anderer Stelle geändert (ein anderer "
                                    "Arbeitsplatz oder ein anderes Programm)."),
                     QStringLiteral("TestFile_ChangedOnDisk"))
        .arg(ShownPath(FileName));
}

QString TestBackupPath(const QString &FileName)
{
    const QFileInfo info(FileName);
    return info.absoluteDir().filePath(QStringLiteral("Backup/") + info.fileName());
}

bool TTest::Save(const QString &FN, TProgressSink *Progress, QString *Error)
{
    if (!FN.isEmpty())
        FFilename = FN;
    if (FFilename.isEmpty())
        return FailWith(
            Error, Translate(QStringLiteral("Der Test hat keinen Dateinamen."), QStringLiteral("TestFile_NoFileName")));
    const QString progressText = Translate(QStringLiteral("Testdaten speichern"), QStringLiteral("FMain_SaveData"));
    bool cancelled = false;
    if (Progress)
        Progress->Progress(progressText, cancelled, 1, 0);

    // The whole content is made before anything on disk changes, so a cancel has nothing to
    // undo: the file keeps its last completed save, and a first save leaves no file.
    FTrainingPlan->SetFilename(FFilename);
    const QByteArray bytes = TestFileBytes(*this, Progress, cancelled);
    if (cancelled)
        return FailWith(Error, Translate(QStringLiteral("Speichern abgebrochen: \"%1\" ist unverändert."),
                                         QStringLiteral("TestFile_SaveCancelled"))
                                   .arg(ShownPath(FFilename)));

    if (bytes.size() > MaxInputFileSize)
        return FailWith(Error, tooLargeText(*this, bytes.size()));
    // Someone else's change is never overwritten unasked: the caller asks and calls
    // ForgetDiskState when the user chose to overwrite.
    if (TestFileChangedOnDisk(*this))
        return FailWith(Error, TestFileChangedText(FFilename) + QLatin1Char(' ') +
                                   Translate(QStringLiteral("Sie wird nicht überschrieben."),
                                             QStringLiteral("TestFile_NotOverwritten")));

    const QString backup = TestBackupPath(FFilename);
    // The backup belongs to this test when the test came from this file (or was last saved
    // there); otherwise it is the last copy of another test and keeps a numbered name.
    const bool sameTest = SameFilePath(FDiskFile, FFilename);
    if (!QDir().mkpath(QFileInfo(backup).absolutePath()))
        return FailWith(Error,
                        CannotWriteText(backup, Translate(QStringLiteral("Der Ordner kann nicht angelegt werden."),
                                                          QStringLiteral("TestFile_NoFolder"))));
    // What another test leaves is copied, never moved, before anything is replaced: a save that
    // fails on the way leaves the file and the backup as they were.
    QByteArray oldBackup;
    if (!sameTest && QFileInfo::exists(backup)) {
        if (!ReadInputFile(backup, oldBackup, Error) || !SafeWriteFile(numberedBackupName(backup), oldBackup, Error))
            return false;
    }
    // The first save over a file that has no backup yet keeps that file as the backup; a file
    // of another test that its backup does not hold gets a numbered copy of its own.
    if (QFileInfo::exists(FFilename) && (!sameTest || !QFileInfo::exists(backup))) {
        QByteArray old;
        if (!ReadInputFile(FFilename, old, Error))
            return false;
        const QString keep = !QFileInfo::exists(backup) ? backup : numberedBackupName(backup);
        if (old != oldBackup && !SafeWriteFile(keep, old, Error))
            return false;
    }
    if (!SafeWriteFile(FFilename, bytes, Error))
        return false;
    SetDiskState(FFilename, hashOf(bytes));
    FTrainingPlan->SetChanged(false);
    FModified = false;
    // The backup follows every completed save byte for byte.
    QString backupError;
    if (!SafeWriteFile(backup, bytes, &backupError))
        return FailWith(Error,
                        Translate(QStringLiteral("Der Test wurde gespeichert, aber die Sicherungskopie nicht: %1"),
                                  QStringLiteral("TestFile_BackupFailed"))
                            .arg(backupError));
    if (Progress)
        Progress->Progress(progressText, cancelled, 1, 100);
    return true;
}

bool TTest::Load(bool HeaderOnly, TProgressSink *Progress, QString *Error)
{
    if (!HeaderOnly && Progress) {
        bool cancelled = false;
        Progress->SetLevels(2);
        Progress->Progress(Translate(QStringLiteral("Daten laden ..."), QStringLiteral("FMain_Loaddata")), cancelled, 1,
                           0);
    }
    QFile file(FFilename);
    if (FFilename.isEmpty() || !file.exists())
        return FailWith(Error, Translate(QStringLiteral("Die Datei \"%1\" wurde nicht gefunden."),
                                         QStringLiteral("TestFile_NotFound"))
                                   .arg(ShownPath(FFilename)));
    // A device or a pipe would be read without end; a file larger than any test is damaged.
    QString refused;
    if (!CheckInputFile(FFilename, &refused))
        return FailWith(Error, refused);
    if (!file.open(QIODevice::ReadOnly))
        return FailWith(Error, Translate(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2"),
                                         QStringLiteral("TestFile_CannotRead"))
                                   .arg(ShownPath(FFilename), file.errorString()));
    // A test list reads only the head of each file; the raw values stay on disk.
    if (HeaderOnly)
        return ReadTestFileBytes(*this, ReadTestFileHead(file), true, FFilename, Progress, Error);
    // Read, not mapped: a file cut short by another program while it is read must give an
    // error, not a crash.
    QByteArray bytes;
    if (!ReadInputFile(FFilename, bytes, &refused))
        return FailWith(Error, refused);
    if (!ReadTestFileBytes(*this, bytes, false, FFilename, Progress, Error))
        return false;
    SetDiskState(FFilename, hashOf(bytes));
    FModified = false;
    return true;
}
