// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A laid-out report on paper: as a PDF file or on a printer.
#include "report/render/reportpainter.h"

class QPrinter;
struct TReportDocument;

// The fixed firm name a report's PDF names as its author.
extern const char *const ReportPdfAuthor;
// "Tervalo - Report"
extern const char *const ReportPdfTitle;

// Writes Document as a PDF to FileName. The file appears complete or not at all: the PDF is
// written to a temporary file beside it and renamed over FileName when it is complete. False
// with the reason in Error.
bool WriteReportPdf(const TReportDocument &Document, const QString &FileName, const TChartPainter &Charts,
                    QString *Error = nullptr);
// The PDF as bytes (what WriteReportPdf writes).
QByteArray ReportPdfBytes(const TReportDocument &Document, const TChartPainter &Charts);
// Prints every page on Printer (already set up, e.g. by the print dialog).
bool PrintReportDocument(const TReportDocument &Document, QPrinter &Printer, const TChartPainter &Charts);
