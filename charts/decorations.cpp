// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/decorations.h"

#include "charts/pointseries.h"
#include "frame/colors.h"
#include "frame/labelplacement.h"

#include <QFontMetricsF>
#include <algorithm>

namespace {

// Padding around each placed label. It is added to the rectangle handed to the placer and then
// removed from the result, so labels keep this much room between them. draw() fills the same
// margin with the light ground.
constexpr double kLabelPad = 1.5; // px of light ground around a placed label

// Where a box's name sits: 2 px inside the box's top left corner, the same inset draw() uses for
// an unplaced box name. Only the text's measured size is taken, not the box's size, so a long name
// may reach past the box.
QRectF boxTextRect(const QRectF &Box, const QFont &Font, const QString &Text)
{
    const QSizeF size = QFontMetricsF(Font).size(0, Text);
    return QRectF(Box.topLeft() + QPointF(2, 2), size);
}

int bgr(const QColor &Color)
{
    // Packs red into the low byte and blue into bits 16 to 23. For example, red 0x12, green 0x34
    // and blue 0x56 give 0x563412.
    return (Color.blue() << 16) | (Color.green() << 8) | Color.red();
}

// The text colour made dark enough to read on the light ground placed labels get.
QColor readable(const QColor &Color)
{
    const int c = ReadableOn(bgr(Color), 0xFFFFFF, 4.5);
    // Unpacks the same byte order bgr() packs, so the colour comes back with its channels in their
    // places.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

// The layer name passed to QCPLayerable sets whether these decorations are drawn under the series
// or over them.
TChartDecorations::TChartDecorations(QCustomPlot *Plot, QCPAxisRect *DefaultRect, const QString &Layer)
    : QCPLayerable(Plot, Layer), FDefaultRect(DefaultRect)
{
}

// Only the three item lists hold state. Placement is worked out again on each repaint, so nothing
// else needs resetting.
void TChartDecorations::clear()
{
    FLines.clear();
    FBoxes.clear();
    FTexts.clear();
}

// The Y axis decides first, then the X axis, then the default rect. A point whose Y lies on an
// axis of the lower rect therefore resolves its edges against that rect, even when X is an edge.
QCPAxisRect *TChartDecorations::rectOf(const TDecoPoint &Point) const
{
    if (Point.Y.Axis)
        return Point.Y.Axis->axisRect();
    if (Point.X.Axis)
        return Point.X.Axis->axisRect();
    return FDefaultRect;
}

// Edges come from the rect's integer QRect, whose right() and bottom() are the last pixel inside.
// A null Rect gives a default-constructed QRect to measure from.
double TChartDecorations::pixelOf(const TDecoCoord &Coord, bool Horizontal, QCPAxisRect *Rect) const
{
    double base = 0;
    const QRect r = Rect ? Rect->rect() : QRect();
    switch (Coord.Edge) {
    case TDecoCoord::edLeft:
        base = r.left();
        break;
    case TDecoCoord::edRight:
        base = r.right();
        break;
    case TDecoCoord::edTop:
        base = r.top();
        break;
    case TDecoCoord::edBottom:
        base = r.bottom();
        break;
    case TDecoCoord::edNone:
        if (Coord.Axis)
            base = Coord.Axis->coordToPixel(Coord.Value);
        else
            base = Horizontal ? r.left() : r.top();
        break;
    }
    // Offset applies in every case. For example, AtEdge(edBottom, -4) on a rect whose bottom() is
    // 300 gives 296.
    return base + Coord.Offset;
}

QPointF TChartDecorations::pixelOf(const TDecoPoint &Point) const
{
    QCPAxisRect *rect = rectOf(Point);
    return QPointF(pixelOf(Point.X, true, rect), pixelOf(Point.Y, false, rect));
}

// Align says which side of the text lies on the anchor. Text 40 by 12 px with
// AlignRight|AlignBottom at (100, 50) starts at (60, 38).
QRectF TChartDecorations::textRect(const TDecoText &Text) const
{
    const QSizeF size = QFontMetricsF(Text.Font).size(0, Text.Text);
    const QPointF at = pixelOf(Text.At);
    double x = at.x();
    double y = at.y();
    if (Text.Align & Qt::AlignRight)
        x -= size.width();
    else if (Text.Align & Qt::AlignHCenter)
        x -= size.width() / 2;
    if (Text.Align & Qt::AlignBottom)
        y -= size.height();
    else if (Text.Align & Qt::AlignVCenter)
        y -= size.height() / 2;
    return QRectF(QPointF(x, y), size);
}

QVector<TChartDecorations::TPlacedLabel> TChartDecorations::placedLabels() const
{
    QVector<TPlacedLabel> labels;
    TLabelObstacles obstacles;
    QCustomPlot *plot = parentPlot();
    if (!plot)
        return labels;
    // Every decoration layer that is a direct child of the plot is collected. That way the
    // underlay and the overlay are placed in one pass and cannot cover each other's labels.
    const QList<TChartDecorations *> layers = plot->findChildren<TChartDecorations *>(Qt::FindDirectChildrenOnly);
    for (const TChartDecorations *layer : layers) {
        for (int i = 0; i < layer->FTexts.size(); ++i) {
            const TDecoText &t = layer->FTexts.at(i);
            const QRectF r = layer->textRect(t);
            if (t.Placed)
                labels.append({layer, false, i, r, r, false});
            else if (!t.Text.isEmpty())
                obstacles.Rects.push_back(r);
        }
        for (int i = 0; i < layer->FBoxes.size(); ++i) {
            const TDecoBox &b = layer->FBoxes.at(i);
            if (!b.PlaceText || b.Text.isEmpty())
                continue;
            const QRectF box = QRectF(layer->pixelOf(b.TopLeft), layer->pixelOf(b.BottomRight)).normalized();
            const QRectF r = boxTextRect(box, b.Font, b.Text);
            labels.append({layer, true, i, r, r, false});
        }
    }
    // With nothing to place, the point scan and the placer call are skipped.
    if (labels.isEmpty())
        return labels;
    // The measured points, where they are drawn.
    for (int i = 0; i < plot->plottableCount(); ++i) {
        QCPAbstractPlottable *p = plot->plottable(i);
        if (!p->visible())
            continue;
        if (auto *points = qobject_cast<TPointSeries *>(p)) {
            // Points hidden by their series are no obstacle. Graphs count only when they draw a
            // scatter shape.
            if (points->pointsVisible())
                for (int k = 0; k < points->count(); ++k)
                    obstacles.Points.push_back(points->pixelOf(k));
        } else if (auto *graph = qobject_cast<QCPGraph *>(p); graph && !graph->scatterStyle().isNone()) {
            for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it)
                obstacles.Points.push_back(
                    QPointF(graph->keyAxis()->coordToPixel(it->key), graph->valueAxis()->coordToPixel(it->value)));
        }
    }
    // Labels may go anywhere in the union of all axis rects, the lower rect included.
    QRectF area;
    for (QCPAxisRect *rect : plot->axisRects())
        area = area.united(QRectF(rect->rect()));
    std::vector<TLabelRequest> requests;
    for (const TPlacedLabel &l : labels)
        requests.push_back({l.Wanted.adjusted(-kLabelPad, -kLabelPad, kLabelPad, kLabelPad)});
    const std::vector<TLabelPlace> places = PlaceLabels(requests, area, obstacles);
    for (int i = 0; i < labels.size(); ++i) {
        // places is read at the same index as each request, and the padding is taken off again.
        // Leader is stored for draw() to use.
        labels[i].Rect = places[size_t(i)].Rect.adjusted(kLabelPad, kLabelPad, -kLabelPad, -kLabelPad);
        labels[i].Leader = places[size_t(i)].Leader;
    }
    return labels;
}

void TChartDecorations::applyDefaultAntialiasingHint(QCPPainter *painter) const
{
    applyAntialiasingHint(painter, true, QCP::aeItems);
}

// Placement runs over all layers on each call, and only this layer's labels are kept. Both layers
// therefore see the same layout without sharing state.
void TChartDecorations::draw(QCPPainter *painter)
{
    applyDefaultAntialiasingHint(painter);
    QVector<TPlacedLabel> placed = placedLabels();
    placed.erase(
        std::remove_if(placed.begin(), placed.end(), [this](const TPlacedLabel &L) { return L.Layer != this; }),
        placed.end());
    for (const TDecoBox &box : qAsConst(FBoxes)) {
        painter->save();
        // A box is clipped to the rect of its top left point.
        if (QCPAxisRect *rect = rectOf(box.TopLeft))
            painter->setClipRect(rect->rect());
        const QRectF r = QRectF(pixelOf(box.TopLeft), pixelOf(box.BottomRight)).normalized();
        painter->setPen(box.Pen);
        painter->setBrush(box.Brush);
        if (box.Radius > 0)
            painter->drawRoundedRect(r, box.Radius, box.Radius);
        else
            painter->drawRect(r);
        // A box name that is not placed is drawn inside the box, inset by the same 2 px as
        // boxTextRect().
        if (!box.Text.isEmpty() && !box.PlaceText) {
            painter->setFont(box.Font);
            painter->setPen(box.TextColor);
            painter->drawText(r.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop, box.Text);
        }
        painter->restore();
    }
    for (const TDecoLine &line : qAsConst(FLines)) {
        painter->save();
        if (QCPAxisRect *rect = rectOf(line.From))
            painter->setClipRect(rect->rect().adjusted(0, 0, 1, 1));
        painter->setPen(line.Pen);
        painter->drawLine(QLineF(pixelOf(line.From), pixelOf(line.To)));
        painter->restore();
    }
    // Fixed texts are not clipped and may reach outside the axis rects.
    for (const TDecoText &text : qAsConst(FTexts)) {
        if (text.Placed)
            continue;
        const QRectF r = textRect(text);
        if (text.Background.style() != Qt::NoBrush)
            painter->fillRect(r, text.Background);
        painter->setFont(text.Font);
        painter->setPen(text.Color);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignTop, text.Text);
    }
    // Placed labels are drawn last, over this layer's boxes, lines and fixed texts.
    for (const TPlacedLabel &label : qAsConst(placed)) {
        const QString &text = label.OfBox ? FBoxes.at(label.Index).Text : FTexts.at(label.Index).Text;
        const QFont &font = label.OfBox ? FBoxes.at(label.Index).Font : FTexts.at(label.Index).Font;
        const QColor color = label.OfBox ? FBoxes.at(label.Index).TextColor : FTexts.at(label.Index).Color;
        painter->save();
        if (label.Leader) {
            // From the place the label names to the nearest corner of where it went.
            const QRectF &r = label.Rect;
            const QPointF from = label.Wanted.center();
            // Clamping the wanted centre into the final rect gives the point of the rect nearest
            // to it.
            const QPointF to(std::clamp(from.x(), r.left(), r.right()), std::clamp(from.y(), r.top(), r.bottom()));
            painter->setPen(QPen(readable(color), 0.8));
            painter->drawLine(QLineF(from, to));
        }
        QColor ground(Qt::white);
        ground.setAlpha(215);
        painter->fillRect(label.Rect.adjusted(-kLabelPad, -kLabelPad, kLabelPad, kLabelPad), ground);
        painter->setFont(font);
        painter->setPen(readable(color));
        painter->drawText(label.Rect, Qt::AlignLeft | Qt::AlignTop, text);
        painter->restore();
    }
}
