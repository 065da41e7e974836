// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folders beside the program. Every function returns a path with a trailing "/".
#include <QString>
#include <QStringList>

// The folder that holds Profiles/ and the other shipped folders: set explicitly (--home),
// else $TERVALO_HOME, else the executable's folder when it holds Profiles/, else a per-user
// data folder seeded from the installed resources on first use.
QString ProgramFolder();
void SetProgramFolder(const QString &Folder); // --home and tests
// Where an installed program's shipped files are (share/tervalo): beside the executable's
// prefix, else the prefix the build was configured for. No trailing "/".
QString InstalledResourcesFolder();
QString TrainingPlansFolder();
QString TrainingPlansLangFolder(); // + current language code ("DEU") + "/"
QString ReportsFolder();
QString ReportSubFolder(bool Single);
QString TempFolder(); // created on every call
QString ProfilesFolder();
QString DataFolder();

// The current language code used by the language subfolders; the translation engine sets it.
QString CurrentLanguageExt();
void SetCurrentLanguageExt(const QString &Ext);

// Folder with a trailing "/" (an empty folder stays empty).
QString WithTrailingSlash(QString Folder);
// Both name the same file by their absolute paths (links are not followed); empty names none.
bool SameFilePath(const QString &A, const QString &B);
