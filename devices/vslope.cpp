// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/vslope.h"

#include "model/test.h"

#include "frame/timeunits.h"
#include <algorithm>

const QList<TMeasUnit> &VSlopeUnits()
{
    // The quantities are built once, on the first call, and the same list is returned every time
    // after that.
    static const QList<TMeasUnit> units = {mgu_none,   mgu_VO2,  mgu_VCO2, mgu_BR,    mgu_VE,   mgu_EE,
                                           mgu_O2Puls, mgu_EQO2, mgu_VT,   mgu_RRSys, mgu_RRDia};
    return units;
}

TVSlopeData VSlopeData(const TTest &Test, TMeasUnit X, TMeasUnit Y, bool IgnoreFalling)
{
    TVSlopeData d;
    // The identity line only makes sense when both axes carry the same unit, so only VCO2 over VO2
    // switches it on; MirrorFrom and MirrorTo are still filled for every pair.
    d.MirrorActive = X == mgu_VO2 && Y == mgu_VCO2;
    const struct
    {
        const TSchwelle *Record;
        const char *Label;
        int Color;
    } marks[] = {{&Test.AE(), "AE", VSlopeGreen}, {&Test.AT(), "AT", VSlopeNavy}, {&Test.RCP(), "RCP", VSlopeRed}};
    // The marks are visited in the order AE, AT, RCP, so Thresholds keeps that order with the
    // unplaced ones left out.
    for (const auto &m : marks) {
        const double x = TTest::StepValue(m.Record, X), y = TTest::StepValue(m.Record, Y);
        // A threshold nobody placed has no point: no label at the origin.
        if (m.Record->Zeit <= 0 || (x == 0 && y == 0))
            continue;
        d.Thresholds.push_back({x, y, m.Color, QString::fromLatin1(m.Label)});
    }

    // Starting far below any real value lets the first plotted record set the running maximum;
    // with IgnoreFalling that first record is therefore always kept.
    double maxX = -9999, maxY = -9999;
    double previousX = 0, previousY = 0;
    bool first = true;
    for (int i = 0; i < Test.CountRawData(); ++i) {
        const TSchwelle *raw = Test.RawValue(i);
        // Values after the end of the main load are not part of the plot at all.
        if (!TTest::AtOrBeforeLine(raw->Zeit, Test.RawDataHBEndTime()))
            continue;
        // The phase is decided by time against the three thresholds. With AE at 300 s, AT at 500 s
        // and RCP at 700 s, a value at 450 s is navy and one at 700 s is black.
        const int color = raw->Zeit < Test.AE().Zeit    ? VSlopeGreen
                          : raw->Zeit < Test.AT().Zeit  ? VSlopeNavy
                          : raw->Zeit < Test.RCP().Zeit ? VSlopeRed
                                                        : VSlopeBlack;
        const double x = Test.RawValueByUnit(i, X);
        const double y = Test.RawValueByUnit(i, Y);
        // A record of another device (a heart-rate sample) holds neither quantity: no point at 0/0.
        if (x == 0 && y == 0)
            continue;
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        // A record is kept only when neither quantity fell below its earlier maximum. After (1, 1)
        // and (2, 1.5), the record (1.8, 2) is dropped because 1.8 is less than 2.
        if (!IgnoreFalling || (x == maxX && y == maxY)) {
            d.Points.push_back({x, y, color, QString()});
            // The slope needs a previous record and a change in x; equal x would divide by zero.
            // From (1.0, 0.9) to (1.2, 1.2) the slope is 0.3 / 0.2 = 1.5.
            if (!first && previousX != x)
                d.Slope.push_back({x, (y - previousY) / (x - previousX), color, QString()});
        }
        // The previous record moves on even when the filter dropped the point, so the next slope
        // still starts from it.
        previousX = x;
        previousY = y;
        first = false;
    }
    // With no points, both ends of the identity line stay at 0/0.
    double lo = 0, hi = 0;
    if (!d.Points.empty()) {
        const auto [minIt, maxIt] = std::minmax_element(
            d.Points.begin(), d.Points.end(), [](const TVSlopePoint &a, const TVSlopePoint &b) { return a.X < b.X; });
        lo = minIt->X;
        hi = maxIt->X;
    }
    d.MirrorFrom = {lo, lo, 0xFFFFFF, QString()};
    d.MirrorTo = {hi, hi, 0xFFFFFF, QString()};
    return d;
}
