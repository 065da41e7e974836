// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/resultgrid.h"

#include <QHeaderView>

TResultGrid::TResultGrid(QWidget *Parent) : TTableGrid(cs_Lightened, Parent)
{
    setObjectName(QStringLiteral("ResultGrid"));
    horizontalHeader()->setDefaultSectionSize(62);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Fill(nullptr);
}

void TResultGrid::Fill(const TTest *Test, int DragColumn)
{
    ShowTable(ResultTable(Test, DragColumn));
    SetFrameColumn(DragColumn);
    // Column 0 and the threshold columns are wider; the rest shares what is left.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setMinimumSectionSize(62);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    setColumnWidth(0, 100);
}
