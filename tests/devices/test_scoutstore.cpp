// SPDX-License-Identifier: GPL-3.0-or-later
// The analyser's test store (.tst), its settings file and its log file.
#include "devices/lactatescout.h"
#include "devices/lactatescoutstore.h"
#include "devices/scoutsettings.h"
#include "frame/inifile.h"
#include "frame/numbers.h"
#include "testhome.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {
void writeFile(const QString &Name, const QByteArray &Bytes)
{
    // QFile truncates an existing file on WriteOnly. If the open fails, QVERIFY records the
    // failure and returns from this helper only, so the calling test keeps running.
    QFile f(Name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

// Every stored field of every measurement.
QStringList contents(const TLactateScout &Scout)
{
    // Each test adds one title line, then one line for each measurement with every field the store
    // keeps. Equal lists therefore mean equal stored data. StartFlag is left out because the store
    // does not keep it.
    QStringList lines;
    for (int i = 0; i < Scout.CountLactateTest(); ++i) {
        const TLactateScoutTest *t = Scout.LactateScoutTest(i);
        lines << QStringLiteral("test %1").arg(t->Title());
        for (int j = 0; j < t->CountMeasurements(); ++j) {
            const TLactateScoutMeasurement &m = *t->Measurement(j);
            // The date gets nine decimals so that a loss in the fraction of the day shows up in
            // the comparison.
            lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                         .arg(m.ID)
                         .arg(m.steplength)
                         .arg(m.Status)
                         .arg(m.Typ)
                         .arg(m.EndFlag)
                         .arg(m.value)
                         .arg(m.Temperatur)
                         .arg(m.Date, 0, 'f', 9);
        }
    }
    return lines;
}
} // namespace

class TestScoutStore : public QObject
{
    Q_OBJECT
private slots:
    // A comma as the program's decimal separator lets the tests prove two things: files are still
    // written with '.', and hand-made files with ',' are still read.
    void initTestCase() { SetDecimalSeparator(QLatin1Char(',')); }
    void roundTrip();
    void fileLayout();
    void defaultNameTakesFirstFreeNumber();
    void progressWhileLoading_data();
    void progressWhileLoading();
    void readsCommaDecimalsAndDefaults();
    void damagedFileKeepsTests_data();
    void damagedFileKeepsTests();
    void cutStoreIsRefused_data();
    void cutStoreIsRefused();
    void settingsFile();
    void logFile();
};

// The fixed seed makes the simulated tests the same on every run. The title mixes a comma, a
// non-ASCII character and a newline, and 65535 is the largest value of the 16-bit ID and
// temperature fields.
void TestScoutStore::roundTrip()
{
    TTestHome home(false);
    TLactateScout scout;
    scout.SetSimulation(true);
    scout.SetRandomSeed(3);
    scout.ReadData();
    scout.LactateScoutTest(0)->SetTitle(QStringLiteral("Bahn, 4×400 m\nzweite Zeile"));
    PLactateScoutMeasurement m = scout.LactateScoutTest(1)->Measurement(2);
    m->Status = 7;
    m->EndFlag = 1;
    m->ID = 65535;
    m->Temperatur = 65535;
    m->value = 123.45;
    m->StartFlag = 1; // not stored
    const QString file = home.File(QStringLiteral("Scouts.tst"));
    QString error;
    QVERIFY2(scout.Save(file, &error), qPrintable(error));

    TLactateScout loaded;
    QSignalSpy done(&loaded, &TLactateScout::OnDataComplete);
    // Loading emits OnDataComplete exactly once. Even so, DataComplete() stays false and
    // WrittenSets stays 0, because a loaded file does not count as a read from the device.
    QVERIFY2(loaded.Load(file, &error), qPrintable(error));
    QCOMPARE(done.count(), 1);
    m->StartFlag = 0;
    QCOMPARE(contents(loaded), contents(scout));
    QVERIFY(!loaded.DataComplete());
    QCOMPARE(loaded.WrittenSets, 0);
}

// A random function that always returns 2 makes the simulated values fixed. The expected lactate
// strings are the values this simulation produces, written with two decimals.
void TestScoutStore::fileLayout()
{
    TTestHome home(false);
    TLactateScout scout;
    scout.SetSimulation(true);
    scout.SetRandom([](int) { return 2; });
    scout.ReadData();
    const QString file = home.File(QStringLiteral("layout.tst"));
    QVERIFY(scout.Save(file));
    const TIniFile ini(file);
    QCOMPARE(ini.ReadString(QStringLiteral("LactatScout"), QStringLiteral("Tests"), QString()), QStringLiteral("10"));
    const QStringList keys = ini.SectionKeys(QStringLiteral("Test2"));
    // The first eleven keys of a test section come in a fixed order. Temperature is the last key
    // of a measurement, which the loader uses to tell whether a measurement was cut off.
    QCOMPARE(keys.mid(0, 11), (QStringList{"Title", "Date", "StepCount", "Measure0ID", "Measure0Date",
                                           "Measure0Steplength", "Measure0State", "Measure0StepType",
                                           "Measure0LastStep", "Measure0Lactate", "Measure0Temperature"}));
    QCOMPARE(ini.ReadString(QStringLiteral("Test2"), QStringLiteral("Measure6Lactate"), QString()),
             QStringLiteral("7.82"));
    QCOMPARE(ini.ReadString(QStringLiteral("Test2"), QStringLiteral("Measure0Lactate"), QString()),
             QStringLiteral("1.20"));
    const QString date = ini.ReadString(QStringLiteral("Test2"), QStringLiteral("Date"), QString());
    // initTestCase set a comma separator, yet the date in the file uses '.'. Measure0Date is
    // written with the same text as the test's Date.
    QVERIFY2(date.contains(QLatin1Char('.')) && !date.contains(QLatin1Char(',')), qPrintable(date));
    QCOMPARE(ini.ReadString(QStringLiteral("Test2"), QStringLiteral("Measure0Date"), QString()), date);
}

// An empty name makes Save pick the lowest free LactatScoutN.tst in the home folder. With 1 and 3
// taken the first save gets 2. With 1, 2 and 3 then taken the second save gets 4.
void TestScoutStore::defaultNameTakesFirstFreeNumber()
{
    TTestHome home(false);
    writeFile(home.File(QStringLiteral("LactatScout1.tst")), "x");
    writeFile(home.File(QStringLiteral("LactatScout3.tst")), "x");
    TLactateScout scout;
    QString saved;
    // The third argument returns the path actually written.
    QVERIFY(scout.Save(QString(), nullptr, &saved));
    QCOMPARE(saved, home.File(QStringLiteral("LactatScout2.tst")));
    QVERIFY(QFile::exists(saved));
    QVERIFY(scout.Save(QString(), nullptr, &saved));
    QCOMPARE(saved, home.File(QStringLiteral("LactatScout4.tst")));
}

void TestScoutStore::progressWhileLoading_data()
{
    QTest::addColumn<int>("tests");
    QTest::addColumn<QList<double>>("percents");
    // The expected percents spread over the tests from 0 to 100. One test reports only 100, three
    // tests report 0, 50 and 100, and an empty store reports nothing but still completes once.
    QTest::newRow("single test") << 1 << QList<double>{100};
    QTest::newRow("three tests") << 3 << QList<double>{0, 50, 100};
    QTest::newRow("no test") << 0 << QList<double>{};
}

void TestScoutStore::progressWhileLoading()
{
    QFETCH(int, tests);
    QFETCH(QList<double>, percents);
    TTestHome home(false);
    // Each test section holds only StepCount and the few keys of one measurement. Keys that are
    // not written, such as Title and Date, are left to their defaults.
    QByteArray text = "[LactatScout]\nTests=" + QByteArray::number(tests) + "\n";
    for (int i = 0; i < tests; ++i)
        text += "[Test" + QByteArray::number(i) +
                "]\nStepCount=1\nMeasure0State=1\nMeasure0Lactate=2.5\nMeasure0Temperature=21\n";
    const QString file = home.File(QStringLiteral("p.tst"));
    writeFile(file, text);
    TLactateScout scout;
    QSignalSpy progress(&scout, &TLactateScout::OnReadDataProgress);
    QSignalSpy done(&scout, &TLactateScout::OnDataComplete);
    QVERIFY(scout.Load(file));
    QList<double> seen;
    for (const auto &args : progress)
        seen << args.at(0).toDouble();
    QCOMPARE(seen, percents);
    QCOMPARE(done.count(), 1);
    QCOMPARE(scout.CountLactateTest(), tests);
}

void TestScoutStore::readsCommaDecimalsAndDefaults()
{
    TTestHome home(false);
    const QString file = home.File(QStringLiteral("hand.tst"));
    // CRLF line ends and comma decimals ("3,45", "42500,25") must be read. Measure0 has no
    // Temperature key and Measure1Temperature is empty, yet the store loads: only the last
    // measurement's Temperature key has to be present. Missing numbers become 0, and StepCount=0
    // gives a test with no measurements.
    writeFile(file, "[LactatScout]\r\nTests=2\r\n[Test0]\r\nTitle=Hand\r\nStepCount=2\r\n"
                    "Measure0Lactate=3,45\r\nMeasure0Date=42500,25\r\nMeasure1ID=9\r\nMeasure1Temperature=\r\n"
                    "[Test1]\r\nStepCount=0\r\n");
    TLactateScout scout;
    QString error;
    QVERIFY2(scout.Load(file, &error), qPrintable(error));
    QCOMPARE(scout.CountLactateTest(), 2);
    const TLactateScoutTest *t = scout.LactateScoutTest(0);
    QCOMPARE(t->Title(), QStringLiteral("Hand"));
    QCOMPARE(t->Measurement(0)->value, 3.45);
    QCOMPARE(t->Measurement(0)->Date, 42500.25);
    QCOMPARE(t->Measurement(1)->ID, quint16(9));
    QCOMPARE(t->Measurement(1)->value, 0.0);
    QCOMPARE(t->Measurement(1)->Status, quint8(0));
    QCOMPARE(scout.LactateScoutTest(1)->CountMeasurements(), 0);
}

void TestScoutStore::damagedFileKeepsTests_data()
{
    // "named" is a fragment the error text must contain, mostly the offending key with its value
    // in quotes.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("named");
    const QByteArray head = "[LactatScout]\nTests=1\n[Test0]\nStepCount=1\nMeasure0Temperature=20\n";
    QTest::newRow("lactate text") << head + "Measure0Lactate=hoch\n" << QStringLiteral("Measure0Lactate = \"hoch\"");
    QTest::newRow("phase out of range") << head + "Measure0StepType=4\n" << QStringLiteral("Measure0StepType = \"4\"");
    QTest::newRow("ID too large") << head + "Measure0ID=70000\n" << QStringLiteral("Measure0ID = \"70000\"");
    QTest::newRow("state not integer") << head + "Measure0State=1.5\n" << QStringLiteral("Measure0State = \"1.5\"");
    QTest::newRow("date infinite") << head + "Measure0Date=1e400\n" << QStringLiteral("Measure0Date = \"1e400\"");
    // head.mid(22) drops "[LactatScout]\nTests=1\n" (14 + 8 characters) and keeps only the [Test0]
    // section. With Tests=2 the loader then finds no StepCount in [Test1].
    QTest::newRow("test section missing")
        << QByteArray("[LactatScout]\nTests=2\n") + head.mid(22) << QStringLiteral("[Test1] StepCount fehlt");
    // Two steps are announced, but the section ends before Measure1Temperature, the key that would
    // close the last measurement.
    QTest::newRow("last measurement cut")
        << QByteArray("[LactatScout]\nTests=1\n[Test0]\nStepCount=2\n") + "Measure1Lactate=2,5\n"
        << QStringLiteral("[Test0] Measure1Temperature fehlt");
    // The file ends right after "2," with no line end, as a copy cut off mid-write would.
    QTest::newRow("cut inside a line") << head + "Measure0Lactate=2," << QStringLiteral("mitten in einer Zeile");
    QTest::newRow("huge test count") << QByteArray("[LactatScout]\nTests=2000000000\n")
                                     << QStringLiteral("Tests = \"2000000000\"");
    QTest::newRow("negative step count") << QByteArray("[LactatScout]\nTests=1\n[Test0]\nStepCount=-3\n")
                                         << QStringLiteral("[Test0] StepCount");
    // An empty text means no file is written, so Load is given the path of a file that does not
    // exist.
    QTest::newRow("missing file") << QByteArray() << QStringLiteral("missing.tst");
}

void TestScoutStore::damagedFileKeepsTests()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, named);
    TTestHome home(false);
    QString file = home.File(QStringLiteral("missing.tst"));
    if (!text.isEmpty()) {
        file = home.File(QStringLiteral("bad.tst"));
        writeFile(file, text);
    }
    // The scout is first filled by the simulation, so a refused load can be shown to leave the
    // earlier tests as they were. It must also emit neither progress nor completion.
    TLactateScout scout;
    scout.SetSimulation(true);
    scout.ReadData();
    const QStringList before = contents(scout);
    QSignalSpy done(&scout, &TLactateScout::OnDataComplete);
    QSignalSpy progress(&scout, &TLactateScout::OnReadDataProgress);
    QString error;
    QVERIFY(!scout.Load(file, &error));
    QVERIFY2(error.contains(named), qPrintable(error));
    // Every error names the file path as well as the cause.
    QVERIFY2(error.contains(file), qPrintable(error));
    QCOMPARE(contents(scout), before);
    QCOMPARE(done.count(), 0);
    QCOMPARE(progress.count(), 0);
}

