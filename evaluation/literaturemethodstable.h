// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of the literature methods as the window, the command-line tool and the reports
// show it: one row per method with load, its 95 % interval, lactate, heart rate, fit and R²,
// or why it has no answer. Row 0 holds the headers.
#include "evaluation/literaturemethods.h"
#include "evaluation/resulttable.h"
#include "evaluation/uncertainty.h"
#include "frame/measunit.h"

enum TMethodsColumn { mc_Method, mc_Load, mc_Interval, mc_Lactate, mc_HeartRate, mc_Fit, mc_R2, mc_Note, mc_Count };

// Intervals in the order of Results; without them (nullptr, or still being computed) the
// interval column stays empty.
TGridTable LiteratureMethodsTable(const std::vector<TMethodResult> &Results, TMeasUnit LoadUnit,
                                  const TThresholdIntervals *Intervals = nullptr);
// "131,2 – 142,8" for an interval, empty for none.
QString IntervalText(const TLoadInterval &Interval, TMeasUnit LoadUnit);
// "instabil: 62 % der Ziehungen" for an unstable threshold, else empty.
QString UnstableText(const TLoadInterval &Interval);
