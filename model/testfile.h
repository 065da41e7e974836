// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The test file (.itf): one test with its raw values and its training plan in one ini text.
// TTest::Save and TTest::Load are the front door; the pieces below also serve the test list,
// tervalo-cli, the benchmarks and the fuzz target.
//
// Saving never leaves a half-written file: the new content goes to a temporary file in the
// same folder that then replaces the test file, and the "Backup" folder beside it keeps a
// copy of the last completed save. Reading fills the test only when the whole file could be
// read; otherwise the test stays as it was and the message names file, key and text.
#include "frame/measunit.h"

#include <QByteArray>
#include <QString>

class QIODevice;
class TTest;
class TProgressSink;

// The file content as the writer produces it (UTF-16 LE with byte-order mark). When Progress
// reports a cancel while the raw values are written, Cancelled is set and the result is empty.
QByteArray TestFileBytes(const TTest &Test, TProgressSink *Progress, bool &Cancelled);

// Fills Test from the bytes of a test file; FileName names the file in messages and gives the
// training plan its file name. HeaderOnly reads the header, the crossing lines and the load
// unit (without the migration of old load units) and empties steps and raw values. On failure
// Test is unchanged and Error names the file and what was wrong. A cancelled load keeps what a
// cancel keeps (everything but the raw values) and returns false with a message as well.
bool ReadTestFileBytes(TTest &Test, const QByteArray &Bytes, bool HeaderOnly, const QString &FileName,
                       TProgressSink *Progress = nullptr, QString *Error = nullptr);

// The load unit a file's stored number stands for: files of old versions stored 0 for watts
// and 1 for km/h; a number that is no unit reads as watts.
TMeasUnit StoredLoadUnit(TMeasUnit Stored);

// Reads Device only as far as a header-only read needs (sections Header and Load Unit);
// the raw values at the end of a file are never read.
QByteArray ReadTestFileHead(QIODevice &Device);

// FileName's copy of the last completed save: the folder "Backup" beside it.
QString TestBackupPath(const QString &FileName);
