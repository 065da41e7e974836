// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/templatereader.h"

#include "frame/inputfile.h"
#include "frame/translate.h"
#include "report/reportpipeline.h"
#include "report/reporttemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace {

// Lengths beyond a large sheet are typing errors; they are clamped, not trusted.
constexpr double kMaxLength = 2000;
constexpr double kMinFontSize = 1;
constexpr double kMaxFontSize = 200;

// Reads one template from XML in a single forward pass. Read walks the children of <report> and
// hands <page>, <style> and the bands to their readers, which in turn read the components. Each
// fault is appended to Problems with the file name and a line, and reading goes on with defaults
// where it can.
class TReader
{
public:
    // FFolder is the template's own folder, against which readComponent resolves relative picture
    // files.
    TReader(const QByteArray &Data, const QString &FileName, TReportTemplate &Template, QStringList &Problems)
        : FXml(Data), FFileName(FileName), FTemplate(Template), FProblems(Problems)
    {
        FFolder = QFileInfo(FileName).absolutePath();
    }

    bool Read();
    void clampBands();

private:
    // Without Line, the reader's current line is used, which is the line of the element just read.
    // Band and field checks pass a line they stored earlier because the reader may have moved on
    // by then.
    void problem(const QString &Text, qint64 Line = -1)
    {
        FProblems << Translate(QStringLiteral("%1, Zeile %2: %3"), QStringLiteral("Report_ProblemLine"))
                         .arg(QFileInfo(FFileName).fileName())
                         .arg(Line < 0 ? FXml.lineNumber() : Line)
                         .arg(Text);
    }
    // Values are trimmed, so " 12 " reads as 12 and a value of only spaces counts as empty.
    QString attr(const char *Name) const { return FXml.attributes().value(QLatin1String(Name)).toString().trimmed(); }
    // This tells a missing attribute from an empty one: number, boolean and color return Default
    // only when the attribute is missing, and they report an empty value as bad.
    bool hasAttr(const char *Name) const { return FXml.attributes().hasAttribute(QLatin1String(Name)); }

    // The default bounds allow negative lengths down to -kMaxLength, which lines need to run left
    // or up.
    double number(const char *Name, double Default, double Min = -kMaxLength, double Max = kMaxLength);
    bool boolean(const char *Name, bool Default);
    int color(const char *Name, int Default);
    void checkAttributes(const QStringList &Known);

    void readPage();
    void readStyle();
    void applyStyleAttributes(TReportStyle &Style);
    void readBand(TReportBand &Band, bool AllowHeader);
    bool readComponent(std::vector<TReportComponent> &Into);
    void checkField(const QString &Pipeline, const QString &Field, qint64 Line);
    void skipElement();
    // Collects pointers for clampBands. They point into FTemplate.Body, so they stay valid only
    // while Body is not resized.
    std::vector<TReportBand *> allBands()
    {
        std::vector<TReportBand *> all{&FTemplate.PageHeader, &FTemplate.PageFooter};
        for (TReportBand &b : FTemplate.Body)
            all.push_back(&b);
        return all;
    }

    QXmlStreamReader FXml;
    QString FFileName;
    QString FFolder;
    TReportTemplate &FTemplate;
    QStringList &FProblems;
    // Keys are lower-cased so a style lookup ignores case. A later <style> of the same name
    // replaces the earlier one, and only components read after it see the new one.
    QHash<QString, TReportStyle> FStyles; // lower-cased name
};

// These are the attributes any element may carry, because applyStyleAttributes reads them;
// checkAttributes accepts them on every element besides that element's own list.
const QStringList &styleAttributes()
{
    static const QStringList names = {
        QStringLiteral("style"),   QStringLiteral("font"),        QStringLiteral("size"),
        QStringLiteral("bold"),    QStringLiteral("italic"),      QStringLiteral("underline"),
        QStringLiteral("color"),   QStringLiteral("background"),  QStringLiteral("align"),
        QStringLiteral("valign"),  QStringLiteral("wrap"),        QStringLiteral("shrink"),
        QStringLiteral("border"),  QStringLiteral("bordercolor"), QStringLiteral("borderwidth"),
        QStringLiteral("padding"),
    };
    return names;
}

