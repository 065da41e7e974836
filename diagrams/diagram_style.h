// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours, fonts and small helpers the single-test diagrams share.
#include "diagrams/gridpaint.h"
#include <QColor>
#include <QFont>

#include "frame/timeunits.h"
#include "model/testtypes.h"

class QCPAxis;
class QCPGraph;
class TChartView;

namespace Diagram {

// The time axes of the diagrams are in days (frame/timeunits.h).
inline double Days(double Seconds)
{
    return SecondsToDays(Seconds);
}
inline double Seconds(double Days)
{
    return DaysToSeconds(Days);
}

// Threshold colours (blue-green-red in the model).
inline QColor IASColor()
{
    return ColorFromBGR(0x85E0A7);
}
inline QColor IANSColor()
{
    return ColorFromBGR(0xBE93C5);
}
inline QColor AEColor()
{
    return QColor(0, 128, 0);
}
inline QColor ATColor()
{
    return ColorFromBGR(0x804000);
}
inline QColor RCPColor()
{
    return ColorFromBGR(0x5266EA);
}
inline QColor LoadPhase()
{
    return QColor(Qt::blue);
}
inline QColor AfterLoad()
{
    return QColor(0, 255, 0);
} // lime
inline QColor Silver()
{
    return QColor(192, 192, 192);
}
// A zone colour drawn with 50 % blending.
inline QColor Blended(int BGR)
{
    QColor c = ColorFromBGR(BGR);
    c.setAlpha(128);
    return c;
}

inline QFont PixelFont(int Pixels, bool Bold = false, const QString &Family = QStringLiteral("Arial"))
{
    QFont f(Family);
    f.setPixelSize(Pixels);
    f.setBold(Bold);
    return f;
}

// The look every diagram starts from: white, no legend, no zoom or panning.
void PrepareChart(TChartView *Chart, const QString &Name);
// A sampled curve of the core as a line series.
void SetCurveData(QCPGraph *Graph, const TCurve &Curve);
// A vertical axis drawn in one colour (line, ticks, title, labels, grid).
void ColorAxis(QCPAxis *Axis, const QColor &Color);

} // namespace Diagram
