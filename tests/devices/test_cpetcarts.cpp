// SPDX-License-Identifier: GPL-3.0-or-later
// Metabolic-cart exports as the carts write them: each recognised by its content, its columns
// matched by title and unit into the value table, imported into a test in the model's units;
// foreign files refused naming the file and the line that does not fit; damaged rows named by
// row and column.
#include "devices/cpetcolumns.h"
#include "devices/cpetreader.h"
#include "devices/rawimport.h"
#include "devices/rawimport_text.h"
#include "devices/workbookxml.h"
#include "frame/numbers.h"
#include "testhome.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QBuffer>
#include <QFile>
#include <QtTest>

namespace {
// A zip holding the given parts, written with the same library that reads workbooks.
QByteArray zipOf(const QList<QPair<QString, QByteArray>> &Parts)
{
    // Writes the archive into a QByteArray through a QBuffer. Any failure aborts the run with
    // qFatal, since a fixture that cannot be built gives no test result.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        qFatal("cannot create a zip");
    for (const auto &part : Parts) {
        QuaZipFile file(&zip);
        // A part counts as written only when every one of its bytes went in.
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(part.first)) ||
            file.write(part.second) != part.second.size())
            qFatal("cannot write a zip part");
        file.close();
    }
    // The archive's directory is written on close, so the bytes form a complete zip only after
    // this call.
    zip.close();
    return bytes;
}

// The parts of a zip, in order.
QList<QPair<QString, QByteArray>> partsOf(const QByteArray &Zip)
{
    // QBuffer needs a modifiable array, so the input is copied first.
    QByteArray bytes = Zip;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    QList<QPair<QString, QByteArray>> parts;
    // Bytes that are no zip give an empty list.
    if (!zip.open(QuaZip::mdUnzip))
        return parts;
    // Parts come in archive order; a part that fails to open is left out.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (file.open(QIODevice::ReadOnly))
            parts.append({zip.getCurrentFileName(), file.readAll()});
    }
    return parts;
}

QByteArray cosmedWith(const QByteArray &From, const QByteArray &To)
{
    // Returns the COSMED fixture with one text replaced in its first worksheet and all parts
    // repacked; the other parts pass unchanged.
    auto parts = partsOf(FileBytes(TestData("carts/cosmed.xlsx")));
    for (auto &part : parts)
        if (part.first == QLatin1String("xl/worksheets/sheet1.xml")) {
            // qFatal stops the run when the fixture no longer holds From, so a case cannot pass by
            // testing the untouched file.
            if (!part.second.contains(From))
                qFatal("sheet1.xml lacks %s", From.constData());
            part.second.replace(From, To);
        }
    return zipOf(parts);
}

