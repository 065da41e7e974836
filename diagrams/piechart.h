// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The share of training time per zone as a pie with labelled slices.
#include "evaluation/resulttable.h"
#include <QWidget>
#include <vector>

class TPieChart : public QWidget
{
    Q_OBJECT
public:
    explicit TPieChart(QWidget *Parent = nullptr);
    void SetSlices(const std::vector<TPieSlice> &Slices);

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    std::vector<TPieSlice> FSlices;
};
