// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/tbcontroller.h"
#include "model/trainingplan.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <climits>
#include <cmath>

// One row of widgets: caption, zone box, lower bound, dash, upper bound, percent sign. It is a
// tool window that stays on top and does not block the main window.
TFTBController::TFTBController(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("FTBController"));
    setWindowTitle(QStringLiteral("Schnelleinstellung Trainingsbereiche"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);

    auto *row = new QHBoxLayout(this);
    auto *caption = new QLabel(QStringLiteral("Trainingsbereich"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    TBBox = new QComboBox(this);
    TBBox->setObjectName(QStringLiteral("TBBox"));
    TBBox->setMinimumWidth(120);
    seLowerBound = new QSpinBox(this);
    seLowerBound->setObjectName(QStringLiteral("sSpinEdit2"));
    auto *dash = new QLabel(QStringLiteral("-"), this);
    dash->setObjectName(QStringLiteral("Label2"));
    seUpperBound = new QSpinBox(this);
    seUpperBound->setObjectName(QStringLiteral("sSpinEdit1"));
    auto *percent = new QLabel(QStringLiteral("%"), this);
    percent->setObjectName(QStringLiteral("Label3"));
    for (QSpinBox *s : {seLowerBound, seUpperBound})
        s->setRange(INT_MIN, INT_MAX); // no limits
    for (QWidget *w : std::initializer_list<QWidget *>{caption, TBBox, seLowerBound, dash, seUpperBound, percent})
        row->addWidget(w);

    // Choosing a zone goes to boxChanged; each spin edit goes to boundsEdited with the spin box
    // that changed as sender.
    connect(TBBox, &QComboBox::currentIndexChanged, this, &TFTBController::boxChanged);
    connect(seLowerBound, &QSpinBox::valueChanged, this, [this] { boundsEdited(seLowerBound); });
    connect(seUpperBound, &QSpinBox::valueChanged, this, [this] { boundsEdited(seUpperBound); });
    FinishCreate();
}

void TFTBController::SetTBIndex(int Value)
{
    // A value outside 0 .. CountTB() - 1, or a missing plan, leaves everything as it was.
    if (!TrainingPlan || Value < 0 || Value > TrainingPlan->CountTB() - 1)
        return;
    FTBIndex = Value;
    if (TBBox->count() > 0) {
        const QSignalBlocker block(TBBox);
        // Blocked so that boxChanged does not run a second time. When the box holds fewer entries
        // than the plan, the box is clamped but FTBIndex is not: Value 5 with 3 entries shows
        // entry 2.
        TBBox->setCurrentIndex(std::min(FTBIndex, TBBox->count() - 1));
    }
    showBounds();
}

void TFTBController::ResyncTP()
{
    // A hidden window is filled by showEvent on its next showing instead.
    if (isVisible())
        fill();
}

void TFTBController::showEvent(QShowEvent *Event)
{
    TBaseForm::showEvent(Event);
    fill();
}

// Without zones the spin boxes are disabled and keep their old values. With zones, FTBIndex is
// clamped into the list (-1 gives 0, too large gives the last) and then passed through boxChanged.
void TFTBController::fill()
{
    QStringList names;
    if (TrainingPlan)
        TrainingPlan->FillList(names, false);
    {
        const QSignalBlocker block(TBBox);
        TBBox->clear();
        TBBox->addItems(names);
    }
    const bool zones = !names.isEmpty();
    seLowerBound->setEnabled(zones);
    seUpperBound->setEnabled(zones);
    if (!zones)
        return;
    const int index = FTBIndex < 0 ? 0 : std::min(FTBIndex, int(names.size()) - 1);
    {
        const QSignalBlocker block(TBBox);
        TBBox->setCurrentIndex(index);
    }
    boxChanged(index);
}

void TFTBController::boxChanged(int Index)
{
    FTBIndex = Index;
    showBounds();
}

void TFTBController::showBounds()
{
    const TTrainingZone *zone = TrainingPlan ? TrainingPlan->ZoneAt(FTBIndex) : nullptr;
    if (!zone)
        return;
    // Showing the bounds is no edit.
    const QSignalBlocker lower(seLowerBound);
    const QSignalBlocker upper(seUpperBound);
    // Truncated toward zero: 62.7 shows 62 and -0.5 shows 0.
    seLowerBound->setValue(int(std::trunc(zone->Min)));
    seUpperBound->setValue(int(std::trunc(zone->Max)));
}

// Both bounds are written from their spin boxes, not only the sender's, so after any edit both
// become whole numbers. An emptied spin text while typing writes nothing.
void TFTBController::boundsEdited(QObject *Sender)
{
    TTrainingZone *zone = TrainingPlan ? TrainingPlan->ZoneAt(FTBIndex) : nullptr;
    if (!zone || seLowerBound->cleanText().isEmpty() || seUpperBound->cleanText().isEmpty())
        return;
    zone->Min = seLowerBound->value();
    zone->Max = seUpperBound->value();
    if (OnChange)
        OnChange(Sender);
}
