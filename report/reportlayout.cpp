// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportlayout.h"

#include "frame/chartids.h"
#include "frame/displayformats.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "report/reportpipeline.h"
#include "report/reportsource.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <map>
#include <memory>
#include <optional>

namespace {

// A pipeline whose Traverse never reaches its end must not hang the report.
constexpr int kMaxRecords = 100000;

// giveTable imposes this font on every table it fills, overriding what the template set.
const QString kTableFont = QStringLiteral("Lucida Sans Unicode");
constexpr double kTableFontSize = 10;
// Millimetres per point, a point being 1/72 inch.
constexpr double kPointMm = 25.4 / 72;

// The table is attached only to a component of table kind with that name; HasTable is what makes
// element() emit it, and without it a table component draws nothing. Size and colour are forced as
// well.
void giveTable(TReportTemplate &Template, const QString &Name, const TReportTable &Table)
{
    TReportComponent *c = Template.FindComponent(Name);
    if (!c || c->Kind != ck_Table)
        return;
    c->HasTable = true;
    c->Table = Table;
    c->Style.Font = kTableFont;
    c->Style.Size = kTableFontSize;
    c->Style.Color = 0;
}

// Only a label receives the heading; a component of any other kind keeps its own text.
void giveHeading(TReportTemplate &Template, const QString &Name, const QString &Text)
{
    TReportComponent *c = Template.FindComponent(Name);
    if (c && c->Kind == ck_Label)
        c->Text = Text;
}

// How hard the layout presses the detail bands to keep the template's page count.
struct TLayoutMode
{
    // Applies to detail rows only: the header of a detail band is always built at full height.
    double RowScale = 1;  // row heights and their fonts
    bool Columns = false; // detail bands that allow it flow into two columns
};

constexpr double kColumnGap = 4; // mm between the two columns of a detail band
// Tolerance in mm for comparisons, so that a band ending exactly at the body bottom still counts
// as fitting despite rounding.
constexpr double kEpsilon = 1e-6;

// Elements of one band, or one record of a detail band, from the band's top (y = 0).
struct TBlock
{
    std::vector<TReportElement> Elements;
    double Height = 0;
};

// Lays one filled template out into FDoc, appending pages as the vertical cursor FY passes
// FBodyBottom. Run is called once on a fresh object; its pipelines live only as long as the layout
// does.
class TLayout
{
public:
    TLayout(TReportTemplate &Template, const TReportSource &Source, TReportDocument &Document,
            const TTextMeasure &Measure, TLayoutMode Mode)
        : FTemplate(Template), FSource(Source), FDoc(Document), FMeasure(Measure), FMode(Mode)
    {
        const TPageSetup &p = Template.Page;
        // The body lies between the page header and footer. For example, on a page 297 mm high
        // with a 10 mm bottom margin and a 20 mm footer, the body ends at 267.
        FBodyTop = p.Top + Template.PageHeader.Height;
        // The max keeps the body at least 1 mm high, so that a header and footer taller than the
        // page still leave room for placement.
        FBodyBottom = std::max(FBodyTop + 1, p.Height - p.Bottom - Template.PageFooter.Height);
    }

    void Run()
    {
        // The first page exists before any band, so page() always has a page to append to.
        newPage();
        for (const TReportBand &band : FTemplate.Body) {
            switch (band.Kind) {
            case bk_PageBreak:
                // A break on a page that is still empty adds no page, so consecutive breaks never
                // produce blank pages.
                if (FPageUsed)
                    newPage();
                // Clearing FLast keeps summary() from pulling a band back across the break.
                FLast = {};
                break;
            case bk_Detail:
                detail(band);
                // Cleared so that a summary never tries to move detail rows along with itself.
                FLast = {};
                break;
            case bk_Summary:
                summary(band);
                break;
            default:
                staticBand(band);
                break;
            }
        }
        // Frames come last because {pages} needs the final page count.
        pageFrames();
    }

private:
    void newPage()
    {
        FDoc.Pages.emplace_back();
        FY = FBodyTop;
        FPageUsed = false;
    }

    TReportPage &page() { return FDoc.Pages.back(); }
    bool fits(double Height) const { return FY + Height <= FBodyBottom + kEpsilon; }

