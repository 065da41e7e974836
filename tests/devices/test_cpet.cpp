// SPDX-License-Identifier: GPL-3.0-or-later
// CPET text exports read into the value table and the step table: languages, time formats,
// markers, predicted values, step detection with pauses, recovery ends and the 255 limit.
#include "devices/cpetreader.h"
#include "frame/numbers.h"
#include "testhome.h"

#include <QtTest>

namespace {
QByteArray header(bool Treadmill)
{
    return "Export\r\nBerg\r\nAnna\r\n01.02.1990\r\nweiblich\r\n61 kg\r\n170cm\r\n\r\n05.05.2024\r\n\r\n"
           "Ergometer:\t" +
           QByteArray(Treadmill ? "Laufband" : "Fahrrad") + "\r\n\r\n" +
           "t\tWR\tHR\tVCO2\tVO2\tBF\tVE\tRER\tLa\tEE\tO2HR\tEQO2\tVT\tv\tGrade\tRPM\tRRs\tRRd\tCHO\tFAT\tPROT\r\n\r\n\r\n";
}

// Two-digit minutes and seconds: 330 gives "05:30" and 599 gives "09:59". Minutes past 99 keep all
// their digits, since rightJustified pads but does not cut.
QByteArray mmss(int Seconds)
{
    return QByteArray::number(Seconds / 60).rightJustified(2, '0') + ":" +
           QByteArray::number(Seconds % 60).rightJustified(2, '0');
}

// A data line: time, load (column 2 or 14 on a treadmill), heart rate.
QByteArray row(int Seconds, double Load, bool Treadmill = false)
{
    // One field per column title, each "1" unless set below, so every column the reader parses
    // holds a number.
    QList<QByteArray> f(21, "1");
    f[0] = mmss(Seconds);
    f[Treadmill ? 13 : 1] = QByteArray::number(Load);
    // The heart rate rises by one every 30 s: 0 s gives 100 and 330 s gives 111.
    f[2] = QByteArray::number(100 + Seconds / 30);
    return f.join('\t');
}

QByteArray exportOf(const QList<QByteArray> &Data, bool Treadmill = false)
{
    // After the data come a blank line, the summary line "Zusammenfassung" and, after
    // "Zeitmittelung", five lines whose third field holds a predicted value; the line "d" has
    // none. The damaged-export cases cut or spoil these lines.
    return header(Treadmill) + Data.join("\r\n") + "\r\n\r\nZusammenfassung\r\n\r\nZeitmittelung\r\n" +
           "a\tb\t300\r\nb\tc\t190\r\nc\td\t4000\r\nd\r\ne\tf\t150\r\n";
}

std::vector<std::int32_t> ends(std::initializer_list<int> Rows)
{
    // StepEndPos is compared against this, so the list becomes a vector of the same element type.
    return std::vector<std::int32_t>(Rows);
}
} // namespace

class TestCpet : public QObject
{
    Q_OBJECT
private slots:
    // Expected texts such as "15,0" assume the decimal comma.
    void initTestCase() { SetDecimalSeparator(QLatin1Char(',')); }

