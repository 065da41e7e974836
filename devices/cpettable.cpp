// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/cpettable.h"

#include <algorithm>

void TCpetTable::SetSize(int Cols, int Rows)
{
    // Negative sizes clamp to 0 and give an empty grid; every cell is reset to an empty text and
    // 0, so earlier contents are lost.
    FCols = std::max(Cols, 0);
    FRows = std::max(Rows, 0);
    FCells.assign(static_cast<size_t>(FCols) * FRows, QString());
    FObjects.assign(static_cast<size_t>(FCols) * FRows, 0);
}

void TCpetTable::SetRowCount(int Rows)
{
    FRows = std::max(Rows, 0);
    // Cells lie row by row, so shrinking drops whole trailing rows and growing appends empty texts
    // and 0 objects; the column count stays.
    FCells.resize(static_cast<size_t>(FCols) * FRows);
    FObjects.resize(static_cast<size_t>(FCols) * FRows, 0);
}

QString TCpetTable::Cell(int Col, int Row) const
{
    // Cell (2, 1) of a 5-column grid sits at 1 * 5 + 2 = 7.
    return inside(Col, Row) ? FCells[static_cast<size_t>(Row) * FCols + Col] : QString();
}

void TCpetTable::SetCell(int Col, int Row, const QString &Text)
{
    if (inside(Col, Row))
        FCells[static_cast<size_t>(Row) * FCols + Col] = Text;
}

int TCpetTable::Object(int Col, int Row) const
{
    return inside(Col, Row) ? FObjects[static_cast<size_t>(Row) * FCols + Col] : 0;
}

void TCpetTable::SetObject(int Col, int Row, int Value)
{
    if (inside(Col, Row))
        FObjects[static_cast<size_t>(Row) * FCols + Col] = Value;
}
