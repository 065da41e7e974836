// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Drucken" on the device windows' charts: the printer dialog, then the chart on one landscape
// page.
#include <QString>

class QCustomPlot;
class QWidget;

// Returns whether a page was printed.
bool PrintDeviceChart(QCustomPlot *Chart, QWidget *Parent, const QString &Title);
