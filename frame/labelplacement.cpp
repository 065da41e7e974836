// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/labelplacement.h"

#include <algorithm>
#include <cmath>

namespace {

// How far a label looks for room: rows above and below, half-widths to either side.
constexpr int kRows = 8;
constexpr int kSideSteps = 4;
constexpr double kEpsilon = 1e-9;

struct TCandidate
{
    QRectF Rect;
    double Cost = 0;
};

double overlapArea(const QRectF &A, const QRectF &B)
{
    const QRectF i = A.intersected(B);
    return i.isValid() ? i.width() * i.height() : 0;
}

// Moves R inside Area as far as it fits.
QRectF keptInside(QRectF R, const QRectF &Area)
{
    if (R.right() > Area.right())
        R.moveRight(Area.right());
    if (R.left() < Area.left())
        R.moveLeft(Area.left());
    if (R.bottom() > Area.bottom())
        R.moveBottom(Area.bottom());
    if (R.top() < Area.top())
        R.moveTop(Area.top());
    return R;
}

// Places around Wanted: whole rows up and down and half-widths sideways, and the places just
// above, below, left and right of each thing in the way (already grown by the gap).
std::vector<TCandidate> candidates(const QRectF &Wanted, const QRectF &Area, const std::vector<QRectF> &InTheWay,
                                   double Gap)
{
    const double rowStep = Wanted.height() + Gap;
    const double sideStep = Wanted.width() / 2 + Gap;
    std::vector<double> dys, dxs;
    for (int k = -kRows; k <= kRows; ++k)
        dys.push_back(k * rowStep);
    for (int k = -kSideSteps; k <= kSideSteps; ++k)
        dxs.push_back(k * sideStep);
    for (const QRectF &r : InTheWay) {
        dys.push_back(r.top() - Wanted.bottom());
        dys.push_back(r.bottom() - Wanted.top());
        dxs.push_back(r.left() - Wanted.right());
        dxs.push_back(r.right() - Wanted.left());
    }
    std::vector<TCandidate> list;
    for (double dy : dys) {
        if (std::fabs(dy) > kRows * rowStep + kEpsilon)
            continue;
        for (double dx : dxs) {
            if (std::fabs(dx) > kSideSteps * sideStep + kEpsilon)
                continue;
            const QRectF r = keptInside(Wanted.translated(dx, dy), Area);
            const double ry = (r.top() - Wanted.top()) / rowStep;
            const double rx = std::fabs(r.left() - Wanted.left()) / sideStep;
            // Up is the first way out, then down, then sideways.
            list.push_back({r, (ry < 0 ? -ry : 2.2 * ry) + 2 * rx});
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const TCandidate &A, const TCandidate &B) { return A.Cost < B.Cost; });
    return list;
}

} // namespace

std::vector<TLabelPlace> PlaceLabels(const std::vector<TLabelRequest> &Labels, const QRectF &Area,
                                     const TLabelObstacles &Obstacles, double Gap)
{
    std::vector<QRectF> blocked;
    const double r = Obstacles.PointRadius + Gap;
    for (const QPointF &p : Obstacles.Points)
        blocked.emplace_back(p.x() - r, p.y() - r, 2 * r, 2 * r);
    for (const QRectF &rect : Obstacles.Rects)
        blocked.push_back(rect.adjusted(-Gap, -Gap, Gap, Gap));

    std::vector<TLabelPlace> places;
    std::vector<QRectF> taken; // placed labels, grown by the gap
    for (const TLabelRequest &label : Labels) {
        TLabelPlace best;
        double bestOverlap = -1;
        // Only what is near gives places to try beside it.
        const QRectF near = label.Wanted.adjusted(-2 * label.Wanted.width(), -3 * label.Wanted.height(),
                                                  2 * label.Wanted.width(), 3 * label.Wanted.height());
        std::vector<QRectF> inTheWay;
        for (const auto *list : {&blocked, &taken})
            for (const QRectF &rect : *list)
                if (rect.intersects(near))
                    inTheWay.push_back(rect);
        for (const TCandidate &c : candidates(label.Wanted, Area, inTheWay, Gap)) {
            double overlap = 0;
            for (const QRectF &b : blocked)
                overlap += overlapArea(c.Rect, b);
            // Covering another label is worse than covering any number of points: it hides text.
            for (const QRectF &t : taken)
                overlap += 1e6 * overlapArea(c.Rect, t);
            if (overlap == 0) {
                best.Rect = c.Rect;
                best.Free = true;
                bestOverlap = 0;
                break;
            }
            if (bestOverlap < 0 || overlap < bestOverlap) {
                bestOverlap = overlap;
                best.Rect = c.Rect;
                best.Free = false;
            }
        }
        if (bestOverlap < 0)
            best.Rect = label.Wanted;
        const QPointF moved = best.Rect.center() - keptInside(label.Wanted, Area).center();
        // One row away still reads as belonging to its place; further needs the line.
        best.Leader = std::hypot(moved.x(), moved.y()) > 1.5 * (label.Wanted.height() + Gap);
        places.push_back(best);
        taken.push_back(best.Rect.adjusted(-Gap, -Gap, Gap, Gap));
    }
    return places;
}

bool LabelsApart(const std::vector<TLabelPlace> &Places)
{
    for (size_t i = 0; i < Places.size(); ++i)
        for (size_t j = i + 1; j < Places.size(); ++j)
            if (Places[i].Rect.intersects(Places[j].Rect))
                return false;
    return true;
}
