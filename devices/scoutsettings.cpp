// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/scoutsettings.h"

#include "frame/folders.h"
#include "frame/inifile.h"
#include "frame/safewrite.h"

namespace {
const QString Section = QStringLiteral("Communication");
}

QString ScoutSettingsFile()
{
    return ProgramFolder() + QStringLiteral("Settings_LScout.ini");
}
QString ScoutLogFile()
{
    return ProgramFolder() + QStringLiteral("Scout_Log.txt");
}

TScoutSettings LoadScoutSettings()
{
    const TNewIniFile ini(ScoutSettingsFile());
    TScoutSettings s;
    s.Portindex = ini.ReadInteger(Section, QStringLiteral("Portindex"), 1);
    s.Device = ini.ReadString(Section, QStringLiteral("Device"), QString());
    return s;
}

bool SaveScoutSettings(const TScoutSettings &Settings, QString *Error)
{
    TNewIniFile ini(ScoutSettingsFile());
    ini.WriteInteger(Section, QStringLiteral("Portindex"), Settings.Portindex);
    ini.WriteString(Section, QStringLiteral("Device"), Settings.Device);
    return ini.UpdateFile(Error);
}

bool SaveScoutLog(const QStringList &Log, QString *Error)
{
    QByteArray text = Log.join(QLatin1Char('\n')).toUtf8();
    if (!Log.isEmpty())
        text += '\n';
    return SafeWriteFile(ScoutLogFile(), text, Error);
}
