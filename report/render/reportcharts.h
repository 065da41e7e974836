// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The charts of a report, drawn as vectors onto any painter: the single-test diagrams and the
// comparison chart, by their ids (frame/chartids.h).
// Each is built offscreen from the tests exactly as the main window builds it, so the
// command line draws the same charts without a window.
#include "report/render/reportpainter.h"
#include <QList>
#include <functional>
#include <memory>

class TChartView;
class TTest;
class TTrainingPlan;
struct TReportSource;

// Chart ChartId of Source built offscreen at Size (its pixels on a screen) and laid out; null for
// an id that is no chart (ChartIdCpet, the CPET diagram, stays empty) and for the pie (ChartIdZonePie).
std::unique_ptr<TChartView> BuildReportChart(const QString &ChartId, const TReportSource &Source, const QSize &Size);
// The size in screen pixels a chart placed in Rect of a device with Dpi is built at.
QSize ReportChartSize(const QRectF &Rect, double Dpi);

// Draws chart ChartId of Source into Rect (device coordinates); an unknown id draws nothing.
void PaintReportChart(QPainter &Painter, const QRectF &Rect, const QString &ChartId, const TReportSource &Source);
// A chart painter for PaintReportPage over Source (Source must outlive it).
TChartPainter ReportChartPainter(const TReportSource &Source);

// Draws Chart, laid out at Size (its pixels on a screen), into Rect of Painter as vectors.
class QCustomPlot;
void PaintChartVector(QPainter &Painter, const QRectF &Rect, QCustomPlot &Chart, const QSize &Size);
