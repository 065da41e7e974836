// SPDX-License-Identifier: GPL-3.0-or-later
// Heart-rate files come from devices and other programs: any bytes must read without a crash,
// keep the sample lists in step with the header, and an HRM file must survive a write.
#include "devices/pa7000.h"
#include "devices/rawimport.h"
#include "devices/rrintervals.h"
#include "frame/numbers.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    static const bool separator = (SetDecimalSeparator(QLatin1Char(',')), true);
    (void)separator;
    const QByteArray bytes(reinterpret_cast<const char *>(Data), int(Size));
    TPA7000 pa;
    const bool ok = pa.LoadFromBytes(bytes, QStringLiteral("fuzz.hrm"));
    if (int(pa.HFValues().size()) != pa.CountHFValues() || ok != pa.LastError().isEmpty())
        abort();
    if (pa.PA7000ImportType() == it_PolarHRM && pa.SpeedValues().size() != pa.HFValues().size())
        abort();
    pa.CalcAverageHR();
    pa.Freitext();
    pa.TotalLength();
    pa.TimePointAtStep(pa.StepCount());

    if (ok && pa.PA7000ImportType() == it_PolarHRM) {
        TPA7000 back;
        if (!back.LoadFromBytes(pa.ToHrmBytes()) || back.HFValues() != pa.HFValues() ||
            back.StepCount() != pa.StepCount())
            abort();
    }

    // An R-R recording keeps its intervals apart from the heart rates.
    if (pa.IsRRRecording() && pa.CountHFValues() != 0)
        abort();

    // The import takes the samples (or the beats) as raw values; without any it changes nothing.
    if (pa.CountHFValues() <= 100000 && pa.RRIntervals().size() <= 100000) {
        TTest test;
        PSchwelle before = test.AddRawValue();
        before->Device = DeviceHeartRateFile;
        before->HF = 77;
        TRawImport import;
        import.SetTest(&test);
        const size_t expected =
            pa.IsRRRecording() ? HeartRatesFromRR(pa.RRIntervals()).Samples.size() : size_t(pa.CountHFValues());
        const bool taken = import.TakeHeartRates(pa);
        if (taken != (expected > 0) || (!taken && import.LastError().isEmpty()))
            abort();
        import.PlaceUnsetMainLoadLine();
        import.Confirm();
        if (test.CountRawData() != int(taken ? expected : 1))
            abort();
        for (int i = 0; i < test.CountRawData(); ++i) {
            const double hf = test.RawValue(i)->HF;
            if (pa.IsRRRecording() && (hf < 24 || hf > 240))
                abort();
        }
    }
    return 0;
}
