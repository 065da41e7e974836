// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces of the test file reader: strict number conversion, the messages that name what was
// wrong, and the fast reader of the raw values (tens of thousands of keys in one section).
#include "model/schwelle.h"
#include <QString>
#include <QStringView>
#include <vector>

class TProgressSink;

// Numbers as the file holds them: sign, digits, one "." or "," as decimal separator, exponent.
// Either separator converts, as the decimal-separator normalisation would make it; letters, two
// separators or blanks inside do not.
bool FileTextToFloat(QStringView Text, double &Value);
// Sign and digits within the 32-bit range.
bool FileTextToInt(QStringView Text, int &Value);

// Messages for the user, naming the file (and the section, key and text).
QString BadNumberMessage(const QString &FileName, const QString &Section, const QString &Key, QStringView Text);
QString MissingRecordMessage(const QString &FileName, const QString &Section, int Count, int Index);
QString MissingSectionMessage(const QString &FileName, const QString &Section);
// What names the missing part itself: "[Day12] Dauer", "[TZ3]".
QString MissingPartMessage(const QString &FileName, const QString &Part);
QString CutLineMessage(const QString &FileName);
QString NotATestMessage(const QString &FileName);

struct TRawValuesRead
{
    std::vector<TSchwelle> Values;
    bool Cancelled = false;
};

// Reads the raw values from the bodies of the [RawValues] sections (a repeated section
// continues the first; of repeated keys the first counts). Raw times that all lie below 1
// are day fractions of an old file and become seconds. Reports progress on level 2 before every 50th
// value with ProgressText; a cancel leaves no values. False with Error on a value that does
// not convert or a value the count promises but the file does not hold.
bool ReadRawValues(const std::vector<QStringView> &Bodies, const QString &FileName, TProgressSink *Progress,
                   const QString &ProgressText, TRawValuesRead &Result, QString &Error);