    void put(const TBlock &Block, double Top)
    {
        // Each element is copied so that the same block, such as a detail header, can be put on
        // several pages.
        for (TReportElement e : Block.Elements) {
            e.Rect.translate(0, Top);
            page().Elements.push_back(std::move(e));
        }
    }

    void staticBand(const TReportBand &Band)
    {
        const TBlock block = build(Band.Components, Band.Height, 1, 1, 0, 1);
        // A band taller than the whole body still goes onto an empty page and runs past its bottom
        // instead of opening pages endlessly.
        if (FPageUsed && !fits(block.Height))
            newPage();
        // Records where this band's elements begin on the page, so that summary() can cut them off
        // again.
        FLast = {&Band, int(FDoc.Pages.size()) - 1, page().Elements.size(), FY, !FPageUsed};
        put(block, FY);
        FY += block.Height;
        FPageUsed = true;
    }

    // The closing block never stands alone on a page: the band before it goes along.
    void summary(const TReportBand &Band)
    {
        const TBlock block = build(Band.Components, Band.Height, 1, 1, 0, 1);
        // The previous band is moved only if it lies on this page and did not open it; moving a
        // band that already opened its page would only leave that page empty.
        if (FPageUsed && !fits(block.Height) && FLast.Band && FLast.Page == int(FDoc.Pages.size()) - 1 &&
            !FLast.FirstOnPage) {
            const TReportBand *previous = FLast.Band;
            // Drops the previous band's elements; staticBand then rebuilds them on the new page,
            // reading its data-bound texts again.
            page().Elements.resize(FLast.FirstElement);
            newPage();
            staticBand(*previous);
        }
        // Checked again because the moved band may leave too little room for the summary on the
        // new page.
        if (FPageUsed && !fits(block.Height))
            newPage();
        put(block, FY);
        FY += block.Height;
        FPageUsed = true;
        FLast = {};
    }

    // The pipeline a data-bound text outside a detail band reads: opened on its first record.
    TReportPipeline *pipeline(const QString &Name)
    {
        // Names are lower-cased so that templates may write them in any case. A detail band's
        // running pipeline takes precedence, so its texts show the current record.
        const QString key = Name.toLower();
        if (TReportPipeline *current = FCurrent.value(key))
            return current;
        // A standing pipeline is created once per layout and cached even when it is null for an
        // unknown name; a text bound to that name then stays empty.
        auto it = FStanding.find(key);
        if (it == FStanding.end()) {
            std::unique_ptr<TReportPipeline> p = CreateReportPipeline(Name, FSource);
            if (p) {
                p->Open();
                p->First();
                p->RecordPositionChanged(FTemplate);
            }
            it = FStanding.emplace(key, std::move(p)).first;
        }
        return it->second.get();
    }

    void detail(const TReportBand &Band)
    {
        // A fresh pipeline for each detail band starts at its first record, independent of the
        // standing pipeline of the same name. An unknown or inactive pipeline skips the band.
        std::unique_ptr<TReportPipeline> p = CreateReportPipeline(Band.Pipeline, FSource);
        if (!p || !p->Active())
            return;
        const bool columns = FMode.Columns && Band.MaxColumns >= 2;
        // In two columns the band is drawn narrower, its components in proportion.
        double span = 0;
        // span is the rightmost component edge. For example, with a body 180 mm wide the column is
        // (180 - 4) / 2 = 88 mm, and a span of 176 gives sx = 0.5.
        for (const auto *list : {&Band.Components, &Band.HeaderComponents})
            for (const TReportComponent &c : *list)
                span = std::max(span, c.X + c.W);
        const double columnWidth = (FTemplate.Page.BodyWidth() - kColumnGap) / 2;
        const double sx = columns && span > 0 ? columnWidth / span : 1;

        const QString key = Band.Pipeline.toLower();
        // While the records run, texts bound to this pipeline name read the current record through
        // pipeline().
        FCurrent.insert(key, p.get());
        p->Open();
        p->First();
        std::vector<TBlock> rows;
        for (int n = 0; n < kMaxRecords && !p->Eof(); ++n) {
            // The band's components are looked up in the template, where the pipeline may
            // have restyled them for this record.
            p->RecordPositionChanged(FTemplate);
            // All rows are built before any is placed, so that twoColumns knows every height when
            // it balances the columns.
            rows.push_back(build(Band.Components, Band.Height, sx, FMode.RowScale, 0, FMode.RowScale));
            // A single-record pipeline never reaches Eof, so without this break the band would
            // repeat until kMaxRecords.
            if (p->SingleRecord())
                break;
            p->Traverse(1);
        }
        p->Close();
        // Afterwards, texts with this pipeline name fall back to the standing pipeline.
        FCurrent.remove(key);
        if (rows.empty())
            return;
        // The header is scaled only in width; its height and font stay at full size.
        const TBlock header =
            Band.HeaderHeight > 0 ? build(Band.HeaderComponents, Band.HeaderHeight, sx, 1, 0, 1) : TBlock();
        if (columns)
            twoColumns(rows, header, columnWidth + kColumnGap);
        else
            oneColumn(rows, header);
    }

