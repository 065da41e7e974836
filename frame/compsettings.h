// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The diagram choices that survive a restart in Components.ini: the ventilatory quantities of
// the CPET and load diagrams and of the V-slope window, and three scaling switches.
#include "frame/measunit.h"
#include <QString>

class TIniFile;

struct TCompSettings
{
    TMeasUnit Spiroleft = mgu_VCO2;
    TMeasUnit Spiroright = mgu_VO2;
    TMeasUnit LoadSpiroleft = mgu_VCO2;
    TMeasUnit LoadSpiroright = mgu_VO2;
    bool SpiroScale = false;
    bool SpiroRQ = false;
    bool LoadSpiroScale = false;
    TMeasUnit SlopeControlTop = mgu_VCO2;
    TMeasUnit SlopeControlRight = mgu_VO2;

    bool operator==(const TCompSettings &o) const;
    bool operator!=(const TCompSettings &o) const { return !(*this == o); }
};

// Reads the nine keys; a missing key gives its default.
TCompSettings ReadCompSettings(const TIniFile &Ini);
// Writes the nine keys in their fixed order.
void WriteCompSettings(TIniFile &Ini, const TCompSettings &Settings);
// "Components.ini" in the program folder.
QString CompSettingsFileName();
