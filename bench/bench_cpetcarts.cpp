// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a two-hour breath-by-breath export (10,000 breaths, one every 0.72 s) of each
// metabolic cart, recognised from its bytes; and the same read followed by the import into a
// test with confirmation. Target: under 200 ms each.
#include "devices/cpetreader.h"
#include "devices/rawimport.h"
#include "frame/numbers.h"

#include <benchmark/benchmark.h>

#include <quazip.h>
#include <quazipfile.h>

#include <QBuffer>
#include <QByteArray>

#include "frame/timeunits.h"
#include <cmath>

namespace {
// 10,000 breaths at 0.72 s each span 7,200 s, i.e. two hours.
constexpr int Breaths = 10000;

// One generated breath, shared by every export format so each format carries the same numbers.
struct TBreath
{
    double Seconds, Load, HF, VO2, VCO2, VE, BF, VT; // W, 1/min, ml/min, ml/min, l/min, 1/min, l
};

// A step test: 50 W, then 25 W more every three minutes, the body following with some scatter.
TBreath breath(int I)
{
    // Example: I = 250 gives 180 s, so floor(180 / 180) = 1 and the load is 50 + 25 = 75 W; the
    // last breath (7199.28 s) reaches step 39, i.e. 1025 W.
    TBreath b;
    b.Seconds = I * 0.72;
    b.Load = 50 + 25 * std::floor(b.Seconds / 180);
    // A deterministic scatter of at most ±5 %, so every run and format sees identical data.
    const double wobble = std::sin(I * 0.37) * 0.05;
    b.HF = std::round(80 + b.Load * 0.25 + wobble * 10);
    b.VO2 = std::round((350 + b.Load * 11) * (1 + wobble));
    b.VCO2 = std::round(b.VO2 * (0.8 + b.Load / 2500));
    b.BF = 18 + b.Load / 25;
    b.VT = 1 + b.Load / 300;
    // Ventilation is rate times tidal volume: at 50 W, BF = 20 and VT ≈ 1.167 l, so VE ≈ 23.3
    // l/min.
    b.VE = b.BF * b.VT;
    return b;
}

// Formats a time as m:ss-style text with zero-padded minutes and seconds; hours are added only
// from one hour on.
QByteArray clock(double Seconds)
{
    const int s = static_cast<int>(Seconds);
    const QByteArray ms = QByteArray::number(s / 60 % 60).rightJustified(2, '0') + ':' +
                          QByteArray::number(s % 60).rightJustified(2, '0');
    // Example: 3725.3 s truncates to 3725, giving "02:05" and then "1:02:05"; 125 s gives just
    // "02:05".
    return s >= 3600 ? QByteArray::number(s / 3600) + ':' + ms : ms;
}

// Every generated value is written with '.' and exactly three decimals.
QByteArray num(double Value)
{
    return QByteArray::number(Value, 'f', 3);
}

// Tab-separated text with CRLF line ends: a patient header, a 21-column name row, the breath rows,
// then a summary block.
QByteArray viaSys()
{
    QByteArray text =
        "Export\r\nBerg\r\nAnna\r\n01.02.1990\r\nweiblich\r\n61 kg\r\n170 cm\r\n\r\n05.05.2024\r\n\r\nErgometer:\tFahrrad\r\n\r\n"
        "t\tWR\tHR\tVCO2\tVO2\tBF\tVE\tRER\tLa\tEE\tO2HR\tEQO2\tVT\tv\tGrade\tRPM\tRRs\tRRd\tCHO\tFAT\tPROT\r\n\r\n\r\nTest\r\n";
    // Each row fills the 21 header columns in order; this format lists VCO2 before VO2, La is "-",
    // and the remaining columns get the same fixed values in every row.
    for (int i = 0; i < Breaths; ++i) {
        const TBreath b = breath(i);
        text += clock(b.Seconds) + '\t' + num(b.Load) + '\t' + num(b.HF) + '\t' + num(b.VCO2) + '\t' + num(b.VO2) +
                '\t' + num(b.BF) + '\t' + num(b.VE) + '\t' + num(b.VCO2 / b.VO2) + "\t-\t2800\t16,2\t24,1\t" +
                num(b.VT) + "\t0\t0\t85\t150\t80\t1500\t400\t0\r\n";
    }
    // The summary block follows the last breath row after an empty line.
    return text +
           "\r\nZusammenfassung\r\n\r\nZeitmittelung\r\nW\t[W]\t300\r\nHF\t[1/min]\t190\r\nVO2\t[ml]\t4000\r\nx\r\nVE\t[l]\t150\r\n";
}

// Tab-separated text with LF line ends: an ID line, a name row and a unit row, then one breath per
// row.
QByteArray vyntus()
{
    QByteArray text = "ID-nummer:\tBENCH\n\nTid\tLast\tHF\tV'O2\tV'CO2\tRER\tV'E\tBF\tVTex\n"
                      "min\tW\t1/min\tmL/min\tmL/min\t\tL/min\t1/min\tL\n";
    for (int i = 0; i < Breaths; ++i) {
        const TBreath b = breath(i);
        // Each row starts with a space before the time; VO2 comes before VCO2 here, unlike viaSys.
        text += ' ' + clock(b.Seconds) + '\t' + num(b.Load) + '\t' + num(b.HF) + '\t' + num(b.VO2) + '\t' +
                num(b.VCO2) + '\t' + num(b.VCO2 / b.VO2) + '\t' + num(b.VE) + '\t' + num(b.BF) + '\t' + num(b.VT) +
                '\n';
    }
    return text;
}

// An XML spreadsheet in the Excel 2003 SpreadsheetML schema with one worksheet, built row by row
// as text.
QByteArray cortex()
{
    auto cell = [](const QByteArray &Type, const QByteArray &Value) {
        return "<Cell><Data ss:Type=\"" + Type + "\">" + Value + "</Data></Cell>";
    };
    // A row made only of string cells, used for the header and unit rows.
    auto row = [&](const QList<QByteArray> &Texts) {
        QByteArray r = "<Row>";
        for (const QByteArray &t : Texts)
            r += cell("String", t);
        return r + "</Row>\n";
    };
    QByteArray x =
        "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n<Worksheet ss:Name=\"MetasoftStudio\"><Table>\n";
    // Name and weight rows come first, then the column names and then their units.
    x += row({"Nachname", "Berg"}) + row({"Vorname", "Anna"}) + row({"Gewicht", "61kg"});
    x += row({"t", "Phase", "V'O2", "V'CO2", "HF", "P", "RER", "V'E", "AF", "VT"});
    x += row({"h:mm:ss", "", "L/min", "L/min", "/min", "W", "", "L/min", "/min", "L"});
    for (int i = 0; i < Breaths; ++i) {
        const TBreath b = breath(i);
        // Unlike clock, the time always has an hours field, e.g. 125 s becomes "0:02:05".
        const int s = static_cast<int>(b.Seconds);
        const QByteArray time = QByteArray::number(s / 3600) + ':' +
                                QByteArray::number(s / 60 % 60).rightJustified(2, '0') + ':' +
                                QByteArray::number(s % 60).rightJustified(2, '0');
        // Gas volumes go out in L/min, so the ml/min values are divided by 1000; the phase column
        // is the same text in every row.
        x += "<Row>" + cell("String", time) + cell("String", "Belastung") + cell("Number", num(b.VO2 / 1000)) +
             cell("Number", num(b.VCO2 / 1000)) + cell("Number", num(b.HF)) + cell("Number", num(b.Load)) +
             cell("Number", num(b.VCO2 / b.VO2)) + cell("Number", num(b.VE)) + cell("Number", num(b.BF)) +
             cell("Number", num(b.VT)) + "</Row>\n";
    }
    return x + "</Table></Worksheet>\n</Workbook>\n";
}

// An xlsx workbook assembled in memory: shared strings, one worksheet and the minimal package
// parts, zipped with QuaZip into a byte array.
QByteArray cosmed()
{
    // Shared-string table; cells refer to entries by index, e.g. 0 is "Nachname" and 12 is
    // "mL/min".
    const QList<QByteArray> strings{"Nachname", "Berg", "t",     "VO2",   "VCO2",   "HF",     "Power",
                                    "R",        "VE",   "Af",    "VT",    "s",      "mL/min", "bpm",
                                    "W",        "---",  "L/min", "1/min", "L(btps)"};
    QByteArray sst =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const QByteArray &s : strings)
        sst += "<si><t>" + s + "</t></si>";
    sst += "</sst>";
    // The nine data columns J to R, one letter each, taken by index c.
    const QByteArray columns = "JKLMNOPQR";
    QByteArray sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    auto str = [](const QByteArray &Ref, int Index) {
        return "<c r=\"" + Ref + "\" t=\"s\"><v>" + QByteArray::number(Index) + "</v></c>";
    };
    // Row 1 holds the name pair in A1 and B1 and the nine column names in J1 to R1 (string indices
    // 2 to 10).
    sheet += "<row r=\"1\">" + str("A1", 0) + str("B1", 1);
    for (int c = 0; c < 9; ++c)
        sheet += str(columns.mid(c, 1) + "1", 2 + c); // t VO2 VCO2 HF Power R VE Af VT
    sheet += "</row><row r=\"2\">";
    // Row 2 holds the unit of each column as a shared-string index, e.g. units[1] = 12 is "mL/min"
    // under VO2.
    const int units[] = {11, 12, 12, 13, 14, 15, 16, 17, 18};
    for (int c = 0; c < 9; ++c)
        sheet += str(columns.mid(c, 1) + "2", units[c]);
    sheet += "</row>";
    for (int i = 0; i < Breaths; ++i) {
        const TBreath b = breath(i);
        // Data rows start at sheet row 3, after the name and unit rows.
        const QByteArray r = QByteArray::number(i + 3);
        // Time is stored as a fraction of a day; 0.72 s becomes about 8.33e-6, which is why ten
        // significant digits are written.
        const double values[] = {
            b.Seconds / SecondsPerDay, b.VO2, b.VCO2, b.HF, b.Load, b.VCO2 / b.VO2, b.VE, b.BF, b.VT};
        sheet += "<row r=\"" + r + "\">";
        // Only the time cell takes cell style 1, the second entry in styles.xml.
        for (int c = 0; c < 9; ++c)
            sheet += "<c r=\"" + columns.mid(c, 1) + r + "\"" + (c == 0 ? " s=\"1\"" : "") + "><v>" +
                     QByteArray::number(values[c], 'g', 10) + "</v></c>";
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    // Part names and contents, written into the zip in this order.
    const QList<QPair<QString, QByteArray>> parts{
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Daten\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\" Type=\"worksheet\"/></Relationships>"},
        {"xl/styles.xml",
         "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"46\"/></cellXfs></styleSheet>"},
        {"xl/sharedStrings.xml", sst},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QuaZip writes through a QBuffer into bytes, so no file is touched.
    QuaZip zip(&buffer);
    zip.open(QuaZip::mdCreate);
    for (const auto &part : parts) {
        // Each part is opened, written and closed as its own zip entry before the next one.
        QuaZipFile file(&zip);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(part.first));
        file.write(part.second);
        file.close();
    }
    // The archive must be closed before bytes holds a complete zip.
    zip.close();
    return bytes;
}