void TestScoutStore::cutStoreIsRefused_data()
{
    QTest::addColumn<int>("percent");
    for (int percent : {10, 25, 40, 43, 50, 60, 75, 90, 97, 99})
        QTest::addRow("%d%%", percent) << percent;
}

// A store cut off anywhere loads no test: a half store would show empty tests or zero values.
void TestScoutStore::cutStoreIsRefused()
{
    QFETCH(int, percent);
    TTestHome home(false);
    TLactateScout scout;
    scout.SetSimulation(true);
    scout.SetRandomSeed(5);
    scout.ReadData();
    const QString whole = home.File(QStringLiteral("whole.tst"));
    QVERIFY(scout.Save(whole));
    QFile f(whole);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString cut = home.File(QStringLiteral("cut.tst"));
    // The cut keeps percent/100 of the bytes, with integer division. A 1000-byte store cut at 43 %
    // keeps its first 430 bytes, which usually ends somewhere inside a line or a section.
    writeFile(cut, bytes.left(bytes.size() * percent / 100));

    TLactateScout loaded;
    loaded.SetSimulation(true);
    // A different seed gives this scout tests that differ from the saved ones, so a partial load
    // would show up as a change.
    loaded.SetRandomSeed(9);
    loaded.ReadData();
    const QStringList before = contents(loaded);
    QString error;
    QVERIFY(!loaded.Load(cut, &error));
    // The error names the cut file and calls it incomplete ("unvollständig").
    QVERIFY2(error.contains(cut) && error.contains(QStringLiteral("unvollständig")), qPrintable(error));
    QCOMPARE(contents(loaded), before);
}

