// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A laid-out report: pages of placed elements in millimetres from the page's top left corner.
// The painter (report/ui) draws it on a PDF page, a printer page or the preview.
#include "report/reporttemplate.h"
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <vector>

enum TElementKind : std::uint8_t { ek_Text, ek_Image, ek_Chart, ek_Table, ek_Line, ek_Rect };

struct TReportElement
{
    TElementKind Kind = ek_Text;
    QString Name; // of the template component it came from
    QRectF Rect;  // mm; a line runs from Rect.topLeft() to Rect.bottomRight()
    TReportStyle Style;
    QString Text;
    QString File; // picture
    bool KeepAspect = true;
    QString ChartId; // frame/chartids.h
    TReportTable Table;
    double Radius = 0;
};

struct TReportPage
{
    std::vector<TReportElement> Elements;
    // Elements[BodyStart, BodyEnd) are the body's; before them the page header's, after them
    // the page footer's.
    size_t BodyStart = 0;
    size_t BodyEnd = 0;
};

struct TReportDocument
{
    TPageSetup Page;
    QString Title;
    std::vector<TReportPage> Pages;
    QStringList Problems; // what the template asked for and did not get
    int PageCount() const { return static_cast<int>(Pages.size()); }
};
