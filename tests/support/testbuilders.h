// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tests built in memory, shared by the test suites and the benchmarks, so a benchmark measures
// the same kind of test the suites check.
#include <QString>

class TTest;

// Steps of a cycling test (Steps steps of 3 min, 25 W more each) and a heart-rate recording of
// Raw values, one a second, as a long recording makes a test large.
void FillLargeTest(TTest &Test, int Steps, int Raw, const QString &Name = QStringLiteral("Athlet"));
// Test Index of one athlete's season: rest and 19 steps of 3 min in watts (18 main steps), the
// loads rising by 3 W and the heart rates falling by half a beat from one test to the next,
// 30 days apart; Dickhuth model.
void FillSeasonTest(TTest &Test, int Index = 0);
// A heart-rate recording of Count values, one every 0.36 s, drifting upwards with a wave.
void AddHeartRateRecording(TTest &Test, int Count);
// A training plan of five named, coloured zones (40–110 % of the IAS) over 28 days of an hour.
void AddFiveZonePlan(TTest &Test);
