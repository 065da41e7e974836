// SPDX-License-Identifier: GPL-3.0-or-later
// Office Open XML workbook (.xlsx): a zip holding xl/workbook.xml (the sheets in order), its
// relations (which part holds which sheet), the shared strings, the styles (which number
// format a cell shows) and one XML part per worksheet.
#include "devices/workbookxml.h"

#include "frame/translate.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QBuffer>
#include <QDate>
#include <QHash>
#include <QXmlStreamReader>

#include <cmath>
#include <set>

namespace {
// A cart's workbook is a few hundred kilobytes; a part that unpacks to more is refused rather
// than filling the memory.
constexpr qint64 MaxPartBytes = 64 * 1024 * 1024;

// pr_missing is kept apart from the other failures because the shared strings and the styles may
// be absent, while every other part is required.
enum TPartResult { pr_ok, pr_missing, pr_tooLarge, pr_damaged };

// Unpacked bytes of the workbook read so far: all parts together stay below MaxPartBytes too.
TPartResult readPart(QuaZip &Zip, const QString &Name, QByteArray &Out, qint64 &Unpacked)
{
    // Out is emptied first, so a caller that reuses its buffer never sees bytes of an earlier part
    // after a failure.
    Out.clear();
    if (!Zip.setCurrentFile(Name, QuaZip::csInsensitive))
        return pr_missing;
    QuaZipFile file(&Zip);
    if (!file.open(QIODevice::ReadOnly))
        return pr_damaged;
    // The size is checked on the bytes actually unpacked, chunk by chunk. A part is refused at the
    // first 64 KiB chunk that would pass the limit, whatever size the archive states for it.
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0)
            return pr_damaged;
        if (n == 0)
            break;
        // The same 64 MiB bound applies to each part and to the total of the workbook. After
        // sheets of 40 MB and 30 MB, the second is refused because the total would reach 70 MB.
        if (Out.size() + n > MaxPartBytes || Unpacked + n > MaxPartBytes)
            return pr_tooLarge;
        Unpacked += n;
        Out.append(buffer, static_cast<int>(n));
    }
    file.close();
    // An error the zip library reports when the part is closed makes the part count as damaged,
    // even though all its bytes were read.
    return file.getZipError() == UNZ_OK ? pr_ok : pr_damaged;
}

// Only failures yield a message; pr_ok gives an empty text.
QString partError(TPartResult Result, const QString &Name)
{
    switch (Result) {
    case pr_missing:
        return Translate(QStringLiteral("Der Teil %1 der Arbeitsmappe fehlt."), QStringLiteral("Cpet_XlsxPartMissing"))
            .arg(Name);
    case pr_tooLarge:
        return Translate(QStringLiteral("Der Teil %1 der Arbeitsmappe ist größer als %2 MB."),
                         QStringLiteral("Cpet_XlsxPartTooLarge"))
            .arg(Name)
            .arg(MaxPartBytes / (1024 * 1024));
    case pr_damaged:
        return Translate(QStringLiteral("Der Teil %1 der Arbeitsmappe ist beschädigt."),
                         QStringLiteral("Cpet_XlsxPartDamaged"))
            .arg(Name);
    case pr_ok:
        break;
    }
    return QString();
}

QString xmlError(const QString &Part, const QXmlStreamReader &Xml)
{
    return Translate(QStringLiteral("%1, Zeile %2: Die XML-Datei ist beschädigt (%3)."),
                     QStringLiteral("Cpet_XlsxXmlDamaged"))
        .arg(Part)
        .arg(Xml.lineNumber())
        .arg(Xml.errorString());
}

