// SPDX-License-Identifier: GPL-3.0-or-later
// Listing a data folder as the test selection and "tervalo-cli list" do: header-only reads of
// every test. Target: a folder of 2,000 tests, each with 20 steps and 5,000 raw heart-rate
// values (about 3 MB a file, 6 GB together), listed in under 1 s.
//
// The files are real and distinct (each its own athlete), written once before the timed loop.
// By default only a folder of 50 such tests is listed, so the test run stays small; the full
// folder is made and listed with TERVALO_BENCH_FULL=1. TERVALO_BENCH_FIXTURE=DIR writes the
// folder to DIR and keeps it, to time "tervalo-cli list DIR" on the same files.
// "Cold" evicts the files from the page cache before every listing (posix_fadvise on the
// fixture's own files only); "Warm" lists them as a folder opened again.
#include "frame/numbers.h"
#include "model/test.h"
#include "model/testfile.h"
#include "model/testlisting.h"
#include "testbuilders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

constexpr int RawValues = 5000;

// The UTF-16 bytes of a text as the file holds them.
QByteArray utf16(const QString &Text)
{
    return QByteArray(reinterpret_cast<const char *>(Text.utf16()), Text.size() * 2);
}

class TFixture
{
public:
    explicit TFixture(int Count)
    {
        const QByteArray kept = qgetenv("TERVALO_BENCH_FIXTURE");
        if (kept.isEmpty()) {
            FTemp = std::make_unique<QTemporaryDir>();
            FFolder = FTemp->path() + QLatin1Char('/');
        } else {
            FFolder = QString::fromLocal8Bit(kept) + QStringLiteral("/%1/").arg(Count);
        }
        QDir().mkpath(FFolder);
        TTest test;
        FillLargeTest(test, 20, RawValues, QStringLiteral("Athlet 000000"));
        bool cancelled = false;
        const QByteArray bytes = TestFileBytes(test, nullptr, cancelled);
        const QByteArray placeholder = utf16(test.Header().Sportler);
        const qsizetype at = bytes.indexOf(placeholder);
        for (int i = 0; i < Count && at >= 0; ++i) {
            const QString file = FFolder + QStringLiteral("Athlet %1.itf").arg(i, 6, 10, QLatin1Char('0'));
            if (QFile(file).size() == bytes.size()) {
                FFiles << file;
                continue; // kept from an earlier run
            }
            QByteArray own = bytes;
            own.replace(at, placeholder.size(), utf16(QStringLiteral("Athlet %1").arg(i, 6, 10, QLatin1Char('0'))));
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write(own) != own.size())
                return;
            out.close();
            FFiles << file;
        }
        FFileSize = bytes.size();
    }
    bool Ok(int Count) const { return FFiles.size() == Count; }
    QString Folder() const { return FFolder; }
    qint64 FileSize() const { return FFileSize; }

    // Drops the fixture's pages from the page cache (written back first).
    void Evict() const
    {
        for (const QString &file : FFiles) {
            const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
            if (fd < 0)
                continue;
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }

private:
    std::unique_ptr<QTemporaryDir> FTemp;
    QString FFolder;
    QStringList FFiles;
    qint64 FFileSize = 0;
};

TFixture &fixture(int Count)
{
    static std::map<int, std::unique_ptr<TFixture>> made;
    auto &slot = made[Count];
    if (!slot)
        slot = std::make_unique<TFixture>(Count);
    return *slot;
}

void listFolder(benchmark::State &State, bool Cold)
{
    SetDecimalSeparator(QLatin1Char(','));
    const int count = int(State.range(0));
    TFixture &folder = fixture(count);
    if (!folder.Ok(count)) {
        State.SkipWithError("the fixture could not be written");
        return;
    }
    for (auto _ : State) {
        if (Cold) {
            State.PauseTiming();
            folder.Evict();
            State.ResumeTiming();
        }
        const TTestListing listing = ListTestFolder(folder.Folder());
        if (int(listing.Entries.size()) != count || listing.FailedCount() != 0)
            State.SkipWithError("listing incomplete");
        benchmark::DoNotOptimize(listing.Entries.data());
    }
    State.counters["files"] = count;
    State.counters["MB_per_file"] = double(folder.FileSize()) / 1e6;
}

void BM_ListFolderWarm(benchmark::State &State)
{
    listFolder(State, false);
}
void BM_ListFolderCold(benchmark::State &State)
{
    listFolder(State, true);
}

const bool registered = [] {
    const bool full = qEnvironmentVariableIntValue("TERVALO_BENCH_FULL") != 0;
    for (auto *bm : {benchmark::RegisterBenchmark("BM_ListFolderWarm", BM_ListFolderWarm),
                     benchmark::RegisterBenchmark("BM_ListFolderCold", BM_ListFolderCold)}) {
        bm->Arg(50)->Unit(benchmark::kMillisecond);
        if (full)
            bm->Arg(2000)->Iterations(5);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
