// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the program replaces a file's content. Every writer (tests, backups, settings, ini
// files, plans, profiles, analyser stores, reports) goes through it, so a full disk or a lost
// network drive can never leave a cut file behind a save that reported success.
//
// The bytes go to a hidden temporary file in the target's folder; every write, the sync to disk
// and the close are checked, and only then is the temporary file renamed over the target. On any
// failure the target stays as it was, byte for byte, and the temporary file is removed.
//
// The temporary name does not grow with the target's name (a name of 255 bytes can be saved
// again), and it names the host and process that write it, so that leftovers of a killed
// program are removed by the next write into the folder without touching another process's
// live file.
#include <QByteArray>
#include <QString>

// Replaces FileName by Bytes (creating it when missing). A symbolic link is written through to
// the file it names. Refuses a target that exists but is no regular file (a device, a pipe, a
// folder). False with a translated message that names the file and the reason ("disk full") in
// Error.
bool SafeWriteFile(const QString &FileName, const QByteArray &Bytes, QString *Error = nullptr);

// The reason shown for a failed write, from the system's error number: "Datenträger voll" for
// ENOSPC, and so on; other numbers give the system's text.
QString WriteFailureReason(int ErrorNumber);

// The message of a failed write of FileName for Reason.
QString CannotWriteText(const QString &FileName, const QString &Reason);

// Removes what killed writes left in Folder: temporary files of this host whose process is gone,
// and any older than an hour. A live write is never touched.
void RemoveStaleTemporaryFiles(const QString &Folder);

// The part of the temporary names that tells this host's from another's.
QString SafeWriteHostTag();

// Whether Name is one of the temporary files of SafeWriteFile (they are hidden, but lists that
// show hidden files should skip them as well).
bool IsSafeWriteTemporary(const QString &Name);
