// SPDX-License-Identifier: GPL-3.0-or-later
// Heart rate from watches' TCX and GPX tracks: times from the timestamps (a pause stays a gap),
// device-30 raw values in a test, and files without heart rate or with damaged points refused
// without touching the test.
#include "devices/hrtrack.h"
#include "devices/rawimport.h"
#include "testhome.h"

#include <QFile>
#include <QtTest>

namespace {
using TSamples = QList<QPair<double, double>>;
} // namespace

// Each slot with a _data twin runs once per row the twin adds; QFETCH reads that row's columns by
// name and type.
class TestHrTrack : public QObject
{
    Q_OBJECT
private slots:
    // Each row holds a fixture path, the expected format as an int, the samples as (seconds, heart
    // rate) pairs counted from the first point, and the number of timed points without heart rate.
    void tracksWithAPause_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("format");
        QTest::addColumn<TSamples>("samples");
        // The TCX track has one point without heart rate, and it is counted in this column.
        QTest::addColumn<int>("withoutHR");
        // Five minutes without points between the laps stay five minutes on the time axis.
        QTest::newRow("TCX") << "hrtrack/ride_pause.tcx" << int(hf_tcx)
                             << TSamples{{0, 98}, {5, 101}, {10.5, 104}, {15, 106}, {315, 92}, {325, 110}} << 1;
        // 10:00:00+01:00 is 09:00:00 UTC; the second segment starts two minutes later.
        QTest::newRow("GPX") << "hrtrack/run_pause.gpx" << int(hf_gpx)
                             << TSamples{{0, 120}, {1, 122}, {2, 125}, {122, 101}, {123, 118}} << 0;
    }
    // Loads the fixture from disk and checks the format, the count of points without heart rate,
    // and every sample in order.
    void tracksWithAPause()
    {
        QFETCH(QString, file);
        QFETCH(int, format);
        QFETCH(TSamples, samples);
        QFETCH(int, withoutHR);
        THeartRateTrack track;
        // On failure QVERIFY2 prints the reader's LastError.
        QVERIFY2(track.Load(TestData(file)), qPrintable(track.LastError()));
        QCOMPARE(int(track.Format()), format);
        QCOMPARE(track.PointsWithoutHeartRate(), withoutHR);
        TSamples read;
        // The samples are copied into plain pairs so that one QCOMPARE checks the whole list,
        // order included.
        for (const THeartRateSample &s : track.Samples())
            read.append({s.Seconds, s.HF});
        QCOMPARE(read, samples);
    }

    // Each row gives bytes and the start of the expected error. The load below passes the path
    // "/tmp/track", so every message begins with the file name "track, ". Line numbers count the
    // lines of the altered bytes.
    void refusedTracks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("TCX without heart rate")
            << FileBytes(TestData("hrtrack/no_heartrate.tcx"))
            << "track, Der Track enthält keine Herzfrequenzwerte (2 Punkte mit Zeit).";
        QTest::newRow("GPX without heart rate")
            << FileBytes(TestData("hrtrack/no_heartrate.gpx"))
            << "track, Der Track enthält keine Herzfrequenzwerte (3 Punkte mit Zeit).";
        // Replaces the heart rate of the TCX sample at 10.5 s with a word.
        QTest::newRow("heart rate not a number")
            << FixtureWith("hrtrack/ride_pause.tcx", "<Value>104</Value>", "<Value>hoch</Value>")
            << "track, Zeile 35: „hoch“ ist keine Herzfrequenz.";
        // A heart rate of 0 in a track refuses the whole file, not just that point.
        QTest::newRow("heart rate out of range")
            << FixtureWith("hrtrack/run_pause.gpx", "<gpxtpx:hr>125<", "<gpxtpx:hr>0<")
            << "track, Zeile 25: „0“ ist keine Herzfrequenz.";
        QTest::newRow("time not a time") << FixtureWith("hrtrack/run_pause.gpx", "2024-03-12T09:02:03Z", "gleich")
                                         << "track, Zeile 34: „gleich“ ist keine Zeitangabe.";
        // Moves the point at 325 s an hour back, so it lies before the one at 315 s.
        QTest::newRow("time running back")
            << FixtureWith("hrtrack/ride_pause.tcx", "2024-03-12T09:05:25Z", "2024-03-12T08:05:25Z")
            << "track, Zeile 60: Die Zeit liegt vor der des vorigen Punktes.";
        QByteArray cut = FileBytes(TestData("hrtrack/ride_pause.tcx"));
        // Keeps 20 characters of the second lap's opening tag, so the XML ends inside an element.
        // Because the check uses startsWith, whatever the parser adds after "beschädigt" may vary.
        cut.truncate(cut.indexOf("<Lap StartTime=\"2024-03-12T09:05:15Z\">") + 20);
        QTest::newRow("cut off") << cut << "track, Zeile 44: Die XML-Datei ist beschädigt";
        // Well-formed XML whose root is neither TCX nor GPX.
        QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?><kml/>")
                                   << "track, Die Datei ist weder ein TCX- noch ein GPX-Track.";
    }
    // A refused load must also leave no samples, including points read before the error.
    void refusedTracks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        THeartRateTrack track;
        QVERIFY(!track.LoadFromBytes(bytes, "/tmp/track"));
        QVERIFY2(track.LastError().startsWith(message), qPrintable(track.LastError()));
        QVERIFY(track.Samples().empty());
    }

    // Through the heart-rate path of the import: device-30 raw values at the samples' times;
    // a track that cannot be read leaves the copy's heart rates as they were.
    void importedAsHeartRateRawValues()
    {
        // TTestHome provides the folder for the damaged GPX written below.
        TTestHome home(false);
        TTest test;
        // Three steps at 0, 180 and 360 s are appended, and the main load ends at step 2.
        for (double t : {0.0, 180.0, 360.0})
            test.Steps().Append(TSchwelle())->Zeit = t;
        test.SetHBEndIndex(2);
        TRawImport import;
        import.SetTest(&test);
        QVERIFY2(import.ImportHeartRateFile(TestData("hrtrack/ride_pause.tcx")), qPrintable(import.LastError()));
        QCOMPARE(import.HeartRateFormat(), QString("tcx"));
        QCOMPARE(import.HeartRatesTaken(), 6);
        // The import works on a copy. w stays bound to it across all imports below, and the
        // caller's test changes only at Confirm.
        const TTest &w = import.WorkingTest();
        QCOMPARE(w.CountRawData(), 6);
        QCOMPARE(w.RawValue(4)->Device, std::uint8_t(DeviceHeartRateFile));
        // Raw value 4 is the first sample after the five-minute pause.
        QCOMPARE(w.RawValue(4)->Zeit, 315.0);
        QCOMPARE(w.RawValue(4)->HF, 92.0);

        // A refused file leaves the earlier TCX values: still six, the last one reading 110.
        for (const QString &bad : QStringList{"hrtrack/no_heartrate.gpx", "hrtrack/no_heartrate.tcx"}) {
            QVERIFY(!import.ImportHeartRateFile(TestData(bad)));
            QVERIFY2(import.LastError().contains("keine Herzfrequenzwerte"), qPrintable(import.LastError()));
            QCOMPARE(w.CountRawData(), 6);
            QCOMPARE(w.RawValue(5)->HF, 110.0);
        }
        // One damaged point in an otherwise good GPX is enough to refuse it.
        QVERIFY(!import.ImportHeartRateFile(
            home.WriteFile("kaputt.gpx", FixtureWith("hrtrack/run_pause.gpx", ">122<", ">x<"))));
        QCOMPARE(w.CountRawData(), 6);

        // A good second file replaces the six TCX values with its own five instead of adding them.
        QVERIFY2(import.ImportHeartRateFile(TestData("hrtrack/run_pause.gpx")), qPrintable(import.LastError()));
        QCOMPARE(import.HeartRateFormat(), QString("gpx"));
        QCOMPARE(w.CountRawData(), 5);
        import.Confirm();
        QCOMPARE(test.CountRawData(), 5);
        // Raw value 3 is the first point of the second GPX segment, 122 s after the start.
        QCOMPARE(test.RawValue(3)->Zeit, 122.0);
        // The step at 0 s takes the first sample.
        QCOMPARE(test.Steps()[0]->HF, 120.0);
    }

    // Watches' exporters also write UTF-16 with a byte-order mark: read like the UTF-8 file.
    void utf16TracksReadLikeUtf8_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("bigEndian");
        // Four rows: each fixture once little-endian and once big-endian.
        for (const char *file : {"hrtrack/ride_pause.tcx", "hrtrack/run_pause.gpx"})
            for (bool big : {false, true})
                QTest::addRow("%s %s", file, big ? "BE" : "LE") << QString::fromLatin1(file) << big;
    }
    // Re-encodes the UTF-8 fixture as UTF-16 by hand. Both loads must give the same format and
    // exactly the same samples.
    void utf16TracksReadLikeUtf8()
    {
        QFETCH(QString, file);
        QFETCH(bool, bigEndian);
        const QByteArray utf8 = FileBytes(TestData(file));
        QString text = QString::fromUtf8(utf8);
        // The XML declaration is changed to match the new bytes.
        text.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\""));
        // The byte-order mark comes first: FE FF for big-endian, FF FE for little-endian.
        QByteArray utf16 = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
        for (QChar c : text) {
            // Each QChar is one UTF-16 code unit (characters beyond the BMP are already surrogate
            // pairs in a QString). It is split into high and low byte and written in the chosen
            // order.
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            utf16 += bigEndian ? QByteArray{&hi, 1} + QByteArray{&lo, 1} : QByteArray{&lo, 1} + QByteArray{&hi, 1};
        }
        THeartRateTrack a, b;
        QVERIFY2(a.LoadFromBytes(utf8, file), qPrintable(a.LastError()));
        QVERIFY2(b.LoadFromBytes(utf16, file), qPrintable(b.LastError()));
        QCOMPARE(b.Format(), a.Format());
        // The sizes are cast to int so both sides of QCOMPARE have one type.
        QCOMPARE(int(b.Samples().size()), int(a.Samples().size()));
        for (size_t i = 0; i < a.Samples().size(); ++i)
            QVERIFY(b.Samples()[i].Seconds == a.Samples()[i].Seconds && b.Samples()[i].HF == a.Samples()[i].HF);
    }

    // Recognise sees only the bytes. An HRM file and an empty array both give hf_unknown.
    void recognisedByContent()
    {
        QCOMPARE(THeartRateTrack::Recognise(FileBytes(TestData("hrtrack/run_pause.gpx"))), hf_gpx);
        QCOMPARE(THeartRateTrack::Recognise(FileBytes(TestData("hrtrack/ride_pause.tcx"))), hf_tcx);
        QCOMPARE(THeartRateTrack::Recognise(FileBytes(TestData("hrm/s410-sample.hrm"))), hf_unknown);
        QCOMPARE(THeartRateTrack::Recognise(QByteArray()), hf_unknown);
    }
};

// Builds main() around a QCoreApplication. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestHrTrack)
#include "test_hrtrack.moc"
