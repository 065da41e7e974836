// SPDX-License-Identifier: GPL-3.0-or-later
// Heart-rate files: real Polar HRM recordings, their CR LF / Latin-1 variants, the older PA7000
// line formats, the HRM writer and the step operations.
#include "devices/pa7000.h"
#include "devices/rawimport_text.h"
#include "frame/numbers.h"
#include "testhome.h"

#include <QFile>
#include <QtTest>

namespace {
QByteArray readAll(const QString &Path)
{
    QFile f(Path);
    // A missing fixture stops the whole test run via qFatal instead of failing a single test.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(Path));
    return f.readAll();
}

QByteArray hrm(const QByteArray &Params, const QByteArray &Rest)
{
    // Only the [Params] line and its parameter text get CR LF appended here; Rest must bring its
    // own section headers and line ends.
    return "[Params]\r\n" + Params + "\r\n" + Rest;
}

// An old-format file: header lines 0 … 16, samples from line M with their count lines before.
QByteArray oldFormat(const QByteArray &Tag, int M, const QList<int> &Samples, const QList<QByteArray> &StepLines)
{
    QList<QByteArray> l;
    l << Tag << "Hans, Meier-Lüdenscheid"
      << "Stufentest"
      << "12.03.2004"
      << "Hauptstr. 1"
      << "Köln"
      << "1"
      << "01.02.1970"
      << "181.6"
      << "72,5"
      << "8"
      << "48"
      << "  fit  "
      << "10:15:00"
      << " Bem1 "
      << "Bem2"
      << "1";
    // Blank lines pad up to M−3, so the three count lines take lines M−3 to M−1 and the first
    // sample lands exactly on line M; M differs per format, as readsTheOldFormats_data shows.
    while (l.size() < M - 3)
        l << "";
    // The first of the three lines is read as the sampling interval (the tests expect Abtastrate
    // 5), then come the number of samples and the number of step lines.
    l << "5" << QByteArray::number(Samples.size()) << QByteArray::number(StepLines.size());
    for (int s : Samples)
        l << QByteArray::number(s);
    // A blank line after the steps starts the free text.
    l << StepLines << ""
      << "Freitext eins"
      << "Freitext zwei"
      << "ende";
    // The UTF-8 umlauts become single Latin-1 bytes, so the file is encoded as an old Latin-1 file
    // with CR LF line ends.
    return l.join("\r\n").replace("ü", "\xfc").replace("ö", "\xf6") + "\r\n";
}

QByteArray stepLine(int Time, const char *Load, const char *Lactate, int Hf)
{
    // Fixed-width columns: time in 15 characters, load in 14, lactate in 56, so load starts at
    // column 15, lactate at column 29 and heart rate at column 85.
    QByteArray line = QByteArray::number(Time).leftJustified(15, ' ') + QByteArray(Load).leftJustified(14, ' ') +
                      QByteArray(Lactate).leftJustified(56, ' ') + QByteArray::number(Hf);
    return line;
}
} // namespace

class TestHrm : public QObject
{
    Q_OBJECT
private slots:
    // A decimal comma is set once for the whole class; cases such as the weight "72,5" and
    // "WEIGHT=71,5" expect it to read as 72.5 and 71.5.
    void initTestCase() { SetDecimalSeparator(QLatin1Char(',')); }

