// SPDX-License-Identifier: GPL-3.0-or-later
// tervalo-cli import run as a lab would run it: files in, a saved test out, and a failed run
// that leaves the test file as it was.
#include "devices/lactatescoutstore.h"
#include "devices/rawimport.h"
#include "model/test.h"
#include "model/testfile.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <algorithm>
#include <sys/stat.h>

namespace {
// Outcome of one run of the command-line tool: the exit code plus all bytes it wrote to stdout and
// stderr. ExitCode stays -1 unless the process ended normally, so a crash can never pass a check
// for 0, 1 or 2.
struct TRun
{
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

// Runs the import subcommand with --home pointing at the throwaway home, so the tool reads and
// writes only inside that folder. Blocks until the process exits.
TRun runCli(const TTestHome &Home, const QStringList &Args)
{
    QProcess p;
    p.start(QStringLiteral(TERVALO_BIN_DIR "/tervalo-cli"), QStringList{"--home", Home.Path(), "import"} + Args);
    // A run that hangs, for instance on a pipe with no writer, aborts the whole test binary after
    // 60 s instead of stalling it.
    if (!p.waitForFinished(60000))
        qFatal("tervalo-cli did not finish");
    // A crash or kill reports -1 rather than whatever exitCode() holds after an abnormal exit.
    return TRun{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
}

// Returns an empty array for a file that cannot be opened. Callers that compare bytes before and
// after a run therefore also notice a file that vanished.
QByteArray fileBytes(const QString &Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Loads a saved test through the model's own loader, so every check below reads back what the tool
// actually wrote, not what the tool printed.
bool loadTest(TTest &Test, const QString &Path)
{
    Test.SetFilename(Path);
    return Test.Load(false);
}
} // namespace

class TestImportCli : public QObject
{
    Q_OBJECT
private slots:
    // Fails up front when the binary is absent, so later cases don't each fail on a confusing
    // empty run.
    void initTestCase()
    {
        if (!QFile::exists(QStringLiteral(TERVALO_BIN_DIR "/tervalo-cli")))
            QFAIL("tervalo-cli is not built");
    }

    void scoutTestIntoANewTest()
    {
        // Only the store's second test gets measurements. "--scout-test 2" therefore counts from
        // 1, and picking the empty first test would give no raw values.
        TTestHome home(false);
        TLactateScoutTestList store;
        store.push_back(std::make_unique<TLactateScoutTest>());
        store.push_back(std::make_unique<TLactateScoutTest>());
        // One phase-1 measurement, three of phase 2 and one of phase 3. Measurement n gets the
        // value 1.0 + n.
        const int phases[] = {1, 2, 2, 2, 3};
        for (int n = 0; n < 5; ++n) {
            PLactateScoutMeasurement m = store[1]->AddMeasurement();
            m->Typ = phases[n];
            m->steplength = 180;
            m->Status = 1;
            m->value = 1.0 + n;
        }
        QString error;
        QVERIFY2(SaveScoutStore(home.File("scout.tst"), store, &error), qPrintable(error));

        const TRun run = runCli(home, {"--scout-store", home.File("scout.tst"), "--scout-test", "2", "--new",
                                       home.File("neu.itf"), "--json"});
        QVERIFY2(run.ExitCode == 0, run.Err.constData());
        const QJsonObject json = QJsonDocument::fromJson(run.Out).object();
        QCOMPARE(json.value("rawValues").toInt(), 5);
        QCOMPARE(json.value("hbEndIndex").toInt(), 1);

        TTest test;
        QVERIFY(loadTest(test, home.File("neu.itf")));
        QCOMPARE(test.CountRawData(), 5);
        // The fourth measurement (index 3) sits at 540 s, three step lengths of 180 s after the
        // first.
        QCOMPARE(test.RawValue(3)->Zeit, 540.0);
        QCOMPARE(test.RawValue(3)->Device, std::uint8_t(DeviceLactateScout));
        // The new test's steps at 0 and 180 s take the values in force then.
        QCOMPARE(test.Steps()[0]->Lactat, 1.0);
        QCOMPARE(test.Steps()[1]->Lactat, 2.0);
        // The end index reported in --json must match the one stored in the saved file.
        QCOMPARE(test.HBEndIndex(), 1);
    }

    void heartRatesIntoAnExistingTestKeepItsMainPhase()
    {
        TTestHome home(false);
        TTest test;
        // The athlete name carries a non-ASCII letter, so the comparison after the import also
        // checks that the header survives a rewrite unchanged.
        T_TestHeader header = test.Header();
        header.Sportler = "Läufer, Lena";
        test.SetHeader(header);
        for (double t : {360.0, 540.0, 720.0})
            test.Steps().Append(TSchwelle())->Zeit = t;
        // The main-phase end is set by hand to 3; importing heart rates into this test must not
        // move it.
        test.SetHBEndIndex(3);
        QVERIFY(test.Save(home.File("lena.itf")));

        const TRun run = runCli(home, {"--hrm", TestData("hrm/s410-sample.hrm"), "--into", home.File("lena.itf")});
        QVERIFY2(run.ExitCode == 0, run.Err.constData());
        TTest back;
        QVERIFY(loadTest(back, home.File("lena.itf")));
        QCOMPARE(back.Header().Sportler, QString("Läufer, Lena"));
        QCOMPARE(back.CountRawData(), 110);
        QCOMPARE(back.HBEndIndex(), 3);
        QCOMPARE(back.Steps()[0]->HF, 91.0); // first sample of the recording
        // Step 3 lies later in the recording than step 0, so a positive value there shows the
        // heart rate was spread over the steps, not just written into the first.
        QVERIFY(back.Steps()[3]->HF > 0);
    }

    // Every cart's export through the command line: recognised, named in --json, saved.
    void cartExportsIntoANewTest_data()
    {
        // Each row names a cart export, the format name --json must report for it, and the number
        // of raw rows it holds.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("rows");
        QTest::newRow("Vyntus") << TestData("carts/vyntus.txt") << "vyntus" << 7;
        QTest::newRow("Cortex") << TestData("carts/cortex.xml") << "cortex" << 13;
        QTest::newRow("COSMED") << TestData("carts/cosmed.xlsx") << "cosmed" << 10;
        QTest::newRow("ZAN") << TestData("carts/zan_ramp") << "zan" << 607;
        QTest::newRow("ViaSys") << TestData("cpet/ergometer_en.txt") << "viasys" << 27;
    }
    void cartExportsIntoANewTest()
    {
        QFETCH(QString, file);
        QFETCH(QString, format);
        QFETCH(int, rows);
        TTestHome home(false);
        // No format is named on the command line; the tool must recognise each export from its
        // content.
        const TRun run = runCli(home, {"--cpet", file, "--new", home.File("neu.itf"), "--json"});
        QVERIFY2(run.ExitCode == 0, run.Err.constData());
        const QJsonObject json = QJsonDocument::fromJson(run.Out).object();
        const QJsonObject source = json.value("sources").toArray().at(0).toObject();
        QCOMPARE(source.value("kind").toString(), QString("cpet"));
        QCOMPARE(source.value("format").toString(), format);
        QCOMPARE(json.value("rawValues").toInt(), rows);
        TTest test;
        QVERIFY(loadTest(test, home.File("neu.itf")));
        QCOMPARE(test.CountRawData(), rows);
        // At least two steps must come out of the rows, not just raw values.
        QVERIFY(test.Steps().Count() >= 2);
    }

    // Heart rate from a watch's track or FIT file by --hr, and by its old name --hrm.
    void watchTracksByHr_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("samples");
        // Rows mix --hr and its old name --hrm across TCX, GPX, HRM and FIT, so both spellings are
        // checked with more than one format.
        QTest::newRow("--hr TCX") << "--hr" << TestData("hrtrack/ride_pause.tcx") << "tcx" << 6;
        QTest::newRow("--hrm GPX") << "--hrm" << TestData("hrtrack/run_pause.gpx") << "gpx" << 5;
        QTest::newRow("--hr HRM") << "--hr" << TestData("hrm/s410-sample.hrm") << "hrm" << 110;
        QTest::newRow("--hr FIT") << "--hr" << TestData("fit/garmin-fenix-5-bike.fit") << "fit" << 19;
    }
    void watchTracksByHr()
    {
        QFETCH(QString, option);
        QFETCH(QString, file);
        QFETCH(QString, format);
        QFETCH(int, samples);
        TTestHome home(false);
        TTest test;
        // Three steps at 0, 180 and 360 s give the imported samples an existing test to be merged
        // into.
        for (double t : {0.0, 180.0, 360.0})
            test.Steps().Append(TSchwelle())->Zeit = t;
        QVERIFY(test.Save(home.File("t.itf")));
        const TRun run = runCli(home, {option, file, "--into", home.File("t.itf"), "--json"});
        QVERIFY2(run.ExitCode == 0, run.Err.constData());
        const QJsonObject source =
            QJsonDocument::fromJson(run.Out).object().value("sources").toArray().at(0).toObject();
        QCOMPARE(source.value("kind").toString(), QString("hr"));
        QCOMPARE(source.value("format").toString(), format);
        // The sample count in --json must equal the number of raw values the saved file ends up
        // with.
        QCOMPARE(source.value("samples").toInt(), samples);
        TTest back;
        QVERIFY(loadTest(back, home.File("t.itf")));
        QCOMPARE(back.CountRawData(), samples);
    }

    // Files that are not what the option asks for: refused with a message in the program's
    // language naming the file, and the test and its backup stay as they were.
    void foreignFilesLeaveTheTest_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Thirteen identical "x" lines look like a table but match no known export. The message
        // must list which formats were tried.
        QTest::newRow("13 lines as CPET")
            << "--cpet" << QByteArray("x\n").repeated(13) << "fremd.dat ist kein CPET-Export (geprüfte Formate: ";
        QTest::newRow("training plan as CPET")
            << "--cpet"
            << FileBytes(
                   QStringLiteral(TERVALO_SOURCE_DIR "/resources/Training Profiles/DEU/Radsport 5 Zonen IAS-IANS.tpr"))
            << "fremd.dat ist kein CPET-Export";
        // One number in a valid ZAN export is damaged. The message must then point at the exact
        // line and column rather than rejecting the whole file as foreign.
        QTest::newRow("damaged ZAN row") << "--cpet" << FixtureWith("carts/zan_ramp", ",536,", ",5x6,")
                                         << "fremd.dat, Zeile 112, Spalte „VO2“: „5x6“ ist keine Zahl.";
        QTest::newRow("track without heart rate") << "--hr" << FileBytes(TestData("hrtrack/no_heartrate.gpx"))
                                                  << "fremd.dat, Der Track enthält keine Herzfrequenzwerte";
        QTest::newRow("FIT that ends early") << "--hr" << FileBytes(TestData("fit/activity-unexpected-eof.fit"))
                                             << "fremd.dat, Byte 768: Die Datei endet mitten in einer Nachricht.";
    }
    void foreignFilesLeaveTheTest()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TTestHome home(false);
        TTest test;
        T_TestHeader header = test.Header();
        header.Sportler = "Unverändert";
        test.SetHeader(header);
        for (double t : {0.0, 180.0, 360.0})
            test.Steps().Append(TSchwelle())->HF = t / 3;
        QVERIFY(test.Save(home.File("t.itf")));
        // Without this second save no backup exists yet, and the backup check below would have
        // nothing to compare.
        QVERIFY(test.Save(home.File("t.itf"))); // a second save writes the backup
        home.WriteFile("fremd.dat", bytes);
        const QByteArray before = fileBytes(home.File("t.itf"));
        const QByteArray backup = fileBytes(TestBackupPath(home.File("t.itf")));
        QVERIFY(!backup.isEmpty());
        const TRun run = runCli(home, {option, home.File("fremd.dat"), "--into", home.File("t.itf")});
        QCOMPARE(run.ExitCode, 1);
        // stderr is decoded as UTF-8 because the expected messages contain German letters and
        // typographic quotes.
        QVERIFY2(QString::fromUtf8(run.Err).startsWith("tervalo-cli import: " + message), run.Err.constData());
        QCOMPARE(fileBytes(home.File("t.itf")), before);
        QCOMPARE(fileBytes(TestBackupPath(home.File("t.itf"))), backup);
    }

