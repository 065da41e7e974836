// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every CPET reader must keep whatever bytes it is given: the step table within its 255
// steps and the value table, and an import that either takes the whole export or leaves the
// test as it was.
#include "devices/cpetreader.h"
#include "devices/rawimport.h"
#include "frame/numbers.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

inline void CheckCpetReader(const uint8_t *Data, size_t Size, TCpetFormat Format)
{
    static const bool separator = (SetDecimalSeparator(QLatin1Char(',')), true);
    (void)separator;
    const QByteArray bytes(reinterpret_cast<const char *>(Data), int(Size));
    TCpetReader reader;
    const bool ok = Format == cf_unknown ? reader.DoImportFromBytes(bytes) : reader.DoImportAs(bytes, Format);
    // A reader gives a reason exactly when it fails.
    if (ok != reader.LastError().isEmpty())
        abort();
    if (reader.StepEndPos.size() > size_t(TCpetReader::MaxSteps) ||
        int(reader.StepEndPos.size()) != reader.CountSteps())
        abort();
    for (int end : reader.StepEndPos)
        if (end < 1 || end > reader.CountRawValues())
            abort();
    for (int r = 0; r <= reader.CountRawValues(); ++r)
        reader.ValueRowColor(r);
    if (!ok)
        return;
    if (reader.CountRawValues() < 1 || (Format != cf_unknown && reader.Format() != Format))
        abort();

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
}
