// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QStringList>

// Dispatches the first argument to its command; returns the process exit code
// (0 success, 1 a file could not be processed, 2 bad arguments).
int RunCliCommand(const QStringList &Args);
// The command the arguments name (after an optional "--home DIR"), empty when none.
QString CliCommandName(const QStringList &Args);
