// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/inputfile.h"

#include "frame/filemessages.h"
#include "frame/translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The message is made only for a caller that asks for it: the translation files are read
// through here too, and a text translated while they load would ask for its translation.
template <typename MakeMessage> bool fail(QString *Error, MakeMessage Message)
{
    if (Error)
        *Error = Message();
    return false;
}

QString megabytes(qint64 Bytes)
{
    return QString::number(double(Bytes) / (1024.0 * 1024.0), 'f', 1);
}

QString tooLarge(const QString &FileName, qint64 Size, qint64 MaxBytes)
{
    return Translate(QStringLiteral("Die Datei %1 ist mit %2 MB zu groß (höchstens %3 MB) und wird nicht gelesen."),
                     QStringLiteral("General_FileTooLarge"))
        .arg(ShownPath(FileName), megabytes(Size), megabytes(MaxBytes));
}
} // namespace

bool CheckInputFile(const QString &FileName, QString *Error, qint64 MaxBytes)
{
    const QFileInfo info(FileName);
    if (FileName.isEmpty() || !info.exists())
        return fail(Error, [&] {
            return Translate(QStringLiteral("Datei nicht gefunden: %1"), QStringLiteral("General_FileNotFound"))
                .arg(ShownPath(FileName));
        });
    // isFile() follows links: a link to a test is fine, a device, pipe or folder is not.
    if (!info.isFile())
        return fail(Error, [&] {
            return Translate(QStringLiteral("%1 ist keine gewöhnliche Datei (ein Gerät, ein Ordner oder eine "
                                            "Pipe) und wird nicht gelesen."),
                             QStringLiteral("General_NotARegularFile"))
                .arg(ShownPath(FileName));
        });
    if (info.size() > MaxBytes)
        return fail(Error, [&] { return tooLarge(FileName, info.size(), MaxBytes); });
    return true;
}

bool ReadInputFile(const QString &FileName, QByteArray &Bytes, QString *Error, qint64 MaxBytes)
{
    Bytes.clear();
    if (!CheckInputFile(FileName, Error, MaxBytes))
        return false;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(Error, [&] {
            return Translate(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2"),
                             QStringLiteral("General_CannotReadFile"))
                .arg(ShownPath(FileName), file.errorString());
        });
    // A file that grows while it is read is cut off at the limit, never read on without end.
    Bytes = file.read(MaxBytes + 1);
    if (Bytes.size() > MaxBytes) {
        Bytes.clear();
        return fail(Error, [&] { return tooLarge(FileName, MaxBytes + 1, MaxBytes); });
    }
    return true;
}
