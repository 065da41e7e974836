// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of a CPET text export: athlete and test data on fixed lines, column titles on
// line 12, value and marker lines from line 15 to just before the summary, predicted values
// after the time-averaging line.
#include "devices/cpetreader.h"

#include "devices/cpetcarts.h"
#include "devices/cpetsource.h"
#include "devices/rawimport_text.h"
#include "frame/inputfile.h"
#include "frame/numbers.h"

#include <QFileInfo>

#include "frame/timeunits.h"
#include <cmath>

namespace {
constexpr int TitleLine = 12;
constexpr int FirstDataLine = 15;
// Fields 1…21 of a data line go to value-table columns 1…21. Column 0 holds the row number and
// column 22 the pause.
constexpr int FieldCount = 21;

// Thrown only inside TCpetParser and caught in importViaSys, which prefixes the file name to
// Message.
struct TCpetError
{
    QString Message;
};

int firstLineContaining(const TDeviceLines &Lines, const char *German, const char *English)
{
    // The German word is searched for over all lines first, and only then the English one. A
    // German match anywhere wins over an earlier English match.
    for (const char *word : {German, English})
        for (int i = 0; i < Lines.size(); ++i)
            if (Lines.view(i).contains(QLatin1String(word)))
                return i;
    return -1;
}

// Weight and height are written "75,5 kg": the number before the first blank, else 0.
double numberBeforeBlank(const QString &Line)
{
    // With no blank, or a blank at position 0, the result is 0. For example, "75,5 kg" passes
    // "75,5" to NormalizeDecimal and then to TryStrToFloat. A text that does not parse, or a
    // non-finite number, also gives 0.
    const int blank = Line.indexOf(QLatin1Char(' '));
    if (blank < 1)
        return 0;
    double value = 0;
    return TryStrToFloat(NormalizeDecimal(Line.left(blank).trimmed()), value) && std::isfinite(value) ? value : 0;
}

enum TMarker { mk_none, mk_reference, mk_test, mk_recovery, mk_ae, mk_at, mk_rcp };

TMarker markerOf(const QString &Value)
{
    // Most fields are numbers; only a field with a letter can be a marker.
    bool letter = false;
    for (QChar c : Value)
        if (c.isLetter()) {
            letter = true;
            break;
        }
    if (!letter)
        return mk_none;
    // Only the reference marker matches by substring, so any field containing "Referen" counts.
    // The other markers must equal the whole field.
    if (Value.contains(QLatin1String("Referen")))
        return mk_reference;
    if (Value == QLatin1String("Test"))
        return mk_test;
    if (Value == QLatin1String("Erholung") || Value == QLatin1String("Recovery"))
        return mk_recovery;
    if (Value == QLatin1String("AE") || Value == QLatin1String("VT1"))
        return mk_ae;
    if (Value == QLatin1String("AT") || Value == QLatin1String("VT2"))
        return mk_at;
    if (Value == QLatin1String("RCP"))
        return mk_rcp;
    return mk_none;
}

// A field without blanks and with the program's decimal separator.
QString normalisedField(QStringView Field)
{
    // Blanks are dropped and the other separator is swapped for the program's. With ',' as the
    // program's separator, "1.25" becomes "1,25".
    const QChar separator = DecimalSeparator();
    const QChar other = separator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    QString value;
    value.reserve(Field.size());
    for (QChar c : Field)
        if (c != QLatin1Char(' '))
            value += c == other ? separator : c;
    return value;
}
} // namespace

QString CpetFieldValue(const QString &Line, int Index)
{
    // With no tab, lastIndexOf gives -1, and +1 makes the whole line the last field.
    if (Index == 0)
        return normalisedField(QStringView(Line).mid(Line.lastIndexOf(QLatin1Char('\t')) + 1));
    int start = 0;
    // The loop steps past Index - 1 tabs. For Index 3 on "a\tb\tc\td", start lands after the
    // second tab and the field is "c". For Index 1 the loop does not run.
    for (int k = 1; k < Index && start >= 0; ++k) {
        start = Line.indexOf(QLatin1Char('\t'), start);
        if (start >= 0)
            ++start;
    }
    // The line has fewer than Index - 1 tabs, so the field is missing and the result is empty.
    if (start < 0)
        return QString();
    const int end = Line.indexOf(QLatin1Char('\t'), start);
    // With no tab after start, the field runs to the end of the line (mid with -1).
    return normalisedField(QStringView(Line).mid(start, end < 0 ? -1 : end - start));
}

