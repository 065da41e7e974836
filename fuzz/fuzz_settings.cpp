// SPDX-License-Identifier: GPL-3.0-or-later
// Setup.ini may be damaged or edited by hand: any bytes load as settings, and what was loaded
// survives a save and a second load unchanged.
#include "frame/folders.h"
#include "frame/options.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
bool same(const TOptions &a, const TOptions &b)
{
    return a.LogoPath == b.LogoPath && a.Institut == b.Institut && a.Abteilung == b.Abteilung &&
           a.Strasse == b.Strasse && a.PLZOrt == b.PLZOrt && a.FonFax == b.FonFax && a.Databasepath == b.Databasepath &&
           a.LastTrainPlan == b.LastTrainPlan && a.Assess3D == b.Assess3D && a.WeightUnit == b.WeightUnit &&
           a.HeightUnit == b.HeightUnit && a.ImportPerfUnit == b.ImportPerfUnit &&
           a.ImportSpeedUnit == b.ImportSpeedUnit && a.UseFileDialogForLoad == b.UseFileDialogForLoad &&
           a.RoundTBHRValue == b.RoundTBHRValue;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    // Every run writes files: in memory when the system offers it.
    static QTemporaryDir home(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/tervalo-fuzz-XXXXXX")
                                                                        : QString());
    SetProgramFolder(home.path());
    {
        QFile file(TOptions::FileName());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(Data), qint64(Size));
    }
    TOptions loaded;
    loaded.Load();
    if (loaded.RoundTBHRValue < 1 || !loaded.Databasepath.endsWith('/') || loaded.WeightUnit > mgu_LastValue ||
        loaded.HeightUnit > mgu_LastValue || loaded.ImportPerfUnit > mgu_LastValue ||
        loaded.ImportSpeedUnit > mgu_LastValue)
        abort();
    if (!loaded.Save())
        abort();
    TOptions again;
    again.Load();
    if (!same(loaded, again))
        abort();
    return 0;
}
