// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A report template in memory: the page, the page header and footer, and the body bands
// (title, static bands, detail bands that repeat over a pipeline's records, summary) with their
// named components. Lengths are millimetres from the band's top left corner; colours are
// blue-green-red ints as everywhere in the program (templates write them "#RRGGBB"), -1 for
// none. The text form is described in report/TEMPLATES.md and read by report/templatereader.h.
#include "report/drawoptions.h"
#include <QString>
#include <functional>
#include <vector>

enum THAlign : std::uint8_t { ha_Left, ha_Center, ha_Right };
enum TVAlign : std::uint8_t { va_Top, va_Middle, va_Bottom };

enum TBorderSide : std::uint8_t { bs_Left = 1, bs_Top = 2, bs_Right = 4, bs_Bottom = 8, bs_All = 15 };

// How a component looks; a template's named styles and each component's own attributes are
// resolved into one of these when the template is read.
struct TReportStyle
{
    QString Font = QStringLiteral("DejaVu Sans");
    double Size = 9; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Color = 0x000000;
    int Background = -1; // -1 transparent
    THAlign HAlign = ha_Left;
    TVAlign VAlign = va_Middle;
    bool Wrap = false;  // break long texts into lines within the width
    bool Shrink = true; // a text that does not fit gets a smaller font (down to 60 %)
    int Border = 0;     // TBorderSide bits
    int BorderColor = 0x000000;
    double BorderWidth = 0.2;
    double Padding = 0.8; // between the border and the text
};

enum TComponentKind : std::uint8_t {
    ck_Label, // fixed text; "{page}", "{pages}" and "{date}" are replaced when it is printed
    ck_Text,  // the value of a pipeline field
    ck_Image, // a picture file, or a chart when its name is that of a chart
    ck_Table, // a table the program fills by the component's name
    ck_Line,  // from (X, Y) to (X + W, Y + H)
    ck_Rect   // a box, Style.Background as its fill, Border as its outline
};

struct TReportComponent
{
    TComponentKind Kind = ck_Label;
    QString Name;
    int Line = 0; // line in the template file, for messages
    double X = 0, Y = 0, W = 0, H = 0;
    TReportStyle Style;
    double Radius = 0;      // rounded corners of a box
    QString Text;           // label text
    QString Pipeline;       // data-bound text: pipeline user name ...
    QString Field;          // ... and field name
    QString File;           // picture file, absolute; empty for none
    bool KeepAspect = true; // pictures keep their proportions inside the box

    // What the program put in after loading (by name).
    QString ChartId;       // an image that shows a chart of the report's source
    bool HasTable = false; // a table that was given its source
    TReportTable Table;
};

enum TBandKind : std::uint8_t { bk_PageHeader, bk_PageFooter, bk_Title, bk_Band, bk_Detail, bk_Summary, bk_PageBreak };

struct TReportBand
{
    TBandKind Kind = bk_Band;
    int Line = 0;
    double Height = 0;
    QString Pipeline;   // detail bands: the pipeline they repeat over
    int MaxColumns = 1; // detail bands: 2 lets the records flow into two columns to keep the page count
    std::vector<TReportComponent> Components;
    // A detail band's column header: printed before its first record and again at the top of
    // every page the records continue on.
    double HeaderHeight = 0;
    std::vector<TReportComponent> HeaderComponents;
};

struct TPageSetup
{
    double Width = 210; // A4 portrait
    double Height = 297;
    bool Landscape = false;
    double Left = 15, Top = 12, Right = 15, Bottom = 12;
    double BodyWidth() const { return Width - Left - Right; }
};

struct TReportTemplate
{
    QString FileName;
    QString Title;
    int Pages = 0; // the page count the report keeps for a usual test (0: as many as it takes)
    TPageSetup Page;
    TReportBand PageHeader = band(bk_PageHeader);
    TReportBand PageFooter = band(bk_PageFooter);
    std::vector<TReportBand> Body; // in print order, page breaks included

    static TReportBand band(TBandKind Kind)
    {
        TReportBand b;
        b.Kind = Kind;
        return b;
    }
    // Every component, header and footer included.
    void ForEachComponent(const std::function<void(TReportComponent &)> &Visit);
    // The first component whose name equals Name without regard to case, nullptr when none.
    TReportComponent *FindComponent(const QString &Name);
};
