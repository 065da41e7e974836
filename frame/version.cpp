// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/version.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace {
QString ownVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(TERVALO_VERSION_MAJOR)
        .arg(TERVALO_VERSION_MINOR)
        .arg(TERVALO_VERSION_PATCH + 0)
        .arg(TERVALO_VERSION_TWEAK + 0);
}
} // namespace

QString FileVersionText(const QString &FileName)
{
    if (FileName.trimmed().isEmpty())
        return ownVersion();
    const QFileInfo file(FileName);
    // Without the exists() check, a missing file's empty canonical path could be compared as if it
    // were a real path. The application path needs a QCoreApplication instance, which is checked
    // first.
    if (file.exists() && QCoreApplication::instance() &&
        file.canonicalFilePath() == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
        return ownVersion();
    return QStringLiteral("File not found or no version specification");
}

double VersionNumber(const QString &VersionText, double Factor)
{
    // Parts past the fourth are ignored, and a part that is not a number counts as 0.
    const QStringList parts = (VersionText.isEmpty() ? ownVersion() : VersionText).split(QLatin1Char('.'));
    double number[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        number[i] = parts.at(i).trimmed().toInt();
    return number[3] * Factor + number[2] * Factor * 1e3 + number[1] * Factor * 1e6 + number[0] * Factor * 1e9;
}

bool StartUpdater(int Major, int Minor, int Release, int Build)
{
    Q_UNUSED(Major)
    Q_UNUSED(Minor)
    Q_UNUSED(Release)
    Q_UNUSED(Build)
    return false;
}
