// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the labels of a chart go so that they can be read: no label over another one or over a
// measured point. A label that cannot stay where it wants to be moves up in rows (then down,
// then sideways) and is tied to its place by a leader line when it ended up away from it.
// Pixel coordinates, y downwards; the screen charts and the report's charts use the same rule.
#include <QPointF>
#include <QRectF>
#include <vector>

struct TLabelRequest
{
    QRectF Wanted; // where the label would be drawn without others around it
};

struct TLabelPlace
{
    QRectF Rect;
    bool Leader = false; // moved away from its wanted place: draw a line back to it
    bool Free = true;    // false when no free place was left and the least covered one was taken
};

struct TLabelObstacles
{
    std::vector<QPointF> Points; // measured points, each covering a square of 2 × PointRadius
    double PointRadius = 4;
    std::vector<QRectF> Rects; // anything else a label must leave visible
};

// Places Labels in their order (the earlier keeps its wanted place when both want the same)
// inside Area. Gap is kept between labels and around obstacles.
std::vector<TLabelPlace> PlaceLabels(const std::vector<TLabelRequest> &Labels, const QRectF &Area,
                                     const TLabelObstacles &Obstacles, double Gap = 2);

// True when no two rectangles of Places overlap.
bool LabelsApart(const std::vector<TLabelPlace> &Places);
