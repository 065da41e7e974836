// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Zone quick settings: the lower and upper percentage of one zone of the working training
// plan, edited while the zone table and the diagrams follow. The window edits the plan it was
// given directly.
#include "frame/ui/baseform.h"
#include <functional>

class QComboBox;
class QLabel;
class QSpinBox;
class TTrainingPlan;

class TFTBController : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFTBController(QWidget *Parent = nullptr);

    // The plan whose zones are edited (not owned), set before showing.
    TTrainingPlan *TrainingPlan = nullptr;
    // Runs after every edit with the spin edit that changed.
    std::function<void(QObject *Sender)> OnChange;

    // Selects zone Value when it is a zone of the plan; otherwise nothing happens.
    void SetTBIndex(int Value);
    int TBIndex() const { return FTBIndex; }
    // Refills the window as on showing, when it is showing (the plan changed).
    void ResyncTP();

    QComboBox *TBBox = nullptr;
    QSpinBox *seLowerBound = nullptr; // lower bound
    QSpinBox *seUpperBound = nullptr; // upper bound

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void fill();
    void boxChanged(int Index);
    void showBounds();
    void boundsEdited(QObject *Sender);

    int FTBIndex = -1;
};
