// SPDX-License-Identifier: GPL-3.0-or-later
// Chart labels find room: none over another or over a measured point, all inside the plot,
// moved up in rows first, and tied back by a leader line when they had to go far.
#include "frame/labelplacement.h"

#include <QtTest>

namespace {

using TRects = QList<QRectF>;
using TPoints = QList<QPointF>;

// Coverage is a square of side 2 * Radius centred on P, not a circle, so a label that only clips
// the square's corner still counts as over the point. For P = (110, 106) the square spans x and y
// from P minus Radius to P plus Radius.
bool overPoint(const QRectF &R, const QPointF &P, double Radius)
{
    return R.intersects(QRectF(P.x() - Radius, P.y() - Radius, 2 * Radius, 2 * Radius));
}

} // namespace

class TestLabelPlacement : public QObject
{
    Q_OBJECT
private slots:
    // Each row names labels by their index in "wanted". An index absent from "stay" and "goUp" may
    // end anywhere that passes the common checks in labelsFindRoom.
    void labelsFindRoom_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<TRects>("wanted");
        QTest::addColumn<TPoints>("points");
        QTest::addColumn<QList<int>>("stay");   // labels that keep their wanted place
        QTest::addColumn<QList<int>>("goUp");   // labels that end above their wanted place
        QTest::addColumn<QList<int>>("leader"); // labels tied back by a line
        const QRectF plot(0, 0, 400, 200);
        QTest::newRow("alone") << plot << TRects{{100, 100, 40, 12}} << TPoints{} << QList<int>{0} << QList<int>{}
                               << QList<int>{};
        // Two identical rectangles: label 0 keeps its place, and label 1 must end wholly above y =
        // 100 without a leader.
        QTest::newRow("two on one place") << plot << TRects{{100, 100, 40, 12}, {100, 100, 40, 12}} << TPoints{}
                                          << QList<int>{0} << QList<int>{1} << QList<int>{};
        // The two rectangles share the area x 120..140, y 104..112. Only label 0 is pinned; label
        // 1 just has to move out of the way.
        QTest::newRow("overlapping a little") << plot << TRects{{100, 100, 40, 12}, {120, 104, 40, 12}} << TPoints{}
                                              << QList<int>{0} << QList<int>{} << QList<int>{};
        // Zone names of narrow zones (BE2, DEV, PEAK) all want the same corner.
        QTest::newRow("three zone names") << plot << TRects{{300, 60, 30, 12}, {302, 60, 30, 12}, {304, 60, 30, 12}}
                                          << TPoints{} << QList<int>{0} << QList<int>{1, 2} << QList<int>{2};
        // Point (110, 106) lies inside the wanted rectangle, so label 0 cannot stay and must move
        // wholly above y = 100.
        QTest::newRow("on a point") << plot << TRects{{100, 100, 40, 12}} << TPoints{{110, 106}} << QList<int>{}
                                    << QList<int>{0} << QList<int>{};
        // The extra points block the places straight above, so no direction is expected. The label
        // must still end free, clear of all four points and without a leader.
        QTest::newRow("points above too")
            << plot << TRects{{100, 100, 40, 12}} << TPoints{{110, 106}, {110, 90}, {110, 76}, {130, 92}}
            << QList<int>{} << QList<int>{} << QList<int>{};
        // Wanted top is already y = 0, so the second label has no room above and must move some
        // other way.
        QTest::newRow("at the top edge") << plot << TRects{{100, 0, 40, 12}, {100, 0, 40, 12}} << TPoints{}
                                         << QList<int>{0} << QList<int>{} << QList<int>{};
        // The wanted rectangle reaches x = 420 and y = 207, past the 400 by 200 plot, so it cannot
        // stay.
        QTest::newRow("wanted outside") << plot << TRects{{380, 195, 40, 12}} << TPoints{} << QList<int>{}
                                        << QList<int>{} << QList<int>{};
        // Four labels 5 apart plus two points: label 0 stays, label 1 goes up, and labels 2 and 3
        // need leaders.
        QTest::newRow("row of thresholds")
            << plot << TRects{{200, 180, 40, 12}, {205, 180, 40, 12}, {210, 180, 40, 12}, {215, 180, 40, 12}}
            << TPoints{{220, 150}, {240, 120}} << QList<int>{0} << QList<int>{1} << QList<int>{2, 3};
    }

    void labelsFindRoom()
    {
        QFETCH(QRectF, area);
        QFETCH(TRects, wanted);
        QFETCH(TPoints, points);
        QFETCH(QList<int>, stay);
        QFETCH(QList<int>, goUp);
        QFETCH(QList<int>, leader);
        std::vector<TLabelRequest> labels;
        for (const QRectF &r : wanted)
            labels.push_back({r});
        TLabelObstacles obstacles;
        obstacles.Points.assign(points.begin(), points.end());
        // Obstacles hold only points here. PointRadius keeps whatever value TLabelObstacles gives
        // it, and the overlap check below uses the same radius.
        const std::vector<TLabelPlace> places = PlaceLabels(labels, area, obstacles);
        QCOMPARE(int(places.size()), wanted.size());
        QVERIFY(LabelsApart(places));
        for (int i = 0; i < wanted.size(); ++i) {
            const TLabelPlace &p = places[size_t(i)];
            // The label index is the failure message, so a failing row names the label.
            QVERIFY2(p.Free, qPrintable(QString::number(i)));
            QVERIFY(area.contains(p.Rect));
            // Placement may only move a label; its size must come back unchanged.
            QCOMPARE(p.Rect.size(), wanted[i].size());
            for (const QPointF &pt : points)
                QVERIFY2(!overPoint(p.Rect, pt, obstacles.PointRadius), qPrintable(QString::number(i)));
            if (stay.contains(i))
                QCOMPARE(p.Rect, wanted[i]);
            if (goUp.contains(i))
                QVERIFY2(p.Rect.bottom() <= wanted[i].top(), qPrintable(QString::number(i)));
            // Leader must be set exactly for the listed labels and clear for every other one.
            QCOMPARE(p.Leader, leader.contains(i));
        }
    }

    // The area is 104 wide and exactly one label high, so two 50-wide labels fit side by side and
    // nothing fits above them.
    void crowdedAreaStillKeepsLabelsApartWhereItCan()
    {
        // Room for two labels only: the third takes the least covered place and says so.
        const std::vector<TLabelRequest> labels{{{0, 0, 50, 20}}, {{0, 0, 50, 20}}, {{0, 0, 50, 20}}};
        // Empty obstacles: only the other labels and the area edges constrain placement.
        const std::vector<TLabelPlace> places = PlaceLabels(labels, QRectF(0, 0, 104, 20), {});
        QVERIFY(places[0].Free && places[1].Free);
        QVERIFY(!places[2].Free);
        // Only the two free labels are checked against each other; the third may overlap them.
        QVERIFY(!places[0].Rect.intersects(places[1].Rect));
    }
};

QTEST_GUILESS_MAIN(TestLabelPlacement)
#include "test_labelplacement.moc"
