// SPDX-License-Identifier: GPL-3.0-or-later
// tervalo-cli scout against the simulated analyser on a pseudo-terminal, and its files.
#include "devices/lactatescout.h"
#include "devices/scoutimagebuilder.h"
#include "devices/simulatedanalyser.h"
#include "testhome.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {
// Path of the executable under test, built from the compile-time TERVALO_BIN_DIR; init skips every
// test when this file is not executable.
const QString Cli = QStringLiteral(TERVALO_BIN_DIR "/tervalo-cli");

// Result of one run; Code stays -1 and both outputs stay empty when the process did not finish in
// time, so any check against 0, 1 or 2 then fails.
struct TRun
{
    int Code = -1;
    QByteArray Out, Err;
};

// Runs the command while this event loop keeps serving the simulated analyser.
TRun run(const QStringList &Args)
{
    QProcess p;
    QSignalSpy finished(&p, &QProcess::finished);
    // The "scout" subcommand is put in front of every call, so the tests pass only its options.
    p.start(Cli, QStringList{QStringLiteral("scout")} + Args);
    TRun r;
    // The spy's wait spins the event loop for up to 20 s; a blocking waitForFinished would leave
    // the in-process analyser unanswered.
    if (!finished.wait(20000)) {
        // The process is killed and then reaped before the QProcess goes out of scope.
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.Code = p.exitCode();
    r.Out = p.readAllStandardOutput();
    r.Err = p.readAllStandardError();
    return r;
}
} // namespace

class TestScoutCli : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        if (!QFileInfo(Cli).isExecutable())
            QSKIP("tervalo-cli is not built");
    }
    void downloadSaveAndLoad();
    void simulationWithSeedRepeats();
    void failures_data();
    void failures();
    void servesAnAnalyser();
    void loadOfAFileThatIsNoStore_data();
    void loadOfAFileThatIsNoStore();
    void chatteringPortEndsWithinTheDeadline();
};

void TestScoutCli::downloadSaveAndLoad()
{
    TTestHome home(false);
    TSimulatedAnalyser analyser;
    QVERIFY(analyser.Start());
    TScoutImageBuilder b;
    // The list lengths give the measurement counts, four and one, as checked later through the
    // JSON output.
    b.AddTest({1, 2, 2, 3}, QDateTime(QDate(2016, 5, 2), QTime(10, 0)), 1.5)
        .AddTest({0}, QDateTime(QDate(1995, 7, 1), QTime(8, 0)), 12.3);
    analyser.SetImage(b.Image());
    // The simulated analyser sends its replies in 64-byte pieces, so the CLI must put the image
    // together across several reads.
    analyser.SetChunkSizes({64});
    analyser.SetProductID("LS00000042");
    const QString store = home.File(QStringLiteral("backup.tst"));

    const TRun r = run(
        {QStringLiteral("--port"), analyser.DevicePath(), QStringLiteral("--json"), QStringLiteral("--save"), store});
    QVERIFY2(r.Code == 0, r.Err.constData());
    const QJsonObject root = QJsonDocument::fromJson(r.Out).object();
    QCOMPARE(root.value(QStringLiteral("productId")).toString(), QStringLiteral("LS00000042"));
    // "1.23" is not set here; it is the version the simulated analyser reports by default.
    QCOMPARE(root.value(QStringLiteral("version")).toString(), QStringLiteral("1.23"));
    const QJsonArray tests = root.value(QStringLiteral("tests")).toArray();
    QCOMPARE(tests.size(), 2);
    QCOMPARE(tests.at(0).toObject().value(QStringLiteral("measurements")).toArray().size(), 4);
    const QJsonObject single = tests.at(1).toObject().value(QStringLiteral("measurements")).toArray().at(0).toObject();
    QCOMPARE(single.value(QStringLiteral("lactate")).toDouble(), 12.3);
    QCOMPARE(single.value(QStringLiteral("date")).toString(), QStringLiteral("1995-07-01T08:00:00"));
    // Exactly these two commands in this order: saving the store adds no traffic to the device.
    QCOMPARE(analyser.Commands(), (QList<QByteArray>{"gethmgid", "getmdata"}));

    // The stored file prints the same tests, as text too.
    const TRun loaded = run({QStringLiteral("--load"), store, QStringLiteral("--json")});
    QVERIFY2(loaded.Code == 0, loaded.Err.constData());
    QCOMPARE(QJsonDocument::fromJson(loaded.Out).object().value(QStringLiteral("tests")).toArray().size(), 2);
    const TRun text = run({QStringLiteral("--load"), store});
    QCOMPARE(text.Code, 0);
    // The text output uses a decimal comma and German labels: 12.3 is printed as "12,30 mmol/l",
    // and a test with one measurement is labelled "Einzelmessung".
    QVERIFY2(text.Out.contains("12,30 mmol/l"), text.Out.constData());
    QVERIFY(text.Out.contains("Einzelmessung"));
}

void TestScoutCli::simulationWithSeedRepeats()
{
    // Runs a simulation with seed 5 and collects every statusText across all tests in order.
    auto statuses = [] {
        const TRun r = run(
            {QStringLiteral("--simulate"), QStringLiteral("--seed"), QStringLiteral("5"), QStringLiteral("--json")});
        QStringList texts;
        for (const auto &t : QJsonDocument::fromJson(r.Out).object().value(QStringLiteral("tests")).toArray())
            for (const auto &m : t.toObject().value(QStringLiteral("measurements")).toArray())
                texts << m.toObject().value(QStringLiteral("statusText")).toString();
        return texts;
    };
    const QStringList first = statuses();
    // Seed 5 yields 100 measurements, and a second run must match them one by one, so the same
    // seed repeats its output.
    QCOMPARE(first.size(), 100);
    QCOMPARE(statuses(), first);
}

