// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the pages of a laid-out report with a QPainter: on a PDF page, a printer page or the
// preview. Texts, lines and tables are drawn as vectors at the device's resolution; charts are
// drawn by a chart painter as vectors too.
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;
struct TReportDocument;
struct TReportElement;
struct TReportStyle;
struct TReportSource;
struct TReportTemplate;

// Draws the chart ChartId into Rect (device coordinates) of Painter.
using TChartPainter = std::function<void(QPainter &Painter, const QRectF &Rect, const QString &ChartId)>;

// Draws page Index of Document into Target, the rectangle of Painter's device the whole sheet
// maps to (for a PDF or printer page: the paper; for the preview: the visible sheet).
void PaintReportPage(QPainter &Painter, const TReportDocument &Document, int Index, const QRectF &Target,
                     const TChartPainter &Charts = {});

// The height in mm a text needs in Style when broken into lines of Width mm, measured with the
// fonts the painter draws with.
double ReportTextHeight(const TReportStyle &Style, const QString &Text, double Width);
// Whether a text element is drawn whole inside its box, shrunk as far as its style allows.
bool ReportTextFits(const TReportElement &Element);
// The layout with the painter's measure of texts (LayoutReport of report/reportlayout.h).
TReportDocument LayoutReportForPrint(const TReportTemplate &Template, const TReportSource &Source);
