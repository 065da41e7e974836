// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/render/reportpainter.h"

#include "diagrams/gridpaint.h"
#include "report/reportdocument.h"
#include "report/reportlayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// Texts that do not fit their box shrink down to this share of their size.
constexpr double kMinShrink = 0.6;
// Texts are measured at this resolution, far finer than a millimetre.
constexpr double kMeasureDpi = 1200;
// Millimetres per inch, used to turn font metrics measured at kMeasureDpi into mm.
constexpr double kMmPerInch = 25.4;

// The size stays in plain points, with no device factor, because measuring happens on a
// fixed-resolution image. Sizes never drop below 0.5 pt.
QFont measureFont(const TReportStyle &S, double Factor)
{
    QFont f(S.Font);
    f.setPointSizeF(std::max(0.5, S.Size * Factor));
    f.setBold(S.Bold);
    f.setItalic(S.Italic);
    f.setUnderline(S.Underline);
    return f;
}

// The size in mm Text takes in a box Width mm wide (as wide as it needs without wrapping).
QSizeF measured(const TReportStyle &S, double Factor, const QString &Text, double Width, bool Wrap)
{
    // A 1×1 image set to 1200 dpi, or round(1200 / 25.4 × 1000) = 47244 dots per metre. Metrics on
    // it come in 1200-dpi pixels, and dividing by toPx (about 47.24 px per mm) gives mm. It is
    // built once and shared by every call.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(kMeasureDpi / kMmPerInch * 1000);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    const QFontMetricsF m(measureFont(S, Factor), &device);
    const double toPx = kMeasureDpi / kMmPerInch;
    // The height 1e7 leaves the text unbounded below. Without Wrap, the width returned is the
    // text's own width, even when it is wider than Width.
    const QRectF need = m.boundingRect(QRectF(0, 0, Width * toPx, 1e7),
                                       Qt::AlignLeft | Qt::AlignTop | (Wrap ? Qt::TextWordWrap : 0), Text);
    return QSizeF(need.width() / toPx, need.height() / toPx);
}
// Table constants: the smallest font size the table search may reach (points), the grid's line
// width (mm) and its grey.
constexpr double kMinTableFont = 5;
constexpr double kTableLineWidth = 0.15; // mm
constexpr int kTableLineColor = 0x808080;

// Paints one page by turning millimetres into device units. FScale is Target's width over the
// page's width, and FFontFactor rescales point sizes so that text keeps its size relative to the
// sheet. A 210 mm page drawn 4961 px wide at 600 dpi gives FScale 23.62 and factor 1. The same
// page drawn at half that width on a 600-dpi device gives factor 0.5.
class TPagePainter
{
public:
    TPagePainter(QPainter &Painter, const TReportDocument &Doc, const QRectF &Target)
        : P(Painter), FDoc(Doc), FOrigin(Target.topLeft())
    {
        // The max keeps a zero page width from dividing by zero.
        FScale = Target.width() / std::max(1.0, Doc.Page.Width);
        // Fonts are given in points; the device turns points into its pixels itself. When the
        // sheet is drawn smaller or larger than life (the preview), the sizes follow.
        const double dpi = Painter.device() ? Painter.device()->logicalDpiY() : 96;
        FFontFactor = FScale / (dpi / 25.4);
    }

    QRectF dev(const QRectF &Mm) const
    {
        return QRectF(FOrigin.x() + Mm.x() * FScale, FOrigin.y() + Mm.y() * FScale, Mm.width() * FScale,
                      Mm.height() * FScale);
    }
    double len(double Mm) const { return Mm * FScale; }

    QFont font(const TReportStyle &S, double Factor = 1) const
    {
        QFont f(S.Font);
        f.setPointSizeF(std::max(0.5, S.Size * FFontFactor * Factor));
        f.setBold(S.Bold);
        f.setItalic(S.Italic);
        f.setUnderline(S.Underline);
        return f;
    }

    // Sides is a set of bs_ flags. The pen is at least 0.5 device units wide, so thin borders stay
    // visible when scaled down. Square caps make the sides meet at the corners.
    void borders(const QRectF &R, int Sides, int Color, double Width)
    {
        if (!Sides)
            return;
        QPen pen(ColorFromBGR(Color));
        pen.setWidthF(std::max(0.5, len(Width)));
        pen.setCapStyle(Qt::SquareCap);
        P.setPen(pen);
        if (Sides & bs_Left)
            P.drawLine(R.topLeft(), R.bottomLeft());
        if (Sides & bs_Top)
            P.drawLine(R.topLeft(), R.topRight());
        if (Sides & bs_Right)
            P.drawLine(R.topRight(), R.bottomRight());
        if (Sides & bs_Bottom)
            P.drawLine(R.bottomLeft(), R.bottomRight());
    }

