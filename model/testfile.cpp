// SPDX-License-Identifier: GPL-3.0-or-later
// TTest::Save and TTest::Load: the test file on disk, its backup and the progress reports.
#include "model/testfile.h"

#include "frame/inputfile.h"
#include "frame/progress.h"
#include "frame/safewrite.h"
#include "frame/translate.h"
#include "model/test.h"
#include "model/trainingprofile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString shown(const QString &FileName)
{
    return QDir::toNativeSeparators(FileName);
}

bool failWith(QString *Error, const QString &Message)
{
    if (Error)
        *Error = Message;
    return false;
}

} // namespace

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
        return failWith(
            Error, Translate(QStringLiteral("Der Test hat keinen Dateinamen."), QStringLiteral("TestFile_NoFileName")));
    const QString progressText = Translate(QStringLiteral("Testdaten speichern"), QStringLiteral("FMain_SaveData"));
    bool cancelled = false;
    if (Progress)
        Progress->Progress(progressText, cancelled, 1, 0);

    // The whole content is made before anything on disk changes, so a cancel has nothing to
    // undo: the file keeps its last completed save, and a first save leaves no file.
    FTrainingprofile->SetFilename(FFilename);
    const QByteArray bytes = TestFileBytes(*this, Progress, cancelled);
    if (cancelled)
        return failWith(Error, Translate(QStringLiteral("Speichern abgebrochen: \"%1\" ist unverändert."),
                                         QStringLiteral("TestFile_SaveCancelled"))
                                   .arg(shown(FFilename)));

    const QString backup = TestBackupPath(FFilename);
    if (!QDir().mkpath(QFileInfo(backup).absolutePath()))
        return failWith(Error,
                        CannotWriteText(backup, Translate(QStringLiteral("Der Ordner kann nicht angelegt werden."),
                                                          QStringLiteral("TestFile_NoFolder"))));
    // The first save over a file that has no backup yet keeps that file as the backup. It is
    // copied, not moved: the test file is never missing, not even for a moment.
    if (QFileInfo::exists(FFilename) && !QFileInfo::exists(backup)) {
        QFile old(FFilename);
        if (!old.open(QIODevice::ReadOnly))
            return failWith(Error, CannotWriteText(backup, old.errorString()));
        if (!SafeWriteFile(backup, old.readAll(), Error))
            return false;
    }
    if (!SafeWriteFile(FFilename, bytes, Error))
        return false;
    FTrainingprofile->SetChanged(false);
    FModified = false;
    // The backup follows every completed save byte for byte.
    QString backupError;
    if (!SafeWriteFile(backup, bytes, &backupError))
        return failWith(Error,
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
        return failWith(Error, Translate(QStringLiteral("Die Datei \"%1\" wurde nicht gefunden."),
                                         QStringLiteral("TestFile_NotFound"))
                                   .arg(shown(FFilename)));
    // A device or a pipe would be read without end; a file larger than any test is damaged.
    QString refused;
    if (!CheckInputFile(FFilename, &refused))
        return failWith(Error, refused);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(Error, Translate(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2"),
                                         QStringLiteral("TestFile_CannotRead"))
                                   .arg(shown(FFilename), file.errorString()));
    // A test list reads only the head of each file; the raw values stay on disk.
    if (HeaderOnly)
        return ReadTestFileBytes(*this, ReadTestFileHead(file), true, FFilename, Progress, Error);
    // Read, not mapped: a file cut short by another program while it is read must give an
    // error, not a crash.
    QByteArray bytes;
    if (!ReadInputFile(FFilename, bytes, &refused))
        return failWith(Error, refused);
    if (!ReadTestFileBytes(*this, bytes, false, FFilename, Progress, Error))
        return false;
    FModified = false;
    return true;
}
