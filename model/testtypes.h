// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small value types a test is made of besides its records.
#include "frame/measunit.h"
#include <QString>
#include <array>
#include <functional>
#include <vector>

enum TModell : std::uint8_t { tm_dickhuthBike = 0, tm_DickhuthRun = 1, tm_mader = 2, tm_user = 3, tm_Crossline = 4 };
constexpr int ModellCount = tm_Crossline + 1;
// An ordinal read from a file; out of range gives tm_dickhuthBike, the file's default.
inline TModell ModellFromInt(int Value)
{
    return (Value >= 0 && Value < ModellCount) ? static_cast<TModell>(Value) : tm_dickhuthBike;
}

struct TPointD
{
    double X = 0;
    double Y = 0;
    bool operator==(const TPointD &o) const { return X == o.X && Y == o.Y; }
};

struct TLine
{
    TPointD StartPoint;
    TPointD EndPoint;
    bool operator==(const TLine &o) const { return StartPoint == o.StartPoint && EndPoint == o.EndPoint; }
};

struct TMinMax
{
    double Min = 0;
    double Max = 0;
};

// One target value per quantity, indexed by TMeasUnit ordinal.
using TValueArray = std::array<double, MeasUnitCount>;

// A message for the user; the window that owns the test binds it.
using TTestMessage = std::function<void(const QString &Message)>;

// A sampled curve: points in ascending X. Time curves hold X in days (seconds / 86400).
using TCurve = std::vector<TPointD>;

// The smoothed curves of one test, rebuilt from its steps on every refresh. The evaluation
// reads the two time curves; the diagrams draw all four, so both see the same samples.
struct TTestCurves
{
    TCurve Lactate;       // (Zeit / 86400, Lactat) of every step with lactate
    TCurve HeartRate;     // (Zeit / 86400, HF) of every step with a heart rate
    TCurve LoadLactate;   // (Last, Lactat) of the main steps with lactate
    TCurve LoadHeartRate; // (Last, HF) of the main steps with a heart rate
};
