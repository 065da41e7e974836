// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A series of single points, each with its own colour and a tag that ties it to what it was
// drawn from (the step index). Optionally joined by a line (the crossing-line helpers).
// Points can be dragged by the mouse; the chart view does the dragging.
#include <qcustomplot.h>

struct TChartPoint
{
    double X = 0;
    double Y = 0;
    QColor Color; // invalid: the series brush colour
    int Tag = -1;
};

class TPointSeries : public QCPAbstractPlottable
{
    Q_OBJECT
public:
    enum TDragMode { dmNone, dmVertical, dmFree };

    TPointSeries(QCPAxis *KeyAxis, QCPAxis *ValueAxis);

    void clear() { FPoints.clear(); }
    void add(double X, double Y, const QColor &Color = QColor(), int Tag = -1);
    int count() const { return FPoints.size(); }
    // Out of range: a point at (0, 0) with tag -1.
    TChartPoint point(int Index) const;
    void setPoint(int Index, double X, double Y);
    const QVector<TChartPoint> &points() const { return FPoints; }

    void setShape(QCPScatterStyle::ScatterShape Shape) { FShape = Shape; }
    // Full width of a point in pixels.
    void setSize(double Size) { FSize = Size; }
    double size() const { return FSize; }
    // Pen drawn around each point (the brush fills it).
    void setOutline(const QPen &Pen) { FOutline = Pen; }
    // Pen of the line joining the points in order; Qt::NoPen draws none.
    void setConnectPen(const QPen &Pen) { FConnectPen = Pen; }
    // Each joining segment in the colour of the point it leads to (phases of a recording).
    void setSegmentColors(bool On) { FSegmentColors = On; }

    // Hidden points are not drawn, but the series keeps its place, its data and its legend entry.
    void setPointsVisible(bool Visible) { FPointsVisible = Visible; }
    bool pointsVisible() const { return FPointsVisible; }

    void setDragMode(TDragMode Mode) { FDragMode = Mode; }
    TDragMode dragMode() const { return FDragMode; }

    // Index of the point nearest to a pixel position within MaxDistance pixels, else -1.
    int nearestPoint(const QPointF &Pixel, double MaxDistance) const;
    QPointF pixelOf(int Index) const;

    double selectTest(const QPointF &pos, bool onlySelectable, QVariant *details = nullptr) const override;
    QCPRange getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange &inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter *painter) override;
    void drawLegendIcon(QCPPainter *painter, const QRectF &rect) const override;

private:
    QVector<TChartPoint> FPoints;
    QCPScatterStyle::ScatterShape FShape = QCPScatterStyle::ssDiamond;
    double FSize = 12;
    QPen FOutline = QPen(Qt::white, 2);
    QPen FConnectPen = Qt::NoPen;
    bool FSegmentColors = false;
    TDragMode FDragMode = dmNone;
    bool FPointsVisible = true;
};
