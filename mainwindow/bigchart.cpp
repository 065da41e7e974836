// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/bigchart.h"
#include "charts/chartview.h"
#include <QBoxLayout>
#include <QCloseEvent>
#include <QStatusBar>

// The layout starts with a stretch above the status bar. Setchart swaps that stretch for the
// borrowed chart, and UnSetChart swaps it back, so item 0 is always the chart's place.
TFBigChart::TFBigChart(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("FBigChart"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(800, 600);
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    FStatusBar = new QStatusBar(this);
    FStatusBar->setObjectName(QStringLiteral("StatusBar1"));
    FLayout->addStretch(1);
    FLayout->addWidget(FStatusBar);
    FinishCreate();
}

// Any borrowed chart is handed back first. Otherwise it would still be a child of this window and
// be destroyed with it.
TFBigChart::~TFBigChart()
{
    UnSetChart();
}

void TFBigChart::Setchart(TChartView *Chart, const QString &Title)
{
    // A chart already shown here is returned first, so only one chart is ever borrowed at a time.
    UnSetChart();
    if (!Chart)
        return;
    FChartParentControl = Chart->parentWidget();
    // Records the chart's position and stretch in its parent's box layout so UnSetChart can
    // restore them. An index of -1 means the chart was not in a box layout.
    FLayoutIndex = -1;
    FLayoutStretch = 0;
    if (FChartParentControl) {
        if (auto *box = qobject_cast<QBoxLayout *>(FChartParentControl->layout())) {
            FLayoutIndex = box->indexOf(Chart);
            if (FLayoutIndex >= 0)
                FLayoutStretch = box->stretch(FLayoutIndex);
        }
    }
    setWindowTitle(Title);
    // The chart's popup menu is detached while the chart is shown here and restored in UnSetChart.
    FPopUp = Chart->popupMenu();
    Chart->setPopupMenu(nullptr);
    // Replace the stretch that holds the place while no chart is borrowed.
    if (QLayoutItem *spacer = FLayout->itemAt(0); spacer && spacer->spacerItem())
        delete FLayout->takeAt(0);
    FLayout->insertWidget(0, Chart, 1);
    Chart->show();
    FChart = Chart;
}

void TFBigChart::UnSetChart()
{
    if (!FChart)
        return;
    TChartView *chart = FChart;
    // Cleared first, so a later call from closeEvent, done or the destructor returns at once.
    FChart = nullptr;
    FLayout->removeWidget(chart);
    FLayout->insertStretch(0, 1);
    if (FChartParentControl) {
        auto *box = qobject_cast<QBoxLayout *>(FChartParentControl->layout());
        // The index is capped at the current count because the parent layout may have shrunk. For
        // example, index 3 in a layout of two items inserts at 2.
        if (box && FLayoutIndex >= 0)
            box->insertWidget(std::min(FLayoutIndex, box->count()), chart, FLayoutStretch);
        else
            chart->setParent(FChartParentControl);
        chart->show();
    }
    chart->setPopupMenu(FPopUp);
    FPopUp = nullptr;
    chart->replot(QCustomPlot::rpQueuedReplot);
}

void TFBigChart::closeEvent(QCloseEvent *Event)
{
    UnSetChart();
    TBaseForm::closeEvent(Event);
}

// Closing through done also returns the chart. If closeEvent already did, UnSetChart finds no
// chart and does nothing.
void TFBigChart::done(int Result)
{
    UnSetChart();
    TBaseForm::done(Result);
}
