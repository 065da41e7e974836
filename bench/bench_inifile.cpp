// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a large test file: 5 MB of UTF-16 with 100,000 keys must take well under 100 ms.
#include "frame/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 20 sections of 5,000 keys, lines of about 25 characters: 5 MB as UTF-16 with BOM.
QByteArray largeIniBytes()
{
    // Writes 20 sections of 5,000 keys. For section 0, key Wert_00001 gets "7,000001;0": 1*7 %
    // 1000, then 1 % 97 padded to six digits, then the section number.
    TIniFile ini;
    for (int s = 0; s < 20; ++s) {
        const QString section = QStringLiteral("Rohdaten_%1").arg(s);
        for (int k = 0; k < 5000; ++k)
            ini.WriteString(section, QStringLiteral("Wert_%1").arg(k, 5, 10, QLatin1Char('0')),
                            QStringLiteral("%1,%2;%3").arg(k * 7 % 1000).arg(k % 97, 6, 10, QLatin1Char('0')).arg(s));
    }
    return ini.ToBytes();
}

const QByteArray &bytes()
{
    // A function-local static builds the 5 MB once, on first use, and all four benchmarks share
    // those bytes.
    static const QByteArray data = largeIniBytes();
    return data;
}

void BM_IniLoadFromBytes(benchmark::State &state)
{
    const QByteArray &data = bytes();
    for (auto _ : state) {
        TIniFile ini;
        ini.LoadFromBytes(data);
        // Reads the last key of the last section and keeps the result live, so the load cannot be
        // optimised away.
        benchmark::DoNotOptimize(ini.ReadString("Rohdaten_19", "Wert_04999", QString()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
    state.counters["MB"] = data.size() / 1e6;
}
BENCHMARK(BM_IniLoadFromBytes)->Unit(benchmark::kMillisecond);

void BM_IniOpenFile(benchmark::State &state)
{
    // The temporary folder and its file are removed when the benchmark returns.
    QTemporaryDir dir;
    const QString path = dir.filePath("large.itf");
    {
        // The file is closed at the end of this inner scope, so its bytes are written before the
        // timed opens read them.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the temporary file");
            return;
        }
        file.write(bytes());
    }
    for (auto _ : state) {
        TIniFile ini(path);
        benchmark::DoNotOptimize(ini.SectionCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes().size());
}
BENCHMARK(BM_IniOpenFile)->Unit(benchmark::kMillisecond);

void BM_IniLookup(benchmark::State &state)
{
    TIniFile ini;
    ini.LoadFromBytes(bytes());
    int k = 0;
    for (auto _ : state) {
        // Section and key are written in a different letter case ("rohdaten_7", "WERT_00042") from
        // the names stored by largeIniBytes.
        benchmark::DoNotOptimize(ini.ReadString(QStringLiteral("rohdaten_7"),
                                                QStringLiteral("WERT_%1").arg(k, 5, 10, QLatin1Char('0')), QString()));
        // k wraps at 5,000, so the iterations step through every stored key number of the section
        // in turn.
        k = (k + 1) % 5000;
    }
}
BENCHMARK(BM_IniLookup);

void BM_IniToBytes(benchmark::State &state)
{
    TIniFile ini;
    ini.LoadFromBytes(bytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.ToBytes());
}
BENCHMARK(BM_IniToBytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
