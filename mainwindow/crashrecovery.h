// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Crash recovery for the main window: at the start it offers the tests a crashed or killed
// program left, then it writes the tests with unsaved changes every IntervalSeconds, and when
// the window goes (a normal close) it removes them.
#include <QString>

class TFMain;

// Folder empty: the user's recovery folder. IntervalSeconds 0: a minute, or the number of
// seconds in the environment variable TERVALO_RECOVERY_SECONDS.
void StartCrashRecovery(TFMain &Window, const QString &Folder = QString(), int IntervalSeconds = 0);