// A comma is read as a decimal point, so "2,5" gives 2.5. A value outside Min..Max is clamped
// without a message, while text that is no finite number is reported and gives Default.
double TReader::number(const char *Name, double Default, double Min, double Max)
{
    if (!hasAttr(Name))
        return Default;
    QString text = attr(Name);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    // The isfinite check rejects any infinite or NaN value the conversion lets through, so such a
    // value never reaches the clamp.
    if (!ok || !std::isfinite(v)) {
        problem(Translate(QStringLiteral("\"%1\" ist keine Zahl (%2)"), QStringLiteral("Report_BadNumber"))
                    .arg(attr(Name), QString::fromLatin1(Name)));
        return Default;
    }
    return std::clamp(v, Min, Max);
}

bool TReader::boolean(const char *Name, bool Default)
{
    if (!hasAttr(Name))
        return Default;
    // Case is ignored, so "Yes" and "TRUE" count as true. Any word outside the six is reported and
    // leaves Default.
    const QString v = attr(Name).toLower();
    if (v == QLatin1String("true") || v == QLatin1String("yes") || v == QLatin1String("1"))
        return true;
    if (v == QLatin1String("false") || v == QLatin1String("no") || v == QLatin1String("0"))
        return false;
    problem(Translate(QStringLiteral("\"%1\" ist weder true noch false (%2)"), QStringLiteral("Report_BadBoolean"))
                .arg(attr(Name), QString::fromLatin1(Name)));
    return Default;
}

