// SPDX-License-Identifier: GPL-3.0-or-later
// Heart rate from FIT activity files: every record of the real files as the record lists
// beside them give it (times from normal and compressed timestamps, heart rate, cadence,
// speed), chained files and developer fields, and damaged files refused with a message while
// the test keeps what it had.
#include "devices/fitactivity.h"
#include "devices/fitdecoder.h"
#include "devices/rawimport.h"
#include "testhome.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTimeZone>
#include <QtTest>

namespace {
// A record list: one row per record message; -1 where the list has no value.
struct TExpected
{
    // Time holds seconds since the FIT epoch, as fitTime gives them; -1 means the list had no
    // timestamp column value and -2 a date text that did not parse, so any negative value fails
    // the check in recordsAsTheListsGiveThem.
    qint64 Time = -1;
    int HeartRate = -1;
    int Cadence = -1;
    double Speed = -1;
};

// An empty or non-numeric cell gives -1, the same "no value" that TExpected uses, so a record
// without heart rate or cadence compares equal to the decoder's -1.
int intOrNone(const QString &Text)
{
    bool ok = false;
    const int v = Text.trimmed().toInt(&ok);
    return ok ? v : -1;
}

// "Sun Jun 11 07:34:09 PDT 2017" (Pacific daylight time, UTC-7) or the raw FIT time.
qint64 fitTime(const QString &Text)
{
    // A cell that is already an integer is taken as a raw FIT time and returned unchanged.
    bool ok = false;
    const qint64 raw = Text.trimmed().toLongLong(&ok);
    if (ok)
        return raw;
    QString t = Text.trimmed();
    t.replace(QLatin1String(" PDT"), QString());
    // The C locale makes the English day and month names parse whatever the system locale is; the
    // zone word is removed first because the format has no field for it.
    QDateTime dt = QLocale::c().toDateTime(t, QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
    if (!dt.isValid())
        return -2;
    // setTimeZone keeps the parsed wall-clock time and only attaches the zone, so 07:34:09 is read
    // as 07:34:09 at UTC-7, which is 14:34:09 UTC, before the FIT epoch offset is subtracted.
    dt.setTimeZone(QTimeZone(-7 * 3600));
    return dt.toSecsSinceEpoch() - FitEpochUnixSeconds;
}

std::vector<TExpected> recordList(const QString &Name)
{
    // An unopenable list gives an empty vector, which then fails the count comparison instead of
    // crashing the test.
    std::vector<TExpected> rows;
    QFile f(TestData(Name));
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    const QStringList header = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(','));
    // Columns are found by a case-insensitive prefix of the trimmed header cell, so the list may
    // add units or suffixes after the name.
    const auto column = [&](const QString &Start) {
        for (int i = 0; i < header.size(); ++i)
            if (header[i].trimmed().startsWith(Start, Qt::CaseInsensitive))
                return i;
        return -1;
    };
    const int time = column(QStringLiteral("timestamp")), hr = column(QStringLiteral("heart")),
              cad = column(QStringLiteral("cadence")), speed = column(QStringLiteral("speed"));
    while (!f.atEnd()) {
        const QStringList c = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(','));
        // Rows with fewer cells than the header, such as a trailing blank line, are skipped rather
        // than read.
        if (c.size() < header.size())
            continue;
        TExpected e;
        e.Time = fitTime(c[time]);
        e.HeartRate = intOrNone(c[hr]);
        e.Cadence = intOrNone(c[cad]);
        bool ok = false;
        const double s = c[speed].toDouble(&ok);
        e.Speed = ok ? s : -1;
        rows.push_back(e);
    }
    return rows;
}
} // namespace