    void readsRealPolarFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("laps");
        QTest::addColumn<QString>("smode");
        QTest::addColumn<int>("firstHf");
        QTest::addColumn<int>("lastHf");
        QTest::addColumn<QString>("firstLap");
        // Per row: the interval in seconds, the sample count, the number of laps, the SMode
        // digits, the first and last heart rates and the time of the first lap.
        QTest::newRow("s410") << "s410-sample.hrm" << 30 << 110 << 11 << "00000000" << 91 << 158 << "0:05:38.8";
        QTest::newRow("s610") << "s610-sample.hrm" << 5 << 1183 << 1 << "00000000" << 140 << 87 << "1:38:34.6";
        QTest::newRow("s610 ma") << "s610_ma_br_20040912T072607.hrm" << 5 << 1163 << 3 << "00000000" << 122 << 159
                                 << "0:50:17.2";
        QTest::newRow("s625x") << "s625x-sample.hrm" << 5 << 858 << 5 << "111000100" << 108 << 105 << "0:15:47.7";
        QTest::newRow("s710 US") << "s710_cycling-english.hrm" << 15 << 205 << 4 << "10100011" << 83 << 121
                                 << "0:20:34.6";
        QTest::newRow("s710 cycling") << "s710_cycling-metric.hrm" << 15 << 294 << 5 << "10100010" << 101 << 121
                                      << "0:06:59.2";
        QTest::newRow("s710 running") << "s710_running-metric.hrm" << 15 << 170 << 1 << "00100010" << 0 << 147
                                      << "0:42:24.7";
        QTest::newRow("s725") << "s725_cycling-metric.hrm" << 5 << 3720 << 2 << "101000100" << 81 << 123 << "2:24:19.9";
        QTest::newRow("s725 no speed") << "s725_nospeed-metric.hrm" << 5 << 1789 << 3 << "001000100" << 76 << 86
                                       << "1:31:08.8";
    }
    void readsRealPolarFiles()
    {
        QFETCH(QString, file);
        QFETCH(int, interval);
        QFETCH(int, samples);
        QFETCH(int, laps);
        QFETCH(QString, smode);
        QFETCH(int, firstHf);
        QFETCH(int, lastHf);
        QFETCH(QString, firstLap);
        TPA7000 pa;
        QVERIFY2(pa.Load(TestData("hrm/" + file)), qPrintable(pa.LastError()));
        QCOMPARE(pa.PA7000ImportType(), it_PolarHRM);
        QCOMPARE(pa.Header().PA7000Version, QString("POLAR HRM File"));
        QCOMPARE(pa.Header().Abtastrate, interval);
        QCOMPARE(pa.CountHFValues(), samples);
        QCOMPARE(int(pa.HFValues().size()), samples);
        QCOMPARE(int(pa.SpeedValues().size()), samples);
        QCOMPARE(pa.HFValue(0), firstHf);
        QCOMPARE(pa.HFValue(samples - 1), lastHf);
        // An index one past the last sample gives 0 rather than an error.
        QCOMPARE(pa.HFValue(samples), 0);
        QCOMPARE(pa.StepCount(), laps);
        // The lap time is converted to seconds and rounded, e.g. "0:05:38.8" is 338.8 s and
        // becomes 339.
        QCOMPARE(pa.Step(0)->Zeitpunkt, qRound(PolarTimeToSeconds(firstLap)));
        for (int k = 0; k < smode.size(); ++k)
            QCOMPARE(pa.Header().PolarSMode.test(k), smode.at(k) == '1');
        // LastHFPosition must point inside the samples read.
        QVERIFY(pa.Header().LastHFPosition <= samples - 1 && pa.Header().LastHFPosition >= 0);
        QVERIFY(pa.LastError().isEmpty());
        QVERIFY2(pa.Warnings().isEmpty(), qPrintable(pa.Warnings().join('\n')));
    }

    // A recording cut off anywhere is refused or read with a warning that says what is missing.
    void cutRecordingIsRefusedOrWarned_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("percent");
        const QStringList files = {
            "hrm/s410-sample.hrm",          "hrm/s610-sample.hrm",         "hrm/s625x-sample.hrm",
            "hrm/s710_cycling-english.hrm", "hrm/s710_cycling-metric.hrm", "hrm/s710_running-metric.hrm",
            "hrm/s725_cycling-metric.hrm",  "hrm/s725_nospeed-metric.hrm", "hrm-rr/exercise_rri.hrm"};
        for (const QString &file : files)
            for (int percent : {10, 25, 40, 50, 60, 75, 90, 97})
                QTest::addRow("%s %d%%", qPrintable(file), percent) << file << percent;
    }
    void cutRecordingIsRefusedOrWarned()
    {
        QFETCH(QString, file);
        QFETCH(int, percent);
        const QByteArray whole = readAll(TestData(file));
        TPA7000 full;
        QVERIFY(full.LoadFromBytes(whole, file));
        // The cut is by byte count, so it can fall in the header, in a section or in the middle of
        // a line.
        const QByteArray cut = whole.left(whole.size() * percent / 100);
        TPA7000 pa;
        // Either result is accepted, but a refusal must name the file and nothing more is checked.
        if (!pa.LoadFromBytes(cut, "/tmp/lauf.hrm")) {
            QVERIFY2(pa.LastError().contains("lauf.hrm"), qPrintable(pa.LastError()));
            return;
        }
        QVERIFY2(!pa.Warnings().isEmpty(), "a cut recording was read without a word");
        QVERIFY2(pa.Warnings().join('\n').contains("lauf.hrm"), qPrintable(pa.Warnings().join('\n')));
        // Heart rates and beat intervals are added together so that the beat-to-beat file, which
        // has no heart rates, is also shown to have lost data.
        QVERIFY(pa.CountHFValues() + int(pa.RRIntervals().size()) <
                full.CountHFValues() + int(full.RRIntervals().size()));
    }

    void halfARecordingNamesWhatIsMissing()
    {
        const QByteArray whole = readAll(TestData("hrm/s710_cycling-metric.hrm"));
        // The cut is placed just after the first line end past the middle, so the last line kept
        // is whole.
        const qsizetype lineEnd = whole.indexOf('\n', whole.size() / 2) + 1;
        TPA7000 pa;
        QVERIFY(pa.LoadFromBytes(whole.left(lineEnd), "halb.hrm"));
        QCOMPARE(pa.Warnings().size(), 1);
        // Length=1:13:15.0 against the samples read, every 15 s.
        const QString expected =
            QStringLiteral("halb.hrm ist unvollständig: laut Kopf dauert die Aufzeichnung 1:13:15, "
                           "die Datei enthält aber nur %1; es fehlen %2.");
        // Each sample stands for 15 s, the recording's interval.
        const int have = pa.CountHFValues() * 15;
        // hms formats seconds as h:mm:ss, e.g. 2190 becomes "0:36:30".
        auto hms = [](int s) {
            return QStringLiteral("%1:%2:%3")
                .arg(s / 3600)
                .arg(s / 60 % 60, 2, 10, QChar('0'))
                .arg(s % 60, 2, 10, QChar('0'));
        };
        // 1:13:15 is 4395 s, so the missing part is the header length minus what the samples
        // cover; startsWith allows more text after it.
        QVERIFY2(pa.Warnings().first().startsWith(expected.arg(hms(have), hms(4395 - have))),
                 qPrintable(pa.Warnings().first()));

        // Cut inside a sample line: that line is left out and named.
        TPA7000 inLine;
        // Two bytes more start the next sample line; that partial line adds no sample and is named
        // in a warning.
        QVERIFY(inLine.LoadFromBytes(whole.left(lineEnd + 2), "halb.hrm"));
        QCOMPARE(inLine.CountHFValues(), pa.CountHFValues());
        QVERIFY2(inLine.Warnings().join('\n').contains("endet mitten in Zeile"),
                 qPrintable(inLine.Warnings().join('\n')));
    }

    // Heart rates no heart beats at are left out and counted; an interval that is none refuses the file.
    void impossibleValues_data()
    {
        QTest::addColumn<QByteArray>("params");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("heartRates");
        // Values outside 0 to 250 become 0 and are counted: −50 and 999 are two of four, while 250
        // is still kept.
        QTest::newRow("negative and 999")
            << QByteArray("Interval=5") << QByteArray("120\r\n-50\r\n999\r\n250\r\n") << true
            << "2 von 4 Herzfrequenzwerten lagen außerhalb von 0 bis 250" << QList<int>{120, 0, 0, 250};
        // A file with no Interval line is read without any warning.
        QTest::newRow("no interval") << QByteArray("Version=106") << QByteArray("120\r\n") << true << QString()
                                     << QList<int>{120};
        // Each of these interval texts refuses the file, and the message quotes the text exactly
        // as written, including an empty one.
        for (const char *interval : {"0", "-5", "2147483647", "abc", ""})
            QTest::addRow("interval %s", interval)
                << "Interval=" + QByteArray(interval) << QByteArray("120\r\n") << false
                << QStringLiteral("Interval=%1 in [Params] ist kein Abtastintervall").arg(interval) << QList<int>{};
    }
    void impossibleValues()
    {
        QFETCH(QByteArray, params);
        QFETCH(QByteArray, data);
        QFETCH(bool, read);
        QFETCH(QString, message);
        QFETCH(QList<int>, heartRates);
        TPA7000 pa;
        QCOMPARE(pa.LoadFromBytes(hrm(params, "[HRData]\r\n" + data), "p.hrm"), read);
        // A file that is read must say it in its warnings; a refused one in LastError.
        const QString said = read ? pa.Warnings().join('\n') : pa.LastError();
        if (message.isEmpty())
            QVERIFY2(said.isEmpty(), qPrintable(said));
        else
            QVERIFY2(said.contains(message), qPrintable(said));
        // The values are copied into a QList so they compare with the expected list.
        QCOMPARE(QList<int>(pa.HFValues().begin(), pa.HFValues().end()), heartRates);
    }

    void readsHeaderValuesAndSecondColumn()
    {
        TPA7000 pa;
        QVERIFY(pa.Load(TestData("hrm/s710_cycling-english.hrm")));
        const T_PA7000Header h = pa.Header();
        QCOMPARE(DateOfDayNumber(h.Testdatum), QDate(2002, 11, 20));
        QCOMPARE(h.GebDat, h.Testdatum);
        // Startzeit is a fraction of a day; 13:10:42 is 47442 s.
        QVERIFY(qAbs(h.Startzeit * 86400 - (13 * 3600 + 10 * 60 + 42)) < 1e-6);
        QCOMPARE(h.RuhePuls, 40);
        // Sample 1 is "100<tab>76<tab>725": tenths of mph become metres per second.
        QCOMPARE(pa.HFValue(1), 100);
        // The second column is tenths of mph: 7.6 mph × 1.61 = 12.236 km/h, divided by 3.6 gives
        // about 3.40 m/s.
        QVERIFY(qAbs(pa.SpeedValue(1) - 76 / 36.0 * 1.61) < 1e-9);
        // The lap time "0:20:34.6" holds tenths of a second.
        QCOMPARE(pa.Step(0)->Zeitpunkt, 1235);

        TPA7000 metric;
        QVERIFY(metric.Load(TestData("hrm/s725_cycling-metric.hrm")));
        // In the metric file the same column is tenths of km/h: 4.3 km/h / 3.6 ≈ 1.19 m/s.
        QVERIFY(qAbs(metric.SpeedValue(1) - 43 / 36.0) < 1e-9);
    }

    void crlfAndLatin1ReadLikeTheOriginal()
    {
        const QByteArray original = readAll(TestData("hrm/s610_ma_br_20040912T072607.hrm"));
        QByteArray windows = original;
        windows.replace("\n", "\r\n");
        // A Latin-1 note line is added under [Note]; it must come back decoded as "Lauf mit
        // Jürgen, Köln".
        windows.replace("[Note]\r\n", "[Note]\r\nLauf mit J\xfcrgen, K\xf6ln\r\n");
        TPA7000 a, b;
        QVERIFY(a.LoadFromBytes(original));
        QVERIFY(b.LoadFromBytes(windows));
        QCOMPARE(b.HFValues(), a.HFValues());
        QCOMPARE(b.StepCount(), a.StepCount());
        for (int i = 0; i < a.StepCount(); ++i)
            QCOMPARE(b.Step(i)->Zeitpunkt, a.Step(i)->Zeitpunkt);
        bool noteRead = false;
        for (int i = 0; i < b.Lines().size(); ++i)
            noteRead = noteRead || b.Lines().at(i) == QString::fromUtf8("Lauf mit Jürgen, Köln");
        QVERIFY(noteRead);
    }

    void smallHrmEdgeCases()
    {
        TPA7000 pa;
        QVERIFY(pa.LoadFromBytes(hrm("Interval=5", "[HRData]\r\n120\r\n0\r\n121\r\n")));
        QCOMPARE(pa.CountHFValues(), 3);
        QCOMPARE(pa.Header().Abtastrate, 5);
        // Three samples at 5 s each make 15 s.
        QCOMPARE(pa.HFTimeLength(), 15.0);
        // LastHFPosition is the index of the last non-zero sample, here 2; with only zeros it
        // becomes −1, as at the end of this test.
        QCOMPARE(pa.Header().LastHFPosition, 2);

        // Speed and US units: 123 tenths of mph.
        QVERIFY(pa.LoadFromBytes(hrm("SMode=100000010", "[HRData]\r\n150\t123\r\n")));
        QCOMPARE(pa.HFValue(0), 150);
        QVERIFY(qAbs(pa.SpeedValue(0) - 123 / 36.0 * 1.61) < 1e-9);
        // Power alone: watts as written.
        QVERIFY(pa.LoadFromBytes(hrm("SMode=00010000", "[HRData]\r\n150\t250.5\r\n")));
        QCOMPARE(pa.SpeedValue(0), 250.5);
        // Defaults, MODE digits, phase indices; blank lines keep their place.
        QVERIFY(pa.LoadFromBytes(hrm("Mode=1x3\r\nWEIGHT=71,5", "[IntPhaseIndex]\r\nEndPreLoad=1\r\nEndMainLoad=4\r\n"
                                                                "[HRData]\r\n0\r\n\r\n0\r\n")));
        // The values below are what the reader fills in when the file does not give them: interval
        // 5, resting rate 50, mean time 20, 1 Jan 2000 and a start at noon.
        QCOMPARE(pa.Header().Abtastrate, 5);
        QCOMPARE(pa.Header().RuhePuls, 50);
        QCOMPARE(pa.Header().HFMeantime, 20);
        QCOMPARE(pa.Header().Gewicht, 71.5);
        QCOMPARE(DateOfDayNumber(pa.Header().Testdatum), QDate(2000, 1, 1));
        QVERIFY(qAbs(pa.Header().Startzeit - 0.5) < 1e-9);
        QCOMPARE(pa.Header().PolarMode.CadAlt, 1);
        QCOMPARE(pa.Header().PolarMode.CCData, 0);
        QCOMPARE(pa.Header().PolarMode.USEuroMode, 0);
        QCOMPARE(pa.LastPreLoadIndex(), 1);
        QCOMPARE(pa.LastMainLoadIndex(), 4);
        // The blank line in [HRData] keeps its place as a sample, so 0, blank, 0 gives three
        // values.
        QCOMPARE(pa.CountHFValues(), 3);
        QCOMPARE(pa.Header().LastHFPosition, -1);
    }

    void recognisesTheKindByTheFirstLine_data()
    {
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<int>("kind");
        // The first line decides the kind; the rows below show which tag wins when a line holds
        // more than one.
        QTest::newRow("dos") << "PA7000 V2.1" << int(it_pa7000DOS);
        QTest::newRow("transfer") << "PA7001" << int(it_7001Transfer);
        QTest::newRow("B3 beats 7001") << "PA7001 PA70B3" << int(it_70B3Polar);
        QTest::newRow("D3 beats B3") << "PA70B3/PA70D3" << int(it_70D3Polar);
        QTest::newRow("A3") << "PA70A3" << int(it_70A3);
        QTest::newRow("7003") << "PA7003 Diagnostik" << int(it_7003Diagnostik);
        QTest::newRow("HRM beats 7001") << "PA7001 [Params]" << int(it_PolarHRM);
        QTest::newRow("unknown") << "Hallo" << int(it_unknown);
    }
    void recognisesTheKindByTheFirstLine()
    {
        QFETCH(QString, firstLine);
        QFETCH(int, kind);
        QCOMPARE(int(TPA7000::RecogniseKind(firstLine)), kind);
    }

    void unknownOrEmptyFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("another kind") << QByteArray("irgendwas\r\n1\r\n2\r\n") << "\"irgendwas\" passt zu keinem";
        // Both an empty file and one holding only a blank line are refused as empty.
        QTest::newRow("empty") << QByteArray() << "leer";
        QTest::newRow("blank line") << QByteArray("\r\n") << "leer";
    }
    void unknownOrEmptyFileIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TPA7000 pa;
        QVERIFY(!pa.LoadFromBytes(bytes, "fremd.txt"));
        // A refused file leaves the kind unknown and no samples.
        QCOMPARE(pa.PA7000ImportType(), it_unknown);
        QVERIFY2(pa.LastError().contains("fremd.txt") && pa.LastError().contains(message), qPrintable(pa.LastError()));
        QCOMPARE(pa.CountHFValues(), 0);
    }

    void rrRecordingKeepsItsIntervalsApart()
    {
        // "Interval=238" marks beat-to-beat intervals in ms: they are no heart rates.
        TPA7000 pa;
        QVERIFY2(pa.Load(TestData("hrm-rr/exercise_rri.hrm")), qPrintable(pa.LastError()));
        QVERIFY(pa.IsRRRecording());
        QCOMPARE(pa.Header().Abtastrate, 238);
        QCOMPARE(pa.CountHFValues(), 0);
        // In beat-to-beat mode the samples go to RRIntervals, not to the heart rates.
        QCOMPARE(int(pa.RRIntervals().size()), 4117);
        QCOMPARE(pa.RRIntervals().front(), 1589);
        qint64 sum = 0;
        for (int rr : pa.RRIntervals())
            sum += rr;
        // The intervals add up to 2561791 ms, about 42.7 minutes.
        QCOMPARE(sum, qint64(2561791));
        QCOMPARE(pa.StepCount(), 4); // its laps stay steps
    }

    void readsTheOldFormats_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<int>("m");
        // m is the line where samples start for each tag.
        QTest::newRow("dos") << QByteArray("PA7000") << 46;
        QTest::newRow("70B3") << QByteArray("PA70B3") << 46;
        QTest::newRow("70A3") << QByteArray("PA70A3") << 40;
        QTest::newRow("70D3") << QByteArray("PA70D3") << 53;
    }
    void readsTheOldFormats()
    {
        QFETCH(QByteArray, tag);
        QFETCH(int, m);
        const QList<QByteArray> steps = {stepLine(540, "150.0", "2.5", 150), stepLine(180, "50.0", "1.1", 110),
                                         stepLine(360, "100", "1.5", 130),   stepLine(400, "100", "1.6", 131),
                                         stepLine(420, "75", "1.7", 120),    stepLine(600, "0", "3.0", 160)};
        TPA7000 pa;
        QVERIFY2(pa.LoadFromBytes(oldFormat(tag, m, {90, 100, 0, 0}, steps)), qPrintable(pa.LastError()));
        const T_PA7000Header h = pa.Header();
        QCOMPARE(h.Vorname, QString("Hans"));
        QCOMPARE(h.Name, QString::fromUtf8("Meier-Lüdenscheid"));
        QCOMPARE(h.Ort, QString::fromUtf8("Köln"));
        QCOMPARE(DateOfDayNumber(h.Testdatum), QDate(2004, 3, 12));
        QCOMPARE(DateOfDayNumber(h.GebDat), QDate(1970, 2, 1));
        // The header line holding "1" is read as not male.
        QCOMPARE(h.Maennlich, false);
        // The height 181.6 is rounded to 182.
        QCOMPARE(h.Groesse, 182);
        QCOMPARE(h.Gewicht, 72.5);
        QCOMPARE(h.TrainingStundenWoche, QString("8"));
        QCOMPARE(h.RuhePuls, 48);
        QCOMPARE(h.SportlerBem, QString("fit"));
        QCOMPARE(h.TestBem1, QString("Bem1"));
        QCOMPARE(h.TestTyp, ttErgometer);
        QCOMPARE(h.Abtastrate, 5);
        QCOMPARE(pa.HFValues(), (std::vector<std::int32_t>{90, 100, 0, 0}));
        // The last non-zero sample of 90, 100, 0, 0 is at index 1.
        QCOMPARE(h.LastHFPosition, 1);
        // Loads 150, 50, 100, 100, 75, 0 in file order keep 150 only … sorted by time afterwards.
        QCOMPARE(pa.StepCount(), 1);
        QCOMPARE(pa.Step(0)->Leistung, 150.0);
        QCOMPARE(pa.Step(0)->HF, 150);
        QCOMPARE(pa.FreitextLines(), QStringList({"Freitext eins", "Freitext zwei"}));
        // Freitext holds the free-text lines in reverse order, each preceded by CR LF.
        QCOMPARE(pa.Freitext(), QString("\r\nFreitext zwei\r\nFreitext eins"));
    }

    void oldFormatKeepsOnlyRisingLoads()
    {
        const QList<QByteArray> steps = {stepLine(180, "50", "1.0", 110), stepLine(360, "100", "1.5", 130),
                                         stepLine(540, "100", "1.6", 131), stepLine(720, "75", "2.0", 120),
                                         stepLine(900, "150", "3.2", 165)};
        TPA7000 pa;
        QVERIFY2(pa.LoadFromBytes(oldFormat("PA7000", 46, {100}, steps)), qPrintable(pa.LastError()));
        // Loads 50, 100, 100, 75, 150: the second 100 and the 75 are not above the last kept load
        // and are dropped, leaving three steps.
        QCOMPARE(pa.StepCount(), 3);
        QCOMPARE(pa.Step(0)->Leistung, 50.0);
        QCOMPARE(pa.Step(1)->Leistung, 100.0);
        QCOMPARE(pa.Step(2)->Leistung, 150.0);
        QCOMPARE(pa.Step(2)->Laktat, 3.2);
        QCOMPARE(pa.Step(2)->Zeitpunkt, 900);
    }

    void diagnostikFileIsHeaderOnly()
    {
        TPA7000 pa;
        // The samples written into the file are not read for this kind; only the header is.
        QVERIFY(pa.LoadFromBytes(oldFormat("PA7003", 46, {100, 110}, {})));
        QCOMPARE(pa.PA7000ImportType(), it_7003Diagnostik);
        QCOMPARE(pa.Header().TestTyp, ttunknown);
        QCOMPARE(pa.CountHFValues(), 0);
        QCOMPARE(pa.Header().RuhePuls, 48);
    }

    void transferFileStopsAtTheEndMark()
    {
        // The lines are tag, name, test name, date, start time and interval; "Anna Berg" is split
        // into first name and surname.
        const QByteArray head = "PA7001\r\nAnna Berg\r\nFeldtest\r\n03.04.2005\r\n09:30:00\r\n15\r\n";
        TPA7000 pa;
        // 254 ends the samples, so 140 and the note line are not read, while the 0 before it is
        // kept.
        QVERIFY2(pa.LoadFromBytes(head + "120\r\n130\r\n0\r\n254\r\n140\r\nNotiz\r\n"), qPrintable(pa.LastError()));
        QCOMPARE(pa.Header().Vorname, QString("Anna"));
        QCOMPARE(pa.Header().Name, QString("Berg"));
        QCOMPARE(pa.Header().Abtastrate, 15);
        QCOMPARE(pa.HFValues(), (std::vector<std::int32_t>{120, 130, 0}));
        QCOMPARE(pa.CountHFValues(), 3);
        // 09:30 is 9.5 hours.
        QVERIFY(qAbs(pa.Header().Startzeit * 24 - 9.5) < 1e-9);

        // When 254 comes first no sample is read.
        QVERIFY(pa.LoadFromBytes(head + "254\r\n120\r\nNotiz\r\n"));
        QCOMPARE(pa.CountHFValues(), 0);
    }

    void damagedFilesFailWithFileLineAndText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("samplesKept");
        QTest::newRow("HRM sample") << hrm("Interval=5", "[HRData]\r\n120\r\n12a\r\n130\r\n") << "Zeile 5: \"12a\""
                                    << 1;
        QTest::newRow("HRM speed") << hrm("SMode=1", "[HRData]\r\n120\t5,5.5\r\n") << "Zeile 4" << 0;
        QTest::newRow("HRM lactate") << hrm("",
                                            "[IntTimes]\r\n0:01:00.0\r\n0\r\n0\r\n0\r\n0\r\n[LactateSteps]\r\nx\r\n")
                                     << "Zeile 10: \"x\"" << 0;
        QTest::newRow("7001 short") << QByteArray("PA7001\r\nA B\r\n") << "Zeile 3 fehlt" << 0;
        QTest::newRow("7001 date") << QByteArray("PA7001\r\nA B\r\nx\r\n31.02.2005\r\n\r\n5\r\n")
                                   << "Zeile 4: \"31.02.2005\"" << 0;
        QTest::newRow("old count beyond file")
            << oldFormat("PA7000", 46, {100}, {}).replace("\r\n1\r\n0\r\n100", "\r\n900000000\r\n0\r\n100") << "fehlt"
            << 0;
        QTest::newRow("old step column") << oldFormat("PA7000", 46, {100}, {"180  kurz"}) << "Zeile 48" << 1;
    }
    void damagedFilesFailWithFileLineAndText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, where);
        QFETCH(int, samplesKept);
        TPA7000 pa;
        QVERIFY(!pa.LoadFromBytes(bytes, "/tmp/lauf.hrm"));
        // The message starts with a fixed line, then the file name without its directory.
        QVERIFY2(pa.LastError().startsWith("Fehler beim Import.\nlauf.hrm, "), qPrintable(pa.LastError()));
        QVERIFY2(pa.LastError().contains(where), qPrintable(pa.LastError()));
        QCOMPARE(pa.CountHFValues(), samplesKept);
    }

    void missingFileFailsWithoutTouchingAnything()
    {
        TPA7000 pa;
        QVERIFY(!pa.Load(TestData("hrm/nicht-da.hrm")));
        QCOMPARE(pa.CountHFValues(), 0);
        QVERIFY(pa.LastError().contains("nicht-da.hrm"));
    }

    void savedFileLoadsBack()
    {
        TTestHome home(false);
        TPA7000 pa;
        QVERIFY(pa.Load(TestData("hrm/s710_cycling-metric.hrm")));
        // The header, phase indices and steps are changed before saving so that the reload can
        // show each was written.
        pa.PHeader()->RuhePuls = 44;
        pa.PHeader()->Startzeit = (8 * 3600 + 5 * 60 + 7.25) / 86400.0;
        pa.SetLastPreLoadIndex(0);
        pa.SetLastMainLoadIndex(3);
        pa.Step(1)->Laktat = 2.37;
        pa.Step(1)->Leistung = 175;
        pa.AddNewStep()->Zeitpunkt = 30; // out of order: Save sorts
        const QString file = home.File("neu/unter/lauf.hrm");
        QVERIFY2(pa.Save(file), qPrintable(pa.LastError()));

        const QByteArray bytes = readAll(file);
        // The start time is written with hundredths of a second, and the date of the loaded file
        // is kept.
        QVERIFY(bytes.startsWith("[Params]\r\nVersion=106\r\nMonitor=11\r\nSMode=00000000\r\nDate=20021120\r\n"
                                 "StartTime=08:05:07.25\r\n"));
        // A blank line comes before [HRData], and each sample line has a tab after the heart rate.
        QVERIFY(bytes.contains("\r\n\r\n[HRData]\r\n101\t"));

        TPA7000 back;
        QVERIFY2(back.Load(file), qPrintable(back.LastError()));
        QCOMPARE(back.HFValues(), pa.HFValues());
        QCOMPARE(back.Header().RuhePuls, 44);
        QCOMPARE(back.Header().Abtastrate, 15);
        QVERIFY(qAbs(back.Header().Startzeit - pa.Header().Startzeit) < 1e-9);
        QCOMPARE(back.LastPreLoadIndex(), 0);
        QCOMPARE(back.LastMainLoadIndex(), 3);
        QCOMPARE(back.StepCount(), pa.StepCount());
        // The step added at 30 s comes first after saving, because Save sorts the steps by time.
        QCOMPARE(back.Step(0)->Zeitpunkt, 30);
        for (int i = 0; i < pa.StepCount(); ++i) {
            QCOMPARE(back.Step(i)->Zeitpunkt, pa.Step(i)->Zeitpunkt);
            QCOMPARE(back.Step(i)->Laktat, pa.Step(i)->Laktat);
            QCOMPARE(back.Step(i)->Leistung, pa.Step(i)->Leistung);
        }
        // The written SMode marks no second column.
        QVERIFY(back.Header().PolarSMode.none());
        QCOMPARE(back.SpeedValue(1), 0.0);

        // An empty path is refused.
        QVERIFY(!pa.Save(QString()));
    }

    void stepOperations()
    {
        TPA7000 pa;
        for (int t : {300, 100, 200, 100}) {
            T_PA7000Step s;
            s.Zeitpunkt = t;
            // HF is used to record each step's order of insertion so the sorted order can be read
            // back.
            s.HF = pa.StepCount();
            pa.AddStep(s);
        }
        pa.SortbyTime();
        QList<int> order;
        for (int i = 0; i < pa.StepCount(); ++i)
            order << pa.Step(i)->HF;
        QCOMPARE(order, QList<int>({1, 3, 2, 0})); // equal times keep their order
        // TotalLength is a fraction of a day: 300 s is 300/86400.
        QCOMPARE(pa.TotalLength(), 300 / 86400.0);
        QCOMPARE(pa.TimePointAtStep(2), 100.0);
        // An index past the last step gives nullptr.
        QVERIFY(pa.Step(4) == nullptr);
        pa.SetLastMainLoadIndex(2);
        // Deleting index 9, past the end, still returns four steps, and the test expects the
        // main-load index to be reset to −1.
        QCOMPARE(pa.DeleteStep(9), 4);
        QCOMPARE(pa.LastMainLoadIndex(), -1);
        // DeleteStep returns the number of steps left.
        QCOMPARE(pa.DeleteStep(0), 3);
    }

    void averageHeartRateBeforeEachStep()
    {
        TPA7000 pa;
        // EndPreLoad=0 makes step 0 the pre-load step; HFMeanTime=20 with a 5 s interval gives a
        // window of four intervals back from each lap.
        QVERIFY(
            pa.LoadFromBytes(hrm("Interval=5\r\nHFMeanTime=20",
                                 "[IntPhaseIndex]\r\nEndPreLoad=0\r\n"
                                 "[IntTimes]\r\n0:01:00.0\r\n0\r\n0\r\n0\r\n0\r\n0:00:10.0\r\n0\r\n0\r\n0\r\n0\r\n"
                                 "0:00:05.0\r\n0\r\n0\r\n0\r\n0\r\n"
                                 "[HRData]\r\n" +
                                     QByteArray("100\r\n").repeated(8) + "110\r\n0\r\n120\r\n131\r\n140\r\n99\r\n")));
        // Laps at 60 s, 10 s and 5 s are ordered by time on load, so Step(2) is the lap at 60 s.
        QCOMPARE(pa.StepCount(), 3);
        pa.CalcAverageHR();
        // Step at 60 s: samples 8 … 12 (110, 0, 120, 131, 140); the 0 is left out.
        QCOMPARE(pa.Step(2)->HF, qRound((110 + 120 + 131 + 140) / 4.0));
        // Step at 10 s reaches back before the recording; step at 5 s too: left alone.
        QCOMPARE(pa.Step(0)->HF, 0);
        QCOMPARE(pa.Step(1)->HF, 0);
        QCOMPARE(pa.Header().RuhePuls, 0); // the pre-load step's HF
    }

    void progressIsReported()
    {
        TPA7000 pa;
        int last = -1, calls = 0;
        pa.OnReadData = [&](TPA7000 *, int percent) {
            QVERIFY(percent >= last);
            last = percent;
            ++calls;
        };
        QVERIFY(pa.Load(TestData("hrm/s410-sample.hrm")));
        // s410-sample has 110 samples and reports progress 110 times, never going down and ending
        // at 100.
        QCOMPARE(calls, 110);
        QCOMPARE(last, 100);
    }
};

QTEST_GUILESS_MAIN(TestHrm)
#include "test_hrm.moc"
