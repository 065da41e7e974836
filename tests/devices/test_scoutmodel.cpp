// SPDX-License-Identifier: GPL-3.0-or-later
// The analyser's tests in memory, the decoding of its memory image and the simulated download.
#include "devices/lactatescout.h"
#include "devices/lactatescoutimage.h"
#include "devices/scoutimagebuilder.h"
#include "frame/displayformats.h"
#include "frame/numbers.h"

#include <QSignalSpy>
#include <QTest>
#include <numeric>

namespace {
// Fixed start time for the built test records. The description check looks for its time of day,
// 10:15:30.
const QDateTime Start(QDate(2016, 5, 2), QTime(10, 15, 30));
// Decoding time passed to every decode call as a day number. A record whose date bytes are
// unusable receives exactly this value, so tests can compare it for equality.
constexpr double Now = 45000.5;

// Collects the measurement count of each decoded test in list order, so a whole decode can be
// checked with one QCOMPARE against the expected sizes.
QList<int> testSizes(const TLactateScoutTestList &Tests)
{
    QList<int> sizes;
    for (const auto &t : Tests)
        sizes << t->CountMeasurements();
    return sizes;
}

// Rebuilds the test with one measurement per entry of Phases, using the entry as the phase type.
void fillPhases(TLactateScoutTest &Test, const QList<int> &Phases)
{
    // Clearing first means the test holds only the listed phases, whatever it held before.
    Test.Clear();
    for (int typ : Phases) {
        PLactateScoutMeasurement m = Test.AddMeasurement();
        m->Typ = quint8(typ);
        // Status 1 is one of the two statuses that ScoutStatusIsValue accepts in the rows below,
        // so every filled measurement counts as a measured value.
        m->Status = 1;
    }
}
} // namespace

class TestScoutModel : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all slots. Expected texts such as "12,35 mmol/l", and row names such as
    // "lactate 30,1", rely on the comma separator set here.
    void initTestCase() { SetDecimalSeparator(QLatin1Char(',')); }

    void decodeSplitsTests_data();
    void decodeSplitsTests();
    void decodeRecordFields();
    void decodeYearRule_data();
    void decodeYearRule();
    void badDateBytesGetTheDecodingTime_data();
    void badDateBytesGetTheDecodingTime();
    void decodeIgnoresShortAndTrailingBytes();
    void impossibleRecordsAreNoMeasurements_data();
    void impossibleRecordsAreNoMeasurements();
    void erasedOrRandomMemoryShowsNoImpossibleValue();

    void phaseIndexes_data();
    void phaseIndexes();
    void descriptions();
    void datesInTheProgramsLanguage();
    void listOperations();

    void simulatedDownload();
    void simulationIsRepeatableWithSeed();
};

void TestScoutModel::decodeSplitsTests_data()
{
    // Each row pairs a built memory image with the measurement count of every test the decoder
    // should make from it.
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QList<int>>("sizes");

    // An image with no record added decodes to no test at all.
    QTest::newRow("all unused") << TScoutImageBuilder().Image() << QList<int>();
    // The phases 1, 2, 2, 3 end on a flagged record and form a test of 4. The following phase-0
    // record stands alone as a test of 1.
    QTest::newRow("1,2,2,3 with end flag, then a single")
        << TScoutImageBuilder().AddTest({1, 2, 2, 3}, Start).AddTest({0}, Start).Image() << QList<int>{4, 1};
    // The three unused slots between the single records produce neither a test nor a measurement.
    QTest::newRow("singles each make a test")
        << TScoutImageBuilder().AddTest({0}, Start).AddTest({0}, Start).AddUnused(3).AddTest({0}, Start).Image()
        << QList<int>{1, 1, 1};
    {
        // A test without end flag runs on into the next one until a record marked last.
        TScoutImageBuilder b;
        b.AddTest({1, 2}, Start).AddTest({2, 3}, Start);
        // Record 1 is the last record of the first test. Clearing its end flag makes the decoder
        // read on through 2, 3, giving one test of 4.
        b.Record(1).EndFlag = false;
        QTest::newRow("missing end flag joins tests") << b.Image() << QList<int>{4};
    }
    {
        // An unused slot (Status 0) of the running phase is skipped; one with phase 0 ends it.
        TScoutImageBuilder b;
        b.AddTest({1, 2}, Start);
        b.Record(1).EndFlag = false;
        // The gap keeps its default status and takes the running phase 2, so it is skipped. The
        // first test therefore gets 1, 2, 2, 3, four measurements.
        TScoutRecord gap;
        gap.Typ = 2;
        b.AddRecord(gap).AddTest({2, 3}, Start).AddTest({1}, Start);
        // This is the single phase-1 record just added. Without its end flag, only the phase-0
        // unused slot that follows ends it, giving a test of 1 before the final 2, 3.
        b.Record(b.Count() - 1).EndFlag = false;
        b.AddUnused().AddTest({2, 3}, Start);
        QTest::newRow("unused slots inside tests") << b.Image() << QList<int>{4, 1, 2};
    }
    {
        TScoutImageBuilder b;
        // Every one of the ScoutRecordCount slots holds a single, so the decoder must handle a
        // full memory without running past its end.
        for (int i = 0; i < ScoutRecordCount; ++i)
            b.AddTest({0}, Start);
        QTest::newRow("all 250 slots used") << b.Image() << QList<int>(ScoutRecordCount, 1);
    }
}

