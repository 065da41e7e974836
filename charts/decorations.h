// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lines, boxes and texts drawn on a chart at axis values or at the edges of an axis rect, with
// pixel offsets: guide lines to a threshold, zone boxes and bars, labels. They are placed anew
// on every repaint, so they follow resizing, axis changes and a chart lent to another window.
#include <QBrush>
#include <QFont>
#include <QPen>
#include <QVector>
#include <qcustomplot.h>

// One coordinate: a value on an axis, or an edge of the axis rect, plus pixels (right / down).
struct TDecoCoord
{
    enum TEdge { edNone, edLeft, edRight, edTop, edBottom };
    QCPAxis *Axis = nullptr;
    double Value = 0;
    TEdge Edge = edNone;
    double Offset = 0;

    static TDecoCoord At(QCPAxis *Axis, double Value, double Offset = 0)
    {
        return TDecoCoord{Axis, Value, edNone, Offset};
    }
    static TDecoCoord AtEdge(TEdge Edge, double Offset = 0) { return TDecoCoord{nullptr, 0, Edge, Offset}; }
};

struct TDecoPoint
{
    TDecoCoord X;
    TDecoCoord Y;
};

struct TDecoLine
{
    TDecoPoint From;
    TDecoPoint To;
    QPen Pen;
};

struct TDecoBox
{
    TDecoPoint TopLeft;
    TDecoPoint BottomRight;
    QBrush Brush;
    QPen Pen = Qt::NoPen;
    double Radius = 0;
    QString Text{}; // drawn 2 px inside the top left corner
    QFont Font{};
    QColor TextColor = Qt::black;
    // The name finds room of its own when its corner is taken (see TDecoText::Placed).
    bool PlaceText = false;
};

struct TDecoText
{
    TDecoPoint At;
    QString Text;
    QFont Font{};
    QColor Color = Qt::black;
    // Which corner or side of the text's box lies at the anchor point.
    Qt::Alignment Align = Qt::AlignLeft | Qt::AlignTop;
    QBrush Background = Qt::NoBrush;
    // The label finds room where it covers no other label and no measured point (moved up
    // first, tied back by a thin line when it went far), on a light ground and in a colour
    // dark enough to read.
    bool Placed = false;
};

class TChartDecorations : public QCPLayerable
{
    Q_OBJECT
public:
    // Edges without an axis refer to DefaultRect; the layer decides whether they are drawn
    // below or above the series.
    TChartDecorations(QCustomPlot *Plot, QCPAxisRect *DefaultRect, const QString &Layer);

    void clear();
    void addLine(const TDecoLine &Line) { FLines.append(Line); }
    void addBox(const TDecoBox &Box) { FBoxes.append(Box); }
    void addText(const TDecoText &Text) { FTexts.append(Text); }
    const QVector<TDecoLine> &lines() const { return FLines; }
    const QVector<TDecoBox> &boxes() const { return FBoxes; }
    const QVector<TDecoText> &texts() const { return FTexts; }

    // Pixel position of a decoration point as the next repaint will draw it.
    QPointF pixelOf(const TDecoPoint &Point) const;
    // The rectangle a text occupies on the chart where it wants to be.
    QRectF textRect(const TDecoText &Text) const;
    // Where the placed texts and box names of every decoration layer of the chart go, in the
    // order of the layers and their items; the same for every layer, so none covers another's.
    struct TPlacedLabel
    {
        const TChartDecorations *Layer = nullptr;
        bool OfBox = false;
        int Index = 0;
        QRectF Wanted;
        QRectF Rect;
        bool Leader = false;
    };
    QVector<TPlacedLabel> placedLabels() const;

protected:
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override;
    void draw(QCPPainter *painter) override;

private:
    QCPAxisRect *rectOf(const TDecoPoint &Point) const;
    double pixelOf(const TDecoCoord &Coord, bool Horizontal, QCPAxisRect *Rect) const;

    QCPAxisRect *FDefaultRect;
    QVector<TDecoLine> FLines;
    QVector<TDecoBox> FBoxes;
    QVector<TDecoText> FTexts;
};
