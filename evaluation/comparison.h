// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comparison of the loaded tests: per test the points at 2, 4 and 6 mmol/l, IAS, IANS and
// the maximum as the evaluation left them, its step values and fitted curves over load, and
// how one person's loads and heart rates moved from one test to the next. Nothing here
// computes a threshold: the values are read from the evaluated tests.
#include "model/schwelle.h"
#include "model/testtypes.h"
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class TTest;

// The comparison columns, in the order of the comparison grid (after the name column).
enum TComparisonColumn { cc_2mmol = 0, cc_4mmol, cc_6mmol, cc_IAS, cc_IANS, cc_MAX };
constexpr int ComparisonColumnCount = cc_MAX + 1;

// One point of a test; Valid is false for a test that cannot be evaluated and for a point the
// curve does not reach.
struct TComparisonValue
{
    bool Valid = false;
    double Last = 0;
    double HF = 0;
    double Lactat = 0;
};

struct TComparisonRow
{
    int TestIndex = -1;  // position in the test list
    QString Person;      // athlete name
    double TestDate = 0; // day number
    QString Name;        // person + " " + short test date
    TMeasUnit LoadUnit = mgu_none;
    int Color = 0;          // comparison colour of the list position, blue-green-red
    bool Evaluable = false; // more than two main steps
    std::array<TComparisonValue, ComparisonColumnCount> Values{};
    // The main steps over load, and the curves the evaluation fitted through them.
    TCurve LactatePoints;   // (Last, Lactat) of the main steps with lactate
    TCurve HeartRatePoints; // (Last, HF) of the main steps with a heart rate
    TCurve LactateFit;
    TCurve HeartRateFit;
};

// A change from one test to the next; Percent refers to the earlier value.
struct TComparisonChange
{
    bool Valid = false;
    double Absolute = 0;
    bool PercentValid = false;
    double Percent = 0;
};

// How the values moved between two consecutive tests (by test date) of one person.
struct TComparisonDelta
{
    int FromRow = -1; // rows of TComparison::Rows
    int ToRow = -1;
    QString Person;
    bool SameLoadUnit = false; // loads are compared only in the same unit
    std::array<TComparisonChange, ComparisonColumnCount> Load{};
    std::array<TComparisonChange, ComparisonColumnCount> HeartRate{};
};

struct TComparison
{
    std::vector<TComparisonRow> Rows;     // in list order
    std::vector<TComparisonDelta> Deltas; // per person in first-appearance order, then by date
};

// What the comparison chart shows besides the curves; the screen page and the report draw the
// same chart from it.
enum TComparisonMark : std::uint8_t { cm_None, cm_IAS, cm_IANS };
struct TComparisonChartChoice
{
    TComparisonMark Mark = cm_None; // the threshold marked on every test's load axis
    bool Band = false;              // the 2-4 mmol/l band
    bool Points = false;            // the measured points
    bool VerboseLegend = false;     // a legend entry for every series
};

// The comparison of Tests (their list positions are their indices in the vector) as their
// last evaluation left them.
TComparison CompareTests(const std::vector<const TTest *> &Tests);
// Runs the one evaluation over every test first, then compares: tests that were never the
// active one were only read from their files.
TComparison EvaluateAndCompare(const std::vector<TTest *> &Tests);

// The name of a test in the comparison: person + " " + short test date.
QString ComparisonName(const TTest &Test);
// The record a comparison column reads.
const TSchwelle &ComparisonRecord(const TTest &Test, TComparisonColumn Column);
// Caption of a column ("2 mmol/l" ... translated "IAS", "IANS", "MAX").
QString ComparisonColumnCaption(TComparisonColumn Column);
// The record name the JSON output uses for a column ("AerobeSchwelle", ..., "MaxWert").
QString ComparisonColumnKey(TComparisonColumn Column);
