// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values the zone grid and the reports show per training zone.
#include "frame/measunit.h"
#include "model/schwelle.h"
#include <QString>
#include <vector>

class TTest;
class TTrainingPlan;
struct TTrainingZone;

struct TZoneTableColumn
{
    QString Name;
    int Color = 0;     // blue-green-red
    TSchwelle Lower;   // point at the lower bound
    TSchwelle Upper;   // point at the upper bound
    QString Load;      // "lower - upper"; no decimals for watts, else one
    QString Lactate;   // one decimal
    QString HeartRate; // rounded to the nearest multiple of the rounding value
    QString Energy;    // kcal/h, no decimals
    QString Pace;      // "nn:ss - nn:ss" for speed loads when both speeds are positive
};

// Heart rate brought to the nearest multiple of Multiple (at least 1), halves to even.
int RoundHeartRate(double HF, int Multiple);
// Whether the threshold a zone leans on was determined. The bounds of a zone whose threshold
// was not are shown as BoundUnknownText, not as 0.
bool ZoneReferenceKnown(const TTest &Test, const TTrainingZone &Zone);
extern const QString BoundUnknownText;
// Minutes and seconds for one distance unit (1000 m, or a mile for mph) at Speed;
// empty for a unit that is no speed or a speed not above 0.
QString PaceText(TMeasUnit LoadUnit, double Speed);
// Whether the test's load unit is a speed (the table then has a pace row).
bool IsSpeedUnit(TMeasUnit LoadUnit);

TZoneTableColumn ZoneTableColumn(const TTest &Test, const TTrainingZone &Zone, int HRRoundValue);
// One column per zone of Plan, in zone order.
std::vector<TZoneTableColumn> ZoneTableValues(const TTest &Test, const TTrainingPlan &Plan, int HRRoundValue);
