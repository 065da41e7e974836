// SPDX-License-Identifier: GPL-3.0-or-later
// Settings_LScout.ini, the analyser window's port setting, may be damaged or edited by hand:
// any bytes give a port number and a device, and what was read is written and read back the same.
#include "devices/scoutsettings.h"
#include "frame/folders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    // Every run writes files: in memory when the system offers it.
    static QTemporaryDir home(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/tervalo-fuzz-XXXXXX")
                                                                        : QString());
    SetProgramFolder(home.path());
    {
        QFile file(ScoutSettingsFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(Data), qint64(Size));
    }
    const TScoutSettings read = LoadScoutSettings();
    if (read.Device.contains(QLatin1Char('\n')) || read.Device.contains(QLatin1Char('\r')))
        abort();
    if (!SaveScoutSettings(read))
        abort();
    const TScoutSettings again = LoadScoutSettings();
    if (again.Portindex != read.Portindex || again.Device != read.Device)
        abort();
    return 0;
}
