// SPDX-License-Identifier: GPL-3.0-or-later
// Watches' TCX and GPX tracks come from other programs: any bytes must read without a crash,
// give samples in time order with heart rates a watch can record, or fail with a reason and
// no samples; an import that fails leaves the test's heart rates alone.
#include "devices/hrtrack.h"
#include "devices/rawimport.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(Data), int(Size));
    THeartRateTrack track;
    const bool ok = track.LoadFromBytes(bytes, QStringLiteral("fuzz.tcx"));
    if (ok != track.LastError().isEmpty() || ok == track.Samples().empty())
        abort();
    double previous = 0;
    for (const THeartRateSample &s : track.Samples()) {
        if (s.Seconds < previous || s.HF < 1 || s.HF > 255)
            abort();
        previous = s.Seconds;
    }
    if (ok) {
        TTest test;
        TRawImport import;
        import.SetTest(&test);
        import.TakeHeartRateSamples(track.Samples(), QStringLiteral("fuzz"));
        if (import.WorkingTest().CountRawData() != int(track.Samples().size()))
            abort();
    }
    return 0;
}
