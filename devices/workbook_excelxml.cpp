// SPDX-License-Identifier: GPL-3.0-or-later
// Excel 2003 XML ("XML Spreadsheet"): Workbook > Worksheet > Table > Row > Cell > Data, rows
// and cells numbered by ss:Index where the writer skipped some, merged cells by ss:MergeAcross.
#include "devices/workbookxml.h"

#include "frame/translate.h"

#include <QDateTime>
#include <QXmlStreamReader>

#include "frame/timeunits.h"
#include <cmath>

namespace {
const QString SpreadsheetNs = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");

// Returns Default when the attribute is absent or empty, the value when it is a positive integer,
// and -1 otherwise. A -1 is below any row or column number, so the caller reports the file as
// damaged; for example, ss:Index="0" ends the reading.
int indexAttribute(const QXmlStreamAttributes &Attributes, const char *Name, int Default)
{
    const QStringView text = Attributes.value(SpreadsheetNs, QLatin1String(Name));
    if (text.isEmpty())
        return Default;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value > 0 ? value : -1;
}

// A DateTime cell: a time alone (Excel writes it on 1899-12-31) becomes a day fraction, a date
// a date text.
void setDateTime(TSheetCell &Cell, const QString &Text)
{
    // Text that does not parse as an ISO date-time is kept as it stands and does not become a
    // number.
    const QDateTime dt = QDateTime::fromString(Text.trimmed(), Qt::ISODateWithMs);
    if (!dt.isValid()) {
        Cell.Text = Text;
        return;
    }
    // The time becomes the part of a day it covers, as a number marked as a clock, with an
    // hh:mm:ss text beside it.
    if (dt.date() <= QDate(1900, 1, 1)) {
        Cell.IsNumber = true;
        Cell.IsClock = true;
        Cell.Number = dt.time().msecsSinceStartOfDay() / MillisecondsPerDay;
        Cell.Text = dt.time().toString(QStringLiteral("hh:mm:ss"));
        return;
    }
    // A date at midnight shows the date alone; any other time adds hours and minutes.
    Cell.Text = dt.time().msecsSinceStartOfDay() == 0 ? dt.date().toString(QStringLiteral("dd.MM.yyyy"))
                                                      : dt.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

QString xmlError(const QXmlStreamReader &Xml)
{
    return Translate(QStringLiteral("Zeile %1: Die XML-Datei ist beschädigt (%2)."), QStringLiteral("Cpet_XmlDamaged"))
        .arg(Xml.lineNumber())
        .arg(Xml.errorString());
}
QString tooManyCells(const QXmlStreamReader &Xml)
{
    return Translate(QStringLiteral("Zeile %1: die Arbeitsmappe hat mehr als %2 Zellen und Zeilen."),
                     QStringLiteral("Cpet_ExcelXmlTooManyCells"))
        .arg(Xml.lineNumber())
        .arg(WorkbookMaxCells);
}
} // namespace

// Reads the letters as a base-26 number in which A counts 1: "BH12" gives 2 × 26 + 8 = 60, so
// column 59. Lower case is accepted, and reading stops at the first non-letter. More than three
// letters give -1, which keeps the value within range.
int WorkbookColumnOfReference(QStringView Reference)
{
    int column = 0;
    int letters = 0;
    for (QChar c : Reference) {
        const char16_t u = c.toUpper().unicode();
        if (u < 'A' || u > 'Z')
            break;
        column = column * 26 + (u - 'A' + 1);
        if (++letters > 3)
            return -1;
    }
    return letters == 0 ? -1 : column - 1;
}

bool ReadExcelXmlWorkbook(const QByteArray &Bytes, std::vector<TSheet> &Sheets, QString &Error)
{
    // On a false return, Sheets holds whatever was read before the error.
    Sheets.clear();
    QXmlStreamReader xml(Bytes);
    TSheet *sheet = nullptr;
    TSheetRow *row = nullptr;
    int rowNumber = 0; // 1-based, as ss:Index counts
    int column = 0;    // 1-based column of the next cell
    TSheetCell *cell = nullptr;
    bool workbook = false;
    qint64 cells = 0; // cells and rows of the whole workbook
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Closing a Row or a Cell clears its pointer, so a Data element found outside a cell is
        // ignored.
        if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("Row"))
                row = nullptr;
            else if (xml.name() == QLatin1String("Cell"))
                cell = nullptr;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        // The first element must be Workbook in the spreadsheet namespace; any other document is
        // refused at once.
        if (!workbook) {
            if (name != QLatin1String("Workbook") || xml.namespaceUri() != SpreadsheetNs) {
                Error = Translate(QStringLiteral("Zeile %1: keine Excel-2003-Arbeitsmappe"),
                                  QStringLiteral("Cpet_NoExcelXml"))
                            .arg(xml.lineNumber());
                return false;
            }
            workbook = true;
            continue;
        }
        if (xml.namespaceUri() != SpreadsheetNs)
            continue;
        if (name == QLatin1String("Worksheet")) {
            Sheets.emplace_back();
            sheet = &Sheets.back();
            rowNumber = 0;
        } else if (name == QLatin1String("Row") && sheet) {
            const int index = indexAttribute(xml.attributes(), "Index", rowNumber + 1);
            if (index <= rowNumber) {
                Error = xmlError(xml);
                return false;
            }
            rowNumber = index;
            // Rows count against the same limit as cells, so a sheet of empty rows cannot grow
            // without bound.
            if (++cells > WorkbookMaxCells) {
                Error = tooManyCells(xml);
                return false;
            }
            sheet->emplace_back();
            row = &sheet->back();
            row->Line = rowNumber - 1;
            column = 1;
            cell = nullptr;
        } else if (name == QLatin1String("Cell") && row) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const int index = indexAttribute(attributes, "Index", column);
            if (index < column) {
                Error = xmlError(xml);
                return false;
            }
            // MergeAcross widens the cell: index 3 with MergeAcross="2" covers columns 3 to 5, and
            // the next cell without an index lands in 6. An invalid value gives -1, which max
            // turns into 0.
            const int merged = std::max(indexAttribute(attributes, "MergeAcross", 0), 0);
            cell = nullptr;
            // A cell right of WorkbookMaxColumns still moves the column on, but it is neither
            // counted nor stored; its cell pointer stays null, so its Data is skipped.
            if (index <= WorkbookMaxColumns) {
                if (++cells > WorkbookMaxCells) {
                    Error = tooManyCells(xml);
                    return false;
                }
                cell = &row->At(index - 1);
            }
            column = index + 1 + merged;
        } else if (name == QLatin1String("Data") && cell) {
            const QString type = xml.attributes().value(SpreadsheetNs, QLatin1String("Type")).toString();
            // IncludeChildElements also gathers the text of nested formatting elements inside
            // Data.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // A number cell always keeps its trimmed text; it becomes a number only when that text
            // parses to a finite value, so texts such as inf or nan stay text.
            if (type == QLatin1String("Number")) {
                bool ok = false;
                const double value = text.trimmed().toDouble(&ok);
                cell->Text = text.trimmed();
                if (ok && std::isfinite(value)) {
                    cell->IsNumber = true;
                    cell->Number = value;
                }
            } else if (type == QLatin1String("DateTime")) {
                setDateTime(*cell, text);
            } else {
                cell->Text = text;
            }
        }
    }
    // A reading error, such as a truncated file, is reported with the line at which the reader
    // stopped.
    if (xml.hasError()) {
        Error = xmlError(xml);
        return false;
    }
    if (!workbook) {
        Error = Translate(QStringLiteral("Zeile %1: keine Excel-2003-Arbeitsmappe"), QStringLiteral("Cpet_NoExcelXml"))
                    .arg(1);
        return false;
    }
    return true;
}
