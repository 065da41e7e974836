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
    QString Text; // as written; for a number its shortest text with "."
    double Number = 0;
    bool IsNumber = false; // a numeric spreadsheet cell
    bool IsClock = false;  // a number shown as a time of day or duration: a day fraction
};

struct TSheetRow
{
    int Line = 0;                  // 0-based line or sheet row
    std::vector<TSheetCell> Cells; // by column, from column A / the first field
};

using TSheet = std::vector<TSheetRow>;

// A text of tab-separated lines as a sheet of text cells.
TSheet TabSeparatedSheet(const QStringList &Lines);

// True when the sheet holds a table with a time title over a time unit.
bool CpetSheetHasTable(const TSheet &Sheet);

// Fills Source (whose Format is set) from the table in Sheet. Empty when it worked, else the
// reason naming the row and column, or the layout that does not fit.
QString ReadCpetSheet(const TSheet &Sheet, const QString &FileName, TCpetSource &Source);
