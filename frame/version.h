// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's version (the build's project version) and the updater hook.
#include <QString>

// "major.minor.release.build" of the program for an empty or blank FileName (or the program's
// own file); other files carry no version here and get the not-found text.
QString FileVersionText(const QString &FileName = QString());
// build × Factor + release × Factor × 1000 + minor × Factor × 10⁶ + major × Factor × 10⁹ of
// a "a.b.c.d" text (missing or unreadable parts count 0); the program's own version when empty.
double VersionNumber(const QString &VersionText = QString(), double Factor = 1);
// No updater exists on this platform: nothing is started and the result is false.
bool StartUpdater(int Major, int Minor, int Release, int Build);