// Text of the element the reader stands on, with the texts of its <t> children (rich text
// runs) and without phonetic hints.
QString stringItem(QXmlStreamReader &Xml)
{
    // depth counts the open elements, starting at 1 for the element the reader stands on, and the
    // loop ends after that element's own end. For <si><r><t>A</t></r><r><t>B</t></r></si> the
    // result is "AB". Any <t> inside <rPh> is skipped.
    QString text;
    int depth = 1;
    bool phonetic = false;
    while (depth > 0 && !Xml.atEnd()) {
        const auto token = Xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (Xml.name() == QLatin1String("rPh")) {
                phonetic = true;
            } else if (Xml.name() == QLatin1String("t") && !phonetic) {
                // readElementText consumes the end of <t> as well.
                text += Xml.readElementText(QXmlStreamReader::IncludeChildElements);
                // readElementText has already read the end of <t>, so this undoes the increment
                // above and the count stays balanced.
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (Xml.name() == QLatin1String("rPh"))
                phonetic = false;
        }
    }
    return text;
}

bool readSharedStrings(const QByteArray &Bytes, QStringList &Strings, QString &Error)
{
    QXmlStreamReader xml(Bytes);
    while (!xml.atEnd()) {
        // The items are appended in file order, so an item's position in Strings is the index a
        // t="s" cell refers to.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            Strings << stringItem(xml);
    }
    if (xml.hasError()) {
        Error = xmlError(QStringLiteral("xl/sharedStrings.xml"), xml);
        return false;
    }
    return true;
}

enum TNumberKind { nk_plain, nk_clock, nk_date };

// Whether a number format shows a date or a time: built-in ids, or the letters of its code
// outside quotes and brackets.
TNumberKind kindOfFormat(int Id, const QString &Code)
{
    // Built-in formats carry no code in styles.xml, so they are classed by their id ranges. Id 22
    // shows both a date and a time and counts as a date.
    if ((Id >= 14 && Id <= 17) || (Id >= 27 && Id <= 36) || (Id >= 50 && Id <= 58))
        return nk_date;
    if ((Id >= 18 && Id <= 21) || (Id >= 45 && Id <= 47))
        return nk_clock;
    if (Id == 22)
        return nk_date;
    // The scan skips quoted literal text and bracketed sections such as colours or conditions. d
    // or y means a date, h or s means a time, and a date wins over a time: "dd.mm.yyyy hh:mm" is a
    // date, "mm:ss" a time and "0.00" plain. m alone is left out, because it can stand for month
    // or minute.
    bool date = false, clock = false, quoted = false;
    int bracket = 0;
    for (QChar c : Code) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('['))
            ++bracket;
        else if (!quoted && c == QLatin1Char(']'))
            bracket = std::max(bracket - 1, 0);
        else if (!quoted && bracket == 0) {
            const QChar l = c.toLower();
            date = date || l == QLatin1Char('d') || l == QLatin1Char('y');
            clock = clock || l == QLatin1Char('h') || l == QLatin1Char('s');
        }
    }
    // "[h]:mm:ss" keeps its hours in brackets.
    clock = clock || Code.contains(QLatin1String("[h]"), Qt::CaseInsensitive);
    return date ? nk_date : clock ? nk_clock : nk_plain;
}

bool readStyles(const QByteArray &Bytes, std::vector<TNumberKind> &Kinds, QString &Error)
{
    // codes maps numFmtId to formatCode. An xf can only find codes read before it; in styles.xml
    // the numFmts section comes before cellXfs.
    QHash<int, QString> codes;
    QXmlStreamReader xml(Bytes);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // xf elements also appear in cellStyleXfs. Limiting the count to cellXfs makes the
        // position in Kinds equal to a cell's s attribute.
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("numFmt")) {
            codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                         xml.attributes().value(QLatin1String("formatCode")).toString());
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
            const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
            // An id with no known code gets an empty code and counts as plain unless its built-in
            // range says otherwise.
            Kinds.push_back(kindOfFormat(id, codes.value(id)));
        }
    }
    if (xml.hasError()) {
        Error = xmlError(QStringLiteral("xl/styles.xml"), xml);
        return false;
    }
    return true;
}