void TestScoutCli::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Exit code 1 marks a failing port or file and 2 a usage error; the message is a substring
    // expected on stderr.
    QTest::newRow("no such device") << QStringList{"--port", "/dev/tervalo-no-such-port"} << 1
                                    << "/dev/tervalo-no-such-port";
    // A bare number given as the port is reported as "COM 200".
    QTest::newRow("no such numbered port") << QStringList{"--port", "200"} << 1 << "COM 200";
    QTest::newRow("missing store") << QStringList{"--load", "/nonexistent/x.tst"} << 1 << "/nonexistent/x.tst";
    QTest::newRow("two sources") << QStringList{"--simulate", "--load", "x.tst"} << 2 << "exactly one";
    QTest::newRow("unknown option") << QStringList{"--simulate", "--fast"} << 2 << "--fast";
    QTest::newRow("bad timeout") << QStringList{"--simulate", "--timeout", "soon"} << 2 << "--timeout";
}

void TestScoutCli::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    const TRun r = run(args);
    QCOMPARE(r.Code, code);
    QVERIFY2(QString::fromUtf8(r.Err).contains(message), r.Err.constData());
    // On any failure nothing reaches stdout.
    QVERIFY(r.Out.isEmpty());
}

void TestScoutCli::servesAnAnalyser()
{
    QProcess server;
    // Started directly rather than through run, because serve mode stays up for the given 60
    // seconds; its first stdout line names the device path.
    server.start(
        Cli, {QStringLiteral("scout"), QStringLiteral("--serve"), QStringLiteral("--seconds"), QStringLiteral("60")});
    QVERIFY(server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 10000);
    const QString device = QString::fromLocal8Bit(server.readLine()).trimmed();
    QVERIFY2(device.startsWith(QLatin1String("/dev/")), qPrintable(device));

    TLactateScout scout;
    scout.SetDevicePath(device);
    QSignalSpy info(&scout, &TLactateScout::OnProductInfoComplete);
    QSignalSpy done(&scout, &TLactateScout::OnDataComplete);
    // Chaining ReadData to the product info means that Open fetches the info first and then the
    // data, which the done spy waits for.
    connect(&scout, &TLactateScout::OnProductInfoComplete, &scout, &TLactateScout::ReadData);
    QVERIFY(scout.Open());
    QVERIFY(done.wait(10000));
    // The served analyser holds three tests, and the first has five measurements in phase 2.
    QCOMPARE(scout.CountLactateTest(), 3);
    QCOMPARE(scout.LactateScoutTest(0)->CountMeasurementsPhase(2), 5);
    scout.Close();
    // Killed so that the server does not run for the rest of its 60 seconds.
    server.kill();
    server.waitForFinished();
}

void TestScoutCli::loadOfAFileThatIsNoStore_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << "Tests";
    QByteArray random(4096, '\0');
    // Deterministic fill: byte i is (i*7919+13) mod 251, so every value stays below 251 and the
    // file is the same on each run; for example, i=1 gives 7932 mod 251 = 151.
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    QTest::newRow("random bytes") << random << "Tests";
    QTest::newRow("another ini file") << QByteArray("[Communication]\r\nPortindex=3\r\n") << "Tests";
    // A file without a usable count is reported with "Tests"; a count that is not a number has its
    // value, "viele", echoed.
    QTest::newRow("a count that is no number") << QByteArray("[LactatScout]\r\nTests=viele\r\n") << "viele";
}

void TestScoutCli::loadOfAFileThatIsNoStore()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TTestHome home(false);
    QFile f(home.File(QStringLiteral("x.tst")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const TRun r = run({QStringLiteral("--load"), f.fileName()});
    QCOMPARE(r.Code, 1);
    QVERIFY(r.Out.isEmpty()); // no "0 tests"
    QVERIFY2(QString::fromUtf8(r.Err).contains(f.fileName()) && QString::fromUtf8(r.Err).contains(message),
             r.Err.constData());
}

void TestScoutCli::chatteringPortEndsWithinTheDeadline()
{
    // Bytes without end and never a reply: the read-out gives up at its overall deadline.
    TSimulatedAnalyser analyser;
    QVERIFY(analyser.Start());
    // The analyser never replies and only streams filler bytes, so no reply framing is ever
    // completed.
    analyser.SetSilent(true);
    analyser.SetChatter(QByteArray(64, 'z'), 2);
    QElapsedTimer clock;
    clock.start();
    const TRun r =
        run({QStringLiteral("--port"), analyser.DevicePath(), QStringLiteral("--timeout"), QStringLiteral("1000")});
    QCOMPARE(r.Code, 1);
    // --timeout is 1000 ms, yet the whole read-out must end within 12 s, which is also well inside
    // run's 20 s limit.
    QVERIFY2(clock.elapsed() < 12000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(QString::fromUtf8(r.Err).contains(analyser.DevicePath()), r.Err.constData());
    QVERIFY(r.Out.isEmpty());
}

// The GUI-less main provides the QCoreApplication event loop that QSignalSpy::wait and the
// simulated analyser depend on.
QTEST_GUILESS_MAIN(TestScoutCli)
#include "test_scoutcli.moc"