// INI-like text: person and parameter sections, one B line per breath, then a Start section.
QByteArray zan()
{
    // The parameter section declares nine columns, each with a factor and a name, in the order the
    // breath values follow.
    QByteArray text =
        "[person]\nname=Berg\nvorname=Anna\ngeschlecht=W\ngeburtstag=01.02.1990\ngroesse=170\ngewicht=61\n\n"
        "[parameter]\ncount=9\nP=340,1000.000000,Zeit\nP=339,1.000000,Last\nP=300,1000.000000,Vex\nP=301,1000.000000,tex\n"
        "P=311,1000.000000,Vin\nP=308,1000.000000,tin\nP=305,1000.000000,VO2\nP=306,1000.000000,VCO2\nP=310,1.000000,HR\n\n[Data]\n";
    for (int i = 0; i < Breaths; ++i) {
        const TBreath b = breath(i);
        // A breath lasts 60000 / BF ms; at 50 W, BF = 20 gives 3000 ms, split 1800 ms out and 1200
        // ms in.
        const double breathMs = 60000 / b.BF;
        // Time and volumes are written in thousandths (ms and ml), rounded to whole numbers; VT
        // serves as both the out and the in volume.
        text += 'B' + QByteArray::number(i + 1) + "=1," + QByteArray::number(std::llround(b.Seconds * 1000)) + ',' +
                QByteArray::number(b.Load) + ',' + QByteArray::number(std::llround(b.VT * 1000)) + ',' +
                QByteArray::number(std::llround(breathMs * 0.6)) + ',' + QByteArray::number(std::llround(b.VT * 1000)) +
                ',' + QByteArray::number(std::llround(breathMs * 0.4)) + ',' + QByteArray::number(b.VO2) + ',' +
                QByteArray::number(b.VCO2) + ',' + QByteArray::number(b.HF) + '\n';
    }
    return text + "\n[Start]\nRest=0\nWarmup=0\nLoad=60\nRecovery=7200\n";
}

