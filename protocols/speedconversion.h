// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running speeds in km/h, m/s and miles per hour, and the times they give over fixed
// distances from 25 m to the marathon. One conversion, through metres per second.
#include "model/testtypes.h"
#include <QString>
#include <cstdint>

enum TSpeedUnit : std::uint8_t {
    ts_kmh = 0,
    ts_ms,
    ts_mh,
    ts_25,
    ts_50,
    ts_100,
    ts_200,
    ts_400,
    ts_800,
    ts_1000,
    ts_1200,
    ts_2000,
    ts_3000,
    ts_5000,
    ts_10000,
    ts_hmar,
    ts_mar,
    ts_user // no conversion
};
constexpr int SpeedUnitCount = ts_user + 1;

// Miles per hour in one metre per second (a mile is 1609.344 m).
constexpr double MphPerMs = 3600.0 / 1609.344;

// The distance in metres of a distance unit, 0 for the speed units and ts_user.
double SpeedUnitDistance(TSpeedUnit Unit);
bool IsDistanceUnit(TSpeedUnit Unit);
// "km/h", "m/s", "miles/hr", "25 m" … "10 km", "Halbmarathon", "Marathon"; empty for ts_user.
QString SpeedUnitLabel(TSpeedUnit Unit);
// An ordinal read from outside (a list index plus offset); out of range gives ts_user.
TSpeedUnit SpeedUnitFromInt(int Value);

// Converts Value in Source (a speed, or a time in seconds for a distance unit) into Target.
// A value that gives no speed (0 or negative, or ts_user on either side) gives 0.
double GetSpeed(TSpeedUnit Source, TSpeedUnit Target, double Value);

// The speed unit of a treadmill test's load unit (km/h, m/s, mph); ts_user for other loads.
TSpeedUnit SpeedUnitOfLoad(TMeasUnit LoadUnit);
// The data-entry grid offers the converter for every load unit but watts and incline.
bool SpeedConverterOffered(TMeasUnit LoadUnit);
