// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The charts of a report, drawn as vectors onto any painter: the single-test diagrams
// ("Chart1" lactate and heart rate over time, "Chart3" over load, "Chart4" assessment,
// "Chart5" the share of training time per zone) and the comparison chart ("QuerChart1").
// Each is built offscreen from the tests exactly as the main window builds it, so the
// command line draws the same charts without a window.
#include "report/render/reportpainter.h"
#include <QList>
#include <functional>

class TChartView;
class TTest;
class TTrainingprofile;
struct TReportSource;

// Draws chart ChartId of Source into Rect (device coordinates); an unknown id draws nothing.
void PaintReportChart(QPainter &Painter, const QRectF &Rect, const QString &ChartId, const TReportSource &Source);
// A chart painter for PaintReportPage over Source (Source must outlive it).
TChartPainter ReportChartPainter(const TReportSource &Source);

// Draws Chart, laid out at Size (its pixels on a screen), into Rect of Painter as vectors.
class QCustomPlot;
void PaintChartVector(QPainter &Painter, const QRectF &Rect, QCustomPlot &Chart, const QSize &Size);

// Builds the comparison chart of Tests into Chart. The comparison page installs its own
// builder so the report prints exactly what it shows; until then a plain one is used.
using TComparisonChartBuilder = std::function<void(TChartView &Chart, const QList<const TTest *> &Tests)>;
void SetComparisonChartBuilder(TComparisonChartBuilder Builder);