    void oneColumn(const std::vector<TBlock> &Rows, const TBlock &Header)
    {
        // The header goes before the first row and again at the top of each page the band
        // continues on.
        bool headerDue = !Header.Elements.empty();
        for (const TBlock &row : Rows) {
            // The row must fit together with a header that is due, or the header would stand alone
            // at the page bottom.
            if (FPageUsed && !fits(row.Height + (headerDue ? Header.Height : 0))) {
                newPage();
                headerDue = !Header.Elements.empty();
            }
            if (headerDue) {
                put(Header, FY);
                FY += Header.Height;
                headerDue = false;
            }
            put(row, FY);
            FY += row.Height;
            FPageUsed = true;
        }
    }

    // Records fill the left column and then the right one, as many on each page as fit, the
    // two columns of a page as even as the records allow.
    void twoColumns(const std::vector<TBlock> &Rows, const TBlock &Header, double Shift)
    {
        size_t next = 0;
        while (next < Rows.size()) {
            // The room below the cursor after one header, the same for both columns because they
            // start at the same height.
            const double room = FBodyBottom - FY - Header.Height;
            auto fitting = [&](size_t From, size_t Most) {
                size_t count = 0;
                double used = 0;
                while (From + count < Rows.size() && count < Most &&
                       used + Rows[From + count].Height <= room + kEpsilon)
                    used += Rows[From + count++].Height;
                return count;
            };
            // The left column takes at most half of the rows left, rounded up. With 5 rows that
            // all fit, left takes 3 and the right column is limited to 3, so it gets 2.
            const size_t left = fitting(next, (Rows.size() - next + 1) / 2);
            // When not even one row fits on a used page, a new page is opened and the step
            // retried; on an empty page at least one row is taken even when it is too tall.
            if (left == 0 && FPageUsed) {
                newPage();
                continue;
            }
            const size_t take = std::max<size_t>(left, 1);
            // The right column never holds more rows than the left.
            const size_t right = fitting(next + take, take);
            double bottom[2] = {0, 0};
            for (int column = 0; column < 2; ++column) {
                const size_t from = column == 0 ? next : next + take;
                const size_t count = column == 0 ? take : right;
                if (count == 0)
                    continue;
                double y = FY;
                if (!Header.Elements.empty()) {
                    putShifted(Header, y, column * Shift);
                    y += Header.Height;
                }
                for (size_t i = from; i < from + count; ++i) {
                    putShifted(Rows[i], y, column * Shift);
                    y += Rows[i].Height;
                }
                bottom[column] = y;
            }
            next += take + right;
            // The cursor moves below the taller column, so the following bands start under both.
            FY = std::max(bottom[0], bottom[1]);
            FPageUsed = true;
            // Remaining rows continue on a new page, while after the last chunk the next band
            // follows on the same page.
            if (next < Rows.size())
                newPage();
        }
    }

    void putShifted(const TBlock &Block, double Top, double Shift)
    {
        for (TReportElement e : Block.Elements) {
            e.Rect.translate(Shift, Top);
            page().Elements.push_back(std::move(e));
        }
    }

