// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/pointseries.h"
#include <cmath>
#include <limits>

// The defaults are solid blue markers with no outline pen. A point's own valid colour overrides
// the blue in draw().
TPointSeries::TPointSeries(QCPAxis *KeyAxis, QCPAxis *ValueAxis) : QCPAbstractPlottable(KeyAxis, ValueAxis)
{
    setBrush(QBrush(Qt::blue));
    setPen(Qt::NoPen);
}

void TPointSeries::add(double X, double Y, const QColor &Color, int Tag)
{
    FPoints.append(TChartPoint{X, Y, Color, Tag});
}

TChartPoint TPointSeries::point(int Index) const
{
    // An out-of-range index yields a default TChartPoint, so pixelOf() on a bad index maps that
    // default point and does not fail.
    return (Index >= 0 && Index < FPoints.size()) ? FPoints.at(Index) : TChartPoint();
}

void TPointSeries::setPoint(int Index, double X, double Y)
{
    // An out-of-range index is ignored without any signal.
    if (Index < 0 || Index >= FPoints.size())
        return;
    FPoints[Index].X = X;
    FPoints[Index].Y = Y;
}

QPointF TPointSeries::pixelOf(int Index) const
{
    const TChartPoint p = point(Index);
    return coordsToPixels(p.X, p.Y);
}

int TPointSeries::nearestPoint(const QPointF &Pixel, double MaxDistance) const
{
    int best = -1;
    // Starting at MaxDistance means only points within it count. If none do, the result is -1.
    double bestDistance = MaxDistance;
    for (int i = 0; i < FPoints.size(); ++i) {
        const QPointF d = pixelOf(i) - Pixel;
        const double distance = std::hypot(d.x(), d.y());
        // With <=, a tie goes to the later index, which is drawn on top.
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

double TPointSeries::selectTest(const QPointF &pos, bool onlySelectable, QVariant *details) const
{
    Q_UNUSED(details)
    if ((onlySelectable && mSelectable == QCP::stNone) || FPoints.isEmpty() || !mKeyAxis || !mValueAxis)
        return -1;
    // An unlimited distance always finds the nearest point in a non-empty series. QCustomPlot then
    // compares the returned pixel distance with its own selection tolerance.
    const int i = nearestPoint(pos, std::numeric_limits<double>::max());
    if (i < 0)
        return -1;
    const QPointF d = pixelOf(i) - pos;
    return std::hypot(d.x(), d.y());
}

QCPRange TPointSeries::getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain) const
{
    QCPRange range;
    foundRange = false;
    for (const TChartPoint &p : FPoints) {
        // The sign domain drops keys of zero and of the wrong sign. If nothing passes, foundRange
        // stays false.
        if ((inSignDomain == QCP::sdPositive && p.X <= 0) || (inSignDomain == QCP::sdNegative && p.X >= 0))
            continue;
        if (!foundRange) {
            range = QCPRange(p.X, p.X);
            foundRange = true;
        } else {
            range.expand(p.X);
        }
    }
    return range;
}

QCPRange TPointSeries::getValueRange(bool &foundRange, QCP::SignDomain inSignDomain, const QCPRange &inKeyRange) const
{
    // A key range equal to a default-constructed QCPRange means no key restriction.
    const bool restrictKeys = inKeyRange != QCPRange();
    QCPRange range;
    foundRange = false;
    for (const TChartPoint &p : FPoints) {
        if ((inSignDomain == QCP::sdPositive && p.Y <= 0) || (inSignDomain == QCP::sdNegative && p.Y >= 0))
            continue;
        if (restrictKeys && !inKeyRange.contains(p.X))
            continue;
        if (!foundRange) {
            range = QCPRange(p.Y, p.Y);
            foundRange = true;
        } else {
            range.expand(p.Y);
        }
    }
    return range;
}

void TPointSeries::draw(QCPPainter *painter)
{
    if (FPoints.isEmpty() || !mKeyAxis || !mValueAxis)
        return;
    // Connecting lines need a pen and at least two points. They are drawn before the markers, so
    // the markers lie on top.
    if (FConnectPen.style() != Qt::NoPen && FPoints.size() > 1) {
        applyDefaultAntialiasingHint(painter);
        painter->setPen(FConnectPen);
        painter->setBrush(Qt::NoBrush);
        if (FSegmentColors) {
            QPen pen = FConnectPen;
            QPointF from = pixelOf(0);
            for (int i = 1; i < FPoints.size(); ++i) {
                const QPointF to = pixelOf(i);
                // Each segment takes the colour of its end point. A point without a valid colour
                // keeps the previous segment's colour. With colours (none, red, none), both
                // segments are red.
                if (FPoints.at(i).Color.isValid())
                    pen.setColor(FPoints.at(i).Color);
                painter->setPen(pen);
                painter->drawLine(from, to);
                from = to;
            }
        } else {
            QPolygonF line;
            for (int i = 0; i < FPoints.size(); ++i)
                line << pixelOf(i);
            painter->drawPolyline(line);
        }
    }
    if (!FPointsVisible)
        return;
    applyScattersAntialiasingHint(painter);
    for (int i = 0; i < FPoints.size(); ++i) {
        const TChartPoint &p = FPoints.at(i);
        // A point without a valid colour falls back to the series brush.
        const QColor fill = p.Color.isValid() ? p.Color : brush().color();
        QCPScatterStyle style(FShape, FOutline, QBrush(fill), FSize);
        style.applyTo(painter, FOutline);
        const QPointF px = pixelOf(i);
        style.drawShape(painter, px.x(), px.y());
    }
}

void TPointSeries::drawLegendIcon(QCPPainter *painter, const QRectF &rect) const
{
    // The marker is shrunk to the icon's height so it never overflows the legend row.
    QCPScatterStyle style(FShape, FOutline, brush(), std::min(FSize, rect.height()));
    style.applyTo(painter, FOutline);
    style.drawShape(painter, rect.center());
}
