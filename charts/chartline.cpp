// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/chartline.h"
#include <algorithm>
#include <cmath>

TChartLine::TChartLine(QCustomPlot *Plot, const QString &Name, const QList<QCPAxis *> &KeyAxes)
    : QObject(Plot), FKeyAxes(KeyAxes)
{
    setObjectName(Name);
    for (QCPAxis *axis : FKeyAxes) {
        QCPAxisRect *rect = axis->axisRect();
        auto *item = new QCPItemStraightLine(Plot);
        item->setClipAxisRect(rect);
        item->setSelectable(false);
        for (QCPItemPosition *p : {item->point1, item->point2}) {
            p->setAxes(axis, rect->axis(QCPAxis::atLeft));
            p->setAxisRect(rect);
            p->setTypeX(QCPItemPosition::ptPlotCoords);
            p->setTypeY(QCPItemPosition::ptAxisRectRatio);
        }
        FItems.append(item);
    }
    place();
}

// The line is a child of its plot, so it usually dies in the plot's QWidget destructor, after
// ~QCustomPlot has run and deleted the items: no pointer to the plot may be used then. A live
// item still knows its plot, and while an item lives the plot is whole.
TChartLine::~TChartLine()
{
    for (const QPointer<QCPItemStraightLine> &item : FItems) {
        if (item)
            item->parentPlot()->removeItem(item);
    }
}

void TChartLine::setValue(double Value)
{
    FValue = Value;
    place();
}

void TChartLine::setPen(const QPen &Pen)
{
    FPen = Pen;
    place();
}

void TChartLine::setColor(const QColor &Color)
{
    FPen.setColor(Color);
    place();
}

void TChartLine::setActive(bool Active)
{
    FActive = Active;
    place();
}

void TChartLine::place()
{
    for (const QPointer<QCPItemStraightLine> &item : FItems) {
        if (!item)
            continue;
        item->point1->setCoords(FValue, 0);
        item->point2->setCoords(FValue, 1);
        item->setPen(FPen);
        item->setVisible(FActive);
    }
}

double TChartLine::pixelDistance(const QPointF &Pos) const
{
    for (QCPAxis *axis : FKeyAxes) {
        if (axis->axisRect()->rect().contains(Pos.toPoint()))
            return std::abs(axis->coordToPixel(FValue) - Pos.x());
    }
    return -1;
}

double TChartLine::valueAtPixel(double X) const
{
    QCPAxis *axis = keyAxis();
    if (!axis)
        return FValue;
    const QCPRange range = axis->range();
    return std::clamp(axis->pixelToCoord(X), range.lower, range.upper);
}

void TChartLine::dragTo(double X)
{
    setValue(valueAtPixel(X));
    emit moved(FValue);
}

void TChartLine::dragEnd(double X)
{
    setValue(valueAtPixel(X));
    emit released(FValue);
}
