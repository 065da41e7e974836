// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/scoutsettings.h"

#include "frame/folders.h"
#include "frame/inifile.h"
#include "frame/safewrite.h"

namespace {
// Reading and writing use this one section name, so a saved file reads back into the same fields.
const QString CommunicationSection = QStringLiteral("Communication");
}

QString ScoutSettingsFile()
{
    // The file name is appended to ProgramFolder() without adding a separator.
    return ProgramFolder() + QStringLiteral("Settings_LScout.ini");
}
QString ScoutLogFile()
{
    return ProgramFolder() + QStringLiteral("Scout_Log.txt");
}

TScoutSettings ScoutSettingsFromIni(const TIniFile &Ini)
{
    TScoutSettings s;
    // A missing Portindex gives 1, the same as the struct's default.
    s.Portindex = Ini.ReadInteger(CommunicationSection, QStringLiteral("Portindex"), 1);
    s.Device = Ini.ReadString(CommunicationSection, QStringLiteral("Device"), QString());
    return s;
}

void ScoutSettingsToIni(const TScoutSettings &Settings, TIniFile &Ini)
{
    Ini.WriteInteger(CommunicationSection, QStringLiteral("Portindex"), Settings.Portindex);
    Ini.WriteString(CommunicationSection, QStringLiteral("Device"), Settings.Device);
}

TScoutSettings LoadScoutSettings()
{
    // The settings file is read into a temporary TIniFile, and only Portindex and Device are taken
    // from it.
    return ScoutSettingsFromIni(TIniFile(ScoutSettingsFile()));
}

bool SaveScoutSettings(const TScoutSettings &Settings, QString *Error)
{
    // The two Communication keys are set in the ini and UpdateFile writes it. Its result, with the
    // reason in Error, is what is returned.
    TIniFile ini(ScoutSettingsFile());
    ScoutSettingsToIni(Settings, ini);
    return ini.UpdateFile(Error);
}

bool SaveScoutLog(const QStringList &Log, QString *Error)
{
    // A line break ends each entry, including the last one. An empty log writes an empty file, and
    // ["a", "b"] writes "a\nb\n".
    QByteArray text = Log.join(QLatin1Char('\n')).toUtf8();
    if (!Log.isEmpty())
        text += '\n';
    return SafeWriteFile(ScoutLogFile(), text, Error);
}