// Fills R from R.ST by the fixed ViaSys layout. Each step throws TCpetError as soon as a line it
// needs is missing.
struct TCpetParser
{
    TCpetReader &R;

    QString line(int Index) const
    {
        if (Index < 0 || Index >= R.ST.size())
            throw TCpetError{LineMissingText(Index)};
        return R.ST.at(Index);
    }

    void readHeader()
    {
        R.Stammdaten.Name = line(1).trimmed();
        R.Stammdaten.Vorname = line(2).trimmed();
        R.Stammdaten.GebDat = line(3).trimmed();
        const QString sex = line(4).trimmed().toLower();
        // The sex is compared after lowercasing. Any word other than the four listed leaves both
        // maennlich and SexKnown false.
        R.Stammdaten.maennlich = sex == QStringLiteral("männlich") || sex == QLatin1String("male");
        R.Stammdaten.SexKnown =
            R.Stammdaten.maennlich || sex == QStringLiteral("weiblich") || sex == QLatin1String("female");
        R.Testdaten.Gewicht = numberBeforeBlank(line(5));
        R.Testdaten.Groesse = numberBeforeBlank(line(6));
        R.Testdaten.Datum = line(8).trimmed();
        R.Testdaten.Ergometer = CpetFieldValue(line(10), 0);
        // Laufen depends only on "Lauf" or "Tread" appearing in the ergometer text. LoadColumn
        // then picks column 14 instead of 2.
        R.Testdaten.Laufen = R.Testdaten.Ergometer.contains(QLatin1String("Lauf")) ||
                             R.Testdaten.Ergometer.contains(QLatin1String("Tread"));
        const QString &titles = line(TitleLine);
        R.ValueGrid.SetSize(TCpetReader::ValueColumns, 1);
        R.ValueGrid.SetCell(0, 0, QStringLiteral("0"));
        for (int c = 1; c <= FieldCount; ++c)
            R.ValueGrid.SetCell(c, 0, CpetFieldValue(titles, c));
        R.ValueGrid.SetCell(TCpetReader::PauseColumn, 0, QStringLiteral("Pause"));
    }

    // Time "mm:ss", or "h:mm:ss" (then written with a leading 0); seconds, rounded.
    int readTime(int LineIndex, QString &Text) const
    {
        // StrToTimeByFormat returns a negative value on failure. Its result is a fraction of a
        // day, so "01:30" gives 90 seconds after multiplying and rounding.
        double time = StrToTimeByFormat(Text, QStringLiteral("nn:ss"));
        if (time < 0) {
            time = StrToTimeByFormat(Text, QStringLiteral("h:nn:ss"));
            if (time < 0)
                throw TCpetError{
                    CpetTimeCellText(QString(), LineIndex, R.ValueGrid.Cell(TCpetReader::TimeColumn, 0), Text)};
            // An h:mm:ss text gets a leading '0' written back into the cell, so "1:02:03" is
            // stored as "01:02:03".
            Text.prepend(QLatin1Char('0'));
        }
        return static_cast<int>(std::lround(time * SecondsPerDay));
    }

