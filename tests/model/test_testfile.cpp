// SPDX-License-Identifier: GPL-3.0-or-later
// The test file: round trip, the old forms the reader converts, damaged files, the backup,
// cancel and progress, header-only reads.
#include "test_testfile_fixtures.h"
#include "testhome.h"

#include "frame/folders.h"
#include "frame/numbers.h"
#include "model/personfields.h"
#include "model/test.h"
#include "model/testfile.h"
#include "model/trainingplan.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns the text of a file only when it starts with the little-endian UTF-16 byte order mark FF
// FE, and an empty string otherwise, so text checks on a file in any other form fail instead of
// matching misread characters. After the two mark bytes, each pair of bytes is one code unit. An
// odd trailing byte is dropped by the division: 11 bytes give the mark plus 4 units.
QString fileText(const QString &Path)
{
    QByteArray bytes = ReadBytes(Path);
    if (!bytes.startsWith("\xFF\xFE"))
        return QString();
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

// Builds bytes in the form the writer uses: the FF FE mark followed by the string's code units in
// host byte order. Tests use it to write edited file text back to disk.
QByteArray utf16(const QString &Text)
{
    QByteArray bytes("\xFF\xFE", 2);
    // Each QChar is two bytes, so "ab" gives 2 + 4 = 6 bytes in all.
    bytes.append(reinterpret_cast<const char *>(Text.utf16()), Text.size() * 2);
    return bytes;
}

// Compares counts before elements, so the loops never index past the shorter plan: a failed
// QCOMPARE returns from this helper at once. Such a failure still marks the running test as
// failed, but the calling test function goes on after the helper returns.
void comparePlans(const TTrainingPlan &A, const TTrainingPlan &B)
{
    QCOMPARE(A.CountTB(), B.CountTB());
    for (int i = 0; i < A.CountTB(); ++i)
        QVERIFY(*A.ZoneAt(i) == *B.ZoneAt(i));
    QCOMPARE(A.CountTE(), B.CountTE());
    for (int i = 0; i < A.CountTE(); ++i)
        QVERIFY(*A.DayAt(i) == *B.DayAt(i));
    QCOMPARE(A.Date(), B.Date());
    QCOMPARE(A.Border(), B.Border());
    QCOMPARE(A.Comment(), B.Comment());
    QCOMPARE(A.Name(), B.Name());
}

// Everything the file stores; CHO and Prot of records are not stored.
void compareStored(TTest &A, TTest &B)
{
    // Steps and raw values are compared one by one, with the index as the failure message, so a
    // mismatch names the entry that differs.
    QVERIFY(A.Header() == B.Header());
    QCOMPARE(A.Steps().Count(), B.Steps().Count());
    for (int i = 0; i < A.Steps().Count(); ++i)
        QVERIFY2(*A.Steps().Items(i) == *B.Steps().Items(i), qPrintable(QString::number(i)));
    QCOMPARE(A.CountRawData(), B.CountRawData());
    for (int i = 0; i < A.CountRawData(); ++i)
        QVERIFY2(*A.RawValue(i) == *B.RawValue(i), qPrintable(QString::number(i)));
    QCOMPARE(A.HBEndIndex(), B.HBEndIndex());
    QCOMPARE(A.Model(), B.Model());
    QCOMPARE(A.LoadUnit(), B.LoadUnit());
    QCOMPARE(A.RawDataHBEndTime(), B.RawDataHBEndTime());
    // Of the five named points only the Zeit member is compared.
    QCOMPARE(A.IANS().Zeit, B.IANS().Zeit);
    QCOMPARE(A.IAS().Zeit, B.IAS().Zeit);
    QCOMPARE(A.AE().Zeit, B.AE().Zeit);
    QCOMPARE(A.AT().Zeit, B.AT().Zeit);
    QCOMPARE(A.RCP().Zeit, B.RCP().Zeit);
    QVERIFY(A.CrossLineLow() == B.CrossLineLow());
    QVERIFY(A.CrossLineHigh() == B.CrossLineHigh());
    QVERIFY(A.SollWerte() == B.SollWerte());
    // The plan goes through the same helper, so zones, days and the plan's own fields take part in
    // every stored-data comparison.
    comparePlans(A.TrainingPlan(), B.TrainingPlan());
}

} // namespace

