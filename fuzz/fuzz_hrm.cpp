// Heart-rate files come from devices and other programs: any bytes must read without a crash,
// keep the sample lists in step with the header, and an HRM file must survive a write.
#include "devices/pa7000.h"
#include "devices/rawimport.h"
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
        if (!back.LoadFromBytes(pa.ToHrmBytes()) || back.HFValues() != pa.HFValues() || back.StepCount() != pa.StepCount())
            abort();
    }

    // The import takes the samples as raw values.
    if (pa.CountHFValues() <= 100000) {
        TTest test;
        TRawImport import;
        import.SetTest(&test);
        import.TakeHeartRates(pa);
        import.PlaceUnsetMainLoadLine();
        import.Confirm();
        if (test.CountRawData() != pa.CountHFValues())
            abort();
    }
    return 0;
}
