// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The zone grid (TBGrid): one column per training zone of the working plan with its load,
// lactate, heart-rate, energy and pace ranges. A click on a zone name asks for its settings.
#include "mainwindow/tablegrid.h"

class TTest;
class TTrainingPlan;

class TZoneGrid : public TTableGrid
{
    Q_OBJECT
public:
    explicit TZoneGrid(QWidget *Parent = nullptr);
    void Fill(const TTest *Test, const TTrainingPlan &Plan, int HRRoundValue);
    // Zone-grid cell under the mouse (column, row).
    QPoint TBMousePos;

signals:
    void zoneClicked(int ZoneIndex);

protected:
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
};