int TReader::color(const char *Name, int Default)
{
    if (!hasAttr(Name))
        return Default;
    const QString v = attr(Name);
    if (v.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return -1;
    // Only "#" followed by six hex digits passes; "#FFF" or "FF0000" are reported and give
    // Default. "none" gives -1, which callers keep for transparency or turn into black.
    bool ok = v.size() == 7 && v.at(0) == QLatin1Char('#');
    // Example: "#FF8000" gives rgb 0xFF8000, which the return turns into 0x0080FF (low byte 0x00
    // moved up, 0x8000 kept, 0xFF moved down).
    const int rgb = ok ? v.mid(1).toInt(&ok, 16) : 0;
    if (!ok) {
        problem(Translate(QStringLiteral("\"%1\" ist keine Farbe #RRGGBB (%2)"), QStringLiteral("Report_BadColor"))
                    .arg(v, QString::fromLatin1(Name)));
        return Default;
    }
    // The program keeps colours blue-green-red.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Names are compared with case, so "X" on a component is reported as unknown. The message names
// the element currently being read.
void TReader::checkAttributes(const QStringList &Known)
{
    for (const QXmlStreamAttribute &a : FXml.attributes()) {
        const QString name = a.name().toString();
        if (!Known.contains(name) && !styleAttributes().contains(name))
            problem(Translate(QStringLiteral("unbekanntes Attribut \"%1\" an <%2>"),
                              QStringLiteral("Report_UnknownAttribute"))
                        .arg(name, FXml.name().toString()));
    }
}

// Order matters here: style= first replaces the whole Style, and only then do the element's own
// attributes override single fields. So <label style="head" bold="false"> takes the named style
// without bold. Each attribute falls back to the current field value, so a missing attribute keeps
// what the style or the caller gave.
void TReader::applyStyleAttributes(TReportStyle &Style)
{
    if (hasAttr("style")) {
        const QString name = attr("style");
        // An unknown name is reported and Style keeps what it had, such as the full border
        // readComponent gives lines and boxes.
        const auto it = FStyles.constFind(name.toLower());
        if (it == FStyles.constEnd())
            problem(
                Translate(QStringLiteral("unbekannter Stil \"%1\""), QStringLiteral("Report_UnknownStyle")).arg(name));
        else
            Style = *it;
    }
    // An empty font attribute keeps the current font rather than setting an empty name.
    if (hasAttr("font") && !attr("font").isEmpty())
        Style.Font = attr("font");
    Style.Size = number("size", Style.Size, kMinFontSize, kMaxFontSize);
    Style.Bold = boolean("bold", Style.Bold);
    Style.Italic = boolean("italic", Style.Italic);
    Style.Underline = boolean("underline", Style.Underline);
    Style.Color = color("color", Style.Color);
    // Text colour cannot be transparent: "none" gives -1 from color and becomes black here,
    // whereas the background keeps -1.
    if (Style.Color < 0)
        Style.Color = 0;
    Style.Background = color("background", Style.Background);
    // "centre" is accepted as well as "center". An unknown value is reported and leaves the
    // alignment unchanged.
    if (hasAttr("align")) {
        const QString a = attr("align").toLower();
        if (a == QLatin1String("left"))
            Style.HAlign = ha_Left;
        else if (a == QLatin1String("center") || a == QLatin1String("centre"))
            Style.HAlign = ha_Center;
        else if (a == QLatin1String("right"))
            Style.HAlign = ha_Right;
        else
            problem(
                Translate(QStringLiteral("unbekannte Ausrichtung \"%1\""), QStringLiteral("Report_BadAlign")).arg(a));
    }
    if (hasAttr("valign")) {
        const QString a = attr("valign").toLower();
        if (a == QLatin1String("top"))
            Style.VAlign = va_Top;
        else if (a == QLatin1String("middle") || a == QLatin1String("center"))
            Style.VAlign = va_Middle;
        else if (a == QLatin1String("bottom"))
            Style.VAlign = va_Bottom;
        else
            problem(
                Translate(QStringLiteral("unbekannte Ausrichtung \"%1\""), QStringLiteral("Report_BadAlign")).arg(a));
    }
    Style.Wrap = boolean("wrap", Style.Wrap);
    Style.Shrink = boolean("shrink", Style.Shrink);
    // Sides accumulate from words split at spaces or commas, so "left, top" gives bs_Left|bs_Top =
    // 3. "none" adds nothing, and an attribute holding only unknown words is reported and still
    // sets Border to 0.
    if (hasAttr("border")) {
        int sides = 0;
        for (const QString &part :
             attr("border").toLower().split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
            if (part == QLatin1String("all"))
                sides |= bs_All;
            else if (part == QLatin1String("left"))
                sides |= bs_Left;
            else if (part == QLatin1String("top"))
                sides |= bs_Top;
            else if (part == QLatin1String("right"))
                sides |= bs_Right;
            else if (part == QLatin1String("bottom"))
                sides |= bs_Bottom;
            else if (part != QLatin1String("none"))
                problem(Translate(QStringLiteral("unbekannte Randseite \"%1\""), QStringLiteral("Report_BadBorder"))
                            .arg(part));
        }
        Style.Border = sides;
    }
    // A border colour of "none" (-1) becomes black (0) through the max.
    Style.BorderColor = std::max(0, color("bordercolor", Style.BorderColor));
    // A border width of 0 is allowed; any width beyond 20 mm is clamped to 20 mm without a
    // message.
    Style.BorderWidth = number("borderwidth", Style.BorderWidth, 0, 20);
    Style.Padding = number("padding", Style.Padding, 0, 50);
}

// The paper size is set before the orientation is applied, so the swap below works for every size.
// Margins given by the four-number attribute are then overridden by any single left, top, right or
// bottom attribute.
void TReader::readPage()
{
    checkAttributes({QStringLiteral("size"), QStringLiteral("orientation"), QStringLiteral("margins"),
                     QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("right"), QStringLiteral("bottom")});
    TPageSetup &p = FTemplate.Page;
    if (hasAttr("size")) {
        const QString size = attr("size").toUpper();
        if (size == QLatin1String("A4")) {
            p.Width = 210;
            p.Height = 297;
        } else if (size == QLatin1String("A5")) {
            p.Width = 148;
            p.Height = 210;
        } else if (size == QLatin1String("LETTER")) {
            p.Width = 215.9;
            p.Height = 279.4;
        } else {
            problem(Translate(QStringLiteral("unbekanntes Papierformat \"%1\""), QStringLiteral("Report_BadPageSize"))
                        .arg(size));
        }
    }
    if (hasAttr("orientation")) {
        const QString o = attr("orientation").toLower();
        if (o == QLatin1String("landscape"))
            p.Landscape = true;
        else if (o == QLatin1String("portrait"))
            p.Landscape = false;
        else
            problem(
                Translate(QStringLiteral("unbekannte Ausrichtung \"%1\""), QStringLiteral("Report_BadAlign")).arg(o));
    }
    // The swap happens only while the sheet is still taller than wide, so A4 landscape becomes 297
    // × 210.
    if (p.Landscape && p.Width < p.Height)
        std::swap(p.Width, p.Height);
    if (hasAttr("margins")) {
        QString text = attr("margins");
        const QStringList parts =
            text.replace(QLatin1Char(','), QLatin1Char('.')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool allOk = parts.size() == 4;
        double v[4] = {0, 0, 0, 0};
        // The loop stops at the first part that is no number or lies outside 0 to under 100, and
        // then none of the four margins is changed.
        for (int i = 0; allOk && i < 4; ++i) {
            v[i] = parts.at(i).toDouble(&allOk);
            allOk = allOk && std::isfinite(v[i]) && v[i] >= 0 && v[i] < 100;
        }
        if (allOk) {
            p.Left = v[0];
            p.Top = v[1];
            p.Right = v[2];
            p.Bottom = v[3];
        } else {
            problem(
                Translate(QStringLiteral("Ränder: vier Zahlen in mm erwartet (links oben rechts unten), nicht \"%1\""),
                          QStringLiteral("Report_BadMargins"))
                    .arg(attr("margins")));
        }
    }
    p.Left = number("left", p.Left, 0, 99);
    p.Top = number("top", p.Top, 0, 99);
    p.Right = number("right", p.Right, 0, 99);
    p.Bottom = number("bottom", p.Bottom, 0, 99);
    // Any children of <page> are passed over without being reported.
    skipElement();
}

// A style starts from defaults plus its own attributes. It may also start from an earlier style
// through style=, since that is looked up in FStyles before this one is inserted.
void TReader::readStyle()
{
    checkAttributes({QStringLiteral("name")});
    const QString name = attr("name");
    TReportStyle style;
    applyStyleAttributes(style);
    // A nameless style is reported and dropped.
    if (name.isEmpty())
        problem(Translate(QStringLiteral("<style> ohne Namen"), QStringLiteral("Report_StyleWithoutName")));
    else
        FStyles.insert(name.toLower(), style);
    skipElement();
}

// A null Field, as readBand passes, checks only that the pipeline exists. A registration without
// HasField accepts any field.
void TReader::checkField(const QString &Pipeline, const QString &Field, qint64 Line)
{
    const TPipelineRegistration *p = FindReportPipeline(Pipeline);
    if (!p) {
        problem(Translate(QStringLiteral("unbekannte Pipeline \"%1\""), QStringLiteral("Report_UnknownPipeline"))
                    .arg(Pipeline),
                Line);
        return;
    }
    if (!Field.isNull() && p->HasField && !p->HasField(Field))
        problem(
            Translate(QStringLiteral("die Pipeline \"%1\" hat kein Feld \"%2\""), QStringLiteral("Report_UnknownField"))
                .arg(p->Name, Field),
            Line);
}

// Returns false without reading or skipping anything when the element is no component, and leaves
// it to the caller to report and skip it. Otherwise the component is appended to Into even when
// some of its attributes were faulty.
bool TReader::readComponent(std::vector<TReportComponent> &Into)
{
    static const QHash<QString, TComponentKind> kinds = {
        {QStringLiteral("label"), ck_Label}, {QStringLiteral("text"), ck_Text}, {QStringLiteral("image"), ck_Image},
        {QStringLiteral("table"), ck_Table}, {QStringLiteral("line"), ck_Line}, {QStringLiteral("rect"), ck_Rect},
    };
    // Element names are matched with case against the six kinds.
    const auto kind = kinds.constFind(FXml.name().toString());
    if (kind == kinds.constEnd())
        return false;
    TReportComponent c;
    c.Kind = *kind;
    c.Line = static_cast<int>(FXml.lineNumber());
    checkAttributes({QStringLiteral("name"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"),
                     QStringLiteral("h"), QStringLiteral("pipeline"), QStringLiteral("field"), QStringLiteral("file"),
                     QStringLiteral("keepaspect"), QStringLiteral("radius")});
    c.Name = attr("name");
    c.X = number("x", 0);
    c.Y = number("y", 0);
    // Lines default to zero length and may keep a negative W and H so they can run in any
    // direction. Other kinds default to a 10 × 5 mm box, and a negative size becomes 0.
    c.W = number("w", c.Kind == ck_Line ? 0 : 10);
    c.H = number("h", c.Kind == ck_Line ? 0 : 5);
    if (c.Kind != ck_Line) {
        c.W = std::max(0.0, c.W);
        c.H = std::max(0.0, c.H);
    }
    // Lines and boxes get every border before the style is applied, so they are drawn unless a
    // border attribute clears it or a style= replaces it along with everything else.
    if (c.Kind == ck_Line || c.Kind == ck_Rect)
        c.Style.Border = bs_All;
    applyStyleAttributes(c.Style);
    c.Radius = number("radius", 0, 0, 100);
    c.KeepAspect = boolean("keepaspect", true);
    // A <text> that lacks a pipeline or a field is reported but still kept with the empty values.
    if (c.Kind == ck_Text) {
        c.Pipeline = attr("pipeline");
        c.Field = attr("field");
        if (c.Pipeline.isEmpty() || c.Field.isEmpty())
            problem(Translate(QStringLiteral("<text> braucht pipeline und field"),
                              QStringLiteral("Report_TextWithoutField")));
        else
            checkField(c.Pipeline, c.Field, c.Line);
    }
    // A relative file is taken from the template's folder, so "logo.png" beside /x/report.xml
    // resolves to /x/logo.png. A missing file is reported and File stays empty.
    if (c.Kind == ck_Image && !attr("file").isEmpty()) {
        const QString file = QDir(FFolder).absoluteFilePath(attr("file"));
        if (QFileInfo(file).isFile())
            c.File = file;
        else
            problem(Translate(QStringLiteral("Bild nicht gefunden: %1"), QStringLiteral("Report_MissingImage"))
                        .arg(attr("file")));
    }
    // Only labels keep their text content. readElementText skips any child elements and leaves the
    // reader past the end tag, as skipElement does for the other kinds.
    if (c.Kind == ck_Label) {
        c.Text = FXml.readElementText(QXmlStreamReader::SkipChildElements);
    } else {
        skipElement();
    }
    Into.push_back(c);
    return true;
}

// A <header> is honoured only when AllowHeader is set, which Read does for detail bands. Elsewhere
// it reaches readComponent, which rejects it, so it is reported as unknown.
void TReader::readBand(TReportBand &Band, bool AllowHeader)
{
    Band.Line = static_cast<int>(FXml.lineNumber());
    checkAttributes({QStringLiteral("height"), QStringLiteral("pipeline"), QStringLiteral("columns")});
    Band.Height = number("height", 10, 0, kMaxLength);
    if (Band.Kind == bk_Detail) {
        // columns is clamped to 1..2 and truncated, so "1.7" gives 1 and "5" gives 2.
        Band.MaxColumns = static_cast<int>(number("columns", 1, 1, 2));
        Band.Pipeline = attr("pipeline");
        if (Band.Pipeline.isEmpty())
            problem(
                Translate(QStringLiteral("<detail> ohne pipeline"), QStringLiteral("Report_DetailWithoutPipeline")));
        else
            checkField(Band.Pipeline, QString(), Band.Line);
    }
    // readNextStartElement returns false at the band's end tag, which leaves the reader ready for
    // the next sibling in Read.
    while (FXml.readNextStartElement()) {
        if (AllowHeader && FXml.name() == QLatin1String("header")) {
            checkAttributes({QStringLiteral("height")});
            Band.HeaderHeight = number("height", 6, 0, kMaxLength);
            // Inside <header> only components are taken; anything else is reported and skipped.
            while (FXml.readNextStartElement())
                if (!readComponent(Band.HeaderComponents)) {
                    problem(Translate(QStringLiteral("unbekanntes Element <%1> wird übergangen"),
                                      QStringLiteral("Report_UnknownElement"))
                                .arg(FXml.name().toString()));
                    skipElement();
                }
            // A second <header> in the same band overwrites HeaderHeight and adds its components
            // to those already read.
            continue;
        }
        if (!readComponent(Band.Components)) {
            problem(Translate(QStringLiteral("unbekanntes Element <%1> wird übergangen"),
                              QStringLiteral("Report_UnknownElement"))
                        .arg(FXml.name().toString()));
            skipElement();
        }
    }
}

// Skips only while the reader stands on a start element, so it does nothing after readElementText
// has already consumed the element.
void TReader::skipElement()
{
    if (FXml.isStartElement())
        FXml.skipCurrentElement();
}

// Returns false on a missing or wrong root element or on malformed XML. In the malformed case the
// bands read so far stay in FTemplate, clamped like the rest.
bool TReader::Read()
{
    FTemplate.FileName = FFileName;
    // hasError tells a document that is not well formed apart from one that simply has no element
    // at all.
    if (!FXml.readNextStartElement()) {
        if (FXml.hasError())
            problem(Translate(QStringLiteral("die Vorlage ist fehlerhaft: %1"), QStringLiteral("Report_NotWellFormed"))
                        .arg(FXml.errorString()));
        else
            problem(Translate(QStringLiteral("keine Berichtsvorlage (erwartet wird <report>)"),
                              QStringLiteral("Report_NotATemplate")));
        return false;
    }
    if (FXml.name() != QLatin1String("report")) {
        problem(Translate(QStringLiteral("keine Berichtsvorlage (erwartet wird <report>)"),
                          QStringLiteral("Report_NotATemplate")));
        return false;
    }
    checkAttributes({QStringLiteral("title"), QStringLiteral("version"), QStringLiteral("pages")});
    FTemplate.Title = attr("title");
    // The page count is clamped to 0..100 and truncated. version is accepted on the root but never
    // read.
    FTemplate.Pages = static_cast<int>(number("pages", 0, 0, 100));

    static const QHash<QString, TBandKind> bands = {
        {QStringLiteral("pageheader"), bk_PageHeader}, {QStringLiteral("pagefooter"), bk_PageFooter},
        {QStringLiteral("title"), bk_Title},           {QStringLiteral("band"), bk_Band},
        {QStringLiteral("detail"), bk_Detail},         {QStringLiteral("summary"), bk_Summary},
        {QStringLiteral("pagebreak"), bk_PageBreak},
    };
    while (FXml.readNextStartElement()) {
        const QString name = FXml.name().toString();
        // <page> and <style> may stand anywhere among the bands. A style applies only to the
        // components read after it.
        if (name == QLatin1String("page")) {
            readPage();
            continue;
        }
        if (name == QLatin1String("style")) {
            readStyle();
            continue;
        }
        const auto kind = bands.constFind(name);
        if (kind == bands.constEnd()) {
            problem(Translate(QStringLiteral("unbekanntes Element <%1> wird übergangen"),
                              QStringLiteral("Report_UnknownElement"))
                        .arg(name));
            skipElement();
            continue;
        }
        // A page break carries no content, and its children are skipped without being reported.
        if (*kind == bk_PageBreak) {
            TReportBand band;
            band.Kind = bk_PageBreak;
            band.Line = static_cast<int>(FXml.lineNumber());
            FTemplate.Body.push_back(band);
            skipElement();
            continue;
        }
        TReportBand band;
        band.Kind = *kind;
        readBand(band, *kind == bk_Detail);
        // A second page header or footer replaces the first one completely.
        if (*kind == bk_PageHeader)
            FTemplate.PageHeader = band;
        else if (*kind == bk_PageFooter)
            FTemplate.PageFooter = band;
        else
            FTemplate.Body.push_back(band);
    }
    // The part read before an error stays in the template: its bands must fit a page as well.
    clampBands();
    if (FXml.hasError()) {
        problem(Translate(QStringLiteral("die Vorlage ist fehlerhaft: %1"), QStringLiteral("Report_NotWellFormed"))
                    .arg(FXml.errorString()));
        return false;
    }
    // The title opens the report and the summary closes it, wherever they stand in the file.
    std::stable_partition(FTemplate.Body.begin(), FTemplate.Body.end(),
                          [](const TReportBand &b) { return b.Kind == bk_Title; });
    // Each partition keeps the relative order of the bands it moves and of the rest, so several
    // titles or summaries stay in their file order.
    std::stable_partition(FTemplate.Body.begin(), FTemplate.Body.end(),
                          [](const TReportBand &b) { return b.Kind != bk_Summary; });
    return true;
}

void TReader::clampBands()
{
    // Every band must fit a page (the page may have been given after the bands).
    const TPageSetup &page = FTemplate.Page;
    // The usable height is the sheet less the margins and the header and footer bands, but at
    // least 1 mm. For example, A4 with 12 mm margins, a 10 mm header and an 8 mm footer leaves 297
    // − 24 − 18 = 255 mm.
    const double body =
        std::max(1.0, page.Height - page.Top - page.Bottom - FTemplate.PageHeader.Height - FTemplate.PageFooter.Height);
    for (TReportBand *band : allBands()) {
        if (band->Height + band->HeaderHeight > body) {
            problem(Translate(QStringLiteral("Bandhöhe %1 mm ist größer als die Seite"),
                              QStringLiteral("Report_BandTooHigh"))
                        .arg(band->Height + band->HeaderHeight),
                    band->Line);
            // A band that is too high first has its column header cut to at most half the body,
            // then its own height cut to the rest. With 255 mm, a 200 mm band with a 100 mm header
            // keeps the header and shrinks to 155 mm.
            band->HeaderHeight = std::min(band->HeaderHeight, body / 2);
            band->Height = std::min(band->Height, body - band->HeaderHeight);
        }
    }
}

} // namespace

// Template is reset first so nothing of an earlier template survives. Problems is appended to,
// never cleared.
bool ReadReportTemplate(const QByteArray &Data, const QString &FileName, TReportTemplate &Template,
                        QStringList &Problems)
{
    Template = TReportTemplate();
    return TReader(Data, FileName, Template, Problems).Read();
}

// When the file cannot be read, the template is left empty except for its file name, and the read
// error joins Problems.
bool LoadReportTemplate(const QString &FileName, TReportTemplate &Template, QStringList &Problems)
{
    // Checked before it is read: a folder, a pipe or a file padded far beyond any template.
    QByteArray bytes;
    QString error;
    // Only a readable file no larger than MaxTemplateFileSize gets into bytes; anything else fails
    // here, before any XML parsing.
    if (!ReadInputFile(FileName, bytes, &error, MaxTemplateFileSize)) {
        Template = TReportTemplate();
        Template.FileName = FileName;
        Problems << error;
        return false;
    }
    return ReadReportTemplate(bytes, FileName, Template, Problems);
}