// An .xlsx of one sheet with the given rows of sheet XML, and optional further parts.
QByteArray xlsxWithSheet(const QByteArray &SheetData, const QList<QPair<QString, QByteArray>> &More = {})
{
    const QByteArray ns = "http://schemas.openxmlformats.org/";
    // The smallest workbook used here. workbook.xml holds one sheet bound to rId1, the
    // relationships part points rId1 at worksheets/sheet1.xml, and the sheet wraps SheetData.
    QList<QPair<QString, QByteArray>> parts{
        {"xl/workbook.xml", "<workbook xmlns=\"" + ns + "spreadsheetml/2006/main\" xmlns:r=\"" + ns +
                                "officeDocument/2006/relationships\"><sheets><sheet name=\"S\" sheetId=\"1\" "
                                "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + SheetData + "</sheetData></worksheet>"}};
    // Further parts, such as sharedStrings.xml or styles.xml, follow these three.
    return zipOf(parts + More);
}

// Rows that each hold one cell in the last column kept (AMJ): generated, never stored.
QByteArray farRightRows(int Rows, bool Xlsx)
{
    QByteArray rows;
    rows.reserve(Rows * 64);
    // In xlsx the cell reference AMJ is column 1024 (1 × 676 + 13 × 26 + 10); in Excel 2003 XML
    // the same column is ss:Index 1024. Each row holds one short cell, so 50000 rows stay a few
    // megabytes of XML.
    for (int r = 1; r <= Rows; ++r)
        rows += Xlsx ? "<row r=\"" + QByteArray::number(r) + "\"><c r=\"AMJ" + QByteArray::number(r) +
                           "\"><v>1</v></c></row>"
                     : QByteArray("<Row><Cell ss:Index=\"1024\"><Data ss:Type=\"Number\">1</Data></Cell></Row>");
    return rows;
}

// A Vyntus-style table with a header block, the given title and unit rows and data lines.
QByteArray vyntusTable(const QByteArray &Header, const QByteArray &Titles, const QByteArray &Units,
                       const QList<QByteArray> &Rows)
{
    // Header lines come first and must bring their own newlines. The titles and units are one line
    // each, followed by one line per data row.
    QByteArray bytes = Header + Titles + "\n" + Units + "\n";
    for (const QByteArray &row : Rows)
        bytes += row + "\n";
    return bytes;
}
} // namespace

class TestCpetCarts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SetDecimalSeparator(QLatin1Char(',')); }

    // The real exports: format, rows, first and last time, and the first row in the model's
    // units once imported (load in the test's load unit, heart rate 1/min, gas volumes l/min).
    void realExports_data()
    {
        // Per case: the fixture, its expected format, its row count, the times of the first and
        // last rows in seconds, whether it is a treadmill test, and the first row's load, heart
        // rate, VO2 and VCO2 in the model's units.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("firstSeconds");
        QTest::addColumn<int>("lastSeconds");
        QTest::addColumn<bool>("treadmill");
        QTest::addColumn<double>("load");
        QTest::addColumn<double>("hr");
        QTest::addColumn<double>("vo2");
        QTest::addColumn<double>("vco2");
        QTest::newRow("Vyntus") << "carts/vyntus.txt" << int(cf_Vyntus) << 7 << 56 << 360 << false << 0.0 << 78.0
                                << 0.321 << 0.267;
        QTest::newRow("Cortex") << "carts/cortex.xml" << int(cf_Cortex) << 13 << 9 << 70 << false << 0.0 << 53.0
                                << 0.1170524 << 0.1209851;
        QTest::newRow("COSMED") << "carts/cosmed.xlsx" << int(cf_Cosmed) << 10 << 30 << 120 << true << 12.0 << 0.0
                                << 0.5061618 << 0.4409817;
        QTest::newRow("ZAN") << "carts/zan_ramp" << int(cf_Zan) << 607 << 0 << 853 << true << 0.0 << 0.0 << 0.536
                             << 0.523;
        QTest::newRow("ViaSys") << "cpet/ergometer_de.txt" << int(cf_ViaSys) << 27 << 0 << 780 << false << 0.0 << 70.0
                                << 0.4 << 0.32;
    }
    void realExports()
    {
        QFETCH(QString, file);
        QFETCH(int, format);
        QFETCH(int, rows);
        QFETCH(int, firstSeconds);
        QFETCH(int, lastSeconds);
        QFETCH(bool, treadmill);
        QFETCH(double, load);
        QFETCH(double, hr);
        QFETCH(double, vo2);
        QFETCH(double, vco2);
        TCpetReader reader;
        reader.SetFilename(TestData(file));
        QVERIFY2(reader.DoImport(), qPrintable(reader.LastError()));
        // The reader side: the format is recognised by content, rows and times are counted as in
        // the value table, and the treadmill flag comes from the export.
        QCOMPARE(int(reader.Format()), format);
        QCOMPARE(reader.CountRawValues(), rows);
        QCOMPARE(reader.RowSeconds(1), firstSeconds);
        QCOMPARE(reader.RowSeconds(rows), lastSeconds);
        QCOMPARE(reader.Testdaten.Laufen, treadmill);
        QVERIFY(reader.CountSteps() >= 1);
        // A whole export reads without any warning.
        QVERIFY2(reader.Warnings.isEmpty(), qPrintable(reader.Warnings.join('\n')));

        TTest test;
        // The import side reads the same file into a TTest.
        TRawImport import;
        import.SetTest(&test);
        QVERIFY2(import.ImportViaSysFile(TestData(file)), qPrintable(import.LastError()));
        // Raw data counts from 0 while reader rows start at 1, so RawValue(0) is reader row 1.
        QCOMPARE(test.CountRawData(), rows);
        // Treadmill tests carry km/h as their load unit, the others watts.
        QCOMPARE(test.LoadUnit(), treadmill ? mgu_Actkmh : mgu_ActWatt);
        const TSchwelle *first = test.RawValue(0);
        QCOMPARE(first->Device, std::uint8_t(DeviceCpet));
        // Zeit of a raw value holds the row's time in seconds.
        QCOMPARE(first->Zeit, double(firstSeconds));
        QCOMPARE(first->Last, load);
        QCOMPARE(first->HF, hr);
        QCOMPARE(first->VO2, vo2);
        QCOMPARE(first->VCO2, vco2);
        // The test holds one step more than the reader detected.
        QCOMPARE(test.Steps().Count(), reader.CountSteps() + 1);
    }

    // An export cut off anywhere is refused or read with a warning that says where it ends.
    void cutExportIsRefusedOrWarned_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("percent");
        // Six fixtures times eight cut points make 48 cases.
        for (const char *file : {"carts/vyntus.txt", "carts/cortex.xml", "carts/cosmed.xlsx", "carts/zan_ramp",
                                 "cpet/ergometer_de.txt", "cpet/ergometer_en.txt"})
            for (int percent : {10, 25, 40, 50, 60, 75, 90, 97})
                QTest::addRow("%s %d%%", file, percent) << QString::fromLatin1(file) << percent;
    }
    void cutExportIsRefusedOrWarned()
    {
        QFETCH(QString, file);
        QFETCH(int, percent);
        const QByteArray whole = FileBytes(TestData(file));
        TCpetReader full;
        // The whole file must import, so that a cut result can be compared with it.
        QVERIFY(full.DoImportFromBytes(whole));
        TCpetReader reader;
        reader.SetFilename(QStringLiteral("/tmp/cut.export"));
        // The cut falls at a share of the file's bytes, so it may land anywhere, inside a row or a
        // zip part. Refusal and a warning are both accepted, but a silent read is not.
        if (!reader.DoImportFromBytes(whole.left(whole.size() * percent / 100))) {
            QVERIFY2(reader.LastError().contains("cut.export"), qPrintable(reader.LastError()));
            return;
        }
        QVERIFY2(!reader.Warnings.isEmpty(), "a cut export was read without a word");
        QVERIFY2(reader.Warnings.join('\n').contains("cut.export ist unvollständig"),
                 qPrintable(reader.Warnings.join('\n')));
        // A cut export read with a warning has fewer rows than the whole one.
        QVERIFY(reader.CountRawValues() < full.CountRawValues());

        // The import passes the warning on beside its own.
        TTest test;
        TRawImport import;
        import.SetTest(&test);
        // TakeCpetExport takes the reader that has already read the file, so the test gets the
        // rows without reading it again.
        QVERIFY(import.TakeCpetExport(reader));
        QVERIFY(import.Warnings.join('\n').contains(reader.Warnings.first()));
    }

    void zanCutInsideItsBreathsSaysWhere()
    {
        QByteArray zan = FileBytes(TestData("carts/zan_ramp"));
        // Ends the file just after the newline before "B300=", at a line boundary inside the
        // breath rows.
        zan.truncate(zan.indexOf("\nB300=") + 1);
        TCpetReader reader;
        reader.SetFilename(QStringLiteral("zan_ramp"));
        QVERIFY2(reader.DoImportFromBytes(zan), qPrintable(reader.LastError()));
        QCOMPARE(reader.Warnings.size(), 1);
        QVERIFY2(
            reader.Warnings.first().startsWith("zan_ramp ist unvollständig: die Datei endet in den Atemzügen nach"),
            qPrintable(reader.Warnings.first()));
        // One more byte: the started row is left out and named.
        zan = FileBytes(TestData("carts/zan_ramp"));
        // Adds the first 19 bytes of the B300 line, so the file ends in a started row.
        zan.truncate(zan.indexOf("\nB300=") + 20);
        TCpetReader inRow;
        QVERIFY(inRow.DoImportFromBytes(zan));
        // The started row adds nothing: both readers hold the same number of rows.
        QCOMPARE(inRow.CountRawValues(), reader.CountRawValues());
        QVERIFY2(inRow.Warnings.join('\n').contains("mitten in Zeile"), qPrintable(inRow.Warnings.join('\n')));
    }

    // A crafted workbook whose rows each hold one cell far right costs one cell a row, not a
    // padded row of a thousand; one with more cells than any cart writes, or parts that unpack
    // to more than the limit together, is refused.
    void workbookBombs()
    {
        const int rows = 50000;
        std::vector<TSheet> sheets;
        QString error;
        // 50000 rows, each with a single cell at AMJ.
        QVERIFY2(ReadXlsxWorkbook(xlsxWithSheet(farRightRows(rows, true)), sheets, error), qPrintable(error));
        QCOMPARE(int(sheets.at(0).size()), rows);
        for (const TSheetRow &row : sheets[0])
            QVERIFY(row.Cells.size() == 1 && row.Cells[0].Column == WorkbookMaxColumns - 1);

        const QByteArray excel =
            "<?xml version=\"1.0\"?><Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
            "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet><Table>" +
            farRightRows(rows, false) + "</Table></Worksheet></Workbook>";
        QVERIFY2(ReadExcelXmlWorkbook(excel, sheets, error), qPrintable(error));
        QCOMPARE(int(sheets.at(0).size()), rows);
        for (const TSheetRow &row : sheets[0])
            QVERIFY(row.Cells.size() == 1 && row.Cells[0].Column == WorkbookMaxColumns - 1);

        // One row of 1000 cells, repeated WorkbookMaxCells / 1000 times below.
        const QByteArray many = "<row>" + QByteArray("<c><v>1</v></c>").repeated(1000) + "</row>";
        TCpetReader reader;
        reader.SetFilename(QStringLiteral("viel.xlsx"));
        // DoImportAs skips recognition and reads the bytes as a COSMED export.
        QVERIFY(!reader.DoImportAs(xlsxWithSheet(many.repeated(int(WorkbookMaxCells / 1000))), cf_Cosmed));
        QVERIFY2(reader.LastError().contains("mehr als 1000000 Zellen"), qPrintable(reader.LastError()));

        // Two parts of 33 MiB of blanks: either one alone stays under 64 MB, both together exceed
        // it.
        const QByteArray blanks(33 * 1024 * 1024, ' ');
        QVERIFY(!reader.DoImportAs(
            xlsxWithSheet(QByteArray(), {{"xl/sharedStrings.xml", "<sst>" + blanks + "</sst>"},
                                         {"xl/styles.xml", "<styleSheet>" + blanks + "</styleSheet>"}}),
            cf_Cosmed));
        QVERIFY2(reader.LastError().contains("größer als 64 MB"), qPrintable(reader.LastError()));
    }

    // What else the carts' columns and person blocks fill, in the model's units.
    void cartFieldsAndUnits()
    {
        TTest test;
        TRawImport import;
        import.SetTest(&test);

        // The Cortex fixture fills the header from its person block: name as "surname, first
        // name", height, weight, sex and both dates.
        QVERIFY2(import.ImportViaSysFile(TestData("carts/cortex.xml")), qPrintable(import.LastError()));
        QCOMPARE(test.Header().Sportler, QString("YYY, XXX"));
        QCOMPARE(test.Header().Groesse, 178.0);
        QCOMPARE(test.Header().Gewicht, 74.8);
        QVERIFY(test.Header().Maennlich);
        // Dates are stored as day numbers; DateOfDayNumber turns them back into calendar dates.
        QCOMPARE(DateOfDayNumber(test.Header().GebDat), QDate(1980, 11, 11));
        QCOMPARE(DateOfDayNumber(test.Header().Testdatum), QDate(2019, 4, 19));
        const TSchwelle *r = test.RawValue(12); // 0:01:10, warm-up at 50 W
        QCOMPARE(r->Last, 50.0);
        QCOMPARE(r->HF, 51.0);
        QCOMPARE(r->VE, 17.4224); // V'E L/min
        QCOMPARE(r->VTex, 0.906); // VT L
        QCOMPARE(r->BF, 19.23);   // AF /min
        QCOMPARE(r->RER, 0.8812);
        QCOMPARE(r->EE, 3408.0405 / 24); // EU 142.0017 kcal/h, kept as kcal/d to four decimals
        // "Fett" 4.9408 g/h and "CHO" 20.193 g/h: × 24 h × 9 or 4 kcal/g, kcal/d to four decimals.
        QCOMPARE(r->FAT, 1067.2166 / 24);
        QCOMPARE(r->CHO, 1938.5305 / 24);

        // Importing a second file into the same test replaces its header with the COSMED file's
        // person data.
        QVERIFY2(import.ImportViaSysFile(TestData("carts/cosmed.xlsx")), qPrintable(import.LastError()));
        QCOMPARE(test.Header().Sportler, QString("YYY, XXX"));
        QCOMPARE(test.Header().Groesse, 179.0);
        QCOMPARE(test.Header().Gewicht, 67.1);
        QCOMPARE(DateOfDayNumber(test.Header().GebDat), QDate(1987, 1, 13));
        QCOMPARE(DateOfDayNumber(test.Header().Testdatum), QDate(2015, 4, 11));
        r = test.RawValue(4);          // 01:10, the first row of the exercise phase
        QCOMPARE(r->Last, 12.5);       // Speed Kmh
        QCOMPARE(r->VE, 39.0);         // VE L/min
        QCOMPARE(r->BF, 30.0);         // Af 1/min
        QCOMPARE(r->RER, 0.91);        // R
        QCOMPARE(r->EQO2, 30.4);       // VE/VO2
        QCOMPARE(r->Last2, 1.0);       // Grade % on a treadmill
        QCOMPARE(r->EE, 8565.0 / 24);  // EEkc kcal/day
        QCOMPARE(r->CHO, 5902.0 / 24); // KH kcal/day
        QCOMPARE(r->FAT, 2662.0 / 24);
        // Times in the test are fractions of a day, so 60 s is stored as 60 / 86400.
        QCOMPARE(test.RawDataVBEndTime(), 60 / 86400.0); // last warm-up row

        QVERIFY2(import.ImportViaSysFile(TestData("carts/zan_ramp")), qPrintable(import.LastError()));
        QCOMPARE(test.Header().Sportler, QString("Nolte, Simon"));
        QCOMPARE(test.Header().Groesse, 180.0);
        QCOMPARE(test.Header().Gewicht, 66.0);
        QVERIFY(test.Header().Maennlich);
        QCOMPARE(DateOfDayNumber(test.Header().GebDat), QDate(1998, 10, 4));
        // RawValue counts from 0 while ZAN numbers breaths from B1, so RawValue(19) is B20.
        r = test.RawValue(19); // B20: 62.245 s, belt at 10.079 km/h
        QCOMPARE(r->Last, 10.079);
        QCOMPARE(r->Last2, 1.0);  // Steig. 10 / 10 %
        QCOMPARE(r->VTex, 0.653); // Vex 653 / 1000 l
        // One breath of tin + tex seconds, and VCO2 / VO2; the table keeps four decimals.
        QCOMPARE(r->BF, 19.2678);     // 60 / (1.211 + 1.903)
        QCOMPARE(r->VE, 12.5819);     // 0.653 l × 19.2678 / min
        QCOMPARE(r->RER, 1.0274);     // 0.375 / 0.365
        QCOMPARE(r->EE, 2671.0 / 24); // Energie kcal/d
        // [Start] Load=181 s: the main phase starts with B89 (181.35 s).
        QCOMPARE(test.RawDataVBEndTime(), test.RawValue(87)->Zeit / 86400.0);
    }

    // An export without name and sex (the real Vyntus file) gives no "," for a name and says
    // what is missing; fat and carbohydrate in grams become energy; heart rates to a tenth; a
    // column in a unit the import does not know is named, not dropped in silence.
    void missingPersonAndSubstrateUnits()
    {
        TTest test;
        T_TestHeader header = test.Header();
        // Presets Maennlich so that the test shows the import clearing it.
        header.Maennlich = true;
        test.SetHeader(header);
        TRawImport import;
        import.SetTest(&test);
        QVERIFY2(import.ImportViaSysFile(TestData("carts/vyntus.txt")), qPrintable(import.LastError()));
        // A file without a name gives an empty Sportler, not a lone ", ".
        QCOMPARE(test.Header().Sportler, QString());
        QVERIFY(import.SexUnknown());
        // An unknown sex clears Maennlich, SexUnknown reports it, and a warning asks for it.
        QVERIFY(!test.Header().Maennlich);
        QVERIFY(import.Warnings.contains("Die Datei nennt kein Geschlecht; bitte im Test angeben."));
        QVERIFY(import.Warnings.contains("Die Datei nennt keinen Namen; bitte im Test eintragen."));
        // " 00:56 … FETT 104 g/dag, CHO 197 g/dag": 9 and 4 kcal a gram, stored per hour of the day.
        QCOMPARE(test.RawValue(0)->FAT, 104.0 * 9 / 24);
        QCOMPARE(test.RawValue(0)->CHO, 197.0 * 4 / 24);

        // A cart with sex and name, heart rates with many decimals, and fat in g/week.
        const QByteArray bytes = vyntusTable("Efternavn:\tNordmann\nFornavn:\tKari\nKøn:\tkvinde\n\n",
                                             "Tid\tLast\tHF\tV'O2\tFETT g/w", "min\tW\t1/min\tmL/min\tg/w",
                                             {"00:30\t100\t91.14285714285714\t2500\t7", "01:00\t150\t98.96\t2900\t7"});
        TTestHome home(false);
        // ImportViaSysFile reads from disk, so the bytes are written to a file first.
        QVERIFY2(import.ImportViaSysFile(home.WriteFile("v.txt", bytes)), qPrintable(import.LastError()));
        QCOMPARE(test.Header().Sportler, QString("Nordmann, Kari"));
        QVERIFY(!import.SexUnknown());
        // Heart rates are kept to one decimal: 91.142857… gives 91.1 and 98.96 gives 99.0.
        QCOMPARE(test.RawValue(0)->HF, 91.1);
        QCOMPARE(test.RawValue(1)->HF, 99.0);
        // The g/w column is dropped, so FAT stays 0, and the warning names its title and unit.
        QCOMPARE(test.RawValue(0)->FAT, 0.0);
        QVERIFY2(import.Warnings.join('|').contains("ausgelassen: FETT g/w [g/w]"),
                 qPrintable(import.Warnings.join('|')));
    }

    void unitConversions_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("factor");
        // Each case gives a title and unit as a cart writes them, the expected kind and table
        // column, and the factor to the table's unit.
        QTest::newRow("VO2 mL/min") << "V'O2"
                                    << "mL/min" << int(ck_value) << int(cc_vo2) << 1.0;
        // VO2 ends in mL/min: litres are multiplied by 1000, millilitres by 1, with or without
        // STPD in the title.
        QTest::newRow("VO2 L/min STPD") << "V'O2 (STPD)"
                                        << "L/min" << int(ck_value) << int(cc_vo2) << 1000.0;
        QTest::newRow("VCO2 l/min") << "VCO2"
                                    << "l/min" << int(ck_value) << int(cc_vco2) << 1000.0;
        QTest::newRow("VO2 per kg") << "V'O2/kg"
                                    << "(mL/min)/kg" << int(ck_vo2PerKg) << int(cc_vo2) << 1.0;
        QTest::newRow("VO2 per kg, l") << "VO2/Kg"
                                       << "L/min/Kg" << int(ck_vo2PerKg) << int(cc_vo2) << 1000.0;
        // VE and VT end in litres, so millilitres are multiplied by 0.001.
        QTest::newRow("VE mL/min") << "V'E"
                                   << "mL/min" << int(ck_value) << int(cc_ve) << 0.001;
        QTest::newRow("VT in BTPS litres") << "VT"
                                           << "L(btps)" << int(ck_value) << int(cc_vtex) << 1.0;
        QTest::newRow("VT mL") << "VTex"
                               << "mL" << int(ck_value) << int(cc_vtex) << 0.001;
        // Energy expenditure ends in kcal/d: kcal/h × 24, kcal/min × 1440, and kJ/h × 24 / 4.1868.
        QTest::newRow("EE kcal/h") << "EEh"
                                   << "kcal/h" << int(ck_value) << int(cc_ee) << 24.0;
        QTest::newRow("EE kcal/min") << "EEm"
                                     << "kcal/min" << int(ck_value) << int(cc_ee) << 1440.0;
        QTest::newRow("EE kJ/h") << "EE"
                                 << "kJ/h" << int(ck_value) << int(cc_ee) << 24 / 4.1868;
        // Speed ends in km/h: tenths of km/h × 0.1, and m/s × 3.6.
        QTest::newRow("speed Kmh*10") << "Speed"
                                      << "Kmh*10" << int(ck_value) << int(cc_speed) << 0.1;
        QTest::newRow("speed m/s") << "v"
                                   << "m/s" << int(ck_value) << int(cc_speed) << 3.6;
        QTest::newRow("heart rate bpm") << "HF"
                                        << "bpm" << int(ck_value) << int(cc_hr) << 1.0;
        QTest::newRow("heart rate /min") << "HF"
                                         << "/min" << int(ck_value) << int(cc_hr) << 1.0;
        QTest::newRow("RER without unit") << "R"
                                          << "---" << int(ck_value) << int(cc_rer) << 1.0;
        // Blood pressure in kPa is multiplied by 7.50062, the mmHg per kPa.
        QTest::newRow("blood pressure kPa") << "RRsys"
                                            << "kPa" << int(ck_value) << int(cc_psys) << 7.50062;
        // Substrates in grams: 9 kcal a gram of fat, 4 of carbohydrate.
        QTest::newRow("fat in g/d, unit in the title too") << "FETT g/d"
                                                           << "g/dag" << int(ck_value) << int(cc_fat) << 9.0;
        // Grams of carbohydrate per hour: 4 kcal a gram times 24 h gives kcal/d.
        QTest::newRow("CHO in g/h") << "CHO"
                                    << "g/h" << int(ck_value) << int(cc_cho) << 4.0 * 24;
        // A g/w unit, a load without unit, VO2 per speed and an unknown title all give ck_none and
        // stay out.
        QTest::newRow("fat in g/week stays out") << "Fett"
                                                 << "g/w" << int(ck_none) << int(cc_none) << 1.0;
        QTest::newRow("load without unit stays out") << "Last"
                                                     << "" << int(ck_none) << int(cc_none) << 1.0;
        QTest::newRow("VO2 per speed stays out") << "V'O2/v"
                                                 << "(ml/min)/(m/s)" << int(ck_none) << int(cc_none) << 1.0;
        QTest::newRow("unknown title stays out") << "Lipide"
                                                 << "kcal/d" << int(ck_none) << int(cc_none) << 1.0;
        QTest::newRow("time") << "Tid"
                              << "min" << int(ck_time) << int(cc_time) << 1.0;
    }
    void unitConversions()
    {
        QFETCH(QString, title);
        QFETCH(QString, unit);
        QFETCH(int, kind);
        QFETCH(int, column);
        QFETCH(double, factor);
        // The match is decided from the title and the unit text alone.
        const TCpetColumnMatch m = MatchCpetColumn(title, unit);
        QCOMPARE(int(m.Kind), kind);
        QCOMPARE(int(m.Column), column);
        // A factor is checked only for kinds that carry a value.
        if (kind == ck_value || kind == ck_vo2PerKg)
            QCOMPARE(m.Factor, factor);
    }

    // Uptake per kilogram becomes ml/min with the weight the export names; without a weight,
    // or beside an absolute column, it stays out.
    void perKilogramUptake()
    {
        // Three value columns: heart rate, VO2 per kilogram, and VCO2 in L/min.
        const QByteArray titles = "Tid\tHF\tV'O2/kg\tV'CO2";
        const QByteArray units = "min\t1/min\t(mL/min)/kg\tL/min";
        const QList<QByteArray> rows{"00:30\t100\t40.5\t2.5", "01:00\t110\t41\t2.6"};
        TCpetReader r;
        QVERIFY2(r.DoImportFromBytes(vyntusTable("Vikt:\t80 kg\n\n", titles, units, rows)), qPrintable(r.LastError()));
        QCOMPARE(int(r.Format()), int(cf_Vyntus));
        QCOMPARE(r.Testdaten.Gewicht, 80.0);
        // 40.5 (mL/min)/kg × 80 kg gives 3240 mL/min, and VCO2 at 2.6 L/min gives 2600 in row 2.
        QCOMPARE(r.ValueGrid.Cell(cc_vo2, 1), QString("3240"));
        QCOMPARE(r.ValueGrid.Cell(cc_vco2, 2), QString("2600"));
        // Without a weight in the header, the per-kilogram column stays out and the VO2 cell stays
        // empty.
        QVERIFY2(r.DoImportFromBytes(vyntusTable("ID:\t7\n\n", titles, units, rows)), qPrintable(r.LastError()));
        QCOMPARE(r.ValueGrid.Cell(cc_vo2, 1), QString());
        // Beside an absolute VO2 column the per-kilogram one stays out, so the cell holds 3000,
        // not 40.5 × 80.
        QVERIFY(r.DoImportFromBytes(
            vyntusTable("Weight:\t80 kg\n", titles + "\tVO2", units + "\tmL/min", {"00:30\t100\t40.5\t2.5\t3000"})));
        QCOMPARE(r.ValueGrid.Cell(cc_vo2, 1), QString("3000"));
    }

    // Files that are no CPET export are refused with one message naming the file, the formats
    // tried and the line that does not fit.
    void foreignFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("fragments");
        // The refusal names the file and every format tried, in this text.
        const QStringList tried{"ist kein CPET-Export",         "ViaSys-Textexport",    "Vyntus/SentrySuite-Textexport",
                                "Cortex-MetaSoft-Export (XML)", "COSMED-Export (xlsx)", "ZAN-Export"};
        QTest::newRow("13 lines of x") << QByteArray("x\n").repeated(13)
                                       << tried + QStringList{"Zeile 13 „x“ passt nicht"};
        QTest::newRow("training-plan template")
            << FileBytes(
                   QStringLiteral(TERVALO_SOURCE_DIR "/resources/Training Profiles/DEU/Radsport 5 Zonen IAS-IANS.tpr"))
            << tried + QStringList{"Zeile 13", "keine Zeile mit Spaltentiteln"};
        // Two lines end before the titles are reached, and the error names the last line read.
        QTest::newRow("short text") << QByteArray("a\nb\n")
                                    << tried + QStringList{"Zeile 2 „b“", "endet vor den Spaltentiteln"};
        QTest::newRow("empty") << QByteArray() << tried + QStringList{"Die Datei ist leer."};
        QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?>\n<html><body/></html>")
                                   << tried + QStringList{"Zeile 1", "keine Excel-2003-Arbeitsmappe"};
        // A zip is tried only as COSMED, so the message names that format and the missing workbook
        // part instead of the whole list.
        QTest::newRow("zip without workbook") << zipOf({{"word/document.xml", "<w/>"}})
                                              << QStringList{"ist kein COSMED-Export (xlsx)", "xl/workbook.xml"};
        QTest::newRow("workbook without table")
            << zipOf(partsOf(FileBytes(TestData("carts/cosmed.xlsx"))).mid(0, 4))
            << QStringList{"ist kein COSMED-Export (xlsx)", "xl/worksheets/sheet1.xml"};
        // INI-style sections are tried as ZAN, and without a [Data] section they are refused.
        QTest::newRow("ini without data") << QByteArray("[person]\nname=A\n[parameter]\nP=1,1000,Zeit\n")
                                          << QStringList{"ist kein ZAN-Export", "[Data] fehlt"};
    }
    void foreignFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, fragments);
        TCpetReader r;
        r.SetFilename("/tmp/fremd.dat");
        QVERIFY(!r.DoImportFromBytes(bytes));
        QVERIFY2(r.LastError().startsWith("fremd.dat ist kein"), qPrintable(r.LastError()));
        for (const QString &f : fragments)
            QVERIFY2(r.LastError().contains(f), qPrintable(r.LastError() + " lacks " + f));
        // A refused file leaves no rows.
        QCOMPARE(r.CountRawValues(), 0);
    }

    // A recognised export without rows of values is no test either.
    void exportsWithoutRowsFail_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("format");
        QTest::newRow("Vyntus") << vyntusTable("ID-nummer:\tX\n\n", "Tid\tLast\tHF\tV'O2", "min\tW\t1/min\tmL/min", {})
                                << "Vyntus/SentrySuite-Textexport";
        QByteArray zan = FileBytes(TestData("carts/zan_ramp"));
        // Cuts right after the [Data] heading, so the ZAN header is whole but no breaths follow.
        zan.truncate(zan.indexOf("[Data]") + 8);
        QTest::newRow("ZAN") << zan << "ZAN-Export";
        QByteArray viasys = FileBytes(TestData("cpet/ergometer_de.txt"));
        viasys.replace("Zusammenfassung", "Ende");
        QTest::newRow("ViaSys without summary") << viasys << "ViaSys-Textexport";
        QByteArray cortex = FileBytes(TestData("carts/cortex.xml"));
        // Keeps the Cortex table up to the end of the row holding "h:mm:ss" and then closes the
        // XML, so the titles stand but no value rows do.
        cortex.truncate(cortex.indexOf("</Row>", cortex.indexOf(">h:mm:ss<")) + 6);
        QTest::newRow("Cortex") << cortex + "</Table></Worksheet></Workbook>"
                                << "Cortex-MetaSoft-Export (XML)";
    }
    void exportsWithoutRowsFail()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, format);
        TCpetReader r;
        r.SetFilename("/tmp/leer.txt");
        QVERIFY(!r.DoImportFromBytes(bytes));
        // The whole message is fixed: the file name, the recognised format and the lack of value
        // rows.
        QCOMPARE(r.LastError(), QString("leer.txt ist ein %1, enthält aber keine Messwertzeilen.").arg(format));
    }

    // A damaged row is named by its row and column, in each cart's numbering.
    void damagedRowsNameRowAndColumn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("where");
        QTest::newRow("Vyntus value") << FixtureWith("carts/vyntus.txt", "0.88\t39", "0.88\tneununddreißig")
                                      << "Zeile 6, Spalte „V'E“: „neununddreißig“ ist keine Zahl.";
        QTest::newRow("Vyntus time") << FixtureWith("carts/vyntus.txt", " 02:00", " 2 Uhr")
                                     << "Zeile 7, Spalte „Tid“: „ 2 Uhr“ ist keine Zeitangabe.";
        QTest::newRow("Cortex") << FixtureWith("carts/cortex.xml", ">51</Data>", ">fünfzig</Data>")
                                << "Zeile 55, Spalte „HF“: „fünfzig“ ist keine Zahl.";
        // N5 is a number cell in the COSMED sheet; as an inline string it puts text where row 5
        // expects VO2.
        QTest::newRow("COSMED") << cosmedWith("<c r=\"N5\"><v>564.49422059999995</v></c>",
                                              "<c r=\"N5\" t=\"inlineStr\"><is><t>viel</t></is></c>")
                                << "Zeile 5, Spalte „VO2“: „viel“ ist keine Zahl.";
        QTest::newRow("ZAN") << FixtureWith("carts/zan_ramp", "B3=1,7217,0,1110,2302,1124,1610,522",
                                            "B3=1,7217,0,1110,2302,1124,1610,5x2")
                             << "Zeile 114, Spalte „VO2“: „5x2“ ist keine Zahl.";
        QByteArray zan = FileBytes(TestData("carts/zan_ramp"));
        const int b2 = zan.indexOf("\nB2=") + 1;
        // Replaces the whole B2 line with three fields, so the VO2 field is missing and reported
        // as empty text.
        zan.replace(b2, zan.indexOf('\n', b2) - b2, "B2=1,3310,0");
        QTest::newRow("ZAN row cut short") << zan << "Zeile 113, Spalte „VO2“: „“ ist keine Zahl.";
    }
    void damagedRowsNameRowAndColumn()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, where);
        TCpetReader r;
        r.SetFilename("/tmp/kaputt");
        QVERIFY(!r.DoImportFromBytes(bytes));
        // The error is the file name, a comma and the place, nothing more.
        QCOMPARE(r.LastError(), "kaputt, " + where);
    }

    // The ViaSys layout still reads by position and its load column is named when damaged.
    void viaSysDamagedLoadNamesTheColumn()
    {
        TCpetReader r;
        r.SetFilename("/tmp/spiro.txt");
        QVERIFY(!r.DoImportFromBytes(FixtureWith("cpet/ergometer_de.txt", "01:30\t100", "01:30\tviel")));
        QCOMPARE(r.LastError(), QString("spiro.txt, Zeile 20, Spalte „WR“: „viel“ ist keine Zahl."));
    }

    // A failed import leaves the caller's test as it was.
    void failedImportLeavesTheTest()
    {
        TTestHome home(false);
        TTest test;
        T_TestHeader header = test.Header();
        header.Sportler = "Vorher";
        test.SetHeader(header);
        // One step at 180 s and one raw value from a heart-rate file are the state that must
        // survive.
        test.Steps().Append(TSchwelle())->Zeit = 180;
        PSchwelle raw = test.AddRawValue();
        raw->Device = DeviceHeartRateFile;
        raw->HF = 120;
        const int steps = test.Steps().Count();
        TRawImport import;
        import.SetTest(&test);
        for (const QByteArray &bytes :
             {QByteArray("x\n").repeated(13), FixtureWith("carts/zan_ramp", ",536,", ",5x6,")}) {
            QVERIFY(!import.ImportViaSysFile(home.WriteFile("fremd.txt", bytes)));
            QCOMPARE(test.Header().Sportler, QString("Vorher"));
            QCOMPARE(test.Steps().Count(), steps);
            QCOMPARE(test.Steps()[steps - 1]->Zeit, 180.0);
            QCOMPARE(test.CountRawData(), 1);
            QCOMPARE(test.RawValue(0)->HF, 120.0);
        }
    }

    // Recognition goes by content: the same export under any name reads the same.
    void recognisedByContentNotName()
    {
        TTestHome home(false);
        for (const QString &fixture :
             QStringList{"carts/cortex.xml", "carts/cosmed.xlsx", "carts/zan_ramp", "carts/vyntus.txt"}) {
            TCpetReader named, renamed;
            named.SetFilename(TestData(fixture));
            // The same bytes are written under a name with another extension.
            renamed.SetFilename(home.WriteFile("export.txt", FileBytes(TestData(fixture))));
            QVERIFY2(named.DoImport() && renamed.DoImport(), qPrintable(named.LastError() + renamed.LastError()));
            QCOMPARE(renamed.Format(), named.Format());
            // The same format and row count show that the file name played no part.
            QCOMPARE(renamed.CountRawValues(), named.CountRawValues());
        }
    }
};

QTEST_GUILESS_MAIN(TestCpetCarts)
#include "test_cpetcarts.moc"
