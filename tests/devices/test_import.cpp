// SPDX-License-Identifier: GPL-3.0-or-later
// Raw device data into a test: heart-rate samples, an analyser test with its phases, a CPET
// export with header, steps and phase ends, and the confirmation that lays them onto the steps.
#include "devices/cpetreader.h"
#include "devices/lactatescoutstore.h"
#include "devices/lactatescouttest.h"
#include "devices/rawimport.h"
#include "devices/rawimport_text.h"
#include "frame/inputfile.h"
#include "frame/numbers.h"
#include "testhome.h"

#include <QFile>
#include <QtTest>
#include <sys/stat.h>

namespace {
// Builds a sampled HRM text with a 5-second interval. Sample k lies at 5·k s and reads 90 + k,
// except that k = 3, 13, 23 … read 0. For 100 samples, the last lies at 495 s and reads 189.
QByteArray hrmWithSamples(int Count)
{
    // Four lines come before the data, so sample k stands on line k + 5 of the text.
    QByteArray text = "[Params]\r\nInterval=5\r\n\r\n[HRData]\r\n";
    for (int k = 0; k < Count; ++k)
        text += QByteArray::number(k % 10 == 3 ? 0 : 90 + k) + "\r\n";
    return text;
}

// Appends a measurement to the analyser test, always with Status 1.
void addMeasurement(TLactateScoutTest &Test, int Typ, int StepLength, double Lactate)
{
    PLactateScoutMeasurement m = Test.AddMeasurement();
    m->Typ = Typ;
    m->steplength = StepLength;
    m->value = Lactate;
    m->Status = 1;
}

// Everything an import may touch, to show that a failed one touched nothing.
QString fingerprint(const TTest &T)
{
    // Collects the header fields, main-load end index, load unit, raw-value count, main-load line,
    // AT time and target heart rate, then each step's time, heart rate and lactate, joined with
    // '|'.
    QStringList parts;
    parts << T.Header().Sportler << QString::number(T.Header().Gewicht) << QString::number(T.HBEndIndex())
          << QString::number(T.LoadUnit()) << QString::number(T.CountRawData()) << QString::number(T.RawDataHBEndTime())
          << QString::number(T.AT().Zeit) << QString::number(T.SollWerte()[mgu_HR]);
    for (int i = 0; i < T.Steps().Count(); ++i)
        parts << QString::number(T.Steps()[i]->Zeit) << QString::number(T.Steps()[i]->HF)
              << QString::number(T.Steps()[i]->Lactat);
    return parts.join('|');
}

// Writes Bytes into the test home and returns the path; qFatal ends the whole run if the file
// cannot be opened. The QFile is closed by its destructor on return, so the file is complete
// before the caller reads it.
QString writeFile(const TTestHome &Home, const QString &Name, const QByteArray &Bytes)
{
    QFile f(Home.File(Name));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(Name));
    f.write(Bytes);
    return Home.File(Name);
}
} // namespace

