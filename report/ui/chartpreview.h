// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Grafikausdruck": the print preview of one chart on a landscape page with its title above it.
#include <QString>

class QCustomPlot;
class QWidget;

void PreviewChartPrint(QCustomPlot *Chart, const QString &Title, QWidget *Parent);