// The sheet parts in workbook order, from the workbook and its relations.
bool sheetParts(QuaZip &Zip, QStringList &Parts, qint64 &Unpacked, QString &Error)
{
    // A sheet element's r:id is looked up in the relations to find its part. Relative targets are
    // resolved against xl/: "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml". A target
    // starting with "/" is taken from the archive root.
    QByteArray workbook, relations;
    TPartResult result = readPart(Zip, QStringLiteral("xl/workbook.xml"), workbook, Unpacked);
    if (result != pr_ok) {
        Error = partError(result, QStringLiteral("xl/workbook.xml"));
        return false;
    }
    result = readPart(Zip, QStringLiteral("xl/_rels/workbook.xml.rels"), relations, Unpacked);
    if (result != pr_ok) {
        Error = partError(result, QStringLiteral("xl/_rels/workbook.xml.rels"));
        return false;
    }
    QHash<QString, QString> targets;
    QXmlStreamReader rels(relations);
    // The relations are read first, so the map is complete before the sheets are matched against
    // it.
    while (!rels.atEnd())
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship"))
            targets.insert(rels.attributes().value(QLatin1String("Id")).toString(),
                           rels.attributes().value(QLatin1String("Target")).toString());
    if (rels.hasError()) {
        Error = xmlError(QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
        return false;
    }
    // This is the namespace of the r:id attribute on each sheet element.
    const QString relNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    QXmlStreamReader xml(workbook);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("sheet"))
            continue;
        QString target = targets.value(xml.attributes().value(relNs, QLatin1String("id")).toString());
        // A sheet whose relation is unknown is left out, not reported.
        if (target.isEmpty())
            continue;
        target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        Parts << target;
    }
    if (xml.hasError()) {
        Error = xmlError(QStringLiteral("xl/workbook.xml"), xml);
        return false;
    }
    return true;
}

void setNumber(TSheetCell &Cell, double Value, TNumberKind Kind)
{
    Cell.IsNumber = true;
    Cell.Number = Value;
    // A time keeps its number and is only marked as a clock. A date inside the range becomes a
    // dd.MM.yyyy text instead; floor drops the time of day, so 45000.75 shows the same day as
    // 45000.
    if (Kind == nk_clock) {
        Cell.IsClock = true;
    } else if (Kind == nk_date && Value > 0 && Value < 2958466) {
        // Day numbers count from 1899-12-30 as the test model's do.
        Cell.IsNumber = false;
        Cell.Text =
            QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(Value))).toString(QStringLiteral("dd.MM.yyyy"));
    }
}

QString tooManyCells(const QString &Part)
{
    return Translate(QStringLiteral("%1: die Arbeitsmappe hat mehr als %2 Zellen und Zeilen."),
                     QStringLiteral("Cpet_WorkbookTooManyCells"))
        .arg(Part)
        .arg(WorkbookMaxCells);
}