class TestImport : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all other slots, so each of them works with a decimal comma.
    void initTestCase() { SetDecimalSeparator(QLatin1Char(',')); }

    void heartRateSamplesBecomeRawValues()
    {
        TTestHome home(false);
        TTest test;
        // A lactate-analyser raw value that the heart-rate import must keep.
        PSchwelle scout = test.AddRawValue();
        scout->Device = DeviceLactateScout;
        scout->Lactat = 1.2;
        TRawImport import;
        import.SetTest(&test);
        const QString file = writeFile(home, "lauf.hrm", hrmWithSamples(100));
        QVERIFY2(import.ImportHeartRateFile(file), qPrintable(import.LastError()));
        import.ImportHeartRateFile(file); // again: replaces, does not add
        const TTest &w = import.WorkingTest();
        // One analyser value plus 100 heart-rate values: the second import replaced the first
        // one's 100 instead of adding another 100.
        QCOMPARE(w.CountRawData(), 101);
        QCOMPARE(w.RawValue(0)->Device, std::uint8_t(DeviceLactateScout));
        for (int k = 0; k < 100; ++k) {
            const TSchwelle *raw = w.RawValue(k + 1);
            QCOMPARE(raw->Device, std::uint8_t(DeviceHeartRateFile));
            QCOMPARE(raw->Zeit, 5.0 * k);
            // Samples of 0 stay raw values with heart rate 0.
            QCOMPARE(raw->HF, k % 10 == 3 ? 0.0 : 90.0 + k);
        }
        // Sample 99 lies at 5 · 99 = 495 s.
        QCOMPARE(w.RawValue(100)->Zeit, 495.0);
        QCOMPARE(w.MaxRohHFTime(), 495.0);
        QCOMPARE(test.CountRawData(), 1); // the caller's test waits for OK
    }

    void heartRateFileWithoutSamplesChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QByteArray damaged = hrmWithSamples(10);
        damaged.replace("\r\n95\r\n", "\r\nx\r\n");
        QTest::newRow("damaged sample") << damaged << "Zeile 10";
        QTest::newRow("empty file") << QByteArray() << "leer";
        QTest::newRow("only line breaks") << QByteArray("\r\n\r\n") << "leer";
        // A file that is no HRM is named in the message by its first line.
        QTest::newRow("text of another kind") << QByteArray("Hallo Welt\r\n1\r\n2\r\n") << "Hallo Welt";
        QTest::newRow("HRM without data section") << QByteArray("[Params]\r\nInterval=5\r\n") << "[HRData]";
        QTest::newRow("HRM with an empty data section")
            << QByteArray("[Params]\r\nInterval=5\r\n[HRData]\r\n\r\n") << "keine Herzfrequenzwerte";
        // Interval=238 marks an R-R recording; this one has no intervals.
        QTest::newRow("R-R file without intervals")
            << QByteArray("[Params]\r\nInterval=238\r\n[HRData]\r\n") << "keine Herzfrequenzwerte";
    }
    // A good import of 50 samples comes first, so the failed second one has something to destroy.
    // The error must name the file and the cause, and the working copy must keep its 50 values.
    void heartRateFileWithoutSamplesChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TTestHome home(false);
        TTest test;
        test.Steps().Append(TSchwelle())->Zeit = 180;
        TRawImport import;
        import.SetTest(&test);
        QVERIFY(import.ImportHeartRateFile(writeFile(home, "gut.hrm", hrmWithSamples(50))));
        const QString before = fingerprint(import.WorkingTest());
        QVERIFY(!import.ImportHeartRateFile(writeFile(home, "kaputt.hrm", bytes)));
        QVERIFY2(import.LastError().contains("kaputt.hrm") && import.LastError().contains(message),
                 qPrintable(import.LastError()));
        QCOMPARE(fingerprint(import.WorkingTest()), before);
        QCOMPARE(import.WorkingTest().CountRawData(), 50);
    }

    void heartRateFileThatIsNoFileIsRefused_data()
    {
        // "@" stands for a path in the test home: "@" alone is the home folder itself, and "@pipe"
        // is a FIFO made there.
        QTest::addColumn<QString>("path");
        QTest::newRow("device") << "/dev/zero";
        QTest::newRow("folder") << "@";
        QTest::newRow("pipe without a writer") << "@pipe";
    }
    void heartRateFileThatIsNoFileIsRefused()
    {
        QFETCH(QString, path);
        TTestHome home(false);
        if (path.startsWith('@'))
            path = home.File(path.mid(1));
        // Opening a FIFO for reading blocks until a writer opens it. This row only finishes if the
        // import refuses the path by its kind, without waiting on it.
        if (path.endsWith("pipe"))
            QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        TTest test;
        TRawImport import;
        import.SetTest(&test);
        QVERIFY(!import.ImportHeartRateFile(path));
        QVERIFY2(import.LastError().contains(QStringLiteral("keine gewöhnliche Datei")),
                 qPrintable(import.LastError()));
        QCOMPARE(import.WorkingTest().CountRawData(), 0);
    }

    // Each reader states its limit and refuses a larger file before reading it: a sparse file
    // just above it (no disk space used) is refused at once, one at it is read.
    void filesAboveTheirReadersLimitAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("limit");
        // The limits are read from each reader's own constant, so the test follows any change to
        // them.
        QTest::newRow("heart-rate file") << "hrm" << TPA7000::MaxFileSize;
        QTest::newRow("CPET export") << "cpet" << TCpetReader::MaxFileSize;
        QTest::newRow("analyser store") << "tst" << MaxScoutStoreSize;
    }
    void filesAboveTheirReadersLimitAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, limit);
        TTestHome home(false);
        // Both sizes use the same file: once exactly at the limit, once one byte above it.
        for (const qint64 size : {limit, limit + 1}) {
            const QString name = home.File("riesig." + kind);
            QFile big(name);
            QVERIFY(big.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // An HRM header goes at the start, then resize extends the file to the wanted size.
            big.write("[Params]\r\nInterval=5\r\n[HRData]\r\n");
            QVERIFY(big.resize(size));
            big.close();
            QString error;
            // Each kind goes through its own reader. The analyser store reports through the error
            // out-parameter instead of LastError.
            if (kind == "hrm") {
                TTest test;
                TRawImport import;
                import.SetTest(&test);
                import.ImportHeartRateFile(name);
                error = import.LastError();
            } else if (kind == "cpet") {
                TCpetReader reader;
                reader.SetFilename(name);
                reader.DoImport();
                error = reader.LastError();
            } else {
                TLactateScoutTestList tests;
                LoadScoutStore(name, tests, &error);
            }
            // Only the file above the limit may be called "zu groß". The file at the limit may
            // still fail for other reasons, since past the header it holds only zero bytes.
            QCOMPARE(error.contains(QStringLiteral("zu groß")), size > limit);
        }
    }

    void rrRecordingBecomesHeartRatesAtTheBeats()
    {
        // A real R-R recording: 4117 beat-to-beat intervals, "Interval=238".
        TTest test;
        TRawImport import;
        import.SetTest(&test);
        QVERIFY2(import.ImportHeartRateFile(TestData("hrm-rr/exercise_rri.hrm")), qPrintable(import.LastError()));
        QVERIFY(import.HeartRateReader().IsRRRecording());
        // An R-R file gives no sampled values; every heart rate comes from a beat interval.
        QCOMPARE(import.HeartRateReader().CountHFValues(), 0);
        QVERIFY(import.Warnings.isEmpty()); // no interval of this file is an artefact
        const TTest &w = import.WorkingTest();
        QCOMPARE(w.CountRawData(), 4117);
        QCOMPARE(import.HeartRatesTaken(), 4117);
        // Each beat lies at the sum of the intervals up to and including it; the first interval is
        // 1589 ms.
        QCOMPARE(w.RawValue(0)->Zeit, 1.589);
        QCOMPARE(w.RawValue(0)->HF, 37.8); // 60000 / 1589, to a tenth
        QCOMPARE(w.RawValue(1)->Zeit, 1.589 + 0.783);
        QVERIFY(qAbs(w.RawValue(4116)->Zeit - 2561.791) < 1e-6); // the file's length, 00:42:41.7
        for (int i = 0; i < w.CountRawData(); ++i) {
            const TSchwelle *raw = w.RawValue(i);
            QCOMPARE(raw->Device, std::uint8_t(DeviceHeartRateFile));
            // Every beat must give a heart rate within 24 … 240 and lie strictly after the
            // previous beat.
            QVERIFY2(raw->HF >= 24 && raw->HF <= 240, qPrintable(QString::number(raw->HF)));
            if (i > 0)
                QVERIFY(raw->Zeit > w.RawValue(i - 1)->Zeit);
        }
    }

    void rrArtefactsAreDroppedAndCounted()
    {
        TTest test;
        TRawImport import;
        import.SetTest(&test);
        QVERIFY2(import.ImportHeartRateFile(TestData("hrm-rr/rr_artefacts.hrm")), qPrintable(import.LastError()));
        const TTest &w = import.WorkingTest();
        // 800, [120], 900, [3000], 700 ms: the artefacts give no heart rate, but their time passes.
        QCOMPARE(w.CountRawData(), 3);
        QCOMPARE(w.RawValue(0)->Zeit, 0.8);
        QCOMPARE(w.RawValue(0)->HF, 75.0);
        // 0.8 + 0.12 + 0.9 = 1.82 s: the dropped 120 ms still moves the time on.
        QCOMPARE(w.RawValue(1)->Zeit, 1.82);
        QCOMPARE(w.RawValue(1)->HF, 66.7); // 60000 / 900, to a tenth
        // 1.82 + 3.0 + 0.7 = 5.52 s.
        QCOMPARE(w.RawValue(2)->Zeit, 5.52);
        QCOMPARE(import.Warnings.size(), 1);
        // One warning for the file, giving the dropped intervals out of all of them.
        QVERIFY2(import.Warnings.first().contains("rr_artefacts.hrm: 2 von 5"), qPrintable(import.Warnings.first()));
    }

    void confirmingKeepsWhatTheImportDoesNotHold()
    {
        // Steps with gas values, cadence and blood pressure typed by hand.
        TTest test;
        const double times[] = {0, 15, 180, 360};
        for (int i = 0; i < 4; ++i) {
            // Reuses the steps a new TTest already holds and appends the others, so steps 0 … 3
            // get these values either way.
            TSchwelle &step = i < test.Steps().Count() ? *test.Steps().Items(i) : *test.Steps().Append(TSchwelle());
            step.Zeit = times[i];
            step.HF = 100 + i;
            step.Last2 = 90;
            step.PSys = 140;
            step.PDia = 80;
            step.VO2 = 2.5;
        }
        TRawImport import;
        import.SetTest(&test);
        TTestHome home(false);
        // Samples come every 5 s. Step 0 (0 s) takes sample 0 = 90, step 1 (15 s) sample 3 = 0,
        // and step 2 (180 s) sample 36 = 126.
        QVERIFY(import.ImportHeartRateFile(writeFile(home, "lauf.hrm", hrmWithSamples(100))));
        import.Confirm();
        for (int i = 0; i < 4; ++i) {
            const TSchwelle &step = *test.Steps()[i];
            QCOMPARE(step.Last2, 90.0);
            QCOMPARE(step.PSys, 140.0);
            QCOMPARE(step.PDia, 80.0);
            QCOMPARE(step.VO2, 2.5);
        }
        QCOMPARE(test.Steps()[0]->HF, 90.0);
        QCOMPARE(test.Steps()[2]->HF, 90.0 + 36); // the sample at 180 s
        // The sample at 15 s is 0 (lost contact): the typed heart rate stays.
        QCOMPARE(test.Steps()[1]->HF, 101.0);

        // Gas records bring their quantities; what none of them holds stays as typed.
        import.SetTest(&test);
        // A second round on the confirmed test. Gas records are added straight into the working
        // copy at 0, 170, 350, 530 and 700 s, with VO2 = 1 + t / 1000.
        for (double t : {0.0, 170.0, 350.0, 530.0, 700.0}) {
            PSchwelle gas = import.WorkingTest().AddRawValue();
            gas->Device = DeviceCpet;
            gas->Zeit = t;
            gas->VO2 = 1 + t / 1000;
            gas->VCO2 = 0.9 + t / 1000;
        }
        import.Confirm();
        // Step 2 at 180 s takes the record at 170 s, the last one at or before it, so VO2 is 1.17.
        QCOMPARE(test.Steps()[2]->VO2, 1.17);
        QCOMPARE(test.Steps()[2]->VCO2, 0.9 + 0.17);
        QCOMPARE(test.Steps()[2]->PSys, 140.0);
        QCOMPARE(test.Steps()[2]->Last2, 90.0);
        // Step 1 at 15 s takes the record at 0 s.
        QCOMPARE(test.Steps()[1]->VO2, 1.0);
    }

    // R-R recordings: a step's heart rate is the mean of the beats in the window before its
    // time (the window a setting), rounded to 0.1; the rest step before the first beat and a
    // step after the last keep their values and are named.
    void rrStepsTakeTheMeanBeforeTheirTime_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("30 s") << 30;
        QTest::newRow("10 s") << 10;
    }
    void rrStepsTakeTheMeanBeforeTheirTime()
    {
        QFETCH(int, window);
        // The beats of the file, counted here from its [HRData] lines, each to a tenth.
        std::vector<std::pair<double, double>> beats;
        {
            QFile f(TestData("hrm-rr/exercise_rri.hrm"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = f.readAll().split('\n');
            double ms = 0;
            bool data = false;
            for (const QByteArray &line : lines) {
                if (line.trimmed() == "[HRData]") {
                    data = true;
                    continue;
                }
                if (data && !line.trimmed().isEmpty()) {
                    ms += line.trimmed().toInt();
                    // Recomputes the beats without the reader. ms sums the intervals after
                    // [HRData], and each heart rate is 600000 / interval, rounded and divided by
                    // 10: 1589 ms → 377.6 → 378 → 37.8.
                    beats.push_back({ms / 1000, std::round(600000.0 / line.trimmed().toInt()) / 10});
                }
            }
        }
        QCOMPARE(int(beats.size()), 4117);
        // Returns the mean of the beats whose time lies in [T − window, T], rounded to 0.1. It is
        // only called for steps 1 … 4, which lie inside the recording.
        const auto meanBefore = [&](double T) {
            double sum = 0;
            int n = 0;
            for (const auto &b : beats)
                if (b.first <= T && b.first >= T - window) {
                    sum += b.second;
                    ++n;
                }
            return std::round(sum / n * 10) / 10;
        };
        TTest test;
        // 0 s lies before the first beat and 2700 s after the last one at 2561.8 s.
        const double times[] = {0, 300, 600, 1200, 2400, 2700};
        for (int i = 0; i < 6; ++i) {
            TSchwelle &step = i < test.Steps().Count() ? *test.Steps().Items(i) : *test.Steps().Append(TSchwelle());
            step.Zeit = times[i];
            // Distinct heart rates 70 … 75 show which steps keep their own.
            step.HF = 70 + i;
        }
        test.SetHBEndIndex(4);
        TRawImport import;
        import.HeartRateRule.MeanSeconds = window;
        import.SetTest(&test);
        QVERIFY(import.ImportHeartRateFile(TestData("hrm-rr/exercise_rri.hrm")));
        QVERIFY(import.HeartRateIsRR());
        // Steps 0 and 5 are named, both as numbers and in the message.
        QCOMPARE(import.StepsWithoutHeartRate(), (std::vector<int>{0, 5}));
        QCOMPARE(import.StepsWithoutHeartRateText(),
                 QString("Keine Herzfrequenz aus der Aufzeichnung für Stufe 0, 5; diese Stufen behalten ihre Werte."));
        import.Confirm();
        QCOMPARE(test.Steps()[0]->HF, 70.0); // before the first beat at 1.589 s
        QCOMPARE(test.Steps()[5]->HF, 75.0); // after the last beat at 2561.8 s
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(test.Steps()[i]->HF, meanBefore(times[i]));
            // The stored value must be a multiple of 0.1 within 1e-9.
            QVERIFY(qAbs(test.Steps()[i]->HF * 10 - std::round(test.Steps()[i]->HF * 10)) < 1e-9);
        }
        // The beats themselves are stored to a tenth.
        QCOMPARE(test.RawValue(0)->HF, 37.8); // 60000 / 1589 ms
    }

    // A sampled recording keeps the sample in force unless the mean is asked for every
    // recording.
    void sampledRecordingsTakeTheMeanOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("meanForAll");
        QTest::addColumn<double>("hf180");
        // Without the setting, step 1 takes the sample at 180 s: sample 36 = 126.
        QTest::newRow("sample in force (default)") << false << 126.0;
        // Samples at 150 … 180 s: 120, 121, 122, 0 (no contact), 124, 125, 126.
        QTest::newRow("mean for all") << true << (120.0 + 121 + 122 + 124 + 125 + 126) / 6;
    }
    // With the mean, the 0 of sample 33 is left out: 738 / 6 = 123.0.
    void sampledRecordingsTakeTheMeanOnlyWhenAsked()
    {
        QFETCH(bool, meanForAll);
        QFETCH(double, hf180);
        TTest test;
        // A fresh TTest already has a step 1; it is moved to 180 s.
        test.Steps()[1]->Zeit = 180;
        TRawImport import;
        import.HeartRateRule.MeanForAllRecordings = meanForAll;
        import.SetTest(&test);
        TTestHome home(false);
        QVERIFY(import.ImportHeartRateFile(writeFile(home, "lauf.hrm", hrmWithSamples(100))));
        import.Confirm();
        // The expected value is rounded to a tenth, as the import rounds it.
        QCOMPARE(test.Steps()[1]->HF, std::round(hf180 * 10) / 10);
    }

    // A recording shorter than the test names the steps it leaves; an offset moves it against
    // the steps before they are assigned (a watch started two minutes before the ergometer).
    void shortRecordingAndTimeOffset()
    {
        TTest test;
        // Steps every 180 s from 0 to 720 s, with heart rates 60 … 64.
        for (int i = 0; i <= 4; ++i) {
            TSchwelle &step = i < test.Steps().Count() ? *test.Steps().Items(i) : *test.Steps().Append(TSchwelle());
            step.Zeit = 180.0 * i;
            step.HF = 60 + i;
        }
        test.SetHBEndIndex(4);
        TRawImport import;
        import.SetTest(&test);
        TTestHome home(false);
        QVERIFY(import.ImportHeartRateFile(writeFile(home, "lauf.hrm", hrmWithSamples(100)))); // 0 … 495 s
        // The recording ends at 495 s, so steps 3 (540 s) and 4 (720 s) get nothing.
        QCOMPARE(import.StepsWithoutHeartRate(), (std::vector<int>{3, 4}));
        QVERIFY(import.StepsWithoutHeartRateText().contains("Stufe 3, 4;"));

        import.SetHeartRateOffset(-120);
        // With −120 s, samples 0 … 23 fall before 0 and are dropped. The first kept one, sample
        // 24, now lies at 0 s.
        QCOMPARE(import.WorkingTest().CountRawData(), 100 - 24); // 0 … 115 s lie before the test
        QCOMPARE(import.WorkingTest().RawValue(0)->Zeit, 0.0);
        QCOMPARE(import.WorkingTest().RawValue(0)->HF, 90.0 + 24);
        QCOMPARE(import.StepsWithoutHeartRate(), (std::vector<int>{3, 4}));
        import.SetHeartRateOffset(60);
        // With +60 s the samples span 60 … 555 s. Step 0 lies before them, step 3 (540 s) is
        // covered again, and step 4 is still beyond.
        QCOMPARE(import.StepsWithoutHeartRate(), (std::vector<int>{0, 4}));
        import.SetHeartRateOffset(-120);
        import.Confirm();
        // Setting −120 again after +60 gives the same values as the first −120. Each offset is
        // therefore taken from the file's own times, not added to the previous offset.
        QCOMPARE(test.Steps()[0]->HF, 90.0 + 24); // recorded at 120 s
        QCOMPARE(test.Steps()[1]->HF, 90.0 + 60); // recorded at 300 s
        QCOMPARE(test.Steps()[2]->HF, 90.0 + 96); // recorded at 480 s
        QCOMPARE(test.Steps()[3]->HF, 63.0);
        QCOMPARE(test.Steps()[4]->HF, 64.0);
        // Only the 76 kept samples reach the test.
        QCOMPARE(test.CountRawData(), 76);
    }

    void scoutPhasesGiveTimesAndMainLoadEnd()
    {
        TLactateScoutTest scout;
        // Each measurement has a step length of 180 s. With types 1, 2, 2, 2, 3 they land at 0,
        // 180, 360, 540 and 720 s.
        addMeasurement(scout, 1, 180, 1.1);
        addMeasurement(scout, 2, 180, 1.5);
        addMeasurement(scout, 2, 180, 2.4);
        addMeasurement(scout, 2, 180, 4.8);
        addMeasurement(scout, 3, 180, 3.9);
        TTest test;
        TRawImport import;
        import.SetTest(&test);
        import.SetPreLoadEnd(0.5);
        import.TakeScoutTest(&scout);
        import.TakeScoutTest(&scout);
        const TTest &w = import.WorkingTest();
        QCOMPARE(w.CountRawData(), 5);
        const double times[] = {0, 180, 360, 540, 720};
        for (int n = 0; n < 5; ++n) {
            QCOMPARE(w.RawValue(n)->Device, std::uint8_t(DeviceLactateScout));
            QCOMPARE(w.RawValue(n)->Zeit, times[n]);
            QCOMPARE(w.RawValue(n)->Lactat, scout.Measurement(n)->value);
        }
        // The pre-load end of 0.5 set before is replaced by 0. Phase lines are day fractions while
        // raw times are seconds: the main load ends at raw value 3, the last type-2 measurement,
        // at 540 / 86400.
        QCOMPARE(w.RawDataVBEndTime(), 0.0);
        QCOMPARE(w.RawDataHBEndTime(), 540 / 86400.0);
        QCOMPARE(w.HBEndIndex(), 3);

        // A cancelled reader window only removes the analyser's values.
        import.TakeScoutTest(nullptr);
        QCOMPARE(w.CountRawData(), 0);
    }

    void scoutTestWithoutMainLoadLeavesTheMainLine()
    {
        TLactateScoutTest scout;
        addMeasurement(scout, 0, 120, 1.0);
        addMeasurement(scout, 3, 120, 2.0);
        TTest test;
        TRawImport import;
        import.SetTest(&test);
        import.SetMainLoadEnd(0.25);
        import.TakeScoutTest(&scout);
        QCOMPARE(import.WorkingTest().RawValue(1)->Zeit, 240.0);
        // With no type-2 measurement, the main-load line set before stays and the main load ends
        // at step 1.
        QCOMPARE(import.WorkingTest().RawDataHBEndTime(), 0.25);
        QCOMPARE(import.WorkingTest().HBEndIndex(), 1);
    }

    void pointColoursFollowThePhaseLines()
    {
        TTest test;
        for (int minute : {1, 10, 25}) {
            PSchwelle raw = test.AddRawValue();
            // Raw values lie at 60, 600 and 1500 s; the one at 600 s has lactate 0.
            raw->Zeit = minute * 60;
            raw->HF = 100 + minute;
            raw->Lactat = minute == 10 ? 0 : 2;
        }
        TRawImport import;
        import.SetTest(&test);
        import.SetPreLoadEnd(2 / 1440.0);
        import.SetMainLoadEnd(20 / 1440.0);
        // The lines sit at 2 and 20 minutes as day fractions (/1440). So 60 s falls in the
        // pre-load, 600 s in the main load and 1500 s after it.
        const TRawChartSeries series = import.ChartSeries();
        QCOMPARE(int(series.HF.size()), 3);
        QCOMPARE(series.HF[0].Color, 0x008000); // green
        QCOMPARE(series.HF[1].Color, 0x0000FF); // red
        QCOMPARE(series.HF[2].Color, 0xFF0000); // blue
        QCOMPARE(series.HF[1].X, 600 / 86400.0);
        QCOMPARE(series.HF[1].Y, 110.0);
        // The lactate series leaves out the value with lactate 0.
        QCOMPARE(int(series.Lactat.size()), 2);
        QCOMPARE(int(series.O2.size()), 0);
        // A time exactly on the pre-load line still belongs to the pre-load.
        QCOMPARE(import.PhaseAt(2 / 1440.0), rp_preLoad);
    }

    void confirmLaysRawValuesOntoSteps()
    {
        TTest test;
        // A fresh TTest has a step 1, which goes to 180 s; a third step at 360 s ends the main
        // load.
        test.Steps()[1]->Zeit = 180;
        test.Steps().Append(TSchwelle())->Zeit = 360;
        test.SetHBEndIndex(2);
        TRawImport import;
        import.SetTest(&test);
        TPA7000 pa;
        QVERIFY(pa.LoadFromBytes(hrmWithSamples(100)));
        import.TakeHeartRates(pa);
        import.PlaceUnsetMainLoadLine();
        // With no line set, PlaceUnsetMainLoadLine puts it at the time of the main load's last
        // step, 360 s.
        QCOMPARE(import.WorkingTest().RawDataHBEndTime(), 360 / 86400.0);
        // Before Confirm the caller's test keeps its own heart rate.
        QCOMPARE(test.Steps()[1]->HF, 80.0);
        import.Confirm();
        // 180 s is sample 36 = 126, and 360 s is sample 72 = 162.
        QCOMPARE(test.Steps()[1]->HF, 90.0 + 36);
        QCOMPARE(test.Steps()[2]->HF, 90.0 + 72);
        QCOMPARE(test.HBEndIndex(), 2);
        // All 100 samples are copied into the caller's test.
        QCOMPARE(test.CountRawData(), 100);
    }

    // OK without touching the main-load line keeps the main phase, whatever line the test had.
    void untouchedMainLoadLineKeepsTheMainPhase_data()
    {
        QTest::addColumn<double>("oldLine"); // seconds
        QTest::addColumn<bool>("stepTimes");
        QTest::newRow("never placed") << 0.0 << true;
        QTest::newRow("left from an earlier import") << 400.0 << true;
        QTest::newRow("steps typed without times") << 0.0 << false;
    }
    void untouchedMainLoadLineKeepsTheMainPhase()
    {
        QFETCH(double, oldLine);
        QFETCH(bool, stepTimes);
        TTest test;
        for (int i = 0; i <= 8; ++i) {
            TSchwelle &step = i < test.Steps().Count() ? *test.Steps().Items(i) : *test.Steps().Append(TSchwelle());
            // Nine steps 60 s apart (or all at 0 s), with load 0 on the rest step and on steps 7
            // and 8.
            step.Zeit = stepTimes ? 60.0 * i : 0;
            step.Last = i == 0 || i > 6 ? 0 : 50.0 * i;
            step.Lactat = 1 + 0.5 * i;
        }
        test.SetHBEndIndex(6);
        // A line stored earlier, converted from seconds to a day fraction.
        test.SetRawDataHBEndTime(oldLine / 86400);
        TRawImport import;
        import.SetTest(&test);
        TTestHome home(false);
        QVERIFY(import.ImportHeartRateFile(writeFile(home, "lauf.hrm", hrmWithSamples(100))));
        import.Confirm();
        // Confirming without touching the line keeps the main load ending at step 6, whatever line
        // was stored. With step times, the line moves to step 6 at 360 s.
        QCOMPARE(test.HBEndIndex(), 6);
        QCOMPARE(test.MainStepCount(), 6);
        if (stepTimes)
            QCOMPARE(test.RawDataHBEndTime(), 360 / 86400.0);

        // A line the user placed decides.
        import.SetTest(&test);
        import.SetMainLoadEnd(130 / 86400.0);
        import.Confirm();
        // At 130 s the last step at or before the line is step 2 (120 s). Without times all nine
        // steps lie at 0 s, so the main load runs to step 8.
        QCOMPARE(test.HBEndIndex(), stepTimes ? 2 : 8);
    }

    // A line on a step's time keeps that step in the main phase, also after the day fraction
    // went through a file (15 digits) and when the drop was a little off.
    void lineOnAStepTimeKeepsTheStep_data()
    {
        QTest::addColumn<double>("line");
        QTest::addColumn<bool>("snap");
        QTest::newRow("exact") << 1140 / 86400.0 << false;
        // Printing to 15 significant digits and reading back may not give the exact double, yet
        // the line must still hit step 6.
        QTest::newRow("through a file") << QString::number(1140 / 86400.0, 'g', 15).toDouble() << false;
        QTest::newRow("dropped 20 s early, snapped") << 1120 / 86400.0 << true;
        QTest::newRow("dropped 20 s late, snapped") << 1160 / 86400.0 << true;
    }
    void lineOnAStepTimeKeepsTheStep()
    {
        QFETCH(double, line);
        QFETCH(bool, snap);
        TTest test;
        for (int i = 0; i <= 8; ++i) {
            TSchwelle &step = i < test.Steps().Count() ? *test.Steps().Items(i) : *test.Steps().Append(TSchwelle());
            step.Zeit = 190.0 * i; // 1140 s is step 6
            step.Last = 50.0 * i;
        }
        // Unsnapped lines must not lie after 1140 s; only the snapped rows may start later.
        QVERIFY(line * 86400 <= 1140 || snap);
        TRawImport import;
        import.SetTest(&test);
        // Half a grid step of one minute.
        const double placed = snap ? import.SnapToStep(line, 30 / 86400.0) : line;
        // SnapToStep moves a line to a step time within the tolerance, 30 s here, so 1120 and 1160
        // s both go to 1140 s.
        if (snap)
            QCOMPARE(placed, 1140 / 86400.0);
        import.SetMainLoadEnd(placed);
        // The step on the line still counts as main load.
        QCOMPARE(import.PhaseAt(1140 / 86400.0), rp_mainLoad);
        import.Confirm();
        // Confirm keeps step 6 as the main-load end. In the check after it, 1100 s is 40 s from
        // step 6 and 150 s from step 5 (950 s), both beyond 30 s, so that line is left where it
        // is.
        QCOMPARE(test.HBEndIndex(), 6);
        // Farther than the tolerance the line stays where it was dropped.
        QCOMPARE(import.SnapToStep(1100 / 86400.0, 30 / 86400.0), 1100 / 86400.0);
    }

    // The cart switches to recovery one row before the ramp's last step is seen to end; that
    // step is still the main load, so the test keeps a main phase to evaluate and print.
    void rampExportEndsTheMainLoadAtItsLastLoadStep()
    {
        TTest test;
        TRawImport import;
        import.SetTest(&test);
        // ImportViaSysFile writes into the caller's test at once; Confirm is not called.
        QVERIFY2(import.ImportViaSysFile(TestData("carts/zan_ramp")), qPrintable(import.LastError()));
        const int end = test.HBEndIndex();
        QCOMPARE(test.Steps()[end]->Last, 22.5);
        QCOMPARE(test.Steps()[end]->Zeit, 853.0);
        QCOMPARE(test.RawDataHBEndTime(), 853 / 86400.0);
        // Every step after the end carries less load than the ramp's last step.
        for (int i = end + 1; i < test.Steps().Count(); ++i)
            QVERIFY(test.Steps()[i]->Last < 22.5);
        QVERIFY(test.MainStepCount() > 1);
    }

    void cpetExportBecomesATest()
    {
        TTest test;
        T_TestHeader header = test.Header();
        // An address the export does not hold; the import must keep it.
        header.Anschrift2 = "Hauptstr. 1";
        test.SetHeader(header);
        TRawImport import;
        import.SetTest(&test);
        QVERIFY2(import.ImportViaSysFile(TestData("cpet/ergometer_de.txt")), qPrintable(import.LastError()));
        QVERIFY(import.Warnings.isEmpty());
        // The caller's test has it at once.
        QCOMPARE(test.Header().Sportler, QString("Mustermann, Max"));
        // Dates are stored as day numbers.
        QCOMPARE(DateOfDayNumber(test.Header().GebDat), QDate(1980, 6, 15));
        QCOMPARE(DateOfDayNumber(test.Header().Testdatum), QDate(2024, 3, 12));
        QCOMPARE(test.Header().Gewicht, 75.5);
        QCOMPARE(test.Header().Groesse, 181.0);
        QVERIFY(test.Header().Maennlich);
        QCOMPARE(test.Header().Anschrift2, QString("Hauptstr. 1"));
        QCOMPARE(test.LoadUnit(), mgu_ActWatt);

        QCOMPARE(test.CountRawData(), 27);
        const TSchwelle *raw = test.RawValue(2); // row 3: 01:00, 100 W
        QCOMPARE(raw->Device, std::uint8_t(DeviceCpet));
        QCOMPARE(raw->Zeit, 60.0);
        QCOMPARE(raw->Last, 100.0);
        QCOMPARE(raw->HF, 84.0);
        QCOMPARE(raw->VO2, 1.602);
        QCOMPARE(raw->VCO2, 1.32);
        QCOMPARE(raw->EE, 2200 / 24.0);
        QCOMPARE(raw->RER, 0.82);
        QCOMPARE(raw->Last2, 82.0);
        QCOMPARE(raw->Prot, 0.0);

        // Rest step (row 2, the load of row 1), then one step per detected step end.
        QCOMPARE(test.Steps().Count(), 11);
        // Step 0 is the rest step at 30 s with load 0.
        QCOMPARE(test.Steps()[0]->Zeit, 30.0);
        QCOMPARE(test.Steps()[0]->Last, 0.0);
        // Up to 390 s the steps lie 60 s apart; after that the detected ends lie 90, 120, 120 and
        // 60 s apart.
        const double stepTimes[] = {30, 90, 150, 210, 270, 330, 390, 480, 600, 720, 780};
        for (int i = 0; i < 11; ++i)
            QCOMPARE(test.Steps()[i]->Zeit, stepTimes[i]);
        QCOMPARE(test.Steps()[2]->Last, 125.0);
        QCOMPARE(test.Steps()[2]->VO2, 1.905);
        QCOMPARE(test.Steps()[6]->Last, 225.0);
        // The main phase ends with the last step at or before the recovery marker (row 14, 390 s).
        QCOMPARE(test.HBEndIndex(), 6);
        // The main-load and pre-load lines are the day fractions of step 6 and step 0.
        QCOMPARE(test.RawDataHBEndTime(), 390 / 86400.0);
        QCOMPARE(test.RawDataVBEndTime(), 30 / 86400.0);
        // Thresholds sit on step times: 150 s is step 2, 270 s step 4 and 330 s step 5.
        QCOMPARE(test.AE().Zeit, 150.0);
        QCOMPARE(test.AT().Zeit, 270.0);
        QCOMPARE(test.RCP().Zeit, 330.0);
        QCOMPARE(test.SollWerte()[mgu_ActWatt], 250.0);
        QCOMPARE(test.SollWerte()[mgu_VO2], 3.45);
    }

    void cpetTreadmillAndBadDates()
    {
        TTestHome home(false);
        QFile source(TestData("cpet/ergometer_en.txt"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        // Switches to a treadmill protocol, writes the birth date in another format and puts a
        // word in place of the test date.
        bytes.replace("Cycle ergometer", "Treadmill")
            .replace("15.06.1980", "1980/06/15")
            .replace("12.03.2024", "gestern");
        TTest test;
        TRawImport import;
        import.Units.ImportSpeedUnit = mgu_ms;
        import.SetTest(&test);
        // The moment before the import, used to check the dates that replace the bad ones.
        const double before = NowAsDayNumber();
        // Bad dates give warnings, not a failed import.
        QVERIFY2(import.ImportViaSysFile(writeFile(home, "laufband.txt", bytes)), qPrintable(import.LastError()));
        // In the program's language (German unless a translation is loaded), like every message.
        QCOMPARE(import.Warnings, QStringList({"Importfehler: Das Geburtsdatum hat ein ungültiges Format!",
                                               "Importfehler: Das Testdatum hat ein ungültiges Format!"}));
        // Both bad dates become a day number at or after the moment taken before the import.
        QVERIFY(test.Header().GebDat >= before && test.Header().Testdatum >= before);
        QCOMPARE(test.LoadUnit(), mgu_ms);
        // Treadmill loads come from the speed column, which holds 0 in this export.
        QCOMPARE(test.RawValue(5)->Last, 0.0);
        QCOMPARE(test.RawValue(5)->Last2, 0.0);
    }

    void failedCpetImportLeavesTheTestAsItWas()
    {
        TTestHome home(false);
        TTest test;
        T_TestHeader header = test.Header();
        header.Sportler = "Vorher";
        test.SetHeader(header);
        // A heart-rate raw value that the failed imports must keep.
        PSchwelle raw = test.AddRawValue();
        raw->Device = DeviceHeartRateFile;
        raw->HF = 120;
        const QString before = fingerprint(test);
        TRawImport import;
        import.SetTest(&test);
        // The working copy's fingerprint, checked separately from the caller's test.
        const QString workingBefore = fingerprint(import.WorkingTest());

        // A missing file fails, and the error names it.
        QVERIFY(!import.ImportViaSysFile(home.File("gibt-es-nicht.txt")));
        QVERIFY(import.LastError().contains("gibt-es-nicht.txt"));
        QCOMPARE(fingerprint(test), before);

        QFile source(TestData("cpet/ergometer_de.txt"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        // Replaces the HR cell of the 04:30 row with a word. The error gives the file name, line,
        // column header and cell.
        bytes.replace("04:30\t175\t133", "04:30\t175\tzwei");
        QVERIFY(!import.ImportViaSysFile(writeFile(home, "kaputt.txt", bytes)));
        QCOMPARE(import.LastError(), QString("kaputt.txt, Zeile 27, Spalte „HR“: „zwei“ ist keine Zahl."));
        QCOMPARE(fingerprint(test), before);
        // Neither the caller's test nor the working copy has changed.
        QCOMPARE(fingerprint(import.WorkingTest()), workingBefore);
    }

    void cancellingLeavesTheCallersTest()
    {
        TTest test;
        const QString before = fingerprint(test);
        {
            // The scope ends the import without Confirm.
            TRawImport import;
            import.SetTest(&test);
            TCpetReader reader;
            reader.SetFilename(TestData("cpet/ergometer_en.txt"));
            QVERIFY(reader.DoImport());
            // TakeCpetExport fills only the working copy, unlike ImportViaSysFile above, which
            // wrote into the caller's test.
            QVERIFY(import.TakeCpetExport(reader));
            QCOMPARE(import.WorkingTest().CountRawData(), 27);
        }
        // After the import is destroyed without Confirm, the caller's test is as it was.
        QCOMPARE(fingerprint(test), before);
    }
};

// Builds main() around a QCoreApplication. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestImport)
#include "test_import.moc"
