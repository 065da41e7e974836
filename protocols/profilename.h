// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names of profile files. A profile is saved to the profiles folder joined with its name, so a
// name must stay one plain file name there: no folders, no way out, nothing a file system
// reserves.
#include <QString>

// Why Name cannot be the file name of a profile in the profiles folder; empty when it can.
QString ProfileNameError(const QString &Name);

// The file name a new template gets from the name the user typed: trimmed, with ".pro"
// appended unless it already ends with it (without regard to case).
QString ProfileFileName(const QString &Answer);
