// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The enlarged-chart window: borrows one of the main window's charts, shows it in a window of
// its own (for viewing or printing) and gives it back, with its popup menu, when it closes.
#include "frame/ui/baseform.h"
#include <QPointer>

class QMenu;
class QStatusBar;
class QVBoxLayout;
class TChartView;

class TFBigChart : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFBigChart(QWidget *Parent = nullptr);
    ~TFBigChart() override;

    // Gives back a chart borrowed before, then takes Chart out of its page.
    void Setchart(TChartView *Chart, const QString &Title);
    // Puts the borrowed chart back where it was, with its popup menu.
    void UnSetChart();
    TChartView *Chart() const { return FChart; }

protected:
    void closeEvent(QCloseEvent *Event) override;
    void done(int Result) override;

private:
    QVBoxLayout *FLayout = nullptr;
    QStatusBar *FStatusBar = nullptr;
    QPointer<TChartView> FChart;
    QPointer<QWidget> FChartParentControl;
    int FLayoutIndex = -1;
    int FLayoutStretch = 0;
    QPointer<QMenu> FPopUp;
};
