// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Borg rating combo (cbBorg) laid over the rating column of the data-entry grid: the
// ratings 6 to 20 with their verbal anchors, each item on its rating's colour.
#include <QComboBox>

class TBorgCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TBorgCombo(QWidget *Parent = nullptr);
    // Refills the item texts in the current language.
    void InitItems();
    static int RatingOfIndex(int Index) { return Index + 6; }

signals:
    // Enter or Delete pressed in the open combo.
    void enterPressed();
    void deletePressed();

protected:
    void keyPressEvent(QKeyEvent *Event) override;
};
