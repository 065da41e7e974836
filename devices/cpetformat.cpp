// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/cpetformat.h"

#include "devices/cpetcolumns.h"
#include "devices/rawimport_text.h"
#include "frame/translate.h"

#include <QFileInfo>
#include <QStringList>

namespace {
// The text formats put their column titles near the top; a look at the first lines is enough.
constexpr int RecognitionBytes = 64 * 1024;
// The first 60 lines (or fewer, if the file is shorter) are searched for a ZAN section line and
// for a title row followed by a unit row.
constexpr int TitleSearchLines = 60;
// This is the 0-based index of the title row in the ViaSys layout. A failure message also points
// at this line when the file reaches it but no title row was found.
constexpr int ViaSysTitleLine = 12;

// Only tabs separate fields. An empty line still gives one empty field, so first() in isUnitRow
// and isDataRow always has a field to read.
QStringList fields(const QString &Line)
{
    return Line.split(QLatin1Char('\t'));
}

// A row of column titles: a time title first, then at least two more titles of the table.
bool isTitleRow(const QString &Line)
{
    // At least three fields are needed: the time title plus two more. The row counts when two or
    // more of the later titles are ones IsKnownCpetTitle accepts, whatever their position.
    const QStringList f = fields(Line);
    if (f.size() < 3 || !IsCpetTimeTitle(f.first()))
        return false;
    int known = 0;
    for (int i = 1; i < f.size(); ++i)
        if (IsKnownCpetTitle(f.at(i)))
            ++known;
    return known >= 2;
}

// Only the first field, the unit of the time column, is checked; the units of the other columns
// are not looked at.
bool isUnitRow(const QString &Line)
{
    return IsCpetTimeUnit(fields(Line).first());
}

// A data row starts with a time ("00:56", "1:02:03").
bool isDataRow(const QString &Line)
{
    // The cell is tried once with "0:" prefixed and once as written, so both a two-part time and a
    // three-part time get a chance to parse.
    const QString first = fields(Line).first().trimmed();
    double fraction = 0;
    return TimeTextToDayFraction(QStringLiteral("0:") + first, fraction) || TimeTextToDayFraction(first, fraction);
}

bool isSectionLine(const QString &Line, const char *Section)
{
    // The whole trimmed line must equal the section name, ignoring case: "[Person]" matches,
    // "[person] x" does not.
    return Line.trimmed().compare(QLatin1String(Section), Qt::CaseInsensitive) == 0;
}

TCpetRecognition recogniseText(const QStringList &Lines)
{
    TCpetRecognition r;
    const int n = std::min<int>(Lines.size(), TitleSearchLines);
    // The ZAN check runs first, so a section line anywhere in the window decides the format before
    // any title row is looked at.
    for (int i = 0; i < n; ++i)
        if (isSectionLine(Lines.at(i), "[person]") || isSectionLine(Lines.at(i), "[parameter]")) {
            r.Format = cf_Zan;
            return r;
        }
    // The ViaSys layout has its titles on line 12, units below, and its values from line 15;
    // a table whose values follow its unit row at once is the Vyntus layout.
    if (Lines.size() > ViaSysTitleLine && isTitleRow(Lines.at(ViaSysTitleLine))) {
        const bool valuesFollow = Lines.size() > ViaSysTitleLine + 2 && isUnitRow(Lines.at(ViaSysTitleLine + 1)) &&
                                  isDataRow(Lines.at(ViaSysTitleLine + 2));
        r.Format = valuesFollow ? cf_Vyntus : cf_ViaSys;
        return r;
    }
    // The bound i + 1 < n keeps the unit row inside the searched window and inside the list.
    for (int i = 0; i + 1 < n; ++i)
        if (isTitleRow(Lines.at(i)) && isUnitRow(Lines.at(i + 1))) {
            r.Format = cf_Vyntus;
            return r;
        }
    if (Lines.size() > ViaSysTitleLine) {
        r.Line = ViaSysTitleLine;
        r.LineText = Lines.at(ViaSysTitleLine);
        r.Detail = Translate(QStringLiteral("keine Zeile mit Spaltentiteln (Zeit, Last, HF, VO2 …)"),
                             QStringLiteral("Cpet_NoTitleRow"));
    } else {
        // Line stays -1 for an empty list, and NotACpetExportText then appends only Detail.
        r.Line = Lines.isEmpty() ? -1 : Lines.size() - 1;
        r.LineText = Lines.isEmpty() ? QString() : Lines.last();
        r.Detail = Lines.isEmpty() ? Translate(QStringLiteral("Die Datei ist leer."), QStringLiteral("Cpet_Empty"))
                                   : Translate(QStringLiteral("Die Datei endet vor den Spaltentiteln."),
                                               QStringLiteral("Cpet_EndsBeforeTitles"));
    }
    return r;
}
} // namespace

