// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/resultgrid.h"

#include "evaluation/literaturemethodstable.h"
#include "evaluation/resulttable.h"
#include "frame/translate.h"
#include "model/test.h"

#include <QHeaderView>

// With both scrollbars off, the grid has to show all its cells. Fill(nullptr) gives the empty
// table at the start.
TResultGrid::TResultGrid(QWidget *Parent) : TTableGrid(cs_Lightened, Parent)
{
    setObjectName(QStringLiteral("ResultGrid"));
    horizontalHeader()->setDefaultSectionSize(62);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Fill(nullptr);
}

void TResultGrid::SetIntervals(const TThresholdIntervals *Intervals)
{
    // The intervals are copied, so the caller's object need not outlive this grid. Nothing changes
    // on screen until the next Fill.
    if (Intervals)
        FIntervals = *Intervals;
    else
        FIntervals.reset();
}

void TResultGrid::Fill(const TTest *Test, int DragColumn)
{
    ShowTable(ResultTable(Test, DragColumn));
    // How sure each threshold is, on every cell of its column.
    const std::pair<int, const TLoadInterval *> columns[] = {{rc_2mmol, FIntervals ? &FIntervals->Lactate2 : nullptr},
                                                             {rc_4mmol, FIntervals ? &FIntervals->Lactate4 : nullptr},
                                                             {rc_6mmol, FIntervals ? &FIntervals->Lactate6 : nullptr},
                                                             {rc_IAS, FIntervals ? &FIntervals->IAS : nullptr},
                                                             {rc_IANS, FIntervals ? &FIntervals->IANS : nullptr}};
    for (const auto &[column, interval] : columns) {
        QString tip;
        // Without a test or a valid interval, the tip stays empty. Setting it still clears a
        // tooltip left by an earlier Fill.
        if (Test && interval && interval->Valid()) {
            tip = Translate(QStringLiteral("95-%-Intervall der Belastung: %1"), QStringLiteral("FMain_ResultInterval"))
                      .arg(IntervalText(*interval, Test->LoadUnit()));
            if (interval->Unstable())
                tip += QStringLiteral(" (") + UnstableText(*interval) + QLatin1Char(')');
        }
        // Every row of a threshold column gets the same tip.
        for (int r = 0; r < rowCount(); ++r)
            if (QTableWidgetItem *it = item(r, column))
                it->setToolTip(tip);
    }
    SetFrameColumn(DragColumn);
    // Column 0 and the threshold columns are wider; the rest shares what is left.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setMinimumSectionSize(62);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    setColumnWidth(0, 100);
}
