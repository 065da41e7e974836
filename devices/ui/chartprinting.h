// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Drucken" on the device windows' charts: the printer dialog, then the chart on one landscape
// page. The dialog is a hook so tests print to a file without a window.
#include <QString>
#include <functional>

class QCustomPlot;
class QPrinter;
class QWidget;

// Asks for the printer; false when the user cancelled.
extern std::function<bool(QPrinter &Printer, QWidget *Parent)> DeviceChartPrintDialog;
// Returns whether a page was printed.
bool PrintDeviceChart(QCustomPlot *Chart, QWidget *Parent, const QString &Title);
// Opens a file with the program the desktop has for it (the scout log); a hook for tests.
extern std::function<void(const QString &FileName)> DeviceOpenWithShell;
