// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the comparison grid shows, and the table of changes between one person's tests that
// the command line prints, as tables of texts (row 0 and column 0 are the headers).
#include "evaluation/resulttable.h"
#include <QList>

class TTest;
struct TComparison;

// The comparison grid: "Test" and the six columns; row i + 1 the test of row i with
// person and date, and per column load, heart rate (and lactate for IAS, IANS and the
// maximum). A point that is not valid leaves its cell empty. Colours: column 0 of a test row
// carries the test colour.
TGridTable ComparisonTable(const TComparison &Comparison);
// The same for tests as their last evaluation left them (list position i is row i + 1).
TGridTable ComparisonTable(const QList<const TTest *> &Tests);

// One row per change: "from → to", and per column the change of load and heart rate with its
// percentage, empty where there is nothing to compare.
TGridTable ComparisonDeltaTable(const TComparison &Comparison);

// "+12,0 Watt (+5,1 %)": a signed change with its unit and percentage.
QString SignedChangeText(double Absolute, int Decimals, const QString &Unit, bool PercentValid, double Percent);