void TestScoutModel::decodeSplitsTests()
{
    QFETCH(QByteArray, image);
    QFETCH(QList<int>, sizes);
    TLactateScoutTestList tests;
    QStringList log;
    // The return value is the number of records turned into measurements. The log receives the
    // decoder's messages.
    const int written = DecodeScoutImage(image, tests, Now, &log);
    QCOMPARE(testSizes(tests), sizes);
    // The written count must equal the sum of the test sizes, so skipped and unused slots are
    // never counted.
    QCOMPARE(written, int(std::accumulate(sizes.begin(), sizes.end(), 0)));
    // QStringList::count of a string counts exact matches, so the decoder must log one "Adding
    // test" line per test.
    QCOMPARE(log.count(QStringLiteral("Adding test")), sizes.size());
    for (const auto &t : tests)
        QCOMPARE(t->Title(), QString());
}

void TestScoutModel::decodeRecordFields()
{
    // Builds one record with every field set, encodes it and decodes it again, checking the byte
    // layout as well as the round trip.
    TScoutRecord r;
    r.ID = 0x1234;
    r.Steplength = 300;
    r.Status = 6;
    r.Typ = 3;
    r.StartFlag = true;
    r.EndFlag = true;
    r.LactateTenths = 0x7B; // bytes 0x7B 0x00
    r.Temperatur = 37;
    r.SetDate(QDateTime(QDate(2016, 12, 31), QTime(23, 59, 58)));
    const QByteArray bytes = r.Bytes();
    // Byte 4 packs both flags as 0x80 and 0x40, Typ 3 shifted to 0x30 and Status 6 in the low
    // bits.
    QCOMPARE(quint8(bytes.at(4)), quint8(0x80 | 0x40 | 0x30 | 0x06));
    // The lactate is stored low byte first: 0x7B, 0x00 is 123 tenths, which decodes to 12.3 mmol/l
    // below.
    QCOMPARE(quint8(bytes.at(5)), quint8(0x7B));
    QCOMPARE(quint8(bytes.at(6)), quint8(0x00));
    // The year 2016 is written as 0x16, its two last digits read as hex digits.
    QCOMPARE(quint8(bytes.at(13)), quint8(0x16));

    // Offset 0 selects the first record in the byte array. Now is used only if the date cannot be
    // read.
    const TLactateScoutMeasurement m = DecodeScoutRecord(bytes, 0, Now);
    QCOMPARE(m.ID, quint16(0x1234));
    QCOMPARE(m.steplength, quint16(300));
    QCOMPARE(m.Status, quint8(6));
    QCOMPARE(m.Typ, quint8(3));
    QCOMPARE(m.StartFlag, quint8(1));
    QCOMPARE(m.EndFlag, quint8(1));
    QCOMPARE(m.value, 12.3);
    QCOMPARE(m.Temperatur, quint16(37));
    QCOMPARE(ScoutDateTimeOf(m.Date), QDateTime(QDate(2016, 12, 31), QTime(23, 59, 58)));
}

