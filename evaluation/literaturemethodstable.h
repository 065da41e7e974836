// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of the literature methods as the window, the command-line tool and the reports
// show it: one row per method with load, lactate, heart rate, fit and R², or why it has no
// answer. Row 0 holds the headers.
#include "evaluation/literaturemethods.h"
#include "evaluation/resulttable.h"
#include "frame/measunit.h"

enum TMethodsColumn { mc_Method, mc_Load, mc_Lactate, mc_HeartRate, mc_Fit, mc_R2, mc_Note, mc_Count };

TGridTable LiteratureMethodsTable(const std::vector<TMethodResult> &Results, TMeasUnit LoadUnit);
