// SPDX-License-Identifier: GPL-3.0-or-later
// tervalo-cli import: the batch path of the import window. Heart-rate files, analyser tests
// from a test store and CPET exports go into an existing test or a new one, which is saved.
#include "app/cli/cli_subcommands.h"
#include "devices/cpetformat.h"
#include "devices/lactatescoutstore.h"
#include "devices/rawimport.h"
#include "devices/rawimport_text.h"
#include "frame/inputfile.h"
#include "frame/options.h"
#include "frame/translate.h"
#include "model/testlock.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {
// Runs the import window's batch path from the command line. The arguments name at most one
// heart-rate file, one Lactate Scout store with a test number and one CPET export. They also name
// exactly one target: an existing test to add to, or a new file to create. RunImportCommand locks
// the target, loads or checks it, and points a TRawImport at the test. It feeds it the CPET export
// first, then the heart-rate file, then the scout test, and places the main-load line and confirms
// only when raw data came in. The test is then saved to the target and the sources are summed up
// as text or JSON; any failure after parsing prints one message and exits with 1.
const char Usage[] = "Usage: tervalo-cli import SOURCE… (--into TEST.itf | --new OUT.itf) [--wait SECONDS] [--json]\n\n"
                     "Sources (any combination; a CPET export replaces the whole test, so it is taken first):\n"
                     "  --hr FILE                           heart-rate file: Polar HRM or PA7000 family, or a watch's\n"
                     "                                      FIT file or TCX or GPX track (--hrm FILE is the same)\n"
                     "  --scout-store FILE.tst --scout-test N  test N (from 1) of a Lactate Scout test store\n"
                     "  --cpet FILE                         CPET export, recognised by its content: ViaSys text\n"
                     "                                      (German or English), Vyntus/SentrySuite text, Cortex\n"
                     "                                      MetaSoft XML, COSMED xlsx, ZAN\n\n"
                     "Target:\n"
                     "  --into TEST.itf   add to this test and save it\n"
                     "  --new OUT.itf     start from a new test and save it there (an existing file is kept)\n\n"
                     "The test is locked while it is imported into. A test another program has open is\n"
                     "refused at once, or after --wait SECONDS when it is still open then. A test that was\n"
                     "changed by another program while it was imported into is not overwritten.\n\n"
                     "A test whose main-load end was never marked on its raw data keeps its last main step.\n"
                     "--json names the format each source was recognised as.\n"
                     "Exit codes: 0 imported and saved, 1 a file could not be read or written, 2 bad arguments.\n";

// ScoutTest 0 means no --scout-test was given, and WaitSeconds 0 gives TryLock no waiting time;
// the file fields stay empty when their option is absent.
struct TImportArgs
{
    QString Hrm, ScoutStore, Cpet, Into, New;
    int ScoutTest = 0;
    int WaitSeconds = 0;
    bool Json = false;
};

// Empty when the arguments are usable, else what is wrong with them.
QString parseArgs(const QStringList &Args, TImportArgs &A)
{
    for (int i = 0; i < Args.size(); ++i) {
        const QString &arg = Args.at(i);
        if (arg == QLatin1String("--json")) {
            A.Json = true;
            continue;
        }
        // Options that take a file name are mapped to the field they fill; a repeated option
        // overwrites the earlier name.
        QString *target = arg == QLatin1String("--hr") || arg == QLatin1String("--hrm") ? &A.Hrm
                          : arg == QLatin1String("--scout-store")                       ? &A.ScoutStore
                          : arg == QLatin1String("--cpet")                              ? &A.Cpet
                          : arg == QLatin1String("--into")                              ? &A.Into
                          : arg == QLatin1String("--new")                               ? &A.New
                                                                                        : nullptr;
        if (arg == QLatin1String("--wait")) {
            bool ok = false;
            A.WaitSeconds = Args.value(++i).toInt(&ok);
            // The bound of 0 to 86400 seconds keeps the later multiplication by 1000 within int
            // (86400000 at most); a missing value makes toInt fail.
            if (!ok || A.WaitSeconds < 0 || A.WaitSeconds > 24 * 3600)
                return QStringLiteral("--wait needs a number of seconds");
            continue;
        }
        if (arg == QLatin1String("--scout-test")) {
            bool ok = false;
            A.ScoutTest = Args.value(++i).toInt(&ok);
            // Test numbers count from 1; the upper bound can only be checked once the store has
            // been read.
            if (!ok || A.ScoutTest < 1)
                return QStringLiteral("--scout-test needs a test number from 1");
            continue;
        }
        if (!target)
            return QStringLiteral("unknown option \"%1\"").arg(arg);
        if (i + 1 >= Args.size())
            return QStringLiteral("%1 needs a file name").arg(arg);
        *target = Args.at(++i);
    }
    if (A.Hrm.isEmpty() && A.ScoutStore.isEmpty() && A.Cpet.isEmpty())
        return QStringLiteral("no source given (--hr, --scout-store, --cpet)");
    // Compares the two emptiness tests, so a store without a number, or a number without a store,
    // is refused.
    if (A.ScoutStore.isEmpty() != (A.ScoutTest == 0))
        return QStringLiteral("--scout-store and --scout-test go together");
    // The two are equal when both are empty or both are given, so exactly one target passes.
    if (A.Into.isEmpty() == A.New.isEmpty())
        return QStringLiteral("give either --into or --new");
    return QString();
}

