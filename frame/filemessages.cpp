// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/filemessages.h"

#include <QDir>
#include <QFileInfo>

QString ShownPath(const QString &Path)
{
    return QDir::toNativeSeparators(Path);
}

bool FailWith(QString *Error, const QString &Message)
{
    // A null Error means the caller wants no text; false is returned either way.
    if (Error)
        *Error = Message;
    return false;
}

QString WithFileName(const QString &FileName, const QString &Message)
{
    // An empty FileName gives the bare Message; otherwise only the last part of the path is put in
    // front.
    return FileName.isEmpty() ? Message : QFileInfo(FileName).fileName() + QLatin1String(", ") + Message;
}
