// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The test store (.tst): every test read from the analyser with its title, as an ini file.
#include "devices/lactatescouttest.h"

#include <QString>

// A full analyser memory makes a store of about 200 KB; a larger file is refused unread.
constexpr qint64 MaxScoutStoreSize = qint64(16) * 1024 * 1024;
// Writes all tests to FileName at once; false with the reason in Error.
bool SaveScoutStore(const QString &FileName, const TLactateScoutTestList &Tests, QString *Error = nullptr);
// Reads FileName into Tests (appended). Missing keys read as 0 or empty; a value that is not a
// number or out of range stops the load with Error naming the file, section, key and text.
bool LoadScoutStore(const QString &FileName, TLactateScoutTestList &Tests, QString *Error = nullptr);
// The same from an ini file already in memory; Name is what messages call it.
class TIniFile;
bool LoadScoutStore(const TIniFile &Ini, const QString &Name, TLactateScoutTestList &Tests, QString *Error = nullptr);
// Whether the first bytes of a file are those of a test store (its main section comes first).
bool IsScoutStoreHead(const QByteArray &Head);
// Program folder + "LactatScout" + n + ".tst" with the smallest n that names no file yet.
QString NextScoutStoreName();