    // A text in a box; shrunk until it fits when the style allows it, clipped otherwise.
    void text(const QRectF &Box, const QString &Text, const TReportStyle &S, int Align)
    {
        if (Text.isEmpty())
            return;
        const int flags = Align | (S.Wrap ? Qt::TextWordWrap : 0);
        double factor = 1;
        P.setFont(font(S));
        if (S.Shrink) {
            // Each pass shrinks by 8 %: 0.92, 0.846, 0.779, 0.716, 0.659, 0.606, then 0.558 is
            // clamped to 0.6 and the loop stops. So at most seven shrinks happen, and 0.5 device
            // units of overrun count as fitting.
            for (int i = 0; i < 8; ++i) {
                const QRectF need = P.boundingRect(Box, flags, Text);
                if (need.width() <= Box.width() + 0.5 && need.height() <= Box.height() + 0.5)
                    break;
                factor = std::max(kMinShrink, factor * 0.92);
                P.setFont(font(S, factor));
                if (factor <= kMinShrink)
                    break;
            }
        }
        P.save();
        // The clip reaches one unit past the box and intersects any clip already set. save/restore
        // keep the clip and pen from leaking into later drawing.
        P.setClipRect(Box.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
        P.setPen(ColorFromBGR(S.Color));
        P.drawText(Box, flags, Text);
        P.restore();
    }

    // Anything other than centre or right aligns left; anything other than top or bottom centres
    // vertically.
    static int alignFlags(const TReportStyle &S)
    {
        const int h = S.HAlign == ha_Center ? Qt::AlignHCenter : S.HAlign == ha_Right ? Qt::AlignRight : Qt::AlignLeft;
        const int v = S.VAlign == va_Top ? Qt::AlignTop : S.VAlign == va_Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
        return h | v;
    }

    // A negative background means none. Padding is applied only left and right. Borders are drawn
    // after the text so they lie on top of it.
    void textElement(const TReportElement &E)
    {
        const QRectF r = dev(E.Rect);
        if (E.Style.Background >= 0)
            P.fillRect(r, ColorFromBGR(E.Style.Background));
        const double pad = len(E.Style.Padding);
        text(r.adjusted(pad, 0, -pad, 0), E.Text, E.Style, alignFlags(E.Style));
        borders(r, E.Style.Border, E.Style.BorderColor, E.Style.BorderWidth);
    }

    // With no border sides the outline pen is switched off, so only the fill shows.
    void rectElement(const TReportElement &E)
    {
        const QRectF r = dev(E.Rect);
        P.save();
        P.setRenderHint(QPainter::Antialiasing, true);
        QPen pen(ColorFromBGR(E.Style.BorderColor));
        pen.setWidthF(std::max(0.5, len(E.Style.BorderWidth)));
        P.setPen(E.Style.Border ? pen : QPen(Qt::NoPen));
        P.setBrush(E.Style.Background >= 0 ? QBrush(ColorFromBGR(E.Style.Background)) : QBrush(Qt::NoBrush));
        if (E.Radius > 0)
            P.drawRoundedRect(r, len(E.Radius), len(E.Radius));
        else
            P.drawRect(r);
        P.restore();
    }

    void lineElement(const TReportElement &E)
    {
        QPen pen(ColorFromBGR(E.Style.BorderColor));
        pen.setWidthF(std::max(0.5, len(E.Style.BorderWidth)));
        P.setPen(pen);
        // Each end is mapped through dev as a zero-size rectangle, so the line runs from Rect's
        // top left to its bottom right in device units.
        P.drawLine(dev(QRectF(E.Rect.topLeft(), QSizeF())).topLeft(),
                   dev(QRectF(E.Rect.bottomRight(), QSizeF())).topLeft());
    }

    // The picture is read from its file on every draw. With KeepAspect it is fitted and centred: a
    // 200×100 image in a 100×100 box becomes 100×50, placed 25 units down.
    void imageElement(const TReportElement &E)
    {
        const QImage image(E.File);
        if (image.isNull())
            return; // an unreadable picture leaves its place empty
        QRectF r = dev(E.Rect);
        if (E.KeepAspect) {
            const QSizeF fitted = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            r = QRectF(r.x() + (r.width() - fitted.width()) / 2, r.y() + (r.height() - fitted.height()) / 2,
                       fitted.width(), fitted.height());
        }
        P.drawImage(r, image);
    }

    void tableElement(const TReportElement &E)
    {
        const QRectF box = dev(E.Rect);
        // The cells' rectangles are fractions of the element's box, which cellRect scales by the
        // box size.
        const std::vector<TTableCell> cells = LayoutTable(E.Table, ReportTableOptions(), true);
        if (cells.empty())
            return;
        // One font size for the whole table, the largest at which every cell's lines fit.
        double size = E.Style.Size;
        auto cellRect = [&box](const TTableCell &C) {
            return QRectF(box.x() + C.Rect.x() * box.width(), box.y() + C.Rect.y() * box.height(),
                          C.Rect.width() * box.width(), C.Rect.height() * box.height());
        };
        const double pad = len(0.8);
        // Tries up to ten sizes, each 10 % smaller, never below 5 pt: 10, 9, 8.1, 7.29 and so on
        // down to the floor. A size fits when every cell's line count times the line height stays
        // within the cell's height (plus 0.5) and each line fits the padded width. A starting size
        // at or below 5 pt is used as it is.
        for (int i = 0; i < 10 && size > kMinTableFont; ++i) {
            TReportStyle s = E.Style;
            s.Size = size;
            // Measured on the painter's own device, in the same units as the cell rectangles.
            const QFontMetricsF m(font(s), P.device());
            bool fits = true;
            for (const TTableCell &c : cells) {
                const QRectF r = cellRect(c);
                if (m.height() * c.Lines.size() > r.height() + 0.5)
                    fits = false;
                for (const QString &line : c.Lines)
                    if (m.horizontalAdvance(line) > r.width() - 2 * pad)
                        fits = false;
                if (!fits)
                    break;
            }
            if (fits)
                break;
            size = std::max(kMinTableFont, size * 0.9);
        }
        TReportStyle s = E.Style;
        s.Size = size;
        // The table's size is already chosen, so text() only clips here and does not shrink.
        s.Shrink = false;
        QPen grid(ColorFromBGR(kTableLineColor));
        grid.setWidthF(std::max(0.5, len(kTableLineWidth)));
        for (const TTableCell &c : cells) {
            const QRectF r = cellRect(c);
            P.fillRect(r, ColorFromBGR(c.Background));
            // Header row 0 is bold. A negative cell font colour falls back to the element's
            // colour. VertAlign 1 centres, 2 aligns to the bottom, and any other value aligns to
            // the top.
            s.Bold = c.Row == 0;
            s.Color = c.FontColor >= 0 ? c.FontColor : E.Style.Color;
            const int h = c.Align == ta_Center  ? Qt::AlignHCenter
                          : c.Align == ta_Right ? Qt::AlignRight
                                                : Qt::AlignLeft;
            const int v = c.VertAlign == 1 ? Qt::AlignVCenter : c.VertAlign == 2 ? Qt::AlignBottom : Qt::AlignTop;
            text(r.adjusted(pad, 0, -pad, 0), c.Lines.join(QLatin1Char('\n')), s, h | v);
            // The grid is drawn after each cell's text, so cell edges stay visible over any
            // overrun.
            P.setPen(grid);
            P.setBrush(Qt::NoBrush);
            P.drawRect(r);
        }
    }

    // Elements are drawn in page order, so later ones cover earlier ones. save/restore around each
    // one keeps pens, brushes, fonts and clips apart. A chart element stays empty when no chart
    // painter is given.
    void run(int Index, const TChartPainter &Charts)
    {
        const TReportPage &page = FDoc.Pages[static_cast<size_t>(Index)];
        for (const TReportElement &e : page.Elements) {
            P.save();
            switch (e.Kind) {
            case ek_Text:
                textElement(e);
                break;
            case ek_Rect:
                rectElement(e);
                break;
            case ek_Line:
                lineElement(e);
                break;
            case ek_Image:
                imageElement(e);
                break;
            case ek_Table:
                tableElement(e);
                break;
            case ek_Chart:
                if (Charts)
                    Charts(P, dev(e.Rect), e.ChartId);
                break;
            }
            P.restore();
        }
    }

private:
    QPainter &P;
    const TReportDocument &FDoc;
    QPointF FOrigin;
    double FScale = 1;
    double FFontFactor = 1;
};

} // namespace

