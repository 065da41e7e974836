// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Gewählter Trainingsbereich": a small picture of the selected zone, a bar in its colour
// between marks (horizontal for lactate and heart rate, vertical for load) with the captions
// the core gives for it.
#include "model/trainingplanzones.h"
#include <QWidget>

class TZoneIllustrationView : public QWidget
{
    Q_OBJECT
public:
    explicit TZoneIllustrationView(QWidget *Parent = nullptr);
    void Show(const TZoneIllustration &Illustration, int Color);

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    TZoneIllustration FIllustration;
    int FColor = 255;
};