void TestScoutStore::settingsFile()
{
    TTestHome home(false);
    // With no settings file, Portindex defaults to 1 and Device is empty.
    TScoutSettings s = LoadScoutSettings();
    QCOMPARE(s.Portindex, 1);
    QCOMPARE(s.Device, QString());
    s.Portindex = 7;
    s.Device = QStringLiteral("/dev/ttyUSB0");
    QString error;
    QVERIFY2(SaveScoutSettings(s, &error), qPrintable(error));
    QCOMPARE(ScoutSettingsFile(), home.File(QStringLiteral("Settings_LScout.ini")));
    const TScoutSettings back = LoadScoutSettings();
    QCOMPARE(back.Portindex, 7);
    QCOMPARE(back.Device, QStringLiteral("/dev/ttyUSB0"));

    // Portindex 0 is a valid value and is kept. A non-numeric value such as "drei" falls back to
    // the default 1.
    writeFile(ScoutSettingsFile(), "[Communication]\nPortindex=0\n");
    QCOMPARE(LoadScoutSettings().Portindex, 0);
    writeFile(ScoutSettingsFile(), "[Communication]\nPortindex=drei\n");
    QCOMPARE(LoadScoutSettings().Portindex, 1);
}

void TestScoutStore::logFile()
{
    TTestHome home(false);
    TLactateScout scout;
    scout.SetSimulation(true);
    // Opening in simulation writes the reader's start lines into the log, among them the version
    // line and the port, which shows as Simulation.
    scout.Open();
    QString error;
    QVERIFY2(SaveScoutLog(scout.Log(), &error), qPrintable(error));
    QFile f(ScoutLogFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Each log entry is written as one line ending in '\n', so splitting and dropping the empty
    // tail gives the entries back.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines, scout.Log());
    QCOMPARE(lines.first(), QStringLiteral("Lactate Scout Reader Version: 2.1"));
    QVERIFY(lines.contains(QStringLiteral("COM Port: Simulation")));

    // Overwritten, not appended.
    QVERIFY(SaveScoutLog({QStringLiteral("one")}));
    // The file was read to its end. Reopening starts the next read at the new content.
    f.close();
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("one\n"));
}

// Runs the tests without a GUI application; the store, settings and log need no widgets.
QTEST_GUILESS_MAIN(TestScoutStore)
#include "test_scoutstore.moc"
