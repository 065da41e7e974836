// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/decorations.h"
#include <QFontMetricsF>

TChartDecorations::TChartDecorations(QCustomPlot *Plot, QCPAxisRect *DefaultRect, const QString &Layer)
    : QCPLayerable(Plot, Layer), FDefaultRect(DefaultRect)
{
}

void TChartDecorations::clear()
{
    FLines.clear();
    FBoxes.clear();
    FTexts.clear();
}

QCPAxisRect *TChartDecorations::rectOf(const TDecoPoint &Point) const
{
    if (Point.Y.Axis)
        return Point.Y.Axis->axisRect();
    if (Point.X.Axis)
        return Point.X.Axis->axisRect();
    return FDefaultRect;
}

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
    return base + Coord.Offset;
}

QPointF TChartDecorations::pixelOf(const TDecoPoint &Point) const
{
    QCPAxisRect *rect = rectOf(Point);
    return QPointF(pixelOf(Point.X, true, rect), pixelOf(Point.Y, false, rect));
}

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

void TChartDecorations::applyDefaultAntialiasingHint(QCPPainter *painter) const
{
    applyAntialiasingHint(painter, true, QCP::aeItems);
}

void TChartDecorations::draw(QCPPainter *painter)
{
    applyDefaultAntialiasingHint(painter);
    for (const TDecoBox &box : qAsConst(FBoxes)) {
        painter->save();
        if (QCPAxisRect *rect = rectOf(box.TopLeft))
            painter->setClipRect(rect->rect());
        const QRectF r = QRectF(pixelOf(box.TopLeft), pixelOf(box.BottomRight)).normalized();
        painter->setPen(box.Pen);
        painter->setBrush(box.Brush);
        if (box.Radius > 0)
            painter->drawRoundedRect(r, box.Radius, box.Radius);
        else
            painter->drawRect(r);
        if (!box.Text.isEmpty()) {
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
    for (const TDecoText &text : qAsConst(FTexts)) {
        const QRectF r = textRect(text);
        if (text.Background.style() != Qt::NoBrush)
            painter->fillRect(r, text.Background);
        painter->setFont(text.Font);
        painter->setPen(text.Color);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignTop, text.Text);
    }
}
