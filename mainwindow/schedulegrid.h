// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The training calendar (TPGrid): one row per training day of the working plan.
#include "mainwindow/tablegrid.h"

class TTest;
class TTrainingPlan;

class TScheduleGrid : public TTableGrid
{
    Q_OBJECT
public:
    explicit TScheduleGrid(QWidget *Parent = nullptr);
    void Fill(const TTest *Test, const TTrainingPlan &Plan);
};
