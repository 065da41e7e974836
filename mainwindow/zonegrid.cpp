// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/zonegrid.h"

#include <QHeaderView>
#include <QMouseEvent>

// Mouse tracking makes mouseMoveEvent run without a pressed button, so TBMousePos and the cursor
// follow the pointer at all times.
TZoneGrid::TZoneGrid(QWidget *Parent) : TTableGrid(cs_ZoneHeader, Parent)
{
    setObjectName(QStringLiteral("TBGrid"));
    setMouseTracking(true);
    horizontalHeader()->setDefaultSectionSize(100);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TZoneGrid::Fill(const TTest *Test, const TTrainingPlan &Plan, int HRRoundValue)
{
    ShowTable(ZoneTable(Test, Plan, HRRoundValue));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, 100);
    // Few zones share the width; many keep their width and scroll.
    if (columnCount() > 1 && 100 * columnCount() < viewport()->width())
        horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Set after the stretch so the caption column stays 100 px wide in both cases.
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    setColumnWidth(0, 100);
}

void TZoneGrid::mouseMoveEvent(QMouseEvent *Event)
{
    const QModelIndex index = indexAt(Event->position().toPoint());
    TBMousePos = index.isValid() ? QPoint(index.column(), index.row()) : QPoint(-1, -1);
    // The hand shows only over the zone-name cells, the same cells mousePressEvent reports.
    viewport()->setCursor(index.isValid() && index.row() == 0 && index.column() > 0 ? Qt::PointingHandCursor
                                                                                    : Qt::ArrowCursor);
    TTableGrid::mouseMoveEvent(Event);
}

void TZoneGrid::mousePressEvent(QMouseEvent *Event)
{
    const QModelIndex index = indexAt(Event->position().toPoint());
    if (index.isValid() && index.row() == 0 && index.column() > 0)
        emit zoneClicked(std::max(0, index.column() - 1));
    TTableGrid::mousePressEvent(Event);
}
