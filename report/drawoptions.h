// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A grid of the main window printed as a table: which cells are drawn where, in which colours
// and with which text lines. The painter only draws the cells this computes.
#include "evaluation/resulttable.h"
#include <QRectF>
#include <QStringList>
#include <functional>
#include <vector>

enum TTextAlignment : std::uint8_t { ta_Left, ta_Right, ta_Center };

struct TDrawOptions
{
    std::vector<int> LeaveOutLines; // rows, or columns when VertikalTabelle, that are not drawn
    bool VertikalTabelle = false;
    bool TabellenFarbig = false; // data cells take the grid's cell colour
    TTextAlignment Textalignment = ta_Left;
    int FixedColor = 0;              // heading cells; 0: the grid's own cell colour
    std::uint8_t VertAlign = 0;      // 0 top, 1 centre, 2 bottom
    bool AutoFixedFontColor = false; // heading cells get a contrasting font colour
    bool AutoSplitLines = false;     // long single lines are cut to fit the cell
};

// A grid as the window shows it: its texts and colours, column widths and row heights in the
// window's pixels (only their proportions matter) and its fixed heading rows and columns.
struct TReportTable
{
    TGridTable Grid;
    std::vector<int> ColWidths;  // per column; missing entries take DefaultColWidth
    std::vector<int> RowHeights; // per row; missing entries take DefaultRowHeight
    int DefaultColWidth = 64;
    int DefaultRowHeight = 20;
    int FixedCols = 1;
    int FixedRows = 1;

    int ColWidth(int Col) const;
    int RowHeight(int Row) const;
};

struct TTableCell
{
    int Col = 0;
    int Row = 0;
    QRectF Rect;               // fractions of the table's box: 0..1 from its left and top
    int Background = 0xFFFFFF; // blue-green-red
    int FontColor = -1;        // blue-green-red, -1: the given font's colour
    QStringList Lines;
    TTextAlignment Align = ta_Left;
    std::uint8_t VertAlign = 0;
    bool Fixed = false;
};

// The cells of Table laid out over a box as Options say. HasFont is false when no font is
// given (the font colour then contrasts with the background). CharsThatFit, when set, tells how
// many characters of a text fit the width of a cell (for AutoSplitLines).
std::vector<TTableCell> LayoutTable(const TReportTable &Table, const TDrawOptions &Options, bool HasFont,
                                    const std::function<int(const TTableCell &Cell)> &CharsThatFit = {});

// The options the report gives the result and zone tables: coloured, centred, vertically
// centred, the grid's own heading colours.
TDrawOptions ReportTableOptions();