// Every failure of the import run returns 1 after one prefixed line on stderr.
int fail(QTextStream &Err, const QString &Message)
{
    Err << "tervalo-cli import: " << Message << "\n";
    return 1;
}
} // namespace

int RunImportCommand(const QStringList &Args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (Args.contains(QLatin1String("--help"))) {
        out << Usage;
        return 0;
    }
    TImportArgs a;
    const QString wrong = parseArgs(Args, a);
    if (!wrong.isEmpty()) {
        err << "tervalo-cli import: " << wrong << "\n\n" << Usage;
        return 2;
    }

    TTest test;
    const QString target = a.Into.isEmpty() ? a.New : a.Into;
    // One writer per test: a window or another import that has it open is waited for, then
    // refused. A folder that allows no lock is left to the save to report.
    TTestLock lock(target);
    // The wait is passed in milliseconds, e.g. --wait 5 gives 5000. The lock object stays in scope
    // until the command returns, so it is still held during the save.
    if (!lock.TryLock(a.WaitSeconds * 1000) && lock.HeldByOther())
        return fail(err, Translate(QStringLiteral("%1 ist in Bearbeitung: %2."), QStringLiteral("CliImport_Locked"))
                             .arg(QDir::toNativeSeparators(target), lock.HolderText()));
    if (!a.Into.isEmpty()) {
        QString error;
        test.SetFilename(a.Into);
        // Missing, or a folder, pipe or device: the message says which.
        if (!CheckInputFile(a.Into, &error))
            return fail(err, error);
        // An empty error from Load is replaced by the general not-readable text.
        if (!test.Load(false, nullptr, &error))
            return fail(err, error.isEmpty() ? FileNotReadableText(a.Into, QString()) : error);
    } else if (QFileInfo::exists(a.New)) {
        return fail(err, Translate(QStringLiteral("%1 gibt es schon; --into ergänzt einen vorhandenen Test."),
                                   QStringLiteral("CliImport_TargetExists"))
                             .arg(a.New));
    } else if (!QFileInfo(QFileInfo(a.New).absolutePath()).isDir()) {
        // A folder that is not there is a mistyped path, not a place to create.
        return fail(err,
                    Translate(QStringLiteral("Den Ordner %1 gibt es nicht."), QStringLiteral("CliImport_FolderMissing"))
                        .arg(QDir::toNativeSeparators(QFileInfo(a.New).absolutePath())));
    }

    TRawImport import;
    // Import units and heart-rate averaging come from Setup.ini when it exists; otherwise
    // TRawImport keeps its own settings.
    if (QFileInfo::exists(TOptions::FileName())) {
        TOptions options;
        options.Load();
        import.Units = TCpetImportUnits{options.ImportPerfUnit, options.ImportSpeedUnit};
        import.HeartRateRule = THeartRateRule{options.ImportHRMeanTime, options.ImportHRMeanAll};
    }
    import.SetTest(&test);
    QJsonArray sources;

    // The CPET export is taken before the other sources because it replaces the whole test.
    if (!a.Cpet.isEmpty()) {
        if (!import.ImportViaSysFile(a.Cpet))
            return fail(err, import.LastError());
        // Warnings do not stop the import; they go to stderr and into the source's JSON entry.
        for (const QString &warning : import.Warnings)
            err << "tervalo-cli import: " << a.Cpet << ": " << warning << "\n";
        sources.append(QJsonObject{{"kind", "cpet"},
                                   {"file", a.Cpet},
                                   {"format", CpetFormatKey(import.CpetFormat())},
                                   {"formatName", CpetFormatName(import.CpetFormat())},
                                   {"rawValues", import.WorkingTest().CountRawData()},
                                   {"steps", import.WorkingTest().Steps().Count()},
                                   {"warnings", QJsonArray::fromStringList(import.Warnings)}});
    }
    // Heart-rate and scout data need the main-load line and the confirmation further down; a CPET
    // export alone skips both.
    const bool rawOnly = !a.Hrm.isEmpty() || !a.ScoutStore.isEmpty();
    if (!a.Hrm.isEmpty()) {
        QString refused;
        // The heart-rate file gets the same input check as --into before the reader opens it.
        if (!CheckInputFile(a.Hrm, &refused))
            return fail(err, refused);
        if (!import.ImportHeartRateFile(a.Hrm))
            return fail(err, import.LastError());
        for (const QString &warning : import.Warnings)
            err << "tervalo-cli import: " << warning << "\n";
        QJsonObject source{{"kind", "hr"},
                           {"file", a.Hrm},
                           {"format", import.HeartRateFormat()},
                           {"samples", import.HeartRatesTaken()},
                           {"warnings", QJsonArray::fromStringList(import.Warnings)}};
        // Only the "hrm" reader reports a sampling interval and R-R data; other formats carry just
        // the common fields.
        if (import.HeartRateFormat() == QLatin1String("hrm")) {
            const TPA7000 &pa = import.HeartRateReader();
            source.insert("interval", pa.Header().Abtastrate);
            source.insert("rr", pa.IsRRRecording());
            if (pa.IsRRRecording())
                source.insert("rrIntervals", int(pa.RRIntervals().size()));
        }
        sources.append(source);
    }
    if (!a.ScoutStore.isEmpty()) {
        TLactateScoutTestList store;
        QString error;
        if (!LoadScoutStore(a.ScoutStore, store, &error))
            return fail(err, error.isEmpty() ? FileNotReadableText(a.ScoutStore, QString()) : error);
        // ScoutTest is already at least 1, so only the upper bound is checked here; e.g. with 3
        // tests stored, 4 is refused and 3 reads store[2].
        if (a.ScoutTest > static_cast<int>(store.size()))
            return fail(err, Translate(QStringLiteral("%1 enthält %2 Tests, nicht %3."),
                                       QStringLiteral("CliImport_NoSuchScoutTest"))
                                 .arg(a.ScoutStore)
                                 .arg(store.size())
                                 .arg(a.ScoutTest));
        const TLactateScoutTest *scout = store[a.ScoutTest - 1].get();
        import.TakeScoutTest(scout);
        sources.append(QJsonObject{{"kind", "scout"},
                                   {"file", a.ScoutStore},
                                   {"format", "tst"},
                                   {"test", a.ScoutTest},
                                   {"measurements", scout->CountMeasurements()}});
    }
    // Steps without heart rate are reported but do not fail the run. PlaceUnsetMainLoadLine then
    // gives a test with no marked main-load end its last main step before Confirm.
    if (rawOnly) {
        const QString missing = import.StepsWithoutHeartRateText();
        if (!missing.isEmpty())
            err << "tervalo-cli import: " << missing << "\n";
        import.PlaceUnsetMainLoadLine();
        import.Confirm();
    }

    QString error;
    // Both modes save to the target, so --new creates its file here; an empty error falls back to
    // the not-writable text.
    if (!test.Save(target, nullptr, &error))
        return fail(err, error.isEmpty() ? FileNotWritableText(target, QString()) : error);

    // The summary reads the test after the save, so its counts include what every source added.
    if (a.Json) {
        const QJsonObject result{{"file", target},
                                 {"sources", sources},
                                 {"rawValues", test.CountRawData()},
                                 {"steps", test.Steps().Count()},
                                 {"hbEndIndex", test.HBEndIndex()},
                                 {"loadUnit", int(test.LoadUnit())}};
        out << QJsonDocument(result).toJson(QJsonDocument::Indented);
    } else {
        // Text mode prints the kind, format and file of each source from the objects built for
        // JSON.
        for (const QJsonValue &s : sources) {
            const QJsonObject o = s.toObject();
            out << "imported " << o.value("kind").toString() << " (" << o.value("format").toString() << ") "
                << o.value("file").toString() << "\n";
        }
        out << target << ": " << test.CountRawData() << " raw values, " << test.Steps().Count()
            << " steps, main phase ends at step " << test.HBEndIndex() << "\n";
    }
    return 0;
}