class TestFit : public QObject
{
    Q_OBJECT
private slots:
    void recordsAsTheListsGiveThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        // count is the number of record messages, checked against both the list and the decoded
        // file.
        QTest::newRow("run (normal timestamps)") << "garmin-fenix-5-run" << 21;
        QTest::newRow("ride") << "garmin-fenix-5-bike" << 19;
        QTest::newRow("compressed timestamps and speed") << "compressed-speed-distance" << 754;
    }
    void recordsAsTheListsGiveThem()
    {
        QFETCH(QString, name);
        QFETCH(int, count);
        const std::vector<TExpected> expected = recordList(QStringLiteral("fit/%1-records.csv").arg(name));
        QCOMPARE(int(expected.size()), count);
        TFitActivity fit;
        QVERIFY2(fit.Load(TestData(QStringLiteral("fit/%1.fit").arg(name))), qPrintable(fit.LastError()));
        QCOMPARE(int(fit.Records().size()), count);
        int withHR = 0;
        for (int i = 0; i < count; ++i) {
            const TFitRecord &r = fit.Records()[size_t(i)];
            const TExpected &e = expected[size_t(i)];
            const QByteArray at = "record " + QByteArray::number(i);
            // Every row must have a usable time; a -1 or -2 here means the list itself was not
            // read as expected.
            QVERIFY2(e.Time >= 0, at.constData());
            QVERIFY2(r.Time == e.Time,
                     at + ": time " + QByteArray::number(r.Time) + " != " + QByteArray::number(e.Time));
            QVERIFY2(r.HeartRate == e.HeartRate, at + ": heart rate " + QByteArray::number(r.HeartRate));
            QVERIFY2(r.Cadence == e.Cadence, at + ": cadence " + QByteArray::number(r.Cadence));
            // Speed is compared with a tolerance because it is a double; two -1 values for records
            // without speed also pass.
            QVERIFY2(qAbs(r.Speed - e.Speed) < 1e-9, at + ": speed " + QByteArray::number(r.Speed));
            // Only rows with a positive heart rate are expected to yield a sample, which the
            // sample count below relies on.
            withHR += e.HeartRate > 0;
        }
        // Samples count from the first record; each has the record's heart rate.
        QCOMPARE(int(fit.Samples().size()), withHR);
        // The loop has already shown that record times equal the list times, so this expects 0:
        // sample time is measured from the first record, not from the first record with heart
        // rate.
        QCOMPARE(fit.Samples().front().Seconds, double(fit.Records().front().Time - expected.front().Time));
        QCOMPARE(fit.Samples().back().HF, double(expected.back().HeartRate));
        // The last sample's offset is the span from the first to the last listed record.
        QCOMPARE(fit.Samples().back().Seconds, double(expected.back().Time - expected.front().Time));
    }

    // Files that are valid but built otherwise: several files in one, developer fields.
    void chainedFilesAndDeveloperFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("files");
        QTest::newRow("chained") << "sample_mulitple_header" << 4;
        QTest::newRow("developer fields") << "developer-types-sample" << 1;
    }
    void chainedFilesAndDeveloperFields()
    {
        QFETCH(QString, name);
        QFETCH(int, files);
        TFitActivity fit;
        QVERIFY2(fit.Load(TestData(QStringLiteral("fit/%1.fit").arg(name))), qPrintable(fit.LastError()));
        // files is the number of FIT files found chained one after another in the same bytes.
        QCOMPARE(fit.Files(), files);
        QVERIFY(!fit.Samples().empty());
        // Starting from 0 also requires the first sample's time to be non-negative; after that
        // each sample must be no earlier than the one before.
        double previous = 0;
        for (const THeartRateSample &s : fit.Samples()) {
            QVERIFY(s.Seconds >= previous);
            QVERIFY(s.HF >= 30 && s.HF <= 230);
            previous = s.Seconds;
        }
    }

    // A damaged file is refused with its name and what is wrong, and the test keeps its heart
    // rates.
    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The valid run file is the base for the hand-made damage in the rows below.
        const QByteArray run = FileBytes(TestData(QStringLiteral("fit/garmin-fenix-5-run.fit")));
        QTest::newRow("unexpected end") << FileBytes(TestData(QStringLiteral("fit/activity-unexpected-eof.fit")))
                                        << "x.fit, Byte 768: Die Datei endet mitten in einer Nachricht.";
        QTest::newRow("corrupt header") << FileBytes(
                                               TestData(QStringLiteral("fit/activity-settings-corruptheader.fit")))
                                        << "x.fit, Byte 771: Der Kopf einer FIT-Datei ist beschädigt.";
        QByteArray flipped = run;
        // Flipping one bit deep inside the data keeps the messages readable, so only the file
        // checksum can catch it.
        flipped[2000] = char(flipped[2000] ^ 0x10);
        QTest::newRow("a changed byte")
            << flipped << "x.fit, Byte 5595: Die Prüfsumme der Datei stimmt nicht; sie ist beschädigt.";
        QByteArray header = run;
        // Byte 5 lies inside the file header, so this flip is caught by the header's own checksum,
        // reported at byte 0.
        header[5] = char(header[5] ^ 0x01);
        QTest::newRow("header CRC") << header << "x.fit, Byte 0: Die Prüfsumme des Dateikopfes stimmt nicht.";
        // Ten bytes are fewer than a FIT header, so the bytes are not recognised as FIT at all.
        QTest::newRow("cut in the header") << run.left(10) << "x.fit, Die Datei ist keine FIT-Datei.";
        QTest::newRow("text") << QByteArray("[Params]\nVersion=106\n") << "x.fit, Die Datei ist keine FIT-Datei.";
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TFitActivity fit;
        // The error names only the file name, not the directory it came from.
        QVERIFY(!fit.LoadFromBytes(bytes, QStringLiteral("/somewhere/x.fit")));
        QCOMPARE(fit.LastError(), message);
        // A refused file leaves neither records nor samples behind.
        QVERIFY(fit.Samples().empty());
        QVERIFY(fit.Records().empty());

        // Through the import: the test keeps its heart rates.
        TTestHome home;
        const QString file = home.WriteFile(QStringLiteral("x.fit"), bytes);
        TTest test;
        TRawImport import;
        import.SetTest(&test);
        // A valid import first gives the working test raw data, so that the failed import below
        // can be shown to leave it untouched.
        QVERIFY(import.ImportHeartRateFile(TestData(QStringLiteral("fit/garmin-fenix-5-run.fit"))));
        const int before = import.WorkingTest().CountRawData();
        QVERIFY(!import.ImportHeartRateFile(file));
        QVERIFY(!import.LastError().isEmpty());
        QCOMPARE(import.WorkingTest().CountRawData(), before);
    }

    // Raw values: heart rate at the record times, power as the load of a watt test, cadence.
    void importIntoATest()
    {
        TTest test;
        // With a watt load unit the record's power goes to the load; the km/h case below shows
        // speed is used instead.
        test.SetLoadUnit(mgu_ActWatt);
        TRawImport import;
        import.SetTest(&test);
        QVERIFY2(import.ImportHeartRateFile(TestData(QStringLiteral("fit/garmin-fenix-5-run.fit"))),
                 qPrintable(import.LastError()));
        QCOMPARE(import.HeartRateFormat(), QStringLiteral("fit"));
        QCOMPARE(import.HeartRatesTaken(), 21);
        const TTest &w = import.WorkingTest();
        QCOMPARE(w.CountRawData(), 21);
        QCOMPARE(w.RawValue(0)->Device, std::uint8_t(DeviceHeartRateFile));
        // Raw values are timed from the first record, which therefore sits at 0 s.
        QCOMPARE(w.RawValue(0)->Zeit, 0.0);
        QCOMPARE(w.RawValue(0)->HF, 61.0);
        QCOMPARE(w.RawValue(3)->Zeit, 4.0); // 07:34:13 after 07:34:09
        // Last2 holds the record's cadence.
        QCOMPARE(w.RawValue(3)->Last2, 78.0);
        QCOMPARE(w.RawValue(3)->Last, 0.0); // a run has no power

        TTest kmh;
        kmh.SetLoadUnit(mgu_Actkmh);
        import.SetTest(&kmh);
        QVERIFY(import.ImportHeartRateFile(TestData(QStringLiteral("fit/garmin-fenix-5-run.fit"))));
        // Under a km/h load unit the record's speed of 1.166 m/s is stored as 1.166 × 3.6 = 4.1976
        // km/h.
        QCOMPARE(import.WorkingTest().RawValue(3)->Last, 1.166 * 3.6);
    }
};

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestFit)
#include "test_fit.moc"
