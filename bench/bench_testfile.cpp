// SPDX-License-Identifier: GPL-3.0-or-later
// The test file with a long recording: 20 steps and 20,000 raw values (a heart-rate file of
// five and a half hours, one value a second). Targets: load under 50 ms, save under 100 ms,
// header-only reads of 1,000 such files (a test list over a full folder) under 1 s.
#include "frame/numbers.h"
#include "model/test.h"
#include "model/testfile.h"
#include "testbuilders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <unistd.h>

namespace {

struct TFolder
{
    QTemporaryDir Dir;
    QString File(int i) const { return Dir.filePath(QStringLiteral("test%1.itf").arg(i)); }
};

void BM_SaveLargeTest(benchmark::State &State)
{
    SetDecimalSeparator(QLatin1Char(','));
    TFolder folder;
    TTest test;
    FillLargeTest(test, 20, 20000, QStringLiteral("Athlet"));
    for (auto _ : State) {
        if (!test.Save(folder.File(0)))
            State.SkipWithError("save failed");
    }
    State.SetBytesProcessed(State.iterations() * QFile(folder.File(0)).size());
}
BENCHMARK(BM_SaveLargeTest)->Unit(benchmark::kMillisecond);

void BM_LoadLargeTest(benchmark::State &State)
{
    SetDecimalSeparator(QLatin1Char(','));
    TFolder folder;
    {
        TTest test;
        FillLargeTest(test, 20, 20000, QStringLiteral("Athlet"));
        test.Save(folder.File(0));
    }
    for (auto _ : State) {
        TTest test;
        test.SetFilename(folder.File(0));
        if (!test.Load(false) || test.CountRawData() != 20000)
            State.SkipWithError("load failed");
    }
    State.SetBytesProcessed(State.iterations() * QFile(folder.File(0)).size());
}
BENCHMARK(BM_LoadLargeTest)->Unit(benchmark::kMillisecond);

void BM_HeaderOnly1000LargeTests(benchmark::State &State)
{
    SetDecimalSeparator(QLatin1Char(','));
    TFolder folder;
    {
        TTest test;
        FillLargeTest(test, 20, 20000, QStringLiteral("Athlet"));
        test.Save(folder.File(0));
        // 1,000 names of one file (12 MB each would fill 12 GB): the reads are those of a
        // folder whose files are in the page cache, as when a test list is opened again.
        for (int i = 1; i < 1000; ++i)
            if (::link(QFile::encodeName(folder.File(0)).constData(), QFile::encodeName(folder.File(i)).constData()) !=
                0)
                State.SkipWithError("cannot link the files");
    }
    const QStringList files = QDir(folder.Dir.path()).entryList({QStringLiteral("*.itf")}, QDir::Files);
    for (auto _ : State) {
        for (const QString &name : files) {
            TTest test;
            test.SetFilename(folder.Dir.filePath(name));
            if (!test.Load(true))
                State.SkipWithError("header-only read failed");
        }
    }
}
BENCHMARK(BM_HeaderOnly1000LargeTests)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
