// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/outputcheck.h"

#include "frame/translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Stores Message in Error when the caller gave a place for it and returns false, so each refusal
// below is one return statement.
bool fail(QString *Error, const QString &Message)
{
    if (Error)
        *Error = Message;
    return false;
}

// The same file under two names (a link, a hard link, "./x" and "x") is one file.
bool sameFile(const QString &A, const QString &B)
{
    struct stat a = {};
    struct stat b = {};
    // When both paths can be stat'ed, the device and inode pair decides, so a hard link or a
    // symbolic link to an input counts as that input.
    if (::stat(QFile::encodeName(A).constData(), &a) == 0 && ::stat(QFile::encodeName(B).constData(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    // When either path cannot be stat'ed, for example because the output does not exist yet, only
    // the absolute paths are compared, so "./x" and "x" still match.
    return QFileInfo(A).absoluteFilePath() == QFileInfo(B).absoluteFilePath();
}

} // namespace

bool CheckOutputFile(const QString &Output, const QStringList &Inputs, bool Force, const TOutputKind &IsKind,
                     const QString &KindName, QString *Error)
{
    const QString shown = QDir::toNativeSeparators(Output);
    // Inputs are checked first, so an output that is one of the inputs is refused even with Force;
    // empty entries in Inputs are skipped.
    for (const QString &input : Inputs)
        if (!input.isEmpty() && sameFile(Output, input))
            return fail(Error, Translate(QStringLiteral("%1 wird von diesem Befehl gelesen und nicht überschrieben."),
                                         QStringLiteral("Output_IsInput"))
                                   .arg(shown));
    const QFileInfo info(Output);
    // A missing output can be created, whatever its name.
    if (!info.exists())
        return true;
    if (!info.isFile())
        return fail(Error, Translate(QStringLiteral("%1 ist keine gewöhnliche Datei (ein Gerät, ein Ordner oder eine "
                                                    "Pipe) und wird nicht überschrieben."),
                                     QStringLiteral("Output_NotRegular"))
                               .arg(shown));
    // With Force, or when the file is empty, overwriting loses nothing, so the content is not
    // checked.
    if (Force || info.size() == 0)
        return true;
    QFile file(Output);
    // IsKind sees at most the first 4096 bytes; a file that cannot be opened gives an empty head.
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
    // An empty IsKind accepts nothing, so then every existing non-empty file needs Force.
    if (IsKind && IsKind(head))
        return true;
    return fail(Error, Translate(QStringLiteral("%1 gibt es schon und ist keine %2-Datei; --force überschreibt sie."),
                                 QStringLiteral("Output_OtherKind"))
                           .arg(shown, KindName));
}
