// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef TERVALO_INSTALLED_RESOURCES
// Empty when the build gives no install location; InstalledResourcesFolder then returns an empty
// text unless share/tervalo is found beside the executable.
#define TERVALO_INSTALLED_RESOURCES ""
#endif

namespace {
// A function-local static exists before any caller needs it; empty means no explicit folder, so
// ProgramFolder falls through to its other sources.
QString &explicitFolder()
{
    static QString folder;
    return folder;
}

// Shared by CurrentLanguageExt, SetCurrentLanguageExt and TrainingPlansLangFolder; it holds "DEU"
// until the translation engine sets another code.
QString &languageExt()
{
    static QString ext = QStringLiteral("DEU");
    return ext;
}

// Turns native separators into "/" and appends one only when missing, so on Windows "C:\x" becomes
// "C:/x/" and "C:/x/" stays as it is.
QString withSlash(const QString &Folder)
{
    QString f = QDir::fromNativeSeparators(Folder);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

// Copies what ships with the program into a new per-user folder; existing files are kept.
void seedFrom(const QString &Source, const QString &Target)
{
    QDir src(Source);
    if (!src.exists())
        return;
    QDir().mkpath(Target);
    const auto entries = src.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Sub-folders are walked recursively, and a file that already exists in Target is never
    // overwritten, so an existing copy keeps its content.
    for (const QFileInfo &entry : entries) {
        const QString target = Target + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            seedFrom(entry.filePath(), target);
        else if (!QFileInfo::exists(target))
            QFile::copy(entry.filePath(), target);
    }
}
} // namespace

QString InstalledResourcesFolder()
{
    // Beside the executable first, so an installation moved to another prefix (or installed
    // with --prefix) finds its own resources; then where the build was told to install them.
    if (QCoreApplication::instance()) {
        // Example: a program in /opt/t/bin gives /opt/t/share/tervalo; it is accepted only when it
        // holds Profiles/.
        const QString relative =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tervalo"));
        if (QDir(relative + QStringLiteral("/Profiles")).exists())
            return relative;
    }
    return QStringLiteral(TERVALO_INSTALLED_RESOURCES);
}

void SetProgramFolder(const QString &Folder)
{
    // Stored absolute with a trailing slash so ProgramFolder can return it unchanged; an empty
    // Folder clears it and turns the other sources back on.
    explicitFolder() = Folder.isEmpty() ? QString() : withSlash(QDir(Folder).absolutePath());
}

QString ProgramFolder()
{
    if (!explicitFolder().isEmpty())
        return explicitFolder();
    const QString env = qEnvironmentVariable("TERVALO_HOME");
    if (!env.isEmpty())
        return withSlash(QDir(env).absolutePath());
    // applicationDirPath needs an application object, so without one this source is skipped.
    if (QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        if (QDir(exeDir + QStringLiteral("/Profiles")).exists())
            return withSlash(exeDir);
    }
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Seeds only while the per-user folder lacks Profiles/, so a folder that has been seeded once
    // is not copied into again.
    if (!user.isEmpty() && !QDir(user + QStringLiteral("/Profiles")).exists())
        seedFrom(InstalledResourcesFolder(), user);
    return withSlash(user);
}

QString TrainingPlansFolder()
{
    return ProgramFolder() + QStringLiteral("Training Profiles/");
}
QString TrainingPlansLangFolder()
{
    return TrainingPlansFolder() + languageExt() + QLatin1Char('/');
}
QString ReportsFolder()
{
    return ProgramFolder() + QStringLiteral("Reports/");
}
QString ReportSubFolder(bool Single)
{
    return ReportsFolder() + (Single ? QStringLiteral("Single Reports/") : QStringLiteral("Multi analyse/"));
}
QString TempFolder()
{
    const QString folder = ProgramFolder() + QStringLiteral("Temp/");
    // Created on every call so callers can write into it at once; mkpath also succeeds when the
    // folder already exists.
    QDir().mkpath(folder);
    return folder;
}
QString ProfilesFolder()
{
    return ProgramFolder() + QStringLiteral("Profiles/");
}
QString DataFolder()
{
    return ProgramFolder() + QStringLiteral("Data/");
}

QString CurrentLanguageExt()
{
    return languageExt();
}
void SetCurrentLanguageExt(const QString &Ext)
{
    // Stored in upper case, so "deu" and "DEU" name the same language subfolder.
    languageExt() = Ext.toUpper();
}

QString WithTrailingSlash(QString Folder)
{
    // Unlike withSlash, keeps an empty text empty and leaves separators as they are.
    if (!Folder.isEmpty() && !Folder.endsWith(QLatin1Char('/')))
        Folder += QLatin1Char('/');
    return Folder;
}

bool SameFilePath(const QString &A, const QString &B)
{
    // Relative names are resolved against the current folder before comparing; the comparison is
    // plain text and case-sensitive, so "A.ini" and "a.ini" differ.
    return !A.isEmpty() && !B.isEmpty() && QFileInfo(A).absoluteFilePath() == QFileInfo(B).absoluteFilePath();
}
