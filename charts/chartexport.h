// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Getting a chart out of the window: a bitmap file, a PDF, or a printed page.
#include <QString>

class QCustomPlot;
class QPainter;
class QPrinter;
class QRect;

// The picture size charts are exported and printed at.
constexpr int ChartExportWidth = 1024;
constexpr int ChartExportHeight = 768;

// Draws the chart into a Width x Height bitmap and saves it (format from the suffix, ".bmp").
bool SaveChartBitmap(QCustomPlot *Chart, const QString &FileName, int Width = ChartExportWidth,
                     int Height = ChartExportHeight);
// Draws the chart as a 1024 x 768 picture stretched onto Page, 50 pixels inside each edge,
// with Title above the picture.
void PaintChartPage(QCustomPlot *Chart, QPainter &Painter, const QRect &Page, const QString &Title);
// Prints the chart on one landscape page of Printer (already set up by the print dialog).
bool PrintChart(QCustomPlot *Chart, QPrinter &Printer, const QString &Title);