    void readValues(int Summary)
    {
        TTestdaten &t = R.Testdaten;
        TCpetTable &grid = R.ValueGrid;
        // Only the main-phase positions are reset here. The reference, AE, AT and RCP positions
        // keep clear()'s 0 until a marker sets them.
        t.MainStartPos = 0;
        t.MainEndPos = 0;
        grid.SetRowCount(std::max(Summary - 15, 1));
        R.FRowLine.assign(1, TitleLine);
        int d = 0;
        for (int l = FirstDataLine; l <= Summary - 2; ++l) {
            const QString &text = line(l);
            // A blank line is neither a value nor a marker.
            if (text.trimmed().isEmpty())
                continue;
            const QList<QStringView> fields = QStringView(text).split(QLatin1Char('\t'));
            // values[0] is never used, so indices 1…21 match the field numbers.
            QString values[FieldCount + 1];
            TMarker marker = mk_none;
            // The loop stops at the first field that is a marker. Later fields stay unread, which
            // does no harm because marker lines add no row.
            for (int c = 1; c <= FieldCount && marker == mk_none; ++c) {
                values[c] = c <= fields.size() ? normalisedField(fields.at(c - 1)) : QString();
                // Missing trailing fields, empty fields and "-" all become "0".
                if (values[c].isEmpty() || values[c] == QLatin1String("-"))
                    values[c] = QStringLiteral("0");
                marker = markerOf(values[c]);
            }
            // A marker stores d, the number of data rows read so far, which is the row number of
            // the row just before it. After 40 data rows, a "Test" line gives MainStartPos 40. A
            // repeated marker overwrites the earlier one.
            switch (marker) {
            case mk_none:
                break;
            case mk_test:
                t.MainStartPos = d;
                continue;
            case mk_reference:
                t.ReferenceStartPos = d;
                continue;
            case mk_recovery:
                t.MainEndPos = d;
                continue;
            case mk_ae:
                t.AEPos = d;
                continue;
            case mk_at:
                t.ATPos = d;
                continue;
            case mk_rcp:
                t.RCPPos = d;
                continue;
            }
            const int row = d + 1;
            // The time is read before the row is added, so a bad time throws without leaving a
            // half-filled row.
            const int seconds = readTime(l, values[1]);
            if (row >= grid.RowCount())
                grid.SetRowCount(row + 1);
            grid.SetCell(0, row, QString::number(row));
            for (int c = 1; c <= FieldCount; ++c)
                grid.SetCell(c, row, values[c]);
            // Column 1 keeps the text, and the object keeps whole seconds for RowSeconds.
            grid.SetObject(TCpetReader::TimeColumn, row, seconds);
            R.FRowLine.push_back(l);
            ++d;
        }
        // The grid is cut to the rows actually read, dropping the space set aside for blank and
        // marker lines.
        grid.SetRowCount(d + 1);
        // Without a recovery marker, the main phase runs to the last row.
        if (t.MainEndPos == 0)
            t.MainEndPos = d;
    }

    double predicted(int LineIndex, bool AllowDecimal) const
    {
        // The predicted value is field 3 of its line. An empty field counts as 0, and text that is
        // no finite number throws with the line and the field.
        QString field = CpetFieldValue(line(LineIndex), 3);
        if (field.isEmpty())
            field = QStringLiteral("0");
        const QString clean = CleanNumberText(field, AllowDecimal, false);
        double value = 0;
        if (!TryStrToFloat(clean, value) || !std::isfinite(value))
            throw TCpetError{NotANumberText(LineIndex, field)};
        return value;
    }

    void readPredicted(int Averaging)
    {
        // Relative to the averaging line: +1 load, +2 heart rate (no decimals), +3 VO2, +5 VE.
        // Line +4 is not read. VO2 is divided by 1000, so 2500 becomes 2.5.
        R.SollWerte[mgu_ActWatt] = predicted(Averaging + 1, true);
        R.SollWerte[mgu_HR] = predicted(Averaging + 2, false);
        R.SollWerte[mgu_VO2] = predicted(Averaging + 3, true) / 1000.0;
        R.SollWerte[mgu_VE] = predicted(Averaging + 5, true);
    }
};

void TCpetReader::clear()
{
    // Every import entry point calls clear() first, so a failed read leaves no data from an
    // earlier file.
    Stammdaten = TStammdaten();
    Testdaten = TTestdaten();
    SollWerte.fill(0);
    ValueGrid.SetSize(ValueColumns, 1);
    StepGrid.SetSize(2, ValueColumns);
    StepEndPos.clear();
    FRowLine.assign(1, TitleLine);
    FLastError.clear();
    FFormat = cf_unknown;
    Warnings.clear();
}