    // The element of a component; none for a picture or table that was given nothing to show.
    std::optional<TReportElement> element(const TReportComponent &c, double Sx, double Sy, double XOffset,
                                          double FontScale)
    {
        TReportElement e;
        e.Name = c.Name;
        e.Style = c.Style;
        e.Style.Size = c.Style.Size * FontScale;
        // x counts from the left page margin and is scaled; y is relative to the band top, and
        // put() adds the band's position.
        e.Rect = QRectF(FTemplate.Page.Left + XOffset + c.X * Sx, c.Y * Sy, c.W * Sx, c.H * Sy);
        e.Radius = c.Radius;
        // The kind for any component kind that the switch does not handle.
        e.Kind = ek_Rect;
        switch (c.Kind) {
        case ck_Label:
            e.Kind = ek_Text;
            e.Text = c.Text;
            break;
        case ck_Text: {
            e.Kind = ek_Text;
            // A text bound to an unknown pipeline, or to a field the pipeline lacks, comes out
            // empty.
            TReportPipeline *p = pipeline(c.Pipeline);
            e.Text = p ? FieldText(p->FieldValue(c.Field)) : QString();
            break;
        }
        case ck_Image:
            // A chart id takes precedence over an image file.
            if (!c.ChartId.isEmpty()) {
                e.Kind = ek_Chart;
                e.ChartId = c.ChartId;
            } else if (!c.File.isEmpty()) {
                e.Kind = ek_Image;
                e.File = c.File;
                e.KeepAspect = c.KeepAspect;
            } else {
                return std::nullopt;
            }
            break;
        case ck_Table:
            if (!c.HasTable)
                return std::nullopt;
            e.Kind = ek_Table;
            e.Table = c.Table;
            break;
        case ck_Line:
            e.Kind = ek_Line;
            break;
        case ck_Rect:
            e.Kind = ek_Rect;
            break;
        }
        return e;
    }

    // The elements of a band from its top. A wrapping text that needs more room than its box
    // makes the box, everything beside it that reaches as low, and the band taller, and moves
    // what lies below it down.
    TBlock build(const std::vector<TReportComponent> &Components, double Height, double Sx, double Sy, double XOffset,
                 double FontScale)
    {
        TBlock block;
        block.Height = Height * Sy;
        struct TGrowth
        {
            double Top, Bottom, Extra;
        };
        std::vector<TGrowth> growths;
        for (const TReportComponent &c : Components) {
            std::optional<TReportElement> made = element(c, Sx, Sy, XOffset, FontScale);
            if (!made)
                continue;
            TReportElement &e = *made;
            // The measured height at the inner width, minus padding on both sides, plus one
            // padding. Only wrapping, non-empty texts are measured, and only when a measure
            // exists.
            if (e.Kind == ek_Text && e.Style.Wrap && !e.Text.isEmpty() && FMeasure) {
                const double need =
                    FMeasure(e.Style, e.Text, std::max(1.0, e.Rect.width() - 2 * e.Style.Padding)) + e.Style.Padding;
                if (need > e.Rect.height() + kEpsilon)
                    growths.push_back({e.Rect.top(), e.Rect.bottom(), need - e.Rect.height()});
            }
            block.Elements.push_back(std::move(*made));
        }
        double most = 0;
        // Elements whose top lies at or below the growing box's bottom move down, and elements
        // covering its whole height grow, the box itself included. Only the largest growth applies
        // and growths are not added; for example, a box at 10–20 that needs 26 has an extra 6, an
        // element at 25–30 moves to 31–36, a frame at 5–22 becomes 5–28, and the band grows by 6.
        for (TReportElement &e : block.Elements) {
            double shift = 0, extend = 0;
            for (const TGrowth &g : growths) {
                if (g.Bottom <= e.Rect.top() + kEpsilon)
                    shift = std::max(shift, g.Extra);
                else if (e.Rect.top() <= g.Top + kEpsilon && e.Rect.bottom() >= g.Bottom - kEpsilon)
                    extend = std::max(extend, g.Extra);
            }
            e.Rect.translate(0, shift);
            // Lines are moved but never stretched.
            if (e.Kind != ek_Line)
                e.Rect.setHeight(e.Rect.height() + extend);
            most = std::max(most, shift + extend);
        }
        block.Height += most;
        return block;
    }