// Builds the export for one format; cf_unknown falls through to an empty array and has no
// benchmark registered.
QByteArray exportOf(TCpetFormat Format)
{
    switch (Format) {
    case cf_ViaSys:
        return viaSys();
    case cf_Vyntus:
        return vyntus();
    case cf_Cortex:
        return cortex();
    case cf_Cosmed:
        return cosmed();
    case cf_Zan:
        return zan();
    case cf_unknown:
        break;
    }
    return QByteArray();
}

// Times recognition and parsing alone; a new reader is built on every iteration so no state
// carries over.
void BM_ReadCartExport(benchmark::State &State, TCpetFormat Format)
{
    SetDecimalSeparator(QLatin1Char(','));
    const QByteArray bytes = exportOf(Format);
    for (auto _ : State) {
        TCpetReader reader;
        // The run is marked failed if reading fails, the bytes are recognised as another format,
        // or the breath count is not 10,000.
        if (!reader.DoImportFromBytes(bytes) || reader.Format() != Format || reader.CountRawValues() != Breaths)
            State.SkipWithError(qPrintable(QStringLiteral("reading failed: ") + reader.LastError()));
        benchmark::DoNotOptimize(reader.CountSteps());
    }
    // Items are breaths, so the report shows breaths per second; the bytes counter shows the
    // export size.
    State.SetItemsProcessed(State.iterations() * Breaths);
    State.counters["bytes"] = bytes.size();
}

