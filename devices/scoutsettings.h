// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader's own files in the program folder: Settings_LScout.ini (which port) and
// Scout_Log.txt (the link's log).
#include <QString>
#include <QStringList>

struct TScoutSettings
{
    int Portindex = 1; // numbered port; 0 = simulation
    QString Device;    // explicit device path, used instead of the number when set
};

QString ScoutSettingsFile();
QString ScoutLogFile();

class TIniFile;
// The settings in an ini already in memory, and into one; missing or unreadable values give
// the defaults.
TScoutSettings ScoutSettingsFromIni(const TIniFile &Ini);
void ScoutSettingsToIni(const TScoutSettings &Settings, TIniFile &Ini);
// Missing or unreadable values give the defaults.
TScoutSettings LoadScoutSettings();
bool SaveScoutSettings(const TScoutSettings &Settings, QString *Error = nullptr);
// Overwrites the log file with Log, one entry per line.
bool SaveScoutLog(const QStringList &Log, QString *Error = nullptr);