// Cells counts the cells and rows of the whole workbook against WorkbookMaxCells.
bool readSheet(const QByteArray &Bytes, const QString &Part, const QStringList &Strings,
               const std::vector<TNumberKind> &Kinds, TSheet &Sheet, qint64 &Cells, QString &Error)
{
    // Rows must rise strictly. A row without r follows the previous one, and its Line is r minus
    // one, because r counts from 1.
    QXmlStreamReader xml(Bytes);
    TSheetRow *row = nullptr;
    int lastRow = 0, nextColumn = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("row"))
            row = nullptr;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            if (!ok)
                r = lastRow + 1;
            if (r <= lastRow) {
                Error = xmlError(Part, xml);
                return false;
            }
            lastRow = r;
            if (++Cells > WorkbookMaxCells) {
                Error = tooManyCells(Part);
                return false;
            }
            Sheet.emplace_back();
            row = &Sheet.back();
            row->Line = r - 1;
            nextColumn = 0;
        } else if (xml.name() == QLatin1String("c") && row) {
            const QXmlStreamAttributes a = xml.attributes();
            // "C5" gives column 2. A missing or invalid reference places the cell right after the
            // previous one in the row.
            int column = WorkbookColumnOfReference(a.value(QLatin1String("r")));
            if (column < 0)
                column = nextColumn;
            nextColumn = column + 1;
            const QString type = a.value(QLatin1String("t")).toString();
            const int style = a.value(QLatin1String("s")).toInt();
            QString value;
            bool hasValue = false;
            // The cell's children: <v> value, <f> formula, <is> inline string.
            while (!xml.atEnd()) {
                const auto t = xml.readNext();
                if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c"))
                    break;
                if (t != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    value = stringItem(xml);
                    hasValue = true;
                }
            }
            // Cells without a value or at column 1024 and beyond are neither counted nor stored.
            if (!hasValue || column >= WorkbookMaxColumns)
                continue;
            if (++Cells > WorkbookMaxCells) {
                Error = tooManyCells(Part);
                return false;
            }
            TSheetCell &cell = row->At(column);
            // The value is an index into the shared strings, so "3" gives Strings[3]; a text that
            // is not a valid index is kept as it stands.
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.toInt(&ok);
                cell.Text = ok && index >= 0 && index < Strings.size() ? Strings.at(index) : value;
            } else if (type.isEmpty() || type == QLatin1String("n")) {
                bool ok = false;
                const double number = value.trimmed().toDouble(&ok);
                cell.Text = value.trimmed();
                if (ok && std::isfinite(number))
                    setNumber(cell, number,
                              style >= 0 && style < static_cast<int>(Kinds.size()) ? Kinds[style] : nk_plain);
            } else {
                cell.Text = value;
            }
        }
    }
    if (xml.hasError()) {
        Error = xmlError(Part, xml);
        return false;
    }
    return true;
}
} // namespace

bool ReadXlsxWorkbook(const QByteArray &Bytes, std::vector<TSheet> &Sheets, QString &Error)
{
    Sheets.clear();
    // QBuffer needs a non-const byte array, so the bytes are copied first.
    QByteArray bytes = Bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip)) {
        Error = Translate(QStringLiteral("Die Datei ist kein lesbares Zip-Archiv."), QStringLiteral("Cpet_NoZip"));
        return false;
    }
    QStringList parts;
    // unpacked and cells run across all parts, so the size limit and the cell limit apply to the
    // whole workbook, not to each part.
    qint64 unpacked = 0, cells = 0;
    if (!sheetParts(zip, parts, unpacked, Error))
        return false;
    QStringList strings;
    std::vector<TNumberKind> kinds;
    QByteArray part;
    // Shared strings and styles may be missing and then leave their lists empty; any other failure
    // refuses the workbook.
    TPartResult result = readPart(zip, QStringLiteral("xl/sharedStrings.xml"), part, unpacked);
    if (result == pr_ok && !readSharedStrings(part, strings, Error))
        return false;
    if (result != pr_ok && result != pr_missing) {
        Error = partError(result, QStringLiteral("xl/sharedStrings.xml"));
        return false;
    }
    result = readPart(zip, QStringLiteral("xl/styles.xml"), part, unpacked);
    if (result == pr_ok && !readStyles(part, kinds, Error))
        return false;
    if (result != pr_ok && result != pr_missing) {
        Error = partError(result, QStringLiteral("xl/styles.xml"));
        return false;
    }
    // Names are compared in lower case because parts are looked up without regard to case, so
    // "Sheet1.xml" and "sheet1.xml" are the same part.
    std::set<QString> seen;
    for (const QString &name : parts) {
        // A damaged workbook may name one part twice; it is read once.
        if (!seen.insert(name.toLower()).second)
            continue;
        result = readPart(zip, name, part, unpacked);
        if (result != pr_ok) {
            Error = partError(result, name);
            return false;
        }
        Sheets.emplace_back();
        if (!readSheet(part, name, strings, kinds, Sheets.back(), cells, Error))
            return false;
    }
    return true;
}