void TestScoutModel::decodeYearRule_data()
{
    // The year byte holds two digits as hex. In these rows 0x90 to 0x99 map to the 1990s, while
    // 0x00 to 0x89 map to 2000 onwards, so 0x89 is 2089 and 0x90 is 1990.
    QTest::addColumn<int>("yearByte");
    QTest::addColumn<int>("year");
    QTest::newRow("0x95") << 0x95 << 1995;
    QTest::newRow("0x16") << 0x16 << 2016;
    QTest::newRow("0x00") << 0x00 << 2000;
    QTest::newRow("0x89") << 0x89 << 2089;
    QTest::newRow("0x90") << 0x90 << 1990;
    QTest::newRow("0x99") << 0x99 << 1999;
}

void TestScoutModel::decodeYearRule()
{
    QFETCH(int, yearByte);
    QFETCH(int, year);
    TScoutRecord r;
    r.Status = 1;
    // The rest of the date is valid first, so that only the overwritten year byte can change the
    // result.
    r.SetDate(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    r.DateBytes[5] = quint8(yearByte);
    const TLactateScoutMeasurement m = DecodeScoutRecord(r.Bytes(), 0, Now);
    QCOMPARE(ScoutDateTimeOf(m.Date), QDateTime(QDate(year, 2, 3), QTime(4, 5, 6)));
}

void TestScoutModel::badDateBytesGetTheDecodingTime_data()
{
    // Index picks one of the six date bytes, from second (0) to year (5). Each byte has a digit
    // above 9 or lies outside its field's range. 0x31 is invalid only because April has 30 days.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("byte");
    QTest::newRow("second 0x5A") << 0 << 0x5A;
    QTest::newRow("minute 0x60") << 1 << 0x60;
    QTest::newRow("hour 0x24") << 2 << 0x24;
    QTest::newRow("day 0x00") << 3 << 0x00;
    QTest::newRow("day 0x31 in April") << 3 << 0x31;
    QTest::newRow("month 0x13") << 4 << 0x13;
    QTest::newRow("month 0xF1") << 4 << 0xF1;
    QTest::newRow("year 0xA0") << 5 << 0xA0;
}

void TestScoutModel::badDateBytesGetTheDecodingTime()
{
    QFETCH(int, index);
    QFETCH(int, byte);
    TScoutImageBuilder b;
    // The three records start at 8:00 on 10 April 2016, and only record 1 gets the spoiled byte.
    b.AddTest({1, 2, 3}, QDateTime(QDate(2016, 4, 10), QTime(8, 0)));
    b.Record(1).DateBytes[index] = quint8(byte);
    TLactateScoutTestList tests;
    QStringList log;
    QCOMPARE(DecodeScoutImage(b.Image(), tests, Now, &log), 3);
    QCOMPARE(testSizes(tests), QList<int>{3});
    // The bad record keeps its place in the test but takes the decoding time and the
    // invalid-record status instead of being dropped.
    QCOMPARE(tests[0]->Measurement(1)->Date, Now);
    QCOMPARE(tests[0]->Measurement(1)->Status, ScoutInvalidRecord);
    // The next record still has its own date, six minutes after the start, so one bad date does
    // not spread to its neighbours.
    QCOMPARE(ScoutDateTimeOf(tests[0]->Measurement(2)->Date), QDateTime(QDate(2016, 4, 10), QTime(8, 6)));
    QVERIFY(log.contains(QStringLiteral("Record 1 has no valid date, using the current date")));
}

void TestScoutModel::decodeIgnoresShortAndTrailingBytes()
{
    // A full image of singles lets the bytes after the last record be set to non-zero values.
    TScoutImageBuilder b;
    for (int i = 0; i < ScoutRecordCount; ++i)
        b.AddTest({0}, Start);
    QByteArray image = b.Image();
    image.replace(3500, 4, "\xC1\xC2\xC3\xC4"); // the four bytes after the last record
    TLactateScoutTestList tests;
    // Those trailing bytes must not turn into an extra record, so the count stays at
    // ScoutRecordCount.
    QCOMPARE(DecodeScoutImage(image, tests, Now), ScoutRecordCount);
    // The builder's ID on the last slot is ScoutRecordCount, so the last decoded record really is
    // the last slot.
    QCOMPARE(tests.back()->Measurement(0)->ID, quint16(ScoutRecordCount));

    // A cut image yields its whole records only.
    tests.clear();
    // Three whole records plus five bytes of a fourth give 3. The partial record is dropped.
    QCOMPARE(DecodeScoutImage(image.left(3 * ScoutRecordSize + 5), tests, Now), 3);
    tests.clear();
    // An empty image writes nothing and adds no test.
    QCOMPARE(DecodeScoutImage(QByteArray(), tests, Now), 0);
    QVERIFY(tests.empty());
}

void TestScoutModel::impossibleRecordsAreNoMeasurements_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("lactateTenths");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<bool>("badDate");
    // Shown is the status the decoder should report for the record, given the stored status,
    // lactate, temperature and date.
    QTest::addColumn<int>("shown");
    QTest::newRow("possible") << 1 << 45 << 22 << false << 1;
    QTest::newRow("failed measurement stays") << 6 << 0 << 22 << false << 6;
    // Rows mark lactate above 300 tenths (30,0 mmol/l), a 255 degree temperature, status 9 or a
    // bad date as impossible. Status 6 is kept even with a lactate of 0.
    QTest::newRow("lactate 6553,5") << 1 << 65535 << 22 << false << int(ScoutInvalidRecord);
    QTest::newRow("lactate 30,1") << 2 << 301 << 22 << false << int(ScoutInvalidRecord);
    QTest::newRow("lactate 30,0") << 2 << 300 << 22 << false << 2;
    QTest::newRow("255 degrees") << 1 << 45 << 255 << false << int(ScoutInvalidRecord);
    QTest::newRow("no value state") << 9 << 45 << 22 << false << int(ScoutInvalidRecord);
    QTest::newRow("no date") << 1 << 45 << 22 << true << int(ScoutInvalidRecord);
}

