// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fills a loaded template from a report's source and lays it out on pages: the named
// components get the grid headings, the charts, the logo and the tables; the bands are placed
// from the top of each page, detail bands once per record of their pipeline, and a band that
// does not fit starts a new page.
#include "report/reportdocument.h"
#include <functional>

struct TReportSource;

// The filling after loading, by component name (without regard to case): "GridSteptest<n>"
// and "GridTP<n>" labels get the headings of the step-data and calendar grids, the images
// named by the chart ids (single) or ChartIdLactate (comparison) a chart, every image whose name
// contains "Logo" the logo file, the tables "Schwellenchart" and "TBchart" the result and the
// zone table. A component of another kind, or one the template lacks, is left alone.
// A logo file that cannot be found is reported in Problems and left out.
void FillReportTemplate(TReportTemplate &Template, const TReportSource &Source, QStringList *Problems = nullptr);

// The height in mm a text needs in Style when it is broken into lines of Width mm.
using TTextMeasure = std::function<double(const TReportStyle &Style, const QString &Text, double Width)>;
// A measure from average character widths, for where no fonts are at hand.
double EstimatedTextHeight(const TReportStyle &Style, const QString &Text, double Width);

// Fills a copy of Template and lays it out; wrapping texts that need more room than their box
// make their band taller (as Measure says; EstimatedTextHeight without one). A template that
// names its page count ("pages") keeps it where it can: the detail rows get lower, then flow
// into two columns where the detail band allows it ("columns").
TReportDocument LayoutReport(const TReportTemplate &Template, const TReportSource &Source,
                             const TTextMeasure &Measure = {});

// The text a field value prints as (Booleans as the translated yes or no).
QString FieldText(const QVariant &Value);
