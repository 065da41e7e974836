// SPDX-License-Identifier: GPL-3.0-or-later
// The ini reader takes any bytes: files from other programs, damaged or truncated files.
#include "frame/inifile.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(Data), int(Size));
    TIniFile ini;
    ini.LoadFromBytes(bytes);
    // What was read must survive a write and a second read unchanged.
    const QString text = ini.AsText();
    TIniFile again;
    again.LoadFromBytes(ini.ToBytes());
    if (again.AsText() != text)
        abort();
    for (const QString &section : ini.Sections()) {
        if (!ini.TestSection(section))
            abort();
        for (const QString &key : ini.SectionKeys(section)) {
            ini.ReadString(section, key, QString());
            ini.ReadFloat(section, key, 0);
            ini.ReadNumber(section, key, 0);
            QStringList lines;
            ini.ReadStrings(section, key, lines);
        }
    }
    return 0;
}
