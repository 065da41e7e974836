// SPDX-License-Identifier: GPL-3.0-or-later
// Components.ini lies beside the program and may be damaged or edited by hand: any bytes read
// as diagram settings with every quantity a known one, and what was read survives a write and
// a second read unchanged.
#include "frame/compsettings.h"
#include "frame/inifile.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    TIniFile ini;
    ini.LoadFromBytes(QByteArray(reinterpret_cast<const char *>(Data), int(Size)));
    const TCompSettings read = ReadCompSettings(ini);
    for (TMeasUnit unit : {read.Spiroleft, read.Spiroright, read.LoadSpiroleft, read.LoadSpiroright,
                           read.SlopeControlTop, read.SlopeControlRight})
        if (int(unit) < 0 || unit > mgu_LastValue)
            abort();
    TIniFile written;
    WriteCompSettings(written, read);
    TIniFile again;
    again.LoadFromBytes(written.ToBytes());
    if (ReadCompSettings(again) != read)
        abort();
    return 0;
}