bool TCpetReader::DoImport()
{
    clear();
    if (FFilename.isEmpty() || !QFileInfo::exists(FFilename)) {
        FLastError = FileMissingText(FFilename);
        return false;
    }
    QByteArray bytes;
    QString error;
    // MaxFileSize caps the read, so a larger file fails here with ReadInputFile's message.
    if (!ReadInputFile(FFilename, bytes, &error, MaxFileSize)) {
        FLastError = error;
        return false;
    }
    return DoImportFromBytes(bytes);
}

bool TCpetReader::DoImportFromBytes(const QByteArray &Bytes)
{
    clear();
    const TCpetRecognition recognition = RecogniseCpetExport(Bytes);
    // An unrecognised file gets the message naming the tried formats and the line that did not
    // fit.
    if (recognition.Format == cf_unknown) {
        FLastError = NotACpetExportText(FFilename, recognition);
        return false;
    }
    return DoImportAs(Bytes, recognition.Format);
}

bool TCpetReader::DoImportAs(const QByteArray &Bytes, TCpetFormat Format)
{
    clear();
    FFormat = Format;
    // ViaSys is read by its fixed layout. Every other cart is read into a TCpetSource and then
    // taken over by takeSource.
    if (Format == cf_ViaSys)
        return importViaSys(Bytes);
    TCpetSource source;
    QString error;
    switch (Format) {
    case cf_Vyntus:
        error = ReadVyntusExport(Bytes, FFilename, source);
        break;
    case cf_Cortex:
        error = ReadCortexExport(Bytes, FFilename, source);
        break;
    case cf_Cosmed:
        error = ReadCosmedExport(Bytes, FFilename, source);
        break;
    case cf_Zan:
        error = ReadZanExport(Bytes, FFilename, source);
        break;
    case cf_ViaSys:
    case cf_unknown:
        error = NotACpetExportText(FFilename, TCpetRecognition());
        break;
    }
    if (!error.isEmpty()) {
        FLastError = error;
        return false;
    }
    return takeSource(source);
}

bool TCpetReader::importViaSys(const QByteArray &Bytes)
{
    ST = TDeviceLines(Bytes);
    TCpetParser parser{*this};
    try {
        parser.readHeader();
        // Without a summary line no values are read, and the CountRawValues check below reports
        // the file. Without an averaging line, SollWerte stay 0.
        const int summary = firstLineContaining(ST, "Zusammenfassung", "Summary");
        if (summary >= 0)
            parser.readValues(summary);
        const int averaging = firstLineContaining(ST, "Zeitmittelung", "Time averaging");
        if (averaging >= 0)
            parser.readPredicted(averaging);
    } catch (const TCpetError &e) {
        FLastError = withFile(e.Message);
        return false;
    }
    if (CountRawValues() == 0) {
        FLastError = CpetNoRowsText(FFilename, cf_ViaSys);
        return false;
    }
    // The step table is filled only after step detection succeeds.
    if (!detectSteps())
        return false;
    fillStepGrid();
    return true;
}

QString TCpetReader::withFile(const QString &Message) const
{
    // For example, "test.txt, " followed by the message, with the directory left out.
    return FFilename.isEmpty() ? Message : QFileInfo(FFilename).fileName() + QLatin1String(", ") + Message;
}

int TCpetReader::ValueRowColor(int Row) const
{
    // The colours are written as 0xBBGGRR, so aqua 0xFFFF00 is blue plus green. With MainStartPos
    // 10 and MainEndPos 50, row 5 is lime, row 50 white and row 60 aqua, unless the row is a step
    // end, which is always silver.
    constexpr int lime = 0x00FF00, white = 0xFFFFFF, aqua = 0xFFFF00, silver = 0xC0C0C0;
    for (int end : StepEndPos)
        if (end == Row)
            return silver;
    if (Row < Testdaten.MainStartPos)
        return lime;
    return Row <= Testdaten.MainEndPos ? white : aqua;
}

QString TCpetReader::AthleteCaption() const
{
    // The fields are joined as stored, with no trimming or check for empty parts.
    return Stammdaten.Name + QLatin1String(", ") + Stammdaten.Vorname + QLatin1String(" Geb. am:") + Stammdaten.GebDat;
}