    void germanAndEnglishExportsGiveIdenticalTables_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::newRow("decimal comma") << QChar(',');
        QTest::newRow("decimal point") << QChar('.');
    }
    void germanAndEnglishExportsGiveIdenticalTables()
    {
        QFETCH(QChar, separator);
        // The guard puts the comma back even when a QCOMPARE leaves the test early, so later tests
        // still see "15,0".
        SetDecimalSeparator(separator);
        const auto restore = qScopeGuard([] { SetDecimalSeparator(QLatin1Char(',')); });
        TCpetReader de, en;
        de.SetFilename(TestData("cpet/ergometer_de.txt"));
        en.SetFilename(TestData("cpet/ergometer_en.txt"));
        QVERIFY2(de.DoImport(), qPrintable(de.LastError()));
        QVERIFY2(en.DoImport(), qPrintable(en.LastError()));
        QCOMPARE(en.ValueGrid.RowCount(), de.ValueGrid.RowCount());
        QCOMPARE(en.ValueGrid.ColCount(), de.ValueGrid.ColCount());
        // Both the cell text and the object stored with each cell must match, row by row and
        // column by column.
        for (int r = 0; r < de.ValueGrid.RowCount(); ++r)
            for (int c = 0; c < de.ValueGrid.ColCount(); ++c) {
                QCOMPARE(en.ValueGrid.Cell(c, r), de.ValueGrid.Cell(c, r));
                QCOMPARE(en.ValueGrid.Object(c, r), de.ValueGrid.Object(c, r));
            }
        // Only the column count of the step table is compared; the cell loop then runs over the
        // German row count.
        QCOMPARE(en.StepGrid.ColCount(), de.StepGrid.ColCount());
        for (int r = 0; r < de.StepGrid.RowCount(); ++r)
            for (int c = 0; c < de.StepGrid.ColCount(); ++c) {
                QCOMPARE(en.StepGrid.Cell(c, r), de.StepGrid.Cell(c, r));
                QCOMPARE(en.StepGrid.Object(c, r), de.StepGrid.Object(c, r));
            }
        QCOMPARE(en.StepEndPos, de.StepEndPos);
        QCOMPARE(en.SollWerte, de.SollWerte);
        // Pointers to members let one loop compare all six phase positions.
        for (auto pos : {&TTestdaten::ReferenceStartPos, &TTestdaten::MainStartPos, &TTestdaten::MainEndPos,
                         &TTestdaten::AEPos, &TTestdaten::ATPos, &TTestdaten::RCPPos})
            QCOMPARE(en.Testdaten.*pos, de.Testdaten.*pos);
        QCOMPARE(en.Stammdaten.maennlich, true);
        QCOMPARE(de.Stammdaten.maennlich, true);
        QCOMPARE(en.Testdaten.Gewicht, de.Testdaten.Gewicht);
        // The cell text follows the separator in force, giving "15,0" or "15.0" for the same
        // export.
        QCOMPARE(de.ValueGrid.Cell(7, 1), QString("15") + separator + "0");
        QCOMPARE(de.SollWerte[mgu_VE], 120.5);
    }

    void readsTheGermanExport()
    {
        TCpetReader r;
        r.SetFilename(TestData("cpet/ergometer_de.txt"));
        QVERIFY2(r.DoImport(), qPrintable(r.LastError()));
        QCOMPARE(r.Stammdaten.Name, QString("Mustermann"));
        QCOMPARE(r.Stammdaten.Vorname, QString("Max"));
        QCOMPARE(r.Stammdaten.GebDat, QString("15.06.1980"));
        QCOMPARE(r.Testdaten.Gewicht, 75.5);
        QCOMPARE(r.Testdaten.Groesse, 181.0);
        QCOMPARE(r.Testdaten.Datum, QString("12.03.2024"));
        QCOMPARE(r.Testdaten.Ergometer, QString("FahrradErgometer"));
        QVERIFY(!r.Testdaten.Laufen);
        QCOMPARE(r.AthleteCaption(), QString("Mustermann, Max Geb. am:15.06.1980"));

        // Row 0 holds the titles and column 0 holds each row's number as text, so the 27 data rows
        // run from 1 to 27.
        QCOMPARE(r.CountRawValues(), 27);
        QCOMPARE(r.ValueGrid.Cell(0, 0), QString("0"));
        QCOMPARE(r.ValueGrid.Cell(2, 0), QString("WR"));
        QCOMPARE(r.ValueGrid.Cell(TCpetReader::PauseColumn, 0), QString("Pause"));
        QCOMPARE(r.ValueGrid.Cell(0, 27), QString("27"));
        QCOMPARE(r.ValueGrid.Cell(1, 3), QString("01:00"));
        // Row 3 reads 01:00 and row 27 reads 13:00, so RowSeconds gives that row's time in
        // seconds: 13 × 60 = 780.
        QCOMPARE(r.RowSeconds(27), 13 * 60);
        QCOMPARE(r.ValueGrid.Cell(7, 1), QString("15,0"));
        // A "-" and an empty field both read as zero.
        QCOMPARE(r.ValueGrid.Cell(9, 2), QString("0"));  // "-"
        QCOMPARE(r.ValueGrid.Cell(20, 5), QString("0")); // empty field

        QCOMPARE(r.Testdaten.ReferenceStartPos, 0);
        QCOMPARE(r.Testdaten.MainStartPos, 2);
        QCOMPARE(r.Testdaten.AEPos, 6);
        QCOMPARE(r.Testdaten.ATPos, 10);
        QCOMPARE(r.Testdaten.RCPPos, 12);
        QCOMPARE(r.Testdaten.MainEndPos, 14);

        // A step ends at the last row before each rise and at the drop into recovery; recovery
        // rows more than 60, 180 and 300 s after its start end one step each; the last row too.
        QCOMPARE(r.StepEndPos, ends({4, 6, 8, 10, 12, 14, 17, 21, 25, 27}));
        // The step table is the value table turned on its side. Column 0 holds the value titles
        // (row 3 is "HR", as column 3 of the value table is), and each of the 10 steps gets one
        // column holding the values of its end row; step 2 shows load 125.
        QCOMPARE(r.CountSteps(), 10);
        QCOMPARE(r.StepGrid.ColCount(), 11);
        QCOMPARE(r.StepGrid.Cell(1, 0), QString("Stufe 1"));
        QCOMPARE(r.StepGrid.Cell(0, 3), QString("HR"));
        QCOMPARE(r.StepGrid.Cell(2, 2), QString("125"));
        // Row 1 holds each step's end time. Step 2 ends at row 6, 150 s, with the seconds as the
        // cell's object; step 10 ends at row 27, shown as "13:00".
        QCOMPARE(r.StepGrid.Object(2, 1), 150);
        QCOMPARE(r.StepGrid.Cell(10, 1), QString("13:00"));
        QCOMPARE(r.StepGrid.Cell(3, TCpetReader::PauseColumn), QString("0"));

        QCOMPARE(r.SollWerte[mgu_ActWatt], 250.0);
        QCOMPARE(r.SollWerte[mgu_HR], 185.0);
        QCOMPARE(r.SollWerte[mgu_VO2], 3.45);
        QCOMPARE(r.SollWerte[mgu_VE], 120.5);
        // A value the export does not predict reads as zero.
        QCOMPARE(r.SollWerte[mgu_VCO2], 0.0);

        // Row colours follow the phases. Row 1 in the reference phase is green, row 3 in the main
        // phase white, row 4 (a step end) grey, and row 16 after MainEndPos 14 yellow.
        QCOMPARE(r.ValueRowColor(1), 0x00FF00);
        QCOMPARE(r.ValueRowColor(3), 0xFFFFFF);
        QCOMPARE(r.ValueRowColor(4), 0xC0C0C0);
        QCOMPARE(r.ValueRowColor(16), 0xFFFF00);
    }

    void timeFormats_data()
    {
        QTest::addColumn<QByteArray>("time");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("minutes:seconds") << QByteArray("12:30") << 750 << "12:30";
        // Hours are padded to two digits in the table text, as minutes and seconds are.
        QTest::newRow("hours:minutes:seconds") << QByteArray("1:02:03") << 3723 << "01:02:03";
        QTest::newRow("blanks removed") << QByteArray(" 12: 30") << 750 << "12:30";
    }
    void timeFormats()
    {
        QFETCH(QByteArray, time);
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QByteArray line = row(0, 100);
        // The first five bytes of the generated line are its "00:00" time field.
        line.replace(0, 5, time);
        TCpetReader r;
        QVERIFY2(r.DoImportFromBytes(exportOf({line})), qPrintable(r.LastError()));
        // With a single data line, that line is row 1.
        QCOMPARE(r.RowSeconds(1), seconds);
        QCOMPARE(r.ValueGrid.Cell(1, 1), text);
    }

    void markersAreNotRows()
    {
        QList<QByteArray> data;
        // "Test" after the first row marks the start of the main phase; like the recovery marker
        // it is a line of the export, not a row.
        data << row(0, 0) << "Test";
        for (int i = 1; i < 10; ++i)
            data << row(30 * i, 100);
        data << "\t\tErholung" << row(300, 0) << row(330, 0);
        TCpetReader r;
        QVERIFY2(r.DoImportFromBytes(exportOf(data)), qPrintable(r.LastError()));
        QCOMPARE(r.CountRawValues(), 12);
        // MainStartPos is the row before the "Test" marker, and MainEndPos is the last row before
        // "Erholung" (270 s).
        QCOMPARE(r.Testdaten.MainStartPos, 1);
        QCOMPARE(r.Testdaten.MainEndPos, 10);
        // Column 2 is the load; a marker read as a row would show some other value there.
        for (int i = 1; i <= 12; ++i)
            QVERIFY(r.ValueGrid.Cell(2, i) == "0" || r.ValueGrid.Cell(2, i) == "100");
        // Without an end marker the main phase ends at the last row.
        data.removeAt(11);
        QVERIFY(r.DoImportFromBytes(exportOf(data)));
        QCOMPARE(r.Testdaten.MainEndPos, 12);
        // The export has no AT marker, so ATPos stays 0.
        QCOMPARE(r.Testdaten.ATPos, 0);
    }

    void stepEndsAndPause()
    {
        // 100, 100, 125, 125, 150, 150, then load off for 40 s, then 150 again.
        QList<QByteArray> data;
        data << row(0, 0) << "Test";
        // Rows 2 to 13 fall at 10 to 120 s; row 1 at 0 s carries load 0.
        const int loads[] = {100, 100, 125, 125, 150, 150, 0, 0, 0, 0, 150, 150};
        int t = 10;
        for (int load : loads) {
            data << row(t, load);
            t += 10;
        }
        TCpetReader r;
        QVERIFY2(r.DoImportFromBytes(exportOf(data)), qPrintable(r.LastError()));
        // Rows 3 and 5 end steps before the rises and row 7 before the load drops to 0; row 13
        // ends one as the last row. Neither row 11, at the end of the pause, nor row 1, before the
        // first rise, ends a step.
        QCOMPARE(r.StepEndPos, ends({3, 5, 7, 13}));
        // The pause starts with row 8 (70 s) and ends with row 12 (110 s); the row before it holds it.
        QCOMPARE(r.ValueGrid.Cell(TCpetReader::PauseColumn, 7), QString("40"));
        QCOMPARE(r.StepGrid.Cell(3, TCpetReader::PauseColumn), QString("40"));
        // Rows inside the pause carry no pause of their own.
        QCOMPARE(r.ValueGrid.Cell(TCpetReader::PauseColumn, 9), QString("0"));
    }

    void recoveryStepEnds()
    {
        QList<QByteArray> data;
        // The English "Recovery" marker ends the main phase as "Erholung" does; rows 1 to 4 run
        // from 0 to 90 s.
        data << "Test" << row(0, 100) << row(30, 100) << row(60, 200) << row(90, 200) << "Recovery";
        // 33 recovery rows, numbered 5 to 37, from 100 to 420 s.
        for (int s = 100; s <= 420; s += 10)
            data << row(s, 0);
        TCpetReader r;
        QVERIFY2(r.DoImportFromBytes(exportOf(data)), qPrintable(r.LastError()));
        QCOMPARE(r.Testdaten.MainEndPos, 4);
        // Recovery starts at row 5 (100 s); rows 70, 190 and 310 s after it end steps at the
        // rows before them.
        QCOMPARE(r.StepEndPos, ends({2, 4, 11, 23, 35, 37}));
        // Row 12 is the first row more than 60 s after the recovery start, so the step ends at row
        // 11.
        QCOMPARE(r.RowSeconds(12) - r.RowSeconds(5), 70);
    }

    void stepDetectionStopsAt255()
    {
        // Loads 100, 100, 200, 200, 100, 100, … end a step every second row: 300 step ends.
        QList<QByteArray> data;
        data << "Test";
        // Row i+1 lies at i seconds; when i/2 is odd the load is 200, so the load changes every
        // second row.
        for (int i = 0; i < 600; ++i)
            data << row(i, (i / 2) % 2 ? 200 : 100);
        TCpetReader r;
        QVERIFY2(r.DoImportFromBytes(exportOf(data)), qPrintable(r.LastError()));
        // Step detection stops at 255 steps, and the step table has its title column beside them.
        QCOMPARE(r.CountSteps(), 255);
        QCOMPARE(int(r.StepEndPos.size()), 255);
        QCOMPARE(r.StepGrid.ColCount(), 256);
        QCOMPARE(r.StepGrid.Cell(255, 0), QString("Stufe 255"));
    }

    void treadmillUsesTheSpeedColumn()
    {
        QList<QByteArray> data;
        // Treadmill loads are speeds, written into field 13 under the title "v".
        data << "Test" << row(0, 8, true) << row(30, 8, true) << row(60, 10, true) << row(90, 10, true);
        TCpetReader r;
        QVERIFY2(r.DoImportFromBytes(exportOf(data, true)), qPrintable(r.LastError()));
        QVERIFY(r.Testdaten.Laufen);
        // A value-table column is the field index plus one, since column 0 holds the row number:
        // field 13 becomes column 14.
        QCOMPARE(r.LoadColumn(), 14);
        // Row 2 ends the step before the rise from 8 to 10; row 4 ends one as the last row.
        QCOMPARE(r.StepEndPos, ends({2, 4}));
    }

    // Without a summary line the layout has no rows of values: that is no test to import.
    void exportWithoutSummaryFails()
    {
        QByteArray bytes = exportOf({row(0, 100), row(30, 100)});
        bytes.replace("Zusammenfassung", "Ende");
        TCpetReader r;
        QVERIFY(!r.DoImportFromBytes(bytes));
        QVERIFY2(r.LastError().contains("enthält aber keine Messwertzeilen"), qPrintable(r.LastError()));
        // The failed import leaves neither rows nor steps behind.
        QCOMPARE(r.CountRawValues(), 0);
        QCOMPARE(r.CountSteps(), 0);
    }

    void damagedExportsFailNamingTheLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("where");
        QByteArray badLoad = exportOf({row(0, 100), row(30, 100)});
        badLoad.replace("00:30\t100", "00:30\tviel");
        QByteArray badTime = exportOf({row(0, 100), row(30, 100)});
        // A one-digit minute field is refused, though the hour of "1:02:03" may have one digit.
        badTime.replace("00:30", "0:30");
        QByteArray noPredicted = exportOf({row(0, 100)});
        // Keeps only the first two predicted-value lines, so the rest is reported as missing.
        noPredicted.truncate(noPredicted.indexOf("c\td\t4000"));
        QByteArray badPredicted = exportOf({row(0, 100)});
        // The error quotes the bad predicted text in straight double quotes, unlike the row
        // errors.
        badPredicted.replace("b\tc\t190", "b\tc\tn/a");
        QByteArray noTitles = exportOf({row(0, 100)});
        noTitles.replace("t\tWR\tHR", "Zeit?\tWR\tHR");
        QTest::newRow("header cut short") << QByteArray("Export\r\nBerg\r\nAnna\r\n") << "Zeile 3 „Anna“ passt nicht";
        QTest::newRow("no title row") << noTitles << "Zeile 13 „Zeit?";
        QTest::newRow("load") << badLoad << "Zeile 17, Spalte „WR“: „viel“ ist keine Zahl.";
        QTest::newRow("time") << badTime << "Zeile 17, Spalte „t“: „0:30“ ist keine Zeitangabe.";
        QTest::newRow("predicted missing") << noPredicted << "fehlt";
        QTest::newRow("predicted value") << badPredicted << "\"n/a\"";
    }
    void damagedExportsFailNamingTheLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, where);
        TCpetReader r;
        // The message names the file without its directory.
        r.SetFilename("/tmp/spiro.txt");
        QVERIFY(!r.DoImportFromBytes(bytes));
        QVERIFY2(r.LastError().startsWith("spiro.txt"), qPrintable(r.LastError()));
        QVERIFY2(r.LastError().contains(where), qPrintable(r.LastError()));
    }

    void missingFileFails()
    {
        TCpetReader r;
        r.SetFilename(TestData("cpet/nicht-da.txt"));
        QVERIFY(!r.DoImport());
        QVERIFY(r.LastError().contains("nicht-da.txt"));
        // A missing file leaves no rows.
        QCOMPARE(r.CountRawValues(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCpet)
#include "test_cpet.moc"