    // Page header and footer on every page, then the page numbers.
    void pageFrames()
    {
        const int count = static_cast<int>(FDoc.Pages.size());
        const QString date = QDate::currentDate().toString(DisplayDatePattern());
        const TBlock header = build(FTemplate.PageHeader.Components, FTemplate.PageHeader.Height, 1, 1, 0, 1);
        const TBlock footer = build(FTemplate.PageFooter.Components, FTemplate.PageFooter.Height, 1, 1, 0, 1);
        for (int i = 0; i < count; ++i) {
            TReportPage &p = FDoc.Pages[static_cast<size_t>(i)];
            // The body is set aside so that the header comes first in the element order; BodyStart
            // and BodyEnd mark the range the body occupies.
            std::vector<TReportElement> body = std::move(p.Elements);
            p.Elements.clear();
            for (TReportElement e : header.Elements) {
                e.Rect.translate(0, FTemplate.Page.Top);
                p.Elements.push_back(std::move(e));
            }
            p.BodyStart = p.Elements.size();
            for (TReportElement &e : body)
                p.Elements.push_back(std::move(e));
            p.BodyEnd = p.Elements.size();
            for (TReportElement e : footer.Elements) {
                // The footer is placed directly under the body area, wherever the last body band
                // ended.
                e.Rect.translate(0, FBodyBottom);
                p.Elements.push_back(std::move(e));
            }
            for (TReportElement &e : p.Elements) {
                // Placeholders are replaced in all texts of the page, the body included; "{page}
                // of {pages}" on page 2 of 3 gives "2 of 3".
                if (e.Kind != ek_Text || !e.Text.contains(QLatin1Char('{')))
                    continue;
                e.Text.replace(QStringLiteral("{page}"), QString::number(i + 1));
                e.Text.replace(QStringLiteral("{pages}"), QString::number(count));
                e.Text.replace(QStringLiteral("{date}"), date);
            }
        }
    }

    struct TLastBand
    {
        // The last static band placed, kept so that a summary can take it along to a new page.
        const TReportBand *Band = nullptr;
        int Page = -1;
        // The index in the page's Elements where that band begins.
        size_t FirstElement = 0;
        double Top = 0;
        // True when the band opened its page.
        bool FirstOnPage = true;
    };

    TReportTemplate &FTemplate;
    const TReportSource &FSource;
    TReportDocument &FDoc;
    const TTextMeasure &FMeasure;
    TLayoutMode FMode;
    double FBodyTop = 0;
    double FBodyBottom = 0;
    double FY = 0;
    bool FPageUsed = false;
    TLastBand FLast;
    // Non-owning pointers to the pipelines of the detail band that is running, keyed by
    // lower-cased name.
    QHash<QString, TReportPipeline *> FCurrent;
    // Owns the standing pipelines; a value may be null for a name with no registration.
    std::map<QString, std::unique_ptr<TReportPipeline>> FStanding;
};

} // namespace

QString FieldText(const QVariant &Value)
{
    // An invalid value, such as a field that is unknown or absent, prints as empty.
    if (!Value.isValid())
        return QString();
    if (Value.typeId() == QMetaType::Bool)
        return Value.toBool() ? Translate(QStringLiteral("ja"), QStringLiteral("General_Yes"))
                              : Translate(QStringLiteral("nein"), QStringLiteral("General_No"));
    // Doubles are formatted through FloatToStr rather than QVariant's own conversion.
    if (Value.typeId() == QMetaType::Double)
        return FloatToStr(Value.toDouble());
    return Value.toString();
}

