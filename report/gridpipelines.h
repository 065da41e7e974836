// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pipelines over the main window's grids: the step data (or, in a comparison report, the
// comparison grid) and the training calendar, with their cursor rules, row formats and the
// zone colours of the calendar's text.
#include "report/reportpipeline.h"

struct TReportComponent;
struct TRowFormat;

constexpr int StepDataFieldCount = 22;
constexpr int ComparisonFieldCount = 10;
constexpr int PlanFieldCount = 6;

// The grid column of "JitEinzel_StufentestdatenppField<k>" (k - 1), -1 when the name is no
// such field up to FieldCount. The names are compared exactly.
int StepDataFieldColumn(const QString &Field, int FieldCount);
// The grid column of "JitEinzel_TPppField<k>" (k - 1, k = 1 ... 6), -1 otherwise.
int PlanFieldColumn(const QString &Field);

// Name: the user name the pipeline is registered under (data-bound texts name it).
std::unique_ptr<TReportPipeline> CreateStepDataPipeline(const QString &Name, const TReportSource &Source,
                                                        int FieldCount);
std::unique_ptr<TReportPipeline> CreatePlanPipeline(const TReportSource &Source);

// A data-bound text takes a row's print format; without a set format it is printed white,
// black, regular and without border lines.
void ApplyRowFormat(TReportComponent &Component, const TRowFormat &Format);
// Black on a zone colour whose truncated mean of red, green and blue is above 128, else white
// (blue-green-red ints).
int ZoneTextColor(int ZoneColor);