void TestScoutModel::impossibleRecordsAreNoMeasurements()
{
    QFETCH(int, status);
    QFETCH(int, lactateTenths);
    QFETCH(int, temperature);
    QFETCH(bool, badDate);
    QFETCH(int, shown);
    TScoutRecord r;
    r.Status = quint8(status);
    r.LactateTenths = quint16(lactateTenths);
    r.Temperatur = quint8(temperature);
    r.SetDate(Start);
    if (badDate)
        r.DateBytes[4] = 0x13;
    const TLactateScoutMeasurement m = DecodeScoutRecord(r.Bytes(), 0, Now);
    QCOMPARE(int(m.Status), shown);
    // Only statuses 1 and 2 count as values here, so an impossible record never shows a number.
    QCOMPARE(ScoutStatusIsValue(m.Status), shown == 1 || shown == 2);
    if (shown == int(ScoutInvalidRecord))
        QCOMPARE(ScoutStatusText(m.Status), QStringLiteral("ungültiger Datensatz"));
}

// Erased flash is an empty memory; random bytes give no value no analyser can measure.
void TestScoutModel::erasedOrRandomMemoryShowsNoImpossibleValue()
{
    TLactateScoutTestList tests;
    // Erased flash, where every byte is 0xFF, must decode to no test at all.
    QCOMPARE(DecodeScoutImage(QByteArray(ScoutImageSize, '\xFF'), tests, Now), 0);
    QVERIFY(tests.empty());

    QByteArray random(ScoutImageSize, '\0');
    // A linear congruential generator with a fixed seed gives the same noise on every run. The
    // high byte is taken because the low bits of such a generator repeat quickly.
    quint32 x = 12345;
    for (char &c : random)
        c = char((x = x * 1103515245u + 12345u) >> 24);
    DecodeScoutImage(random, tests, Now);
    int values = 0, records = 0;
    for (const auto &t : tests)
        for (int i = 0; i < t->CountMeasurements(); ++i) {
            const TLactateScoutMeasurement &m = *t->Measurement(i);
            ++records;
            if (!ScoutStatusIsValue(m.Status))
                continue;
            ++values;
            // Any noise record accepted as a value must lie in 0 to 30 mmol/l and at most 50 °C,
            // and must carry a real date rather than the fallback time.
            QVERIFY2(m.value >= 0 && m.value <= 30 && m.Temperatur <= 50 && m.Date != Now,
                     qPrintable(QStringLiteral("%1 mmol/l, %2 °C").arg(m.value).arg(m.Temperatur)));
        }
    // The noise must yield over 100 records, yet fewer than one in twenty of them may count as a
    // value.
    QVERIFY(records > 100);
    QVERIFY2(values < records / 20, qPrintable(QString::number(values)));
}

