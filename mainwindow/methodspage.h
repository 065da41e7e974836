// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page "Weitere Methoden": the threshold methods of the literature for the active test,
// the fitted curve of the selected method and the take-over of its point as the IANS.
#include "evaluation/literaturemethods.h"
#include "evaluation/uncertainty.h"
#include <QWidget>

class QCheckBox;
class QPushButton;
class TIntervalJob;
class TTableGrid;
class TTest;

class TMethodsPage : public QWidget
{
    Q_OBJECT
public:
    explicit TMethodsPage(QWidget *Parent = nullptr);

    // Recomputes the table for Test (nullptr: headers only) and starts the intervals of its
    // thresholds on a worker thread (the column fills when they arrive).
    void ShowTest(const TTest *Test, const TMeasurementError &Error = {});
    // The intervals of the shown test; nullptr while they are computed.
    const TThresholdIntervals *Intervals() const;
    // The result in the selected row, nullptr when none or it has no answer.
    const TMethodResult *SelectedResult() const;
    void SelectMethod(const QString &Method);
    // The fitted curve of the selected method when "show curve" is on, else empty.
    TMethodCurve CurveToShow() const;
    void Retranslate();

signals:
    // The user takes the selected method's point over as the IANS, at this load.
    void TakeOverAsIANS(const QString &Method, double Load);
    // The selection or the curve switch changed: the lactate diagram redraws.
    void CurveChanged();
    // The intervals arrived or were cleared.
    void IntervalsChanged();

private:
    void showTable();
    void updateButtons();

    TTableGrid *FGrid = nullptr;
    TIntervalJob *FIntervals = nullptr;
    QCheckBox *FShowCurve = nullptr;
    QPushButton *FTakeOver = nullptr;
    TLactateSteps FSteps;
    std::vector<TMethodResult> FResults;
    int FUnit = 0;
};
