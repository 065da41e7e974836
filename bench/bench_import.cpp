// SPDX-License-Identifier: GPL-3.0-or-later
// Import of large device files: a heart-rate recording of 24 h at 1 s (86,400 samples) and a
// CPET export of 10,000 rows, each read from bytes and imported into a test with confirmation.
// Target: under 200 ms each.
#include "devices/cpetreader.h"
#include "devices/pa7000.h"
#include "devices/rawimport.h"
#include "frame/numbers.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {
// Builds in memory a day-long heart-rate file: a parameter section, 24 lap entries under
// [IntTimes], then one row per second, 86,400 in all, under [HRData], each line ending in CRLF.
QByteArray dayLongHrm()
{
    QByteArray text =
        "[Params]\r\nVersion=106\r\nSMode=10000000\r\nDate=20240101\r\nStartTime=0:00:00.0\r\nInterval=1\r\n\r\n"
        "[IntTimes]\r\n";
    for (int lap = 1; lap <= 24; ++lap)
        text += QByteArray::number(lap) + ":00:00.0\t0\t0\r\n0\r\n0\r\n0\r\n0\r\n";
    text += "\r\n[HRData]\r\n";
    // The longest row is "179\t299\r\n", which is 9 bytes, so 12 bytes a row is enough for the
    // loop below to append without growing the buffer again.
    text.reserve(text.size() + 86400 * 12);
    for (int k = 0; k < 86400; ++k)
        text += QByteArray::number(60 + k % 120) + '\t' + QByteArray::number(k % 300) + "\r\n";
    return text;
}

QByteArray longCpetExport()
{
    QByteArray text =
        "Export\r\nBerg\r\nAnna\r\n01.02.1990\r\nweiblich\r\n61 kg\r\n170 cm\r\n\r\n05.05.2024\r\n\r\n"
        "Ergometer:\tFahrrad\r\n\r\n"
        "t\tWR\tHR\tVCO2\tVO2\tBF\tVE\tRER\tLa\tEE\tO2HR\tEQO2\tVT\tv\tGrade\tRPM\tRRs\tRRd\tCHO\tFAT\tPROT\r\n\r\n\r\n"
        "Test\r\n";
    for (int s = 0; s < 10000; ++s) {
        // The load rises by 25 every 60 rows: rows 0..59 give 50, row 60 gives 75, and the last
        // row (9,999) gives 50 + 25 * 166 = 4200.
        const int load = 50 + 25 * (s / 60); // a step every minute
        // Below one hour the time is mm:ss (s = 125 gives "02:05"); from 3,600 on it is h:mm:ss (s
        // = 3725 gives "1:02:05").
        const QByteArray time = s < 3600 ? QByteArray::number(s / 60).rightJustified(2, '0') + ':' +
                                               QByteArray::number(s % 60).rightJustified(2, '0')
                                         : QByteArray::number(s / 3600) + ':' +
                                               QByteArray::number(s / 60 % 60).rightJustified(2, '0') + ':' +
                                               QByteArray::number(s % 60).rightJustified(2, '0');
        // The third column rises by one every 100 rows, from 80 to 179. The constant columns write
        // decimals with a comma ("55,5"), matching the separator set before reading.
        text += time + '\t' + QByteArray::number(load) + '\t' + QByteArray::number(80 + s / 100) +
                "\t2100\t2400\t30\t55,5\t0,88\t-\t2800\t16,2\t24,1\t1,9\t0\t0\t85\t150\t80\t1500\t400\t0\r\n";
    }
    text +=
        "\r\nZusammenfassung\r\n\r\nZeitmittelung\r\nW\t[W]\t300\r\nHF\t[1/min]\t190\r\nVO2\t[ml]\t4000\r\nx\r\nVE\t[l]\t150\r\n";
    return text;
}

void BM_HeartRateFileDay(benchmark::State &State)
{
    SetDecimalSeparator(QLatin1Char(','));
    // The bytes are built once outside the timed loop, so only reading, import and confirmation
    // are measured.
    const QByteArray bytes = dayLongHrm();
    for (auto _ : State) {
        // Each iteration uses a new reader, test and import object, so no state from an earlier
        // pass is carried over.
        TPA7000 pa;
        // A failed read, or any sample count other than 86,400, marks the run as failed instead of
        // timing a partial result.
        if (!pa.LoadFromBytes(bytes) || pa.CountHFValues() != 86400)
            State.SkipWithError("reading failed");
        TTest test;
        TRawImport import;
        import.SetTest(&test);
        import.TakeHeartRates(pa);
        import.PlaceUnsetMainLoadLine();
        import.Confirm();
        // Keeps the imported row count live so the import work is not optimised away.
        benchmark::DoNotOptimize(test.CountRawData());
    }
    // Counting every sample as an item makes the report show samples per second.
    State.SetItemsProcessed(State.iterations() * 86400);
}
BENCHMARK(BM_HeartRateFileDay)->Unit(benchmark::kMillisecond);

void BM_CpetExport10000Rows(benchmark::State &State)
{
    SetDecimalSeparator(QLatin1Char(','));
    const QByteArray bytes = longCpetExport();
    for (auto _ : State) {
        TCpetReader reader;
        if (!reader.DoImportFromBytes(bytes) || reader.CountRawValues() != 10000)
            State.SkipWithError("reading failed");
        TTest test;
        TRawImport import;
        import.SetTest(&test);
        // Confirm is reached only after the reader returned exactly 10,000 rows and TakeCpetExport
        // accepted them.
        if (!import.TakeCpetExport(reader))
            State.SkipWithError("import failed");
        import.Confirm();
        benchmark::DoNotOptimize(test.Steps().Count());
    }
    State.SetItemsProcessed(State.iterations() * 10000);
}
BENCHMARK(BM_CpetExport10000Rows)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