void TestScoutModel::phaseIndexes_data()
{
    // Both lists in these rows are consistent with one rule. Phase 1 counts indexes 0 up to its
    // last index. Phase 2 counts from there to its last index. Phase 3 counts the rest: in
    // "1,2,1,2,3" that gives 0 + 1 = 1, 3 − 0 = 3 and 5 − 1 − 3 = 1.
    QTest::addColumn<QList<int>>("phases");
    QTest::addColumn<QList<int>>("lastIndex"); // IndexOfLastPhase(0..3)
    QTest::addColumn<QList<int>>("counts");    // CountMeasurementsPhase(1..3)

    QTest::newRow("1,1,2,2,3") << QList<int>{1, 1, 2, 2, 3} << QList<int>{-1, 1, 3, 4} << QList<int>{2, 2, 1};
    QTest::newRow("1,2,2,3 ") << QList<int>{1, 2, 2, 3} << QList<int>{-1, 0, 2, 3} << QList<int>{1, 2, 1};
    // The search stops at the first change to the next phase.
    QTest::newRow("1,2,1,2,3") << QList<int>{1, 2, 1, 2, 3} << QList<int>{-1, 0, 3, 4} << QList<int>{1, 3, 1};
    QTest::newRow("recovery only") << QList<int>{3, 3} << QList<int>{-1, -1, -1, 1} << QList<int>{0, 0, 2};
    // A lone phase-0 record is the last of phase 0, yet the expected counts place it under phase
    // 3, the remainder after no phase-2 record.
    QTest::newRow("single") << QList<int>{0} << QList<int>{0, -1, -1, -1} << QList<int>{0, 0, 1};
    QTest::newRow("empty") << QList<int>{} << QList<int>{-1, -1, -1, -1} << QList<int>{0, 0, 0};
}

void TestScoutModel::phaseIndexes()
{
    QFETCH(QList<int>, phases);
    QFETCH(QList<int>, lastIndex);
    QFETCH(QList<int>, counts);
    TLactateScoutTest test;
    fillPhases(test, phases);
    for (int phase = 0; phase < 4; ++phase)
        QCOMPARE(test.IndexOfLastPhase(phase), lastIndex.at(phase));
    for (int phase = 1; phase <= 3; ++phase)
        QCOMPARE(test.CountMeasurementsPhase(phase), counts.at(phase - 1));
    // Phases outside 1 to 3 never count any measurement.
    QCOMPARE(test.CountMeasurementsPhase(0), 0);
    QCOMPARE(test.CountMeasurementsPhase(4), 0);
}

void TestScoutModel::descriptions()
{
    TLactateScoutTest test;
    test.SetTitle(QStringLiteral("Rad"));
    // A test without measurements has date 0.
    QCOMPARE(test.DateTime(), 0.0);
    const double date = ScoutDayNumber(Start);
    const int statuses[] = {1, 2, 6, 0, 3, 7, 9};
    for (int status : statuses) {
        PLactateScoutMeasurement m = test.AddMeasurement();
        m->Status = quint8(status);
        m->value = 12.345;
        // The count already includes the new measurement, so the dates run from date + 1 to date +
        // 7. Measurement 0 is then set back to date, which makes it both the first and the
        // earliest.
        m->Date = date + test.CountMeasurements();
    }
    test.Measurement(0)->Date = date;
    // The value 12.345 is shown with two decimals and the comma separator. Statuses 1 and 2 show
    // the value. Statuses 6, 0, 3 and 7 show a fixed German text, while 9 and an index out of
    // range show nothing.
    QCOMPARE(test.DescriptionMeasurement(0), QStringLiteral("12,35 mmol/l"));
    QCOMPARE(test.DescriptionMeasurement(1), QStringLiteral("12,35 mmol/l"));
    QCOMPARE(test.DescriptionMeasurement(2), QStringLiteral("Messwert zu hoch"));
    QCOMPARE(test.DescriptionMeasurement(3), QStringLiteral("unbenutzt"));
    QCOMPARE(test.DescriptionMeasurement(4), QStringLiteral("Diagnose: Hardware"));
    QCOMPARE(test.DescriptionMeasurement(5), QStringLiteral("Messwert zu niedrig"));
    QCOMPARE(test.DescriptionMeasurement(6), QString());
    QCOMPARE(test.DescriptionMeasurement(7), QString());
    QCOMPARE(test.DescriptionMeasurement(-1), QString());

    QCOMPARE(test.DateTime(), date);
    // The description joins the title, the first measurement's date and time, and the measurement
    // count in parentheses.
    const QString description = test.Description();
    QVERIFY2(description.startsWith(QStringLiteral("Rad ")), qPrintable(description));
    QVERIFY2(description.endsWith(QStringLiteral(" (7)")), qPrintable(description));
    QVERIFY2(description.contains(QStringLiteral("10:15:30")), qPrintable(description));

    QCOMPARE(ScoutPhaseText(2), QStringLiteral("Hauptbelastung"));
    QCOMPARE(ScoutPhaseColor(3), 0xFF8282); // light blue, blue-green-red
    QCOMPARE(ScoutPhaseColor(1), 0xB8FFB8);
    // A phase outside 1 to 3 has colour 0.
    QCOMPARE(ScoutPhaseColor(4), 0);
}

