// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagrams/diagram_style.h"
#include "charts/chartview.h"

namespace Diagram {

// Only the axes that exist at this point get the 11 px fonts; axes added later keep their
// defaults.
void PrepareChart(TChartView *Chart, const QString &Name)
{
    Chart->setObjectName(Name);
    Chart->setBackground(Qt::white);
    Chart->legend->setVisible(false);
    Chart->setMinimumSize(200, 150);
    const QFont axisFont = PixelFont(11);
    for (QCPAxis *axis : Chart->mainRect()->axes()) {
        axis->setTickLabelFont(axisFont);
        axis->setLabelFont(PixelFont(11, true));
    }
}

// The true argument tells QCustomPlot that the keys are already sorted, so the curve's X values
// must be ascending.
void SetCurveData(QCPGraph *Graph, const TCurve &Curve)
{
    QVector<double> x, y;
    x.reserve(int(Curve.size()));
    y.reserve(int(Curve.size()));
    for (const TPointD &p : Curve) {
        x.append(p.X);
        y.append(p.Y);
    }
    Graph->setData(x, y, true);
}

void ColorAxis(QCPAxis *Axis, const QColor &Color)
{
    TChartView::setAxisColor(Axis, Color);
}

} // namespace Diagram
