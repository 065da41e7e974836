// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a file that came from outside: only a regular file is read, and only up to a size no
// test, plan or device file comes near, so a device (/dev/zero), a pipe without a writer or a
// huge file can neither block the program nor fill its memory.
#include <QByteArray>
#include <QString>

// 64 MiB: a test file holds about 104,000 raw values in it (about 640 bytes each, see
// model/testfile.h); device exports are far smaller.
constexpr qint64 MaxInputFileSize = qint64(64) * 1024 * 1024;

// Whether FileName names a readable regular file of at most MaxBytes; false with a translated
// message naming the file (missing, not a regular file, too large) in Error.
bool CheckInputFile(const QString &FileName, QString *Error = nullptr, qint64 MaxBytes = MaxInputFileSize);
// Reads such a file whole into Bytes; false with the message in Error.
bool ReadInputFile(const QString &FileName, QByteArray &Bytes, QString *Error = nullptr,
                   qint64 MaxBytes = MaxInputFileSize);
