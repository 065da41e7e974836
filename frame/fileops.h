// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File and folder operations on real files, without a shell.
#include <QString>
#include <QStringList>

// Copies Source over Target (replacing it in one step); with Move, Source is deleted after a
// successful copy. Returns whether the copy succeeded; a failed copy leaves Target as it was.
bool CopyOrMoveFile(const QString &Source, const QString &Target, bool Move);

// Folder operation codes as the program has always numbered them.
enum TFolderOperation { fo_None = 0, fo_Move = 1, fo_Copy = 2, fo_Delete = 3, fo_Rename = 4 };
// Moves, copies, deletes or renames the folder Source without asking. Target defaults to
// Source + "_Backup_" + the current date and time ("YYYY-MM-DD-hh-nn-ss"); when Target exists
// already, " (2)", " (3)", … is appended. Returns the folder the result now lives in, or an
// empty text when nothing was done (code 0, missing Source, delete, any error).
QString FolderOperation(const QString &Source, const QString &Target, int Operation);

// "C:/x/test.v2.itf" -> "test.v2"
QString FileNameNoExt(const QString &Path);
// "/x/test.v2.itf" -> "/x/test.v2"
QString PathNoExt(const QString &Path);

// Files (not sub-folders) of Folder matching Mask, see ListFiles in fileops.cpp for the rule.
// SortMode 0 by name, 1 newest first, else as listed. Returns the number of files.
int ListFiles(const QString &Folder, const QString &Mask, bool WithPath, int SortMode, bool KeepExt,
              QStringList &Target);