QString CpetFormatKey(TCpetFormat Format)
{
    // cf_unknown breaks out to the shared fallback "unknown". The fallback also covers any value
    // outside the enum.
    switch (Format) {
    case cf_ViaSys:
        return QStringLiteral("viasys");
    case cf_Vyntus:
        return QStringLiteral("vyntus");
    case cf_Cortex:
        return QStringLiteral("cortex");
    case cf_Cosmed:
        return QStringLiteral("cosmed");
    case cf_Zan:
        return QStringLiteral("zan");
    case cf_unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString CpetFormatName(TCpetFormat Format)
{
    // The switch is built like CpetFormatKey's: cf_unknown and any other value fall through to the
    // translated "unbekannt".
    switch (Format) {
    case cf_ViaSys:
        return Translate(QStringLiteral("ViaSys-Textexport"), QStringLiteral("Cpet_FormatViaSys"));
    case cf_Vyntus:
        return Translate(QStringLiteral("Vyntus/SentrySuite-Textexport"), QStringLiteral("Cpet_FormatVyntus"));
    case cf_Cortex:
        return Translate(QStringLiteral("Cortex-MetaSoft-Export (XML)"), QStringLiteral("Cpet_FormatCortex"));
    case cf_Cosmed:
        return Translate(QStringLiteral("COSMED-Export (xlsx)"), QStringLiteral("Cpet_FormatCosmed"));
    case cf_Zan:
        return Translate(QStringLiteral("ZAN-Export"), QStringLiteral("Cpet_FormatZan"));
    case cf_unknown:
        break;
    }
    return Translate(QStringLiteral("unbekannt"), QStringLiteral("Cpet_FormatUnknown"));
}

QString CpetFormatsTried()
{
    QStringList names;
    // The five formats are listed in this fixed order; cf_unknown is never listed.
    for (TCpetFormat f : {cf_ViaSys, cf_Vyntus, cf_Cortex, cf_Cosmed, cf_Zan})
        names << CpetFormatName(f);
    return names.join(QLatin1String(", "));
}

TCpetRecognition RecogniseCpetExport(const QByteArray &Bytes)
{
    TCpetRecognition r;
    // "PK\x03\x04" is the ZIP local-file signature. Any zip archive is taken as COSMED, and
    // ReadCosmedExport checks its contents.
    if (Bytes.startsWith("PK\x03\x04")) {
        r.Format = cf_Cosmed;
        return r;
    }
    // Only the first 64 KiB are decoded, which is enough for the title rows.
    const QByteArray head = Bytes.left(RecognitionBytes);
    const QString text = DecodeDeviceText(head);
    // A '<' among the first 256 trimmed characters marks the file as XML. Such a file is never
    // tried as a text table.
    const QString start = text.left(256).trimmed();
    if (start.startsWith(QLatin1Char('<'))) {
        // This is the namespace of the Excel 2003 SpreadsheetML workbook. It is searched for in
        // the whole decoded head, not only its start.
        if (text.contains(QLatin1String("urn:schemas-microsoft-com:office:spreadsheet"))) {
            r.Format = cf_Cortex;
            return r;
        }
        r.Line = 0;
        r.LineText = SplitDeviceLines(text).value(0);
        r.Detail = Translate(QStringLiteral("eine XML-Datei, aber keine Excel-2003-Arbeitsmappe"),
                             QStringLiteral("Cpet_XmlNoWorkbook"));
        return r;
    }
    QStringList lines = SplitDeviceLines(text);
    // The last line of a cut-off head may be incomplete.
    if (head.size() < Bytes.size() && !lines.isEmpty())
        lines.removeLast();
    return recogniseText(lines);
}

QString NotACpetExportText(const QString &FileName, const TCpetRecognition &Recognition)
{
    // Only the file name, without its directory, is shown. An empty name is replaced by "Die
    // Datei".
    const QString file = QFileInfo(FileName).fileName();
    QString text =
        Translate(QStringLiteral("%1 ist kein CPET-Export (geprüfte Formate: %2)."), QStringLiteral("Cpet_NotAnExport"))
            .arg(file.isEmpty() ? Translate(QStringLiteral("Die Datei"), QStringLiteral("Cpet_TheFile")) : file,
                 CpetFormatsTried());
    if (Recognition.Line >= 0)
        text += QLatin1Char(' ') +
                Translate(QStringLiteral("Zeile %1 „%2“ passt nicht: %3"), QStringLiteral("Cpet_LineDoesNotFit"))
                    .arg(Recognition.Line + 1)
                    .arg(QuotedText(Recognition.LineText), Recognition.Detail);
    else if (!Recognition.Detail.isEmpty())
        text += QLatin1Char(' ') + Recognition.Detail;
    return text;
}