void FillReportTemplate(TReportTemplate &Template, const TReportSource &Source, QStringList *Problems)
{
    // Each column of the step grid gives the text of its row 0 to the label numbered from 1.
    for (int i = 0; i < Source.StepGrid.Grid.Cols; ++i)
        giveHeading(Template, QStringLiteral("GridSteptest%1").arg(i + 1), Source.StepGrid.Grid.Text(i, 0));
    // Exactly six plan headings are looked up, whatever the size of the plan grid.
    for (int i = 0; i < 6; ++i)
        giveHeading(Template, QStringLiteral("GridTP%1").arg(i + 1), Source.PlanGrid.Grid.Text(i, 0));

    if (Source.SinglePrint) {
        // In a single report each chart goes to the image component named by its id.
        for (QLatin1String id : {ChartIdLactate, ChartIdCpet, ChartIdLoad, ChartIdAssessment, ChartIdZonePie})
            if (TReportComponent *c = Template.FindComponent(id); c && c->Kind == ck_Image)
                c->ChartId = id;
    } else if (TReportComponent *c = Template.FindComponent(ChartIdLactate); c && c->Kind == ck_Image) {
        // A comparison template places its one chart where a single report has the lactate chart.
        c->ChartId = ChartIdComparison;
    }

    // With a logo found, each logo image shows its absolute path; with a logo given but missing,
    // the file is cleared so that the image is left out; with no logo given, the template's own
    // file stays.
    const bool logoGiven = !Source.LogoPath.isEmpty();
    const bool logoFound = logoGiven && QFileInfo(Source.LogoPath).isFile();
    bool logoWanted = false;
    Template.ForEachComponent([&](TReportComponent &c) {
        if (c.Kind != ck_Image || !c.Name.contains(QLatin1String("Logo")))
            return;
        logoWanted = true;
        if (logoFound)
            c.File = QFileInfo(Source.LogoPath).absoluteFilePath();
        else if (logoGiven)
            c.File.clear();
    });
    // A missing logo is reported only when the template actually has a logo image.
    if (logoWanted && logoGiven && !logoFound && Problems)
        *Problems << Translate(QStringLiteral("Das Logo wurde nicht gefunden: %1"),
                               QStringLiteral("Report_LogoMissing"))
                         .arg(QDir::toNativeSeparators(Source.LogoPath));

    giveTable(Template, QStringLiteral("Schwellenchart"), Source.ResultTable);
    giveTable(Template, QStringLiteral("TBchart"), Source.ZoneTable);
    giveTable(Template, QStringLiteral("Methodentabelle"), Source.MethodsTable);
}

double EstimatedTextHeight(const TReportStyle &Style, const QString &Text, double Width)
{
    // An average character of the usual sans fonts is about half as wide as the font is high.
    const double lineHeight = Style.Size * kPointMm * 1.2;
    const double charWidth = Style.Size * kPointMm * (Style.Bold ? 0.58 : 0.53);
    const int perLine = std::max(1, int(Width / charWidth));
    int lines = 0;
    for (const QString &paragraph : Text.split(QLatin1Char('\n')))
        lines += std::max(1, int((paragraph.size() + perLine - 1) / perLine));
    return lines * lineHeight;
}

TReportDocument LayoutReport(const TReportTemplate &Template, const TReportSource &Source, const TTextMeasure &Measure)
{
    // Without a measure the estimate is used, so wrapping texts are always measured.
    const TTextMeasure measure = Measure ? Measure : TTextMeasure(EstimatedTextHeight);
    bool columnsAllowed = false;
    for (const TReportBand &band : Template.Body)
        columnsAllowed = columnsAllowed || (band.Kind == bk_Detail && band.MaxColumns >= 2);
    // A template that names its page count keeps it: the detail rows get lower first, then
    // flow into two columns where the template allows it.
    static const TLayoutMode modes[] = {{1, false}, {0.9, false}, {0.8, false}, {1, true}, {0.9, true}, {0.8, true}};
    TReportDocument best;
    for (const TLayoutMode &mode : modes) {
        if (mode.Columns && !columnsAllowed)
            continue;
        // Each attempt fills a fresh copy, so that filling and any restyling by the pipelines do
        // not carry over from the attempt before.
        TReportTemplate filled = Template;
        TReportDocument doc;
        doc.Page = filled.Page;
        doc.Title = filled.Title;
        FillReportTemplate(filled, Source, &doc.Problems);
        TLayout(filled, Source, doc, measure, mode).Run();
        // Only strictly fewer pages replace the best result, so on a tie the earlier and less
        // compressed layout wins.
        const bool better = best.Pages.empty() || doc.PageCount() < best.PageCount();
        if (better)
            best = std::move(doc);
        // Without a page count only the first mode runs; otherwise the first layout that meets the
        // count is kept, and if none does, the one with the fewest pages.
        if (Template.Pages <= 0 || best.PageCount() <= Template.Pages)
            break;
    }
    return best;
}
