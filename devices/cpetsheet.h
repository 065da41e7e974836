// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The carts that write a table with a title row and a unit row (a tab-separated text or a
// spreadsheet) share one reading: find the table by its time title and time unit, match each
// column by title and unit, read the rows until the time column ends, and take the person
// fields from the labelled cells beside or above the table.
#include "devices/cpetsource.h"

#include <QString>

#include <vector>

struct TSheetCell
{
    int Column = 0; // 0-based: column A, the first field
    QString Text;   // as written; for a number its shortest text with "."
    double Number = 0;
    bool IsNumber = false; // a numeric spreadsheet cell
    bool IsClock = false;  // a number shown as a time of day or duration: a day fraction
};

// A row holds only its filled cells, so a cell far to the right costs one cell, not the
// empty ones before it.
struct TSheetRow
{
    int Line = 0;                  // 0-based line or sheet row
    std::vector<TSheetCell> Cells; // filled cells in rising column order

    // The cell in Column; nullptr when that column has none.
    const TSheetCell *Find(int Column) const;
    // The cell in Column, made when the row has none there yet.
    TSheetCell &At(int Column);
};

using TSheet = std::vector<TSheetRow>;

class TDeviceLines;
// The first Count lines of a text of tab-separated lines as a sheet of text cells.
TSheet TabSeparatedSheet(const TDeviceLines &Lines, int Count);

// True when the sheet holds a table with a time title over a time unit.
bool CpetSheetHasTable(const TSheet &Sheet);

// Fills Source (whose Format is set) from the table in Sheet. Empty when it worked, else the
// reason naming the row and column, or the layout that does not fit.
QString ReadCpetSheet(const TSheet &Sheet, const QString &FileName, TCpetSource &Source);
