// CPET exports are text files from another system: any bytes must parse without a crash, keep
// the step table within its 255 steps, and import into a test or fail leaving it unchanged.
#include "devices/cpetreader.h"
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
    TCpetReader reader;
    const bool ok = reader.DoImportFromBytes(bytes);
    if (reader.StepEndPos.size() > size_t(TCpetReader::MaxSteps) || int(reader.StepEndPos.size()) != reader.CountSteps())
        abort();
    for (int end : reader.StepEndPos)
        if (end < 1 || end > reader.CountRawValues())
            abort();
    for (int r = 0; r <= reader.CountRawValues(); ++r)
        reader.ValueRowColor(r);
    if (!ok)
        return 0;

    TTest test;
    TRawImport import;
    import.SetTest(&test);
    const int before = import.WorkingTest().Steps().Count();
    if (import.TakeCpetExport(reader)) {
        import.Confirm();
        if (test.CountRawData() != reader.CountRawValues() || test.Steps().Count() != reader.CountSteps() + 1)
            abort();
    } else if (import.WorkingTest().Steps().Count() != before || import.WorkingTest().CountRawData() != 0) {
        abort();
    }
    return 0;
}
