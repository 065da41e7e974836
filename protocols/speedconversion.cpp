// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/speedconversion.h"

namespace {

struct TUnitInfo
{
    // A distance of 0 marks a speed unit. The conversions use it to choose between scaling and
    // dividing.
    double Distance; // metres, 0 for speeds
    const char *Label;
};

// The table is indexed by TSpeedUnit, so its 18 rows must follow the enum order, with ts_user last
// (distance 0, empty label).
const TUnitInfo Units[SpeedUnitCount] = {
    {0, "km/h"},         {0, "m/s"},       {0, "miles/hr"},  {25, "25 m"},
    {50, "50 m"},        {100, "100 m"},   {200, "200 m"},   {400, "400 m"},
    {800, "800 m"},      {1000, "1000 m"}, {1200, "1200 m"}, {2000, "2000 m"},
    {3000, "3000 m"},    {5000, "5000 m"}, {10000, "10 km"}, {21097.5, "Halbmarathon"},
    {42195, "Marathon"}, {0, ""},
};

// Metres per second of a value in Unit; 0 when it gives none.
double toMetresPerSecond(TSpeedUnit Unit, double Value)
{
    switch (Unit) {
    case ts_kmh:
        // 36 km/h / 3.6 = 10 m/s.
        return Value / 3.6;
    case ts_ms:
        return Value;
    case ts_mh:
        return Value / MphPerMs;
    case ts_user:
        return 0;
    default:
        break;
    }
    // For a distance unit, Value is a time in seconds: 400 m in 80 s gives 400 / 80 = 5 m/s.
    return Value > 0 ? SpeedUnitDistance(Unit) / Value : 0;
}

double fromMetresPerSecond(TSpeedUnit Unit, double Speed)
{
    switch (Unit) {
    case ts_kmh:
        return Speed * 3.6;
    case ts_ms:
        return Speed;
    case ts_mh:
        return Speed * MphPerMs;
    case ts_user:
        return 0;
    default:
        break;
    }
    // This is the inverse for distance units: 5 m/s over 400 m gives 80 s. So GetSpeed(ts_kmh,
    // ts_400, 18) is 18 / 3.6 = 5 m/s, then 400 / 5 = 80 s.
    return Speed > 0 ? SpeedUnitDistance(Unit) / Speed : 0;
}

} // namespace

double SpeedUnitDistance(TSpeedUnit Unit)
{
    // TSpeedUnit is unsigned, so only the upper bound needs a check.
    return Unit < SpeedUnitCount ? Units[Unit].Distance : 0;
}

bool IsDistanceUnit(TSpeedUnit Unit)
{
    return SpeedUnitDistance(Unit) > 0;
}

QString SpeedUnitLabel(TSpeedUnit Unit)
{
    return Unit < SpeedUnitCount ? QString::fromLatin1(Units[Unit].Label) : QString();
}

TSpeedUnit SpeedUnitFromInt(int Value)
{
    return Value >= 0 && Value < SpeedUnitCount ? TSpeedUnit(Value) : ts_user;
}

double GetSpeed(TSpeedUnit Source, TSpeedUnit Target, double Value)
{
    const double speed = toMetresPerSecond(Source, Value);
    // Written as !(speed > 0) so that a NaN also gives 0, not only zero and negative speeds.
    if (!(speed > 0))
        return 0;
    return fromMetresPerSecond(Target, speed);
}

TSpeedUnit SpeedUnitOfLoad(TMeasUnit LoadUnit)
{
    switch (LoadUnit) {
    case mgu_Actkmh:
        return ts_kmh;
    case mgu_ms:
        return ts_ms;
    case mgu_mph:
        return ts_mh;
    default:
        break;
    }
    return ts_user;
}

bool SpeedConverterOffered(TMeasUnit LoadUnit)
{
    // Every other load unit, speeds included, gets the converter.
    return LoadUnit != mgu_ActWatt && LoadUnit != mgu_Neigung;
}
