// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/compsettings.h"
#include "frame/folders.h"
#include "frame/inifile.h"

namespace {
// All nine keys live in this one section.
const QString ComponentsSection = QStringLiteral("Components");

// A number that is no quantity at all keeps the default (not "none", which is a real choice).
TMeasUnit readUnit(const TIniFile &Ini, const QString &Key, TMeasUnit Default)
{
    // Default also serves as the fallback for a missing key.
    const int value = Ini.ReadInteger(ComponentsSection, Key, Default);
    // Only 0 .. MeasUnitCount - 1 pass. A stored -1 or MeasUnitCount itself gives Default, so the
    // cast never yields a value outside the enum.
    return value >= 0 && value < MeasUnitCount ? static_cast<TMeasUnit>(value) : Default;
}
} // namespace

// Compares all nine fields; a field added to the struct must be added here too, or a change to it
// compares as equal.
bool TCompSettings::operator==(const TCompSettings &o) const
{
    return Spiroleft == o.Spiroleft && Spiroright == o.Spiroright && LoadSpiroleft == o.LoadSpiroleft &&
           LoadSpiroright == o.LoadSpiroright && SpiroScale == o.SpiroScale && SpiroRQ == o.SpiroRQ &&
           LoadSpiroScale == o.LoadSpiroScale && SlopeControlTop == o.SlopeControlTop &&
           SlopeControlRight == o.SlopeControlRight;
}

// Each unit falls back to the struct's own default: VCO2 for left and top, VO2 for right.
TCompSettings ReadCompSettings(const TIniFile &Ini)
{
    TCompSettings s;
    s.Spiroleft = readUnit(Ini, QStringLiteral("CompSetting_SpiroLeft"), mgu_VCO2);
    s.Spiroright = readUnit(Ini, QStringLiteral("CompSetting_SpiroRight"), mgu_VO2);
    s.LoadSpiroleft = readUnit(Ini, QStringLiteral("CompSetting_LoadSpiroLeft"), mgu_VCO2);
    s.LoadSpiroright = readUnit(Ini, QStringLiteral("CompSetting_LoadSpiroRight"), mgu_VO2);
    s.SlopeControlTop = readUnit(Ini, QStringLiteral("CompSetting_SlopeControlTop"), mgu_VCO2);
    s.SlopeControlRight = readUnit(Ini, QStringLiteral("CompSetting_SlopeControlRight"), mgu_VO2);
    // Booleans default to false and need no range check.
    s.SpiroScale = Ini.ReadBool(ComponentsSection, QStringLiteral("CompSetting_SpiroScale"), false);
    s.SpiroRQ = Ini.ReadBool(ComponentsSection, QStringLiteral("CompSetting_SpiroRQ"), false);
    s.LoadSpiroScale = Ini.ReadBool(ComponentsSection, QStringLiteral("CompSetting_LoadSpiroScale"), false);
    return s;
}

void WriteCompSettings(TIniFile &Ini, const TCompSettings &Settings)
{
    // Units are stored as their enum numbers, so reordering TMeasUnit changes what a stored file
    // means.
    Ini.WriteInteger(ComponentsSection, QStringLiteral("CompSetting_SpiroLeft"), Settings.Spiroleft);
    Ini.WriteInteger(ComponentsSection, QStringLiteral("CompSetting_SpiroRight"), Settings.Spiroright);
    Ini.WriteInteger(ComponentsSection, QStringLiteral("CompSetting_LoadSpiroLeft"), Settings.LoadSpiroleft);
    Ini.WriteInteger(ComponentsSection, QStringLiteral("CompSetting_LoadSpiroRight"), Settings.LoadSpiroright);
    Ini.WriteInteger(ComponentsSection, QStringLiteral("CompSetting_SlopeControlTop"), Settings.SlopeControlTop);
    Ini.WriteInteger(ComponentsSection, QStringLiteral("CompSetting_SlopeControlRight"), Settings.SlopeControlRight);
    Ini.WriteBool(ComponentsSection, QStringLiteral("CompSetting_SpiroScale"), Settings.SpiroScale);
    Ini.WriteBool(ComponentsSection, QStringLiteral("CompSetting_SpiroRQ"), Settings.SpiroRQ);
    Ini.WriteBool(ComponentsSection, QStringLiteral("CompSetting_LoadSpiroScale"), Settings.LoadSpiroScale);
}

QString CompSettingsFileName()
{
    return ProgramFolder() + QStringLiteral("Components.ini");
}