double ReportTextHeight(const TReportStyle &Style, const QString &Text, double Width)
{
    // Always wrapped and unshrunk, with the measure of the same fonts text() draws with.
    return measured(Style, 1, Text, Width, true).height();
}

bool ReportTextFits(const TReportElement &Element)
{
    // Anything that is not text, and empty text, counts as fitting.
    if (Element.Kind != ek_Text || Element.Text.isEmpty())
        return true;
    const double width = Element.Rect.width() - 2 * Element.Style.Padding;
    const double height = Element.Rect.height();
    constexpr double tolerance = 0.15; // mm
    // Follows the same shrink steps as the painter's text(), with 0.15 mm of slack. Without Shrink
    // only the full size is tried. The loop always ends, because the factor reaches 0.6 and then
    // returns.
    for (double factor = 1;; factor = std::max(kMinShrink, factor * 0.92)) {
        const QSizeF need = measured(Element.Style, factor, Element.Text, width, Element.Style.Wrap);
        if (need.width() <= width + tolerance && need.height() <= height + tolerance)
            return true;
        if (!Element.Style.Shrink || factor <= kMinShrink)
            return false;
    }
}

TReportDocument LayoutReportForPrint(const TReportTemplate &Template, const TReportSource &Source)
{
    // ReportTextHeight is the layout's measure, so page breaks follow the heights the painter will
    // draw.
    return LayoutReport(Template, Source, ReportTextHeight);
}

void PaintReportPage(QPainter &Painter, const TReportDocument &Document, int Index, const QRectF &Target,
                     const TChartPainter &Charts)
{
    // An index outside the document draws nothing.
    if (Index < 0 || Index >= Document.PageCount())
        return;
    TPagePainter(Painter, Document, Target).run(Index, Charts);
}
