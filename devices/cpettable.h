// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A grid of texts with a whole number attached to each cell: the value table and the step table
// of a CPET export as the reader window shows them and the import reads them. Reads outside the
// grid give an empty text and 0.
#include <QString>

#include <vector>

class TCpetTable
{
public:
    // Empties the grid and gives it the new size.
    void SetSize(int Cols, int Rows);
    // Changes the number of rows, keeping the cells of the rows that stay.
    void SetRowCount(int Rows);
    int ColCount() const { return FCols; }
    int RowCount() const { return FRows; }

    QString Cell(int Col, int Row) const;
    void SetCell(int Col, int Row, const QString &Text);
    int Object(int Col, int Row) const;
    void SetObject(int Col, int Row, int Value);

private:
    bool inside(int Col, int Row) const { return Col >= 0 && Col < FCols && Row >= 0 && Row < FRows; }
    int FCols = 0;
    int FRows = 0;
    std::vector<QString> FCells; // row by row
    std::vector<int> FObjects;
};
