// SPDX-License-Identifier: GPL-3.0-or-later
// Settings_LScout.ini, the analyser window's port setting, may be damaged or edited by hand:
// any bytes give a port number and a device, and what was read is written and read back the same.
// All in memory: the file functions are these two over a file.
#include "devices/scoutsettings.h"
#include "frame/inifile.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    TIniFile ini;
    ini.LoadFromBytes(QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size)));
    const TScoutSettings read = ScoutSettingsFromIni(ini);
    if (read.Device.contains(QLatin1Char('\n')) || read.Device.contains(QLatin1Char('\r')))
        abort();
    // Written into the same file, as the save does, and read again.
    ScoutSettingsToIni(read, ini);
    TIniFile back;
    back.LoadFromBytes(ini.ToBytes());
    const TScoutSettings again = ScoutSettingsFromIni(back);
    if (again.Portindex != read.Portindex || again.Device != read.Device)
        abort();
    return 0;
}