// Times reading plus import into a fresh test and its confirmation, all inside the loop.
void BM_ImportCartExport(benchmark::State &State, TCpetFormat Format)
{
    SetDecimalSeparator(QLatin1Char(','));
    const QByteArray bytes = exportOf(Format);
    for (auto _ : State) {
        TCpetReader reader;
        TTest test;
        TRawImport import;
        import.SetTest(&test);
        // The raw import binds to the test first, then takes the reader's data; Confirm follows on
        // every iteration.
        if (!reader.DoImportFromBytes(bytes) || !import.TakeCpetExport(reader))
            State.SkipWithError("import failed");
        import.Confirm();
        benchmark::DoNotOptimize(test.CountRawData());
    }
    State.SetItemsProcessed(State.iterations() * Breaths);
}
} // namespace

// One registration per format, the format passed as the extra argument.
BENCHMARK_CAPTURE(BM_ReadCartExport, viasys, cf_ViaSys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadCartExport, vyntus, cf_Vyntus)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadCartExport, cortex, cf_Cortex)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadCartExport, cosmed, cf_Cosmed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadCartExport, zan, cf_Zan)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportCartExport, viasys, cf_ViaSys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportCartExport, vyntus, cf_Vyntus)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportCartExport, cortex, cf_Cortex)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportCartExport, cosmed, cf_Cosmed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportCartExport, zan, cf_Zan)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
