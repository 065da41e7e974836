// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A vertical line at a value of a key axis (a threshold), spanning every axis rect that shows
// that key axis. It does not own the threshold: dragging it emits moved()/released() with the
// value under the mouse, and whoever owns the threshold writes it back with setValue().
#include <QObject>
#include <QPen>
#include <QPointer>
#include <qcustomplot.h>

class TChartLine : public QObject
{
    Q_OBJECT
public:
    // KeyAxes: the horizontal axes the line stands on, one per axis rect, showing the same range.
    TChartLine(QCustomPlot *Plot, const QString &Name, const QList<QCPAxis *> &KeyAxes);
    ~TChartLine() override;

    double value() const { return FValue; }
    void setValue(double Value);
    QPen pen() const { return FPen; }
    void setPen(const QPen &Pen);
    void setColor(const QColor &Color);
    // An inactive line is neither drawn nor draggable.
    bool active() const { return FActive; }
    void setActive(bool Active);
    bool draggable() const { return FDraggable; }
    void setDraggable(bool Draggable) { FDraggable = Draggable; }
    QCPAxis *keyAxis() const { return FKeyAxes.value(0); }

    // Horizontal pixel distance from Pos when Pos lies in one of the line's axis rects, else -1.
    double pixelDistance(const QPointF &Pos) const;
    // The key value at a pixel column, kept inside the axis range.
    double valueAtPixel(double X) const;

    // Called by the chart view while the mouse drags the line.
    void dragTo(double X);
    void dragEnd(double X);

signals:
    void moved(double Value);
    void released(double Value);

private:
    void place();

    QList<QCPAxis *> FKeyAxes;
    QList<QPointer<QCPItemStraightLine>> FItems;
    double FValue = 0;
    QPen FPen = QPen(Qt::black, 2);
    bool FActive = true;
    bool FDraggable = true;
};