    void failuresLeaveTheTestFile_data()
    {
        // An argument "@" stands for the test file. "@name" stands for a file of that name in the
        // home folder; any other argument is passed through unchanged.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("missing CPET export") << QStringList{"--cpet", "nicht-da.txt", "--into", "@"} << 1;
        QTest::newRow("damaged heart-rate file") << QStringList{"--hrm", "@bad.hrm", "--into", "@"} << 1;
        QTest::newRow("no such scout test")
            << QStringList{"--scout-store", "@empty.tst", "--scout-test", "3", "--into", "@"} << 1;
        QTest::newRow("new over an existing file")
            << QStringList{"--hrm", TestData("hrm/s410-sample.hrm"), "--new", "@"} << 1;
        QTest::newRow("empty heart-rate file") << QStringList{"--hrm", "@empty.hrm", "--into", "@"} << 1;
        QTest::newRow("foreign file as heart-rate file") << QStringList{"--hrm", "@fremd.txt", "--into", "@"} << 1;
        QTest::newRow("heart-rate file without samples") << QStringList{"--hrm", "@nodata.hrm", "--into", "@"} << 1;
        QTest::newRow("device as heart-rate file") << QStringList{"--hrm", "/dev/zero", "--into", "@"} << 1;
        QTest::newRow("pipe as heart-rate file") << QStringList{"--hrm", "@pipe", "--into", "@"} << 1;
        QTest::newRow("pipe as target") << QStringList{"--hrm", TestData("hrm/s410-sample.hrm"), "--into", "@pipe"}
                                        << 1;
        QTest::newRow("new test in a missing folder")
            << QStringList{"--hrm", TestData("hrm/s410-sample.hrm"), "--new", "@fehlt/neu.itf"} << 1;
        QTest::newRow("cut scout store") << QStringList{"--scout-store", "@cut.tst", "--scout-test", "1", "--into", "@"}
                                         << 1;
        // The two rows ending in 2 are calls missing a required option (a target, or a store for
        // --scout-test). All other rows are runs that fail while working and expect 1.
        QTest::newRow("no target") << QStringList{"--hrm", TestData("hrm/s410-sample.hrm")} << 2;
        QTest::newRow("scout test without store") << QStringList{"--scout-test", "1", "--into", "@"} << 2;
    }
    void failuresLeaveTheTestFile()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        TTestHome home(false);
        TTest test;
        T_TestHeader header = test.Header();
        header.Sportler = "Unverändert";
        test.SetHeader(header);
        // 325 raw heart rates at 5 s spacing, 0 to 1620 s, cycling through 100 to 149 bpm. A
        // failed import would have real data to overwrite.
        for (int k = 0; k < 325; ++k) {
            PSchwelle raw = test.AddRawValue();
            raw->Device = DeviceHeartRateFile;
            raw->Zeit = 5.0 * k;
            raw->HF = 100 + k % 50;
        }
        // Changing step 1 relies on a fresh test already holding at least two steps. It puts a
        // hand-typed value into the file as well.
        test.Steps().Items(1)->Last2 = 90;
        // Saved twice: the backup holds the same test as the file.
        QVERIFY(test.Save(home.File("t.itf")));
        QVERIFY(test.Save(home.File("t.itf")));
        // QVERIFY inside the lambda can only leave the lambda, not the test function.
        const auto write = [&](const char *Name, const QByteArray &Bytes) {
            QFile f(home.File(Name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(Bytes);
        };
        // The second data line is a word, not a number, so this file is damaged partway through
        // its samples.
        write("bad.hrm", "[Params]\r\nInterval=5\r\n[HRData]\r\n100\r\nhundert\r\n");
        write("empty.hrm", "");
        write("fremd.txt", "x\nx\nx\nx\n");
        write("nodata.hrm", "[Params]\r\nInterval=5\r\n");
        // A named pipe with no writer. Opening it for reading would block, so a tool that did so
        // would hit the 60 s limit in runCli.
        QVERIFY(mkfifo(QFile::encodeName(home.File("pipe")).constData(), 0600) == 0);
        TLactateScoutTestList none;
        QVERIFY(SaveScoutStore(home.File("empty.tst"), none));
        TLactateScoutTestList two;
        for (int t = 0; t < 2; ++t) {
            two.push_back(std::make_unique<TLactateScoutTest>());
            // Six measurements per test make the store long enough that cutting it ends inside the
            // data.
            for (int n = 0; n < 6; ++n)
                two.back()->AddMeasurement()->value = 1 + n;
        }
        QVERIFY(SaveScoutStore(home.File("cut.tst"), two));
        // The file's bytes are read as an argument before the lambda reopens and truncates it. The
        // result is the first 43 % of the bytes, e.g. 430 of a 1000-byte store.
        write("cut.tst", fileBytes(home.File("cut.tst")).left(int(QFileInfo(home.File("cut.tst")).size() * 43 / 100)));
        // Placeholders are resolved after the fixture files exist, so the same data rows work in
        // every fresh home folder.
        for (QString &a : args)
            if (a.startsWith('@'))
                a = a == "@" ? home.File("t.itf") : home.File(a.mid(1));
        const QByteArray before = fileBytes(home.File("t.itf"));
        const QByteArray backupBefore = fileBytes(TestBackupPath(home.File("t.itf")));
        QVERIFY(!backupBefore.isEmpty());
        const TRun run = runCli(home, args);
        QCOMPARE(run.ExitCode, exitCode);
        QVERIFY2(run.Err.startsWith("tervalo-cli import: "), run.Err.constData());
        QCOMPARE(fileBytes(home.File("t.itf")), before);
        QCOMPARE(fileBytes(TestBackupPath(home.File("t.itf"))), backupBefore);
        // A failed --new into a folder that does not exist must not create that folder.
        QVERIFY(!QFileInfo::exists(home.File("fehlt")));
    }

    // A folder, pipe or device is named as such, not as missing; a binary file's first line is
    // quoted without its control bytes.
    void messagesNameWhatIsWrong_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        // Each row pairs a call with a fragment its stderr must contain. A folder, pipe or device
        // must be called "keine gewöhnliche Datei", and only a truly absent file "nicht gefunden".
        QTest::newRow("folder as target")
            << QStringList{"--hr", TestData("hrm/s410-sample.hrm"), "--into", "@ordner"} << "keine gewöhnliche Datei";
        QTest::newRow("pipe as heart-rate file")
            << QStringList{"--hr", "@pipe", "--into", "@"} << "keine gewöhnliche Datei";
        QTest::newRow("device as heart-rate file")
            << QStringList{"--hr", "/dev/null", "--into", "@"} << "keine gewöhnliche Datei";
        QTest::newRow("missing heart-rate file")
            << QStringList{"--hr", "@fehlt.hrm", "--into", "@"} << "nicht gefunden";
        QTest::newRow("binary heart-rate file")
            << QStringList{"--hr", "@binaer.hrm", "--into", "@"} << "die erste Zeile \"?[2J??? Kopf\"";
    }
    void messagesNameWhatIsWrong()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        TTestHome home(false);
        TTest test;
        QVERIFY(test.Save(home.File("t.itf")));
        QVERIFY(QDir().mkpath(home.File("ordner")));
        QVERIFY(mkfifo(QFile::encodeName(home.File("pipe")).constData(), 0600) == 0);
        QFile binary(home.File("binaer.hrm"));
        QVERIFY(binary.open(QIODevice::WriteOnly));
        // The explicit length keeps the zero byte inside the literal; without it the array would
        // stop there. The 200 trailing bytes make the file plainly binary beyond its first line.
        binary.write(QByteArray("\x1b[2J\x07\x00\x01 Kopf\r\n", 13) + QByteArray(200, '\x02'));
        binary.close();
        for (QString &a : args)
            if (a.startsWith('@'))
                a = a == "@" ? home.File("t.itf") : home.File(a.mid(1));
        const TRun run = runCli(home, args);
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(QString::fromUtf8(run.Err).contains(says), run.Err.constData());
        // Every byte on stderr must be printable or a newline, so escape sequences and carriage
        // returns from the file can never reach the terminal. Bytes from 0x80 up still pass, which
        // lets UTF-8 letters through.
        for (char c : run.Err)
            QVERIFY2(uchar(c) >= 0x20 || c == '\n', run.Err.toHex().constData());
    }

    void rrRecordingIsImportedAsHeartRates()
    {
        TTestHome home(false);
        const TRun run =
            runCli(home, {"--hrm", TestData("hrm-rr/exercise_rri.hrm"), "--new", home.File("rr.itf"), "--json"});
        QVERIFY2(run.ExitCode == 0, run.Err.constData());
        const QJsonObject source =
            QJsonDocument::fromJson(run.Out).object().value("sources").toArray().at(0).toObject();
        QCOMPARE(source.value("rr").toBool(), true);
        // An RR recording yields one heart-rate sample per interval: 4117 intervals, 4117 samples.
        QCOMPARE(source.value("rrIntervals").toInt(), 4117);
        QCOMPARE(source.value("samples").toInt(), 4117);
        TTest test;
        QVERIFY(loadTest(test, home.File("rr.itf")));
        QCOMPARE(test.CountRawData(), 4117);
        double highest = 0, last = 0;
        for (int i = 0; i < test.CountRawData(); ++i) {
            highest = std::max(highest, test.RawValue(i)->HF);
            last = test.RawValue(i)->Zeit;
        }
        // Heart rates under 240 show the intervals were turned into beats per minute correctly.
        QVERIFY2(highest < 240, qPrintable(QString::number(highest)));
        QVERIFY(qAbs(last - 2561.791) < 0.01); // 42:42, not 11 days
        QVERIFY(test.Steps()[1]->HF > 40 && test.Steps()[1]->HF < 240);

        // Artefacts are dropped and said.
        const TRun artefacts =
            runCli(home, {"--hrm", TestData("hrm-rr/rr_artefacts.hrm"), "--new", home.File("a.itf")});
        QVERIFY2(artefacts.ExitCode == 0, artefacts.Err.constData());
        // The artefact recording still imports with exit code 0. The count of dropped artefacts
        // out of the total appears on stderr.
        QVERIFY2(artefacts.Err.contains("2 von 5"), artefacts.Err.constData());
    }

    // Half a recording is imported, and stderr says how much of it is missing.
    void cutRecordingIsImportedWithAWarning()
    {
        TTestHome home(false);
        const QByteArray whole = fileBytes(TestData("hrm/s710_cycling-metric.hrm"));
        QFile f(home.File("halb.hrm"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The recording is cut just after the first newline past the middle, so the file ends on a
        // whole line.
        f.write(whole.left(whole.indexOf('\n', whole.size() / 2) + 1));
        f.close();
        const TRun run = runCli(home, {"--hr", home.File("halb.hrm"), "--new", home.File("h.itf"), "--json"});
        QVERIFY2(run.ExitCode == 0, run.Err.constData());
        // The recording's full length is taken from its header and compared with the samples
        // present. The message names the expected duration.
        QVERIFY2(run.Err.contains("halb.hrm ist unvollständig: laut Kopf dauert die Aufzeichnung 1:13:15"),
                 run.Err.constData());
        const QJsonObject source =
            QJsonDocument::fromJson(run.Out).object().value("sources").toArray().at(0).toObject();
        // The same warning also appears in --json as exactly one entry in the source's warnings.
        QCOMPARE(source.value("warnings").toArray().size(), 1);
    }

    void heartRateImportKeepsValuesTypedByHand()
    {
        TTestHome home(false);
        TTest test;
        for (int i = 0; i < 7; ++i) {
            // A fresh test already holds some steps. Those are reused and the rest appended, so
            // exactly seven steps at 0 to 1080 s result.
            TSchwelle &step = i < test.Steps().Count() ? *test.Steps().Items(i) : *test.Steps().Append(TSchwelle());
            step.Zeit = 180.0 * i;
            step.Last2 = 85 + i;
            step.PSys = 130 + 5 * i;
            step.PDia = 80;
        }
        QVERIFY(test.Save(home.File("t.itf")));
        const TRun run = runCli(home, {"--hrm", TestData("hrm/s410-sample.hrm"), "--into", home.File("t.itf")});
        QVERIFY2(run.ExitCode == 0, run.Err.constData());
        TTest back;
        QVERIFY(loadTest(back, home.File("t.itf")));
        for (int i = 0; i < 7; ++i) {
            // Load, systolic and diastolic pressure were typed by hand. Each must come back
            // unchanged after the heart rates are merged in.
            QCOMPARE(back.Steps()[i]->Last2, 85.0 + i);
            QCOMPARE(back.Steps()[i]->PSys, 130.0 + 5 * i);
            QCOMPARE(back.Steps()[i]->PDia, 80.0);
        }
        QVERIFY(back.Steps()[3]->HF > 0);
    }
};

// Runs the test class under a core application without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestImportCli)
#include "test_import_cli.moc"
