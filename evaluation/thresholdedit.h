// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user's hand does to the thresholds of a test: dragging a threshold line, a lactate
// or heart-rate point or the crossing lines on the diagrams, and choosing the model. The
// windows forward positions; every rule of what follows lives here.
#include "model/schwelle.h"
#include "model/testtypes.h"

class TTest;

// The threshold lines a user can drag.
enum TThresholdKind { tk_IAS, tk_IANS, tk_AE, tk_AT, tk_RCP };

// The record of the threshold Kind, and putting another in its place (the test is marked
// changed when it differs).
const TSchwelle &ThresholdRecord(const TTest &Test, TThresholdKind Kind);
void SetThresholdRecord(TTest &Test, TThresholdKind Kind, const TSchwelle &Value);
// The result-table column (TResultColumn) that shows Kind; rc_None for a threshold it has no
// column for.
int ThresholdResultColumn(TThresholdKind Kind);

// During a drag: the threshold stands at Seconds, an IAS moved by hand stays where it was put,
// and every threshold record follows the curves at its time.
void MoveThreshold(TTest &Test, TThresholdKind Kind, double Seconds);
// The end of a drag at Seconds: as MoveThreshold, and an IANS placed by hand belongs to no
// model any more (tm_user). The caller evaluates the test again.
void EndThresholdDrag(TTest &Test, TThresholdKind Kind, double Seconds);
// The end of a drag on the load diagram, at Load.
void EndThresholdDragAtLoad(TTest &Test, TThresholdKind Kind, double Load);

// The lactate of step StepIndex moved to Lactate (none below 0); the curves follow at once.
void MoveStepLactate(TTest &Test, int StepIndex, double Lactate);
// The heart rate of step StepIndex put at HeartRate, rounded to whole beats, none below 0.
void SetStepHeartRate(TTest &Test, int StepIndex, double HeartRate);
// The crossing lines of tm_Crossline placed by hand; the thresholds follow.
void SetCrossLines(TTest &Test, const TLine &Low, const TLine &High);
// The threshold model chosen for the test.
void ChooseModel(TTest &Test, TModell Model);