// Each private slot is one QtTest case, run in declaration order after initTestCase. All files go
// into one temporary folder, and several cases pass subfolder names such as "rt/" without creating
// them, so Save is expected to create missing folders.
class TestTestfile : public QObject
{
    Q_OBJECT

private:
    // Removed with its contents when the test object is destroyed, so nothing written here
    // outlives the run.
    QTemporaryDir FDir;
    QString path(const QString &Name) const { return FDir.filePath(Name); }

private slots:
    // The comma separator stays set for every later case. Checks such as "Weight=72,5" and
    // "ValueTime20=1,5" depend on it, while the point-decimal fixtures check that '.' is read as
    // well.
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        SetDecimalSeparator(QLatin1Char(','));
    }

    void roundTripKeepsEverythingStored()
    {
        TTest saved;
        FillCompleteTest(saved);
        QString error;
        // Save takes a path, a progress sink and an error out-parameter. On failure it returns
        // false and fills the error, which becomes the failure message here.
        QVERIFY2(saved.Save(path(QStringLiteral("rt/complete.itf")), nullptr, &error), qPrintable(error));
        QCOMPARE(saved.Filename(), path(QStringLiteral("rt/complete.itf")));

        TTest loaded;
        // Load reads from the object's Filename, so that must be set before the call. The first
        // argument false asks for a full read rather than a header-only one.
        loaded.SetFilename(saved.Filename());
        QVERIFY2(loaded.Load(false, nullptr, &error), qPrintable(error));
        compareStored(saved, loaded);
        // The loaded plan takes the test file's name as its own file name.
        QCOMPARE(loaded.TrainingPlan().Filename(), saved.Filename());
        QVERIFY(loaded.CrosslinesSetManually()); // 1000 vs 700: lines as the model places them

        // The form of the file: UTF-16 LE, the program's decimal separator, line breaks of
        // texts kept on one line, the plan's zone count in General.
        const QString text = fileText(saved.Filename());
        // [General] comes first, with the version and then the zone count, which matches the two
        // zone sections [TZ0] and [TZ1] checked below.
        QVERIFY(text.startsWith(QLatin1String("[General]\r\nVersion=4020\r\nCountTZ=2\r\n")));
        QVERIFY(text.contains(QLatin1String("\r\nWeight=72,5\r\n")));
        // Line breaks become the token <CRLF>, while '=', ';' and brackets inside a value are
        // written as they stand. The round trip above shows that such a value reads back
        // unchanged.
        QVERIFY(text.contains(QLatin1String(
            "\r\nTestRemarks=Erste Zeile<CRLF>zweite Zeile = mit Gleichheitszeichen; und [Klammern]\r\n")));
        QVERIFY(text.contains(QLatin1String("\r\nFATValue1=0,29\r\n")));
        QVERIFY(text.contains(QLatin1String("\r\nValueDev20=30\r\nValueTime20=1,5\r\n")));
        const QStringList order{
            QStringLiteral("[Header]"),    QStringLiteral("[Main values]"), QStringLiteral("[Model]"),
            QStringLiteral("[Load Unit]"), QStringLiteral("[SetValues]"),   QStringLiteral("[RawValues]"),
            QStringLiteral("[TZ0]"),       QStringLiteral("[TZ1]"),         QStringLiteral("[Training Schedule]"),
            QStringLiteral("[Day2]")};
        // Each section must appear after the one before it. The first search must give a position
        // above 0, which holds because [General] comes before [Header].
        qsizetype at = 0;
        for (const QString &section : order) {
            const qsizetype next = text.indexOf(section);
            QVERIFY2(next > at, qPrintable(section));
            at = next;
        }
    }

    // An IAS placed by hand is stored, so the next evaluation keeps it. A file without the key
    // reads as before, and a reader passes over a key it does not know.
    void manualIASIsStoredAndOptional()
    {
        const QString file = path(QStringLiteral("manual/ias.itf"));
        TTest saved;
        FillCompleteTest(saved);
        saved.SetManual_IAS(true);
        QVERIFY(saved.Save(file));
        const QString text = fileText(file);
        // The key sits after the RCPTime line and before [Model], so it is written among the main
        // values.
        const qsizetype key = text.indexOf(QLatin1String("\r\nManualIAS=1\r\n"));
        QVERIFY(key > text.indexOf(QLatin1String("\r\nRCPTime=")));
        QVERIFY(key < text.indexOf(QLatin1String("[Model]")));
        TTest loaded;
        loaded.SetFilename(file);
        QVERIFY(loaded.Load(false));
        QVERIFY(loaded.Manual_IAS());

        // Saved without the hand-placed IAS, a reload takes that back.
        saved.SetManual_IAS(false);
        // Save without a path writes to the file the test was last saved to.
        QVERIFY(saved.Save());
        QVERIFY(fileText(file).contains(QLatin1String("\r\nManualIAS=0\r\n")));
        // Reloads into an object that already holds a test, so the values read from the file must
        // replace the old ones.
        QVERIFY(loaded.Load(false));
        QVERIFY(!loaded.Manual_IAS());

        // A file written before the key existed, and one with a key from a later version.
        QString old = text;
        // The old form drops the key line. The later form adds an unknown key after it, which must
        // be skipped without failing the load.
        old.remove(QLatin1String("ManualIAS=1\r\n"));
        QString later = text;
        later.replace(QLatin1String("ManualIAS=1\r\n"), QLatin1String("ManualIAS=1\r\nFutureKey=abc\r\n"));
        for (const QString &variant : {old, later}) {
            QVERIFY(WriteBytes(file, utf16(variant)));
            TTest read;
            read.SetFilename(file);
            QString error;
            QVERIFY2(read.Load(false, nullptr, &error), qPrintable(error));
            // Only the later form still holds ManualIAS=1, so only that one reads back with the
            // flag set.
            QCOMPARE(read.Manual_IAS(), variant == later);
            // Setting the saved flag to the same value lets compareStored check every other stored
            // value of the variant too.
            saved.SetManual_IAS(variant == later);
            compareStored(saved, read);
        }
        // Without the key the flag keeps what it had, as every value the file does not hold.
        loaded.SetManual_IAS(true);
        QVERIFY(WriteBytes(file, utf16(old)));
        QVERIFY(loaded.Load(false));
        QVERIFY(loaded.Manual_IAS());
    }

    void writerStoresNoTextThatWouldNotReadBack()
    {
        TTest saved;
        FillLargeTest(saved, 4, 3);
        // NaN, positive infinity and negative infinity are placed in three different kinds of
        // values. The load must still succeed, and the first two are checked to read back as 0.
        saved.RawValue(1)->HF = std::nan("");
        saved.Steps().Items(2)->Lactat = INFINITY;
        saved.SetIANS(WithTime(saved.IANS(), -INFINITY));
        QVERIFY(saved.Save(path(QStringLiteral("nan.itf"))));
        TTest loaded;
        loaded.SetFilename(saved.Filename());
        QString error;
        QVERIFY2(loaded.Load(false, nullptr, &error), qPrintable(error));
        QCOMPARE(loaded.RawValue(1)->HF, 0.0);
        QCOMPARE(loaded.Steps().Items(2)->Lactat, 0.0);
    }

    // In this fixture call the second number is the step count and the third the raw value count,
    // so this test has four steps and no raw values. The large fixture builds no plan zones, so
    // neither CountTZ nor the schedule section may appear.
    void planWithoutZonesWritesNoPlanSections()
    {
        TTest saved;
        FillLargeTest(saved, 4, 0);
        QVERIFY(saved.Save(path(QStringLiteral("noplan.itf"))));
        const QString text = fileText(saved.Filename());
        QVERIFY(!text.contains(QLatin1String("CountTZ")));
        QVERIFY(!text.contains(QLatin1String("[Training Schedule]")));
        // An empty raw list still writes its section, with a count of 0.
        QVERIFY(text.contains(QLatin1String("[RawValues]\r\nCount=0\r\n")));
    }

    // Heart rates, body fat, test date and crossing lines written with "." used to read as 0.
    void pointDecimalsReadEverywhere()
    {
        TTest test;
        test.SetFilename(TestData(QStringLiteral("itf/point_decimals.itf")));
        QString error;
        // The program separator is ',' here, so every value below also shows that '.' is accepted
        // as a decimal point.
        QVERIFY2(test.Load(false, nullptr, &error), qPrintable(error));
        QCOMPARE(test.Steps().Count(), 4);
        QCOMPARE(test.Steps().Items(2)->HF, 145.5);
        QCOMPARE(test.Steps().Items(2)->Lactat, 2.35);
        QCOMPARE(test.Steps().Items(3)->HF, 171.25);
        QCOMPARE(test.Steps().Items(1)->FAT, 0.35);
        QCOMPARE(test.Steps().Items(1)->Borg, 9);
        QCOMPARE(test.Header().FAT, 14.5);
        QCOMPARE(test.Header().Testdatum, 45321.5);
        QCOMPARE(test.Header().GebDat, 31234.25);
        QCOMPARE(test.Header().Gewicht, 68.5);
        QCOMPARE(test.CrossLineLow().StartPoint.X, 60.5);
        QCOMPARE(test.CrossLineHigh().EndPoint.Y, 8.5);
        QCOMPARE(test.RawValue(0)->HF, 120.5);
        QCOMPARE(test.RawValue(1)->HF, 145.5);
        QCOMPARE(test.RawValue(1)->Lactat, 2.35);
        QCOMPARE(test.RawDataHBEndTime(), 0.00625);
        QCOMPARE(test.IANS().Zeit, 450.5);
        QCOMPARE(test.SollWerte()[mgu_HR], 160.5);
        QCOMPARE(test.Model(), tm_mader);
    }

    void oldFormsAreConverted()
    {
        TTest test;
        test.SetFilename(TestData(QStringLiteral("itf/old_format.itf")));
        QString error;
        QVERIFY2(test.Load(false, nullptr, &error), qPrintable(error));
        QCOMPARE(test.LoadUnit(), mgu_Actkmh);    // stored 1 = km/h
        // Stored as a day fraction and multiplied by 86400: 0,0125 × 86400 = 1080 seconds.
        QCOMPARE(test.RawValue(0)->Zeit, 1080.0); // 0,0125 days
        // The same factor applies to the next value: 0.0126 × 86400 = 1088.64 seconds.
        QCOMPARE(test.RawValue(1)->Zeit, 0.0126 * 86400);
        QCOMPARE(test.HBEndIndex(), 3);        // missing: the number of steps
        QCOMPARE(test.MainSteps().Count(), 2); // the views stop at the last step
        QCOMPARE(test.RecoverySteps().Count(), 0);
        QCOMPARE(test.Steps().Items(1)->Borg, 0); // BorgValue missing
        QCOMPARE(test.Steps().Items(2)->Zeit, 360.0);
        QCOMPARE(test.Model(), tm_dickhuthBike);
        QCOMPARE(test.Header().Maennlich, true);
        QCOMPARE(test.Header().Gewicht, 0.0);
    }

    // Only a file whose raw times all lie below 1 holds day fractions; a value in the first
    // second of a recording in seconds stays where it is, load after load.
    void subSecondRawTimesStay()
    {
        TTest saved;
        FillLargeTest(saved, 3, 3);
        // One value is below 1 and one is negative, but the value at index 2 keeps its time of 3.
        // So not every time lies below 1, and no value may be turned from a day fraction into
        // seconds.
        saved.RawValue(0)->Zeit = 0.8;
        saved.RawValue(1)->Zeit = -2;
        QVERIFY(saved.Save(path(QStringLiteral("breath.itf"))));
        // Each round loads, checks and saves again, so a conversion made by either load would show
        // on the second read.
        for (int round = 0; round < 2; ++round) {
            TTest loaded;
            loaded.SetFilename(saved.Filename());
            QVERIFY(loaded.Load(false));
            QCOMPARE(loaded.RawValue(0)->Zeit, 0.8);
            QCOMPARE(loaded.RawValue(1)->Zeit, -2.0);
            QCOMPARE(loaded.RawValue(2)->Zeit, 3.0);
            QVERIFY(loaded.Save());
        }
    }

    // A full load and a header-only load of the same stored number can give different units: 0, 1
    // and the out-of-range 200 are mapped differently in each case. The mph and km-per-minute
    // values read back as stored.
    void loadUnitMigration_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("headerOnly");
        QTest::addColumn<int>("expected");
        QTest::newRow("0 full") << 0 << false << int(mgu_ActWatt);
        QTest::newRow("1 full") << 1 << false << int(mgu_Actkmh);
        QTest::newRow("0 header-only") << 0 << true << int(mgu_none);
        QTest::newRow("1 header-only") << 1 << true << int(mgu_Datetime);
        QTest::newRow("mph full") << int(mgu_mph) << false << int(mgu_mph);
        QTest::newRow("mph header-only") << int(mgu_mph) << true << int(mgu_mph);
        QTest::newRow("kpm full") << int(mgu_kpm_min) << false << int(mgu_kpm_min);
        // 200 is not one of the unit values. The cast in the test writes it into the file anyway.
        QTest::newRow("no unit full") << 200 << false << int(mgu_ActWatt);
        QTest::newRow("no unit header-only") << 200 << true << int(mgu_none);
    }
    void loadUnitMigration()
    {
        QFETCH(int, stored);
        QFETCH(bool, headerOnly);
        QFETCH(int, expected);
        TTest saved;
        FillLargeTest(saved, 3, 2);
        saved.SetLoadUnit(TMeasUnit(stored));
        QVERIFY(saved.Save(path(QStringLiteral("unit.itf"))));
        TTest loaded;
        loaded.SetFilename(saved.Filename());
        QVERIFY(loaded.Load(headerOnly));
        QCOMPARE(int(loaded.LoadUnit()), expected);
    }

    // The low line runs from (60, 1) to (lowEndX, 2) and the high line from (highStartX, 2) to
    // (1000, 8). Lines that are all 0, or whose ends meet at 640, count as placed by the model. A
    // low end at 900 that lies past a high start at 540 counts as set by hand.
    void crossingLinesManualOrPlaced_data()
    {
        QTest::addColumn<double>("lowEndX");
        QTest::addColumn<double>("highStartX");
        QTest::addColumn<bool>("manual");
        QTest::newRow("new test, all 0") << 0.0 << 0.0 << false;
        QTest::newRow("ends meet") << 640.0 << 640.0 << false;
        QTest::newRow("extended by the model") << 900.0 << 540.0 << true;
    }
    void crossingLinesManualOrPlaced()
    {
        QFETCH(double, lowEndX);
        QFETCH(double, highStartX);
        QFETCH(bool, manual);
        TTest saved;
        FillLargeTest(saved, 3, 0);
        saved.SetCrossLineLow({{60, 1}, {lowEndX, 2}});
        saved.SetCrossLineHigh({{highStartX, 2}, {1000, 8}});
        // Both the saved and the loaded object start with the opposite of the expected flag. A
        // flag that was stored in the file, or kept from before the load, would then fail, so the
        // flag must come from the line coordinates. This holds for a header-only load and a full
        // one alike.
        saved.SetCrosslinesSetManually(!manual);
        QVERIFY(saved.Save(path(QStringLiteral("lines.itf"))));
        for (bool headerOnly : {true, false}) {
            TTest loaded;
            loaded.SetFilename(saved.Filename());
            loaded.SetCrosslinesSetManually(!manual);
            QVERIFY(loaded.Load(headerOnly));
            QCOMPARE(loaded.CrosslinesSetManually(), manual);
            QVERIFY(loaded.CrossLineLow() == saved.CrossLineLow());
            QVERIFY(loaded.CrossLineHigh() == saved.CrossLineHigh());
        }
    }

    // Each row replaces one value in the point-decimal fixture with text that is not a valid
    // number for its key, and names the key the error must mention.
    void numberThatDoesNotConvertFailsTheLoad_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("key");
        QTest::newRow("letter in a heart rate") << "HRValue2=145.5"
                                                << "HRValue2=14S,5"
                                                << "HRValue2";
        QTest::newRow("two separators in a lactate") << "LactateValue1=1.2"
                                                     << "LactateValue1=1.2.5"
                                                     << "LactateValue1";
        QTest::newRow("raw heart rate") << "ValueHF1=145.5"
                                        << "ValueHF1=1O5"
                                        << "ValueHF1";
        QTest::newRow("raw device") << "ValueDev1=10"
                                    << "ValueDev1=ten"
                                    << "ValueDev1";
        // 300 parses as a number but lies outside the byte range 0 to 255, so the load must still
        // refuse it.
        QTest::newRow("device beyond a byte") << "ValueDev1=10"
                                              << "ValueDev1=300"
                                              << "ValueDev1";
        QTest::newRow("test date") << "Testdate=45321.5"
                                   << "Testdate=12.03.2024"
                                   << "Testdate";
        QTest::newRow("crossing line") << "XINGLinesLow.End.x=700.5"
                                       << "XINGLinesLow.End.x=7OO"
                                       << "XINGLinesLow.End.x";
        QTest::newRow("step count") << "Count=4"
                                    << "Count=vier"
                                    << "Count";
        // The section header is part of the search text, so only the raw value count is changed
        // and not the step count of the same name.
        QTest::newRow("raw count") << "[RawValues]\r\nCount=2"
                                   << "[RawValues]\r\nCount=2x"
                                   << "Count";
        // A Borg value must be a whole number, so a fraction is refused even though it is a valid
        // decimal.
        QTest::newRow("borg with a fraction") << "BorgValue1=9"
                                              << "BorgValue1=9,5"
                                              << "BorgValue1";
        QTest::newRow("target value") << "Unit12=160.5"
                                      << "Unit12=160 W"
                                      << "Unit12";
        QTest::newRow("load unit") << "LoadUnitIndex=4"
                                   << "LoadUnitIndex=Watt"
                                   << "LoadUnitIndex";
    }
    void numberThatDoesNotConvertFailsTheLoad()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, key);
        // The fixture is read and written back as UTF-8. The contains check confirms that the text
        // to replace is present before the file is damaged.
        const QString source = QString::fromUtf8(ReadBytes(TestData(QStringLiteral("itf/point_decimals.itf"))));
        QVERIFY(source.contains(from));
        const QString file = path(QStringLiteral("bad.itf"));
        // Copies the const source so that replace, which works in place, can change it.
        QVERIFY(WriteBytes(file, QString(source).replace(from, to).toUtf8()));
        const QByteArray before = ReadBytes(file);

        TTest test;
        // Fills the test with 5 steps, 7 raw values and a known athlete name first, so that any
        // partial load would show in the checks below.
        FillLargeTest(test, 5, 7, QStringLiteral("vorher"));
        test.SetFilename(file);
        QString error;
        QVERIFY(!test.Load(false, nullptr, &error));
        // The error must name the file with native separators, the key followed by '=', and the
        // bad text after the last '='. For "HRValue2=14S,5" that text is "14S,5", and for the raw
        // count row it is "2x".
        QVERIFY2(error.contains(QDir::toNativeSeparators(file)), qPrintable(error));
        QVERIFY2(error.contains(key + QLatin1Char('=')), qPrintable(error));
        QVERIFY2(error.contains(to.mid(to.lastIndexOf(QLatin1Char('=')) + 1)), qPrintable(error));
        // Nothing half-loaded: the test is as it was, the file untouched.
        QCOMPARE(test.Header().Sportler, QStringLiteral("vorher"));
        QCOMPARE(test.Steps().Count(), 5);
        QCOMPARE(test.CountRawData(), 7);
        QCOMPARE(ReadBytes(file), before);
    }

    void damagedFileGivesAClearError_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says");
        TTest full;
        FillCompleteTest(full);
        bool cancelled = false;
        // TestFileBytes returns what the writer would store, in memory, with no sink. cancelled is
        // its out-flag.
        const QByteArray good = TestFileBytes(full, nullptr, cancelled);
        const QString text =
            QString::fromUtf16(reinterpret_cast<const char16_t *>(good.constData() + 2), (good.size() - 2) / 2);
        // Keeps the mark plus two bytes per character that comes before the marker. A marker at
        // character 100 keeps the first 202 bytes.
        const auto cutAt = [&](const QString &Marker) { return good.left(2 + 2 * text.indexOf(Marker)); };
        // Cuts just before "=2,3" and adds one UTF-16 '2'. The last line then ends with no '=' and
        // no line break.
        QTest::newRow("cut inside a raw value line")
            << cutAt(QStringLiteral("=2,3")) + QByteArray("2\0", 2) << "endet mitten";
        // Cutting at the start of the line for raw value 31 leaves the count promising more
        // entries than the file holds.
        QTest::newRow("cut between raw values") << cutAt(QStringLiteral("ValueDev31=")) << "Eintrag 31 fehlt";
        QTest::newRow("cut inside the steps") << cutAt(QStringLiteral("LoadValue5=")) << "Eintrag 5 fehlt";
        QTest::newRow("cut after the header") << cutAt(QStringLiteral("[Main values]")) << "[Main values] fehlt";
        QTest::newRow("cut inside the plan") << cutAt(QStringLiteral("[TZ1]")) << "[TZ1] fehlt";
        // Dropping one byte leaves half a code unit at the end.
        QTest::newRow("cut in a character") << good.left(good.size() - 1) << "endet mitten";
        QTest::newRow("empty") << QByteArray() << "keine Testdatei";
        QByteArray garbage(4096, '\0');
        // Fills the buffer with reproducible bytes between 0 and 250. For example, i = 0 gives 13,
        // and i = 1 gives 7932 % 251 = 151.
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 7919 + 13) % 251);
        QTest::newRow("binary garbage") << garbage << "keine Testdatei";
        // The same bytes behind a valid mark decode as text but hold no sections, and must still
        // be refused as not a test file.
        QTest::newRow("garbage after a BOM") << QByteArray("\xFF\xFE", 2) + garbage << "keine Testdatei";
        // Both counts claim two billion entries with none present, and the error must name entry 0
        // as missing.
        QTest::newRow("count without values")
            << utf16(QStringLiteral(
                   "[Header]\r\n[Main values]\r\nCount=2000000000\r\n[RawValues]\r\nCount=2000000000\r\n"))
            << "Eintrag 0 fehlt";
    }
    void damagedFileGivesAClearError()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        const QString file = path(QStringLiteral("damaged.itf"));
        QVERIFY(WriteBytes(file, bytes));
        TTest test;
        // Prefilled with 3 steps, 2 raw values and a known name, which must all survive the failed
        // load.
        FillLargeTest(test, 3, 2, QStringLiteral("vorher"));
        test.SetFilename(file);
        QString error;
        QVERIFY(!test.Load(false, nullptr, &error));
        // The error must hold both the expected phrase and the file path in native form.
        QVERIFY2(error.contains(says) && error.contains(QDir::toNativeSeparators(file)), qPrintable(error));
        QCOMPARE(test.Header().Sportler, QStringLiteral("vorher"));
        QCOMPARE(test.CountRawData(), 2);
    }

    // A test cut anywhere in its training calendar is refused, so a later save cannot make the
    // loss of the rest permanent: every line end from the first zone to the last day.
    void cutInsideThePlanIsRefused()
    {
        const QByteArray whole = FileBytes(TestData(QStringLiteral("mainwindow/Mustermann, Max_2024_03_12.itf")));
        const QString text =
            QString::fromUtf16(reinterpret_cast<const char16_t *>(whole.constData() + 2), (whole.size() - 2) / 2);
        const QString file = path(QStringLiteral("cut.itf"));
        QVERIFY(WriteBytes(file, whole));
        TTest test;
        test.SetFilename(file);
        QString error;
        // The whole file must load first, so every failure below comes from the cut alone.
        QVERIFY2(test.Load(false, nullptr, &error), qPrintable(error));
        const int days = test.TrainingPlan().CountTE();
        QVERIFY(days > 10);
        int cuts = 0;
        // Starts at the '[' of [TZ0] and then moves to each line end. Each cut keeps the text up
        // to and including that character, written as 2 + 2 × (at + 1) bytes.
        for (qsizetype at = text.indexOf(QStringLiteral("[TZ0]")); at >= 0 && at + 2 < text.size();
             at = text.indexOf(QLatin1Char('\n'), at + 1)) {
            // Stops once the cut would keep all of the file's text apart from trailing whitespace,
            // because that file is complete.
            if (at + 1 >= text.trimmed().size())
                break;
            QVERIFY(WriteBytes(file, whole.left(2 + 2 * (at + 1))));
            TTest cut;
            cut.SetFilename(file);
            // On failure, shows the 40 characters before the cut point to locate it.
            QVERIFY2(!cut.Load(false, nullptr, &error), qPrintable(text.mid(at - 40, 40)));
            QVERIFY2(error.contains(QStringLiteral("unvollständig")), qPrintable(error));
            ++cuts;
        }
        // More than five cuts per plan day shows that the loop reached the days' lines and not
        // only the zone sections.
        QVERIFY(cuts > 5 * days);
    }

    void missingFileIsAnError()
    {
        TTest test;
        test.SetFilename(path(QStringLiteral("nowhere.itf")));
        QString error;
        QVERIFY(!test.Load(false, nullptr, &error));
        QVERIFY(error.contains(QLatin1String("nowhere.itf")));
        // A header-only read of a missing file fails as well.
        QVERIFY(!test.Load(true, nullptr, &error));
        // A new test holds 2 steps, and both failed loads leave it that way.
        QCOMPARE(test.Steps().Count(), 2); // still the new test
        // A folder given as the file name must also fail, with an error message.
        test.SetFilename(FDir.path());
        QVERIFY(!test.Load(false, nullptr, &error));
        QVERIFY(!error.isEmpty());
    }

    void encodingsOfOtherWriters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text =
            QStringLiteral("[Header]\r\nAthlete_Name=Jürgen Öztürk\r\n[Main values]\r\nCount=1\r\nHRValue0=99,5\r\n");
        // Writes the big-endian form by hand: the FE FF mark, then the high byte of each character
        // before its low byte.
        QByteArray be("\xFE\xFF", 2);
        for (QChar c : text)
            be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        QTest::newRow("UTF-16 LE") << utf16(text);
        QTest::newRow("UTF-16 BE") << be;
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        QTest::newRow("UTF-8") << text.toUtf8();
        // 'ü' and 'Ö' exist in Latin-1, so this row gives one byte per character. The name read
        // back distinguishes a correct decoding from a wrong one.
        QTest::newRow("Windows code page") << text.toLatin1();
    }
    void encodingsOfOtherWriters()
    {
        QFETCH(QByteArray, bytes);
        const QString file = path(QStringLiteral("encoding.itf"));
        QVERIFY(WriteBytes(file, bytes));
        for (bool headerOnly : {true, false}) {
            TTest test;
            test.SetFilename(file);
            QString error;
            QVERIFY2(test.Load(headerOnly, nullptr, &error), qPrintable(error));
            QCOMPARE(test.Header().Sportler, QStringLiteral("Jürgen Öztürk"));
            // A header-only read loads no steps, so the count shows which kind of read ran.
            QCOMPARE(test.Steps().Count(), headerOnly ? 0 : 1);
        }
    }

    void headerOnlyReadsHeaderAndLoadUnitOnly()
    {
        TTest saved;
        FillCompleteTest(saved);
        saved.SetLoadUnit(mgu_mph);
        QVERIFY(saved.Save(path(QStringLiteral("head.itf"))));
        TTest listed;
        listed.SetFilename(saved.Filename());
        // The model is set before the load. The check below shows that a header-only read leaves
        // it as it was.
        listed.SetModel(tm_user);
        QString error;
        QVERIFY2(listed.Load(true, nullptr, &error), qPrintable(error));
        QVERIFY(listed.Header() == saved.Header());
        QCOMPARE(listed.LoadUnit(), mgu_mph);
        // The crossing lines are read even when only the header is requested.
        QVERIFY(listed.CrossLineHigh() == saved.CrossLineHigh());
        QCOMPARE(listed.Steps().Count(), 0);
        QCOMPARE(listed.CountRawData(), 0);
        QCOMPARE(listed.Model(), tm_user);
        QCOMPARE(listed.TrainingPlan().CountTB(), 0);
    }

    // Listing a folder must not read the raw values: a damaged raw value does not disturb the
    // listing, and of a large file only the head is read.
    void headerOnlyStopsBeforeTheRawValues()
    {
        TTest saved;
        FillLargeTest(saved, 20, 20000);
        bool cancelled = false;
        QByteArray bytes = TestFileBytes(saved, nullptr, cancelled);
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        // The device position after the head is read shows how much was consumed. It must be under
        // a fiftieth of a file with 20000 raw values.
        const QByteArray head = ReadTestFileHead(device);
        QVERIFY2(device.pos() < bytes.size() / 50, qPrintable(QString::number(device.pos())));
        QVERIFY(!head.isEmpty());

        QString text =
            QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
        // Damages only the value of the last raw entry, which lies far past the head.
        text.replace(QRegularExpression(QStringLiteral("ValueHF19999=[^\r]*")), QStringLiteral("ValueHF19999=X"));
        const QString file = path(QStringLiteral("rawdamage.itf"));
        QVERIFY(WriteBytes(file, utf16(text)));
        TTest test;
        test.SetFilename(file);
        QString error;
        QVERIFY2(test.Load(true, nullptr, &error), qPrintable(error));
        // The header-only load ignores the damage and still gives the fixture's athlete name.
        QCOMPARE(test.Header().Sportler, QStringLiteral("Athlet"));
        QVERIFY(!test.Load(false, nullptr, &error));
        // The full read reaches the damaged value and reports the key with its value in quotes.
        QVERIFY2(error.contains(QLatin1String("ValueHF19999=\"X\"")), qPrintable(error));
    }

    void backupFollowsEveryCompletedSave()
    {
        const QString file = path(QStringLiteral("bk/athlete.itf"));
        const QString backup = path(QStringLiteral("bk/Backup/athlete.itf"));
        // The backup has the same name in a Backup folder next to the test file.
        QCOMPARE(TestBackupPath(file), backup);
        TTest test;
        FillCompleteTest(test);
        QVERIFY(test.Save(file));
        // The backup matches the file byte for byte after the first save and again after the
        // second save of changed data.
        QCOMPARE(ReadBytes(backup), ReadBytes(file));
        test.Steps().Items(3)->Lactat = 3.33;
        test.AddRawValue()->HF = 111;
        QVERIFY(test.Save());
        QCOMPARE(ReadBytes(backup), ReadBytes(file));
        TTest fromBackup;
        fromBackup.SetFilename(backup);
        QVERIFY(fromBackup.Load(false));
        QCOMPARE(fromBackup.Steps().Items(3)->Lactat, 3.33);
        // QDir::Files leaves the Backup folder out, so the check shows that saving leaves no other
        // file beside the test file.
        QCOMPARE(QDir(path(QStringLiteral("bk"))).entryList(QDir::Files), QStringList{QStringLiteral("athlete.itf")});
    }

    void cancelledSaveLeavesTheLastSave()
    {
        const QString file = path(QStringLiteral("cancel/athlete.itf"));
        TTest test;
        FillLargeTest(test, 10, 500);
        QVERIFY(test.Save(file));
        const QByteArray before = ReadBytes(file);

        T_TestHeader header = test.Header();
        header.Sportler = QStringLiteral("geändert");
        test.SetHeader(header);
        TRecordingSink sink;
        // The sink asks to cancel at the first report above 30 %.
        sink.Cancel = [](const TRecordingSink::TCall &Call) { return Call.Percent > 30; };
        QString error;
        // An empty path saves to the current file name. The changed athlete name would alter the
        // file if the save completed.
        QVERIFY(!test.Save(QString(), &sink, &error));
        QVERIFY2(error.contains(QLatin1String("abgebrochen")), qPrintable(error));
        QCOMPARE(ReadBytes(file), before);
        QCOMPARE(ReadBytes(TestBackupPath(file)), before);
        // Reports at 0 %, then before every 10th raw value, up to the cancel.
        QCOMPARE(sink.Calls.front().Percent, 0.0);
        QCOMPARE(sink.Calls.front().Text, QStringLiteral("Testdaten speichern"));
        // Reports fall on raw values 1, 11, 21 and so on, at index × 100 / 500 %. Value 141 gives
        // 28.2 %, so value 151 gives 30.2 %, the first above 30. That makes 16 such reports plus
        // the one at 0 %.
        QCOMPARE(sink.Calls.back().Percent, 151 * 100.0 / 500);
        QCOMPARE(int(sink.Calls.size()), 1 + 16);
    }

    void cancelledFirstSaveLeavesNoFile()
    {
        const QString file = path(QStringLiteral("first/new.itf"));
        TTest test;
        FillLargeTest(test, 5, 100);
        TRecordingSink sink;
        sink.Cancel = [](const TRecordingSink::TCall &Call) { return Call.Percent > 50; };
        // Cancelled at the first report above 50 % of 100 raw values. Neither the new file nor its
        // backup may then exist.
        QVERIFY(!test.Save(file, &sink));
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(!QFileInfo::exists(TestBackupPath(file)));
    }

    void saveReportsProgressToTheEnd()
    {
        TTest test;
        FillLargeTest(test, 5, 95);
        TRecordingSink sink;
        QVERIFY(test.Save(path(QStringLiteral("progress.itf")), &sink));
        // With 95 raw values, reports fall on values 1, 11 and so on up to 91, which makes 10. Add
        // the one at 0 % and a final one at 100 %, for 12 in all.
        QCOMPARE(int(sink.Calls.size()), 1 + 10 + 1);
        // The second report is for raw value 1: 100 / 95 ≈ 1.05 %.
        QCOMPARE(sink.Calls[1].Percent, 100.0 / 95);
        QCOMPARE(sink.Calls.back().Percent, 100.0);
    }

    void cancelledLoadKeepsHeaderAndSteps()
    {
        TTest saved;
        FillLargeTest(saved, 12, 400, QStringLiteral("Abbruch"));
        QVERIFY(saved.Save(path(QStringLiteral("loadcancel.itf"))));
        TTest test;
        test.SetFilename(saved.Filename());
        TRecordingSink sink;
        // Only level-2 reports, those made during the raw values, can cancel. With reports on
        // values 1, 51, 101 and so on out of 400, value 201 gives 50.25 %, the first above 40.
        sink.Cancel = [](const TRecordingSink::TCall &Call) { return Call.Level == 2 && Call.Percent > 40; };
        QString error;
        QVERIFY(!test.Load(false, &sink, &error));
        QVERIFY2(error.contains(QLatin1String("abgebrochen")), qPrintable(error));
        QCOMPARE(test.Header().Sportler, QStringLiteral("Abbruch"));
        QCOMPARE(test.Steps().Count(), 12);
        // Unlike a damaged file, a cancelled load keeps the header and steps already read and
        // drops only the raw values.
        QCOMPARE(test.CountRawData(), 0);
        // Level 1 at 0 %, then level 2 before every 50th raw value with the last time read.
        QCOMPARE(sink.Calls.front().Level, 1);
        QCOMPARE(sink.Calls.front().Percent, 0.0);
        QCOMPARE(sink.Calls[1].Text, QStringLiteral("Daten laden ... 0 sec"));
        QCOMPARE(sink.Calls[2].Text, QStringLiteral("Daten laden ... 50 sec"));
        // Raw value 51 of 400 gives 12.75 %.
        QCOMPARE(sink.Calls[2].Percent, 51 * 100.0 / 400);
    }

    // A new user finds the examples in the test list (header-only) and can open them.
    void shippedExamplesAreListedAndOpen()
    {
        TTestHome home;
        const QStringList files = QDir(DataFolder()).entryList({QStringLiteral("*.itf")}, QDir::Files);
        // Four example files are expected. Each must load header-only and fully, and each must
        // name a different athlete.
        QCOMPARE(files.size(), 4);
        QSet<QString> athletes;
        int withRawHeartRates = 0;
        for (const QString &name : files) {
            TTest listed;
            listed.SetFilename(DataFolder() + name);
            QString error;
            QVERIFY2(listed.Load(true, nullptr, &error), qPrintable(error));
            athletes << listed.Header().Sportler;
            TTest opened;
            opened.SetFilename(listed.Filename());
            QVERIFY2(opened.Load(false, nullptr, &error), qPrintable(error));
            QVERIFY(opened.MainStepCount() > 2);
            QVERIFY(opened.TrainingPlan().CountTB() > 0);
            // Counts examples with more than 100 raw values whose first value has Device 30.
            // Exactly one example must match.
            if (opened.CountRawData() > 100 && opened.RawValue(0)->Device == 30)
                ++withRawHeartRates;
        }
        QCOMPARE(athletes.size(), 4);
        QCOMPARE(withRawHeartRates, 1);
    }

    // The examples are written by the program's own writer: loading and saving one that was
    // not changed gives the same bytes (the remarks in the delimited form of the multi-line
    // texts, so they do not come back split into words).
    void shippedExamplesSaveUnchanged()
    {
        TTestHome home;
        const QStringList files = QDir(DataFolder()).entryList({QStringLiteral("*.itf")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString &name : files) {
            TTest test;
            test.SetFilename(DataFolder() + name);
            QString error;
            QVERIFY2(test.Load(false, nullptr, &error), qPrintable(error));
            const QString copy = path(QStringLiteral("examples/") + name);
            QVERIFY(test.Save(copy));
            // Loading and then saving an unchanged example must give exactly the bytes of the
            // shipped file.
            QVERIFY2(ReadBytes(copy) == ReadBytes(DataFolder() + name), qPrintable(name));
            // Each remark line is a sentence, not a word.
            for (const QString &line : SplitDelimited(test.Header().Bemerkung))
                QVERIFY2(line.contains(QLatin1Char(' ')), qPrintable(name + QStringLiteral(": ") + line));
        }
    }

    void saveFailureKeepsTheFile()
    {
        const QString folder = path(QStringLiteral("blocked"));
        QVERIFY(QDir().mkpath(folder));
        TTest test;
        FillLargeTest(test, 4, 10);
        // A file where the Backup folder belongs.
        QVERIFY(WriteBytes(folder + QStringLiteral("/Backup"), "not a folder"));
        QString error;
        QVERIFY(!test.Save(folder + QStringLiteral("/a.itf"), nullptr, &error));
        QVERIFY2(error.contains(QLatin1String("Backup")), qPrintable(error));
        // The failed save must not leave the test file itself behind.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/a.itf")));
        // A folder where the test file belongs.
        QVERIFY(QDir().mkpath(path(QStringLiteral("dirtarget/b.itf"))));
        QVERIFY(!test.Save(path(QStringLiteral("dirtarget/b.itf")), nullptr, &error));
        QVERIFY2(error.contains(QLatin1String("b.itf")), qPrintable(error));
    }
};

// Creates a core application without a GUI and runs every slot. The moc include is needed because
// this class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTestfile)
#include "test_testfile.moc"
