// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of the messages that name a file.
#include <QString>

// A path as the user's system writes it.
QString ShownPath(const QString &Path);
// Gives Message to a caller that asked for it (Error not null); false, for "return FailWith(…)".
bool FailWith(QString *Error, const QString &Message);
// Message after the file's name (without its folder), as the readers report: "a.csv, …".
QString WithFileName(const QString &FileName, const QString &Message);