void TestScoutModel::listOperations()
{
    TLactateScoutTest test;
    const int statuses[] = {1, 6, 2, 0, 1};
    for (int i = 0; i < 5; ++i) {
        PLactateScoutMeasurement m = test.AddMeasurement();
        QCOMPARE(m->value, 0.0);
        m->ID = quint16(i);
        m->Status = quint8(statuses[i]);
        m->Temperatur = quint16(20 + i);
        m->StartFlag = 1;
    }
    // The mean covers all five measurements whatever their status: (20 + 21 + 22 + 23 + 24) / 5 =
    // 22.
    QCOMPARE(test.MeanTemperature(), 22.0);
    QVERIFY(!test.Measurement(5));
    // Deleting at an index out of range returns 0 and leaves the count unchanged.
    QCOMPARE(test.DeleteMeasurement(5), 0);
    QCOMPARE(test.DeleteMeasurement(-1), 0);
    QCOMPARE(test.CountMeasurements(), 5);

    TLactateScoutTest copy;
    copy.SetTitle(QStringLiteral("kept"));
    copy.AddMeasurement();
    // Assign replaces the one measurement already present with copies of the five source
    // measurements, but keeps copy's own title.
    copy.Assign(&test);
    QCOMPARE(copy.Title(), QStringLiteral("kept"));
    QCOMPARE(copy.CountMeasurements(), 5);
    QCOMPARE(copy.Measurement(4)->Temperatur, quint16(24));
    QCOMPARE(copy.Measurement(4)->StartFlag, quint8(1));
    // The copies are separate objects, so changing one test never changes the other.
    QVERIFY(copy.Measurement(0) != test.Measurement(0));
    copy.Assign(&copy);
    QCOMPARE(copy.CountMeasurements(), 5);

    // Removing drops the status 6 and 0 measurements, which leaves IDs 0, 2 and 4.
    test.RemoveInvalidMeasurements();
    QList<int> ids;
    for (int i = 0; i < test.CountMeasurements(); ++i)
        ids << test.Measurement(i)->ID;
    QCOMPARE(ids, (QList<int>{0, 2, 4}));
    // On success the count left after deleting is returned, here 3 − 1 = 2.
    QCOMPARE(test.DeleteMeasurement(1), 2);
    test.Clear();
    QCOMPARE(test.CountMeasurements(), 0);
    // An empty test gives a mean of 0 instead of dividing by zero.
    QCOMPARE(test.MeanTemperature(), 0.0);

    // Assigning from null empties the test.
    copy.Assign(nullptr);
    QCOMPARE(copy.CountMeasurements(), 0);
}

