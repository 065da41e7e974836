// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/schedulegrid.h"

#include <QHeaderView>

TScheduleGrid::TScheduleGrid(QWidget *Parent) : TTableGrid(cs_Gradient, Parent)
{
    setObjectName(QStringLiteral("TPGrid"));
    horizontalHeader()->setDefaultSectionSize(90);
    horizontalHeader()->setStretchLastSection(true);
}

void TScheduleGrid::Fill(const TTest *Test, const TTrainingPlan &Plan)
{
    // ShowTable comes first, then the widths: 90 px for the first five columns but 110 px for
    // column 1, and 200 px for column 5. Only the last column stretches.
    ShowTable(ScheduleTable(Test, Plan));
    for (int c = 0; c < 5; ++c)
        setColumnWidth(c, c == 1 ? 110 : 90);
    setColumnWidth(5, 200);
}
