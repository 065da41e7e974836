// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a step profile makes of a test: the load steps it lays out, and the preview and
// summary the profile window shows of it.
#include <QString>
#include <QStringList>
#include <vector>

class TProfile;
class TTest;

// Lays out the steps of Test: load unit and end of the load phase from the profile; a test
// with fewer than 3 steps, or more than the profile needs (rest, load and recovery steps),
// starts from no steps; missing steps are appended; steps 1 .. StepCount get their end time
// and load, the recovery steps after them their time and load 0. The rest step and every
// other value of a reused step (lactate, heart rate, ...) stay.
void LayOutSteps(TTest &Test, const TProfile &Profile);
// LayOutSteps would remove steps of at least three that hold heart rates or lactate values.
bool LayoutDropsValues(const TTest &Test, const TProfile &Profile);

// "225 Watt nach 24 min.": the end load with its unit and the whole minutes of the load phase.
QString ProfileSummary(const TProfile &Profile);

// The preview grid: a header row (step, unit, time) and one row per load and recovery step,
// at least one row.
struct TProfilePreview
{
    QStringList Header;
    std::vector<QStringList> Rows;
};
TProfilePreview ProfilePreviewRows(const TProfile &Profile);