void TestScoutModel::simulatedDownload()
{
    TLactateScout scout;
    scout.SetRandom([](int) { return 2; }); // never replaces a status
    scout.SetSimulation(true);
    // The spies record signals emitted during Open and ReadData, so their counts are checked
    // straight after each call.
    QSignalSpy info(&scout, &TLactateScout::OnProductInfoComplete);
    QSignalSpy progress(&scout, &TLactateScout::OnReadDataProgress);
    QSignalSpy done(&scout, &TLactateScout::OnDataComplete);
    QVERIFY(scout.Open());
    QCOMPARE(info.count(), 1);
    QCOMPARE(scout.ProductVersion(), QStringLiteral("1.23"));
    QCOMPARE(scout.ProductID(), QStringLiteral("0000Simu"));

    const double before = ScoutDayNumber(QDateTime::currentDateTime());
    scout.ReadData();
    QCOMPARE(done.count(), 1);
    // Progress is emitted 100 times, and the emission at position 37 carries 37, so the values run
    // from 0 to 99.
    QCOMPARE(progress.count(), 100);
    QCOMPARE(progress.at(37).at(0).toDouble(), 37.0);
    QCOMPARE(scout.CountLactateTest(), 10);
    QVERIFY(!scout.DataComplete());
    QCOMPARE(scout.WrittenSets, 0);
    for (int i = 0; i < 10; ++i) {
        const TLactateScoutTest *t = scout.LactateScoutTest(i);
        // Each simulated test holds 10 measurements: 1 in phase 1, 6 in phase 2 and 3 in phase 3.
        // Their IDs run on as 10 × test + index.
        QCOMPARE(t->CountMeasurements(), 10);
        QCOMPARE(t->CountMeasurementsPhase(1), 1);
        QCOMPARE(t->CountMeasurementsPhase(2), 6);
        QCOMPARE(t->CountMeasurementsPhase(3), 3);
        QCOMPARE(t->Measurement(9)->ID, quint16(10 * i + 9));
        // Measurement 5 of test i lies i hours plus 15 minutes after the download time, as a day
        // number, within 5 seconds.
        QVERIFY(qAbs(t->Measurement(5)->Date - (before + (3600.0 * i + 900) / 86400)) < 5.0 / 86400);
    }
    // Test 2: e^(j/1.7) * 0.2 + 1, then down by e^(j/1.2) / 1000 from the previous value.
    const TLactateScoutTest *t = scout.LactateScoutTest(2);
    QCOMPARE(t->Measurement(0)->value, 1.2);
    // For j = 6, e^(6/1.7) ≈ 34.1, times 0.2 plus 1 is 7.82. Then 7.82 − e^(7/1.2)/1000 ≈ 7.82 −
    // 0.34 = 7.48. Values are compared at two decimals.
    QCOMPARE(t->Measurement(6)->value, 7.82);
    QCOMPARE(t->Measurement(7)->value, 7.48);
    QCOMPARE(t->Measurement(9)->value, 4.88);
    QVERIFY(!scout.LactateScoutTest(10));

    // A draw of 1 in 12 replaces the status by a second draw.
    QList<int> draws{1, 6};
    // The first draw of 1 replaces measurement 0's status with the next draw, 6. All later draws
    // return 5, so measurement 1 keeps status 1.
    scout.SetRandom([&draws](int) { return draws.isEmpty() ? 5 : draws.takeFirst(); });
    scout.ReadData();
    QCOMPARE(scout.LactateScoutTest(0)->Measurement(0)->Status, quint8(6));
    QCOMPARE(scout.LactateScoutTest(0)->Measurement(1)->Status, quint8(1));
}

void TestScoutModel::simulationIsRepeatableWithSeed()
{
    // A fresh scout is made for each download, so nothing carries over between the two runs except
    // the seed.
    auto download = [](quint32 Seed) {
        TLactateScout scout;
        scout.SetSimulation(true);
        scout.SetRandomSeed(Seed);
        scout.ReadData();
        QList<int> statuses;
        for (int i = 0; i < scout.CountLactateTest(); ++i)
            for (int j = 0; j < scout.LactateScoutTest(i)->CountMeasurements(); ++j)
                statuses << scout.LactateScoutTest(i)->Measurement(j)->Status;
        return statuses;
    };
    const QList<int> first = download(7);
    QCOMPARE(first.size(), 100);
    // The same seed must reproduce all 100 statuses in order.
    QCOMPARE(download(7), first);
    QVERIFY(first.count(1) < 100); // some of 100 draws hit 1 in 12
}

// The analyser's dates read as every other date of the program, whatever the system's locale.
void TestScoutModel::datesInTheProgramsLanguage()
{
    const double day = ScoutDayNumber(QDateTime(QDate(2016, 2, 3), QTime(4, 5, 6)));
    // ApplyDisplayFormats changes the program's formats, and ScoutDateTimeText follows them: month
    // first for the United States, day first for Germany. The German formats stay set after this
    // slot.
    ApplyDisplayFormats(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(ScoutDateTimeText(day), QStringLiteral("02/03/2016 04:05:06"));
    ApplyDisplayFormats(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(ScoutDateTimeText(day), QStringLiteral("03.02.2016 04:05:06"));
}

// Runs every private slot in declaration order with a QCoreApplication and no GUI. The moc include
// is needed because the Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestScoutModel)
#include "test_scoutmodel.moc"
