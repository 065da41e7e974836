// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result grid (ResultGrid): values at 2, 4 and 6 mmol/l, IAS, IANS and the maximum.
#include "evaluation/resulttable.h"
#include "evaluation/uncertainty.h"
#include "mainwindow/tablegrid.h"

#include <optional>

class TTest;

class TResultGrid : public TTableGrid
{
    Q_OBJECT
public:
    explicit TResultGrid(QWidget *Parent = nullptr);
    // DragColumn: the column (TResultColumn) of the threshold line being dragged, rc_None for
    // none; that column is framed and the thresholds show their share of the maximum.
    void Fill(const TTest *Test, int DragColumn = rc_None);
    // The intervals of the thresholds, shown as the tooltips of their columns at the next
    // Fill (nullptr: none, while they are computed).
    void SetIntervals(const TThresholdIntervals *Intervals);

private:
    std::optional<TThresholdIntervals> FIntervals;
};
