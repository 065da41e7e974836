// tervalo-cli import run as a lab would run it: files in, a saved test out, and a failed run
// that leaves the test file as it was.
#include "devices/lactatescoutstore.h"
#include "devices/rawimport.h"
#include "model/test.h"
#include "testhome.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {
struct TRun
{
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

TRun runCli(const TTestHome &Home, const QStringList &Args)
{
    QProcess p;
    p.start(QStringLiteral(TERVALO_BIN_DIR "/tervalo-cli"), QStringList{"--home", Home.Path(), "import"} + Args);
    if (!p.waitForFinished(60000))
        qFatal("tervalo-cli did not finish");
    return TRun{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(), p.readAllStandardError()};
}

QByteArray fileBytes(const QString &Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
    void initTestCase()
    {
        if (!QFile::exists(QStringLiteral(TERVALO_BIN_DIR "/tervalo-cli")))
            QFAIL("tervalo-cli is not built");
    }

    void scoutTestIntoANewTest()
    {
        TTestHome home(false);
        TLactateScoutTestList store;
        store.push_back(std::make_unique<TLactateScoutTest>());
        store.push_back(std::make_unique<TLactateScoutTest>());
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
        QCOMPARE(test.RawValue(3)->Zeit, 540.0);
        QCOMPARE(test.RawValue(3)->Device, std::uint8_t(DeviceLactateScout));
        // The new test's steps at 0 and 180 s take the values in force then.
        QCOMPARE(test.Steps()[0]->Lactat, 1.0);
        QCOMPARE(test.Steps()[1]->Lactat, 2.0);
        QCOMPARE(test.HBEndIndex(), 1);
    }

    void heartRatesIntoAnExistingTestKeepItsMainPhase()
    {
        TTestHome home(false);
        TTest test;
        test.Header.Sportler = "Läufer, Lena";
        for (double t : {360.0, 540.0, 720.0})
            test.Steps().Append(TSchwelle())->Zeit = t;
        test.SetHBEndIndex(3);
        QVERIFY(test.Save(home.File("lena.itf")));

        const TRun run = runCli(home, {"--hrm", TestData("hrm/s410-sample.hrm"), "--into", home.File("lena.itf")});
        QVERIFY2(run.ExitCode == 0, run.Err.constData());
        TTest back;
        QVERIFY(loadTest(back, home.File("lena.itf")));
        QCOMPARE(back.Header.Sportler, QString("Läufer, Lena"));
        QCOMPARE(back.CountRawData(), 110);
        QCOMPARE(back.HBEndIndex(), 3);
        QCOMPARE(back.Steps()[0]->HF, 91.0); // first sample of the recording
        QVERIFY(back.Steps()[3]->HF > 0);
    }

    void failuresLeaveTheTestFile_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("missing CPET export") << QStringList{"--cpet", "nicht-da.txt", "--into", "@"} << 1;
        QTest::newRow("damaged heart-rate file") << QStringList{"--hrm", "@bad.hrm", "--into", "@"} << 1;
        QTest::newRow("no such scout test") << QStringList{"--scout-store", "@empty.tst", "--scout-test", "3", "--into", "@"} << 1;
        QTest::newRow("new over an existing file") << QStringList{"--hrm", TestData("hrm/s410-sample.hrm"), "--new", "@"} << 1;
        QTest::newRow("no target") << QStringList{"--hrm", TestData("hrm/s410-sample.hrm")} << 2;
        QTest::newRow("scout test without store") << QStringList{"--scout-test", "1", "--into", "@"} << 2;
    }
    void failuresLeaveTheTestFile()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        TTestHome home(false);
        TTest test;
        test.Header.Sportler = "Unverändert";
        QVERIFY(test.Save(home.File("t.itf")));
        {
            QFile bad(home.File("bad.hrm"));
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("[Params]\r\nInterval=5\r\n[HRData]\r\n100\r\nhundert\r\n");
        }
        TLactateScoutTestList none;
        QVERIFY(SaveScoutStore(home.File("empty.tst"), none));
        for (QString &a : args)
            if (a.startsWith('@'))
                a = a == "@" ? home.File("t.itf") : home.File(a.mid(1));
        const QByteArray before = fileBytes(home.File("t.itf"));
        const TRun run = runCli(home, args);
        QCOMPARE(run.ExitCode, exitCode);
        QVERIFY(run.Err.startsWith("tervalo-cli import: "));
        QCOMPARE(fileBytes(home.File("t.itf")), before);
    }
};

QTEST_GUILESS_MAIN(TestImportCli)
#include "test_import_cli.moc"
