// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of loaded tests (cbTestSelect): one item per test in list order, each drawn with
// a bar in the test's colour so the comparison colours are recognisable.
#include <QComboBox>

class TTestBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TTestBox(QWidget *Parent = nullptr);
    // Rebuilds the items and selects Index without announcing a change.
    void SetItems(const QStringList &Items, int Index);

protected:
    void paintEvent(QPaintEvent *Event) override;
};
