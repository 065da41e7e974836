// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A read-only grid that shows a TGridTable of the core: row 0 and column 0 are its headers,
// cells carry the table's colours. The result, zone and schedule grids are made of it.
#include "evaluation/resulttable.h"
#include <QTableWidget>

class TTableGrid : public QTableWidget
{
    Q_OBJECT
public:
    enum TCellStyle {
        cs_Lightened,  // coloured cells filled with the colour lightened (result grid)
        cs_Gradient,   // coloured cells filled white-to-colour (schedule)
        cs_ZoneHeader, // only row 0 of the zone columns gets the gradient, name bold
        cs_ColorBar    // column 0 of the rows below the header: a 2-pixel bar in the row's colour
    };
    TTableGrid(TCellStyle Style, QWidget *Parent = nullptr);

    void ShowTable(const TGridTable &Table);
    // Cell texts as the table numbers them (row 0 the header row).
    QString Cell(int Col, int Row) const;
    int CellColor(int Col, int Row) const;
    // The column framed while a threshold line is dragged, -1 for none.
    void SetFrameColumn(int Column);
    int FrameColumn() const { return FFrameColumn; }
    TCellStyle CellStyle() const { return FStyle; }
    // Height that shows every row without scrolling.
    int ContentHeight() const;

private:
    TCellStyle FStyle;
    int FFrameColumn = -1;
};
