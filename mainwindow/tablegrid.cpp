// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/tablegrid.h"

#include "diagrams/gridpaint.h"
#include "frame/colors.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Paints every cell itself in the owning grid's CellStyle, then draws the frame of FrameColumn on
// top. A cell's colour comes from CellColorRole, which holds no data for an uncoloured cell.
class TTableGridDelegate : public QStyledItemDelegate
{
public:
    explicit TTableGridDelegate(TTableGrid *Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        const QRect r = Option.rect;
        const QVariant colorData = Index.data(CellColorRole);
        // A cell without CellColorRole data reads as -1, so the branches below can tell "no
        // colour" apart from a colour value.
        const int color = colorData.isValid() ? colorData.toInt() : -1;
        // Row 0 and column 0 are the table's headers; this flag changes the text argument in the
        // lightened and zone-header styles.
        const bool header = Index.row() == 0 || Index.column() == 0;
        const QString text = Index.data().toString();
        switch (FGrid->CellStyle()) {
        // Lightened: a selected row below the header gets the selection fill. Otherwise a colour
        // above 0 is passed through DarkerOrLighter by 30. Otherwise column 0 and the data cells
        // each get their own plain fill.
        case TTableGrid::cs_Lightened:
            // A chosen row stays marked when the grid has no focus (it never takes it).
            Painter->fillRect(r, (Option.state & QStyle::State_Selected) && Index.row() > 0 ? QColor(0xc6, 0xdc, 0xef)
                                 : color > 0 ? ColorFromBGR(DarkerOrLighter(color, 30))
                                             : (Index.column() == 0 ? QColor(0xf4, 0xf6, 0xf8) : QColor(Qt::white)));
            DrawCellText(*Painter, r, text, header ? 4 : 6, -1, Qt::black, Index.row() == 0);
            break;
        case TTableGrid::cs_Gradient:
            Painter->fillRect(r, Qt::white);
            // Gradient: every cell is first filled white, and only a present colour other than
            // 0xFFFFFF gets the gradient over it.
            if (color >= 0 && color != 0xFFFFFF)
                FillGradient(*Painter, r, ColorFromBGR(color));
            DrawCellText(*Painter, r, text, 4, -1, Qt::black, Index.row() == 0);
            break;
        case TTableGrid::cs_ZoneHeader:
            // Zone header: only row 0 beyond column 0 gets the gradient. std::max turns a missing
            // colour (-1) into 0, so ColorFromBGR never receives a negative value.
            if (Index.row() == 0 && Index.column() > 0) {
                FillGradient(*Painter, r, ColorFromBGR(std::max(color, 0)));
                DrawCellText(*Painter, r, text, 5, -1, Qt::black, true);
            } else {
                Painter->fillRect(r, Index.column() == 0 ? QColor(0xf4, 0xf6, 0xf8) : QColor(Qt::white));
                DrawCellText(*Painter, r, text, header ? 4 : 6, -1);
            }
            break;
        case TTableGrid::cs_ColorBar:
            Painter->fillRect(r, Index.row() == 0                          ? QColor(0xe6, 0xeb, 0xf1)
                                 : (Option.state & QStyle::State_Selected) ? QColor(0xc6, 0xdc, 0xef)
                                                                           : QColor(Qt::white));
            // Colour bar: 2 pixels wide at the left edge of column 0, inset 2 pixels top and
            // bottom. With the fixed row height of 20 the bar is 16 pixels high.
            if (Index.row() > 0 && Index.column() == 0 && color >= 0)
                Painter->fillRect(QRect(r.left(), r.top() + 2, 2, r.height() - 4), ColorFromBGR(color));
            DrawCellText(*Painter, r, text, 6, -1, Qt::black, Index.row() == 0);
            break;
        }
        // The frame is drawn after the fill and text so it stays visible, and -1 matches no
        // column. Inset by 1, the 2-pixel pen stays inside the cell. save/restore keeps the pen
        // from reaching the next cell.
        if (Index.column() == FGrid->FrameColumn()) {
            Painter->save();
            Painter->setPen(QPen(Qt::black, 2));
            Painter->drawRect(r.adjusted(1, 1, -1, -1));
            Painter->restore();
        }
    }

private:
    // The grid the delegate belongs to; it is also the delegate's QObject parent, so it outlives
    // the delegate.
    TTableGrid *FGrid;
};

} // namespace

// A display-only grid: fixed rows 20 pixels high, no column header (row 0 of the table takes its
// place), and no editing, selection or focus.
TTableGrid::TTableGrid(TCellStyle Style, QWidget *Parent) : QTableWidget(Parent), FStyle(Style)
{
    StyleGrid(this);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setItemDelegate(new TTableGridDelegate(this));
}

// The grid is resized to the table, existing items are reused and only missing ones are created.
// Table.Text and Table.Color take (column, row) while item() takes (row, column).
void TTableGrid::ShowTable(const TGridTable &Table)
{
    setColumnCount(Table.Cols);
    setRowCount(Table.Rows);
    for (int r = 0; r < Table.Rows; ++r)
        for (int c = 0; c < Table.Cols; ++c) {
            QTableWidgetItem *it = item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                // Enabled only: the items are neither selectable nor editable.
                it->setFlags(Qt::ItemIsEnabled);
                setItem(r, c, it);
            }
            it->setText(Table.Text(c, r));
            const int color = Table.Color(c, r);
            // A negative colour is stored as no data, so CellColor and the delegate read -1.
            // Writing the invalid QVariant also clears a colour that a reused item kept from an
            // earlier table.
            it->setData(CellColorRole, color >= 0 ? QVariant(color) : QVariant());
        }
}

// An empty string for a cell with no item, such as one outside the table.
QString TTableGrid::Cell(int Col, int Row) const
{
    const QTableWidgetItem *it = item(Row, Col);
    return it ? it->text() : QString();
}

int TTableGrid::CellColor(int Col, int Row) const
{
    const QTableWidgetItem *it = item(Row, Col);
    const QVariant v = it ? it->data(CellColorRole) : QVariant();
    // -1 both for a missing item and for an uncoloured cell.
    return v.isValid() ? v.toInt() : -1;
}

void TTableGrid::SetFrameColumn(int Column)
{
    // Only the viewport is repainted, and only on a real change, because the delegate draws the
    // frame during painting.
    if (FFrameColumn != Column) {
        FFrameColumn = Column;
        viewport()->update();
    }
}

// The frame on both sides, every row, and the horizontal scroll bar when it shows; the column
// header is hidden and adds nothing. For example, 3 rows of 20 with a frame width of 1 give 62.
int TTableGrid::ContentHeight() const
{
    int h = 2 * frameWidth();
    for (int r = 0; r < rowCount(); ++r)
        h += rowHeight(r);
    if (horizontalScrollBar()->isVisible())
        h += horizontalScrollBar()->height();
    return h;
}
