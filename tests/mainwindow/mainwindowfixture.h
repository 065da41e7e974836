// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A realistic cycle ergometer test (rest, eight load steps of 3 minutes, two recovery values)
// with a five-zone plan, and small helpers to find and drive the main window's controls.
#include "findwidget.h"
#include <QString>

class TTest;
class TTrainingPlan;

// Fills Test: load in watts, model "Basislaktat + 1,0", HBEndIndex 8, header of Max Mustermann.
void FillRealisticTest(TTest &Test);
// Five zones relative to the IANS load and a two-week schedule.
void FillRealisticPlan(TTrainingPlan &Plan);
// Writes the realistic test to File through the test writer.
bool WriteRealisticTest(const QString &File, const QString &Athlete = QStringLiteral("Mustermann, Max"));
