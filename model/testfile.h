// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The test file (.itf): one test with its raw values and its training plan in one ini text.
// TTest::Save and TTest::Load are the front door; the pieces below also serve the test list,
// tervalo-cli, the benchmarks and the fuzz target.
//
// Saving never leaves a half-written file: the new content goes to a temporary file in the
// same folder that then replaces the test file, and the "Backup" folder beside it keeps a
// copy of the last completed save. A backup is never overwritten by another test: the last
// copy of a test that was deleted, or of a file another test is saved over, keeps a numbered
// name ("X (2).itf"). Reading fills the test only when the whole file could be
// read; otherwise the test stays as it was and the message names file, key and text.
#include "frame/inputfile.h"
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

// A raw value takes about 640 bytes in a test file (17 keys with its index, UTF-16): the 64 MiB
// a test file may have hold about 104,000 raw values, 29 hours of a heart rate taken every
// second. A save that would pass the limit is refused, so every test written can be read.
constexpr qint64 TestFileBytesPerRawValue = 640;
constexpr int MaxTestRawValues = int(MaxInputFileSize / TestFileBytesPerRawValue);

// Whether Test's file was changed by someone else since the test read or wrote it: the file
// is the one the test came from and its bytes differ. A missing file is no change.
bool TestFileChangedOnDisk(const TTest &Test);
// Whether Test's file was removed or moved away since the test read or wrote it.
bool TestFileGone(const TTest &Test);
// The message for such a change of FileName.
QString TestFileChangedText(const QString &FileName);

// FileName's copy of the last completed save: the folder "Backup" beside it.
QString TestBackupPath(const QString &FileName);
