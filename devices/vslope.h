// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The V-slope plot of a test's respiratory raw values: one gas quantity over another, the
// points coloured by the phase between the thresholds AE, AT and RCP, the three threshold
// points, the local slope of the curve and, for VCO2 over VO2, the identity line.
#include "frame/measunit.h"

#include <QList>
#include <QString>
#include <vector>

class TTest;

struct TVSlopePoint
{
    double X = 0;
    double Y = 0;
    int Color = 0; // blue-green-red
    QString Label; // threshold points only
};

struct TVSlopeData
{
    std::vector<TVSlopePoint> Points;     // the raw values, in list order
    std::vector<TVSlopePoint> Thresholds; // AE, AT, RCP: those placed (a time above 0)
    std::vector<TVSlopePoint> Slope;      // (x, dy/dx) of consecutive raw values
    TVSlopePoint MirrorFrom;              // the identity line over the x range of Points
    TVSlopePoint MirrorTo;
    bool MirrorActive = false; // only for VCO2 over VO2
};

// The quantities the two boxes offer, in their order (mgu_none first).
const QList<TMeasUnit> &VSlopeUnits();
// Colours of the phases: before AE green, before AT navy, before RCP red, after black.
constexpr int VSlopeGreen = 0x008000, VSlopeNavy = 0x800000, VSlopeRed = 0x0000FF, VSlopeBlack = 0;

// X and Y from the raw values up to the end of the main load (records holding neither, such as
// heart-rate samples, are left out). With IgnoreFalling only points
// at the running maximum of both quantities are plotted; the slope still runs from the previous
// raw value, plotted or not.
TVSlopeData VSlopeData(const TTest &Test, TMeasUnit X, TMeasUnit Y, bool IgnoreFalling);
