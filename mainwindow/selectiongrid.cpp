// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/selectiongrid.h"

#include "diagrams/gridpaint.h"
#include "frame/colors.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace {
// Wraps a QTableWidget for picking rows. Reset builds the columns, and AddRow appends rows whose
// hidden column 0 carries a caller's list position under a private item role, which RowNumber
// reads back however the rows were sorted. Filter hides rows instead of removing them, so row
// indices stay stable, and VisibleRowCount, FirstVisibleRow and SelectedRowsInOrder skip the
// hidden ones. SelectRow and SelectRows set the marking from outside, and Enter or a double click
// emits confirmed.
constexpr int RowNumberRole = Qt::UserRole + 1;
constexpr int BaseColor = 0xBFBC91; // blue-green-red
} // namespace

// Whole rows are the unit of selection and cells are never edited in place, so a double click can
// only mean confirmation.
TSelectionGrid::TSelectionGrid(bool MultiSelect, QWidget *Parent) : QTableWidget(Parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(MultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setAlternatingRowColors(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setStretchLastSection(true);
    // White cells until the owner sets another base colour; the style sheet also fixes the
    // selection colour.
    SetBaseColor(Qt::white);
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int) { emit confirmed(); });
}

void TSelectionGrid::Reset(const QStringList &Titles, const QList<int> &Widths)
{
    // Sorting is switched off first, since with it on each item set by AddRow would re-sort the
    // rows while they are being filled.
    setSortingEnabled(false);
    clearSelection();
    clearContents();
    setRowCount(0);
    setColumnCount(int(Titles.size()));
    setHorizontalHeaderLabels(Titles);
    // Widths beyond the column count are ignored; columns without a width keep the default.
    for (int c = 0; c < Widths.size() && c < columnCount(); ++c)
        setColumnWidth(c, Widths.at(c));
    // Column 0 carries only the row's data, never shown.
    setColumnHidden(0, true);
}

void TSelectionGrid::AddRow(const QStringList &Cells, int Number, bool Unreadable)
{
    const int row = rowCount();
    setRowCount(row + 1);
    for (int c = 0; c < columnCount(); ++c) {
        // Missing cells become empty text; cells beyond the column count are dropped.
        auto *item = new QTableWidgetItem(c < Cells.size() ? Cells.at(c) : QString());
        // The number sits on the column 0 item only, which is where RowNumber looks.
        if (c == 0)
            item->setData(RowNumberRole, Number);
        if (Unreadable)
            item->setForeground(QColor(0x80, 0x80, 0x80));
        setItem(row, c, item);
    }
    // The tooltip repeats the last column's full text, which a narrow column may cut off;
    // Cells.value gives an empty text when Cells is shorter.
    if (Unreadable)
        item(row, columnCount() - 1)->setToolTip(Cells.value(columnCount() - 1));
}

int TSelectionGrid::RowNumber(int Row) const
{
    const QTableWidgetItem *cell = item(Row, 0);
    // -1 when the row has no item, e.g. a row index beyond the grid.
    return cell ? cell->data(RowNumberRole).toInt() : -1;
}

QString TSelectionGrid::Cell(int Row, int Col) const
{
    const QTableWidgetItem *cell = item(Row, Col);
    return cell ? cell->text() : QString();
}

QList<int> TSelectionGrid::SelectedRowsInOrder() const
{
    QList<int> rows;
    // Column 1 is asked because column 0 is hidden; rows hidden by the filter are skipped even if
    // they stay marked.
    for (const QModelIndex &index : selectionModel()->selectedRows(1))
        if (!isRowHidden(index.row()))
            rows << index.row();
    // Sorting the grid moves the items themselves, so ascending row indices are the order the user
    // sees.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TSelectionGrid::Filter(const QString &Text)
{
    for (int r = 0; r < rowCount(); ++r) {
        // An empty text shows every row; column 0 is never searched, so the hidden data cannot
        // match, e.g. "mü" shows a row whose column 2 reads "Müller".
        bool shown = Text.isEmpty();
        for (int c = 1; c < columnCount() && !shown; ++c)
            shown = Cell(r, c).contains(Text, Qt::CaseInsensitive);
        setRowHidden(r, !shown);
    }
}

int TSelectionGrid::VisibleRowCount() const
{
    int count = 0;
    for (int r = 0; r < rowCount(); ++r)
        count += isRowHidden(r) ? 0 : 1;
    return count;
}

int TSelectionGrid::FirstVisibleRow() const
{
    for (int r = 0; r < rowCount(); ++r)
        if (!isRowHidden(r))
            return r;
    return -1;
}

void TSelectionGrid::SelectRow(int Row)
{
    if (Row < 0 || Row >= rowCount())
        return;
    // Column 1 because column 0 is hidden; ClearAndSelect with Rows replaces any marking by this
    // whole row.
    setCurrentCell(Row, 1, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TSelectionGrid::SelectRows(const QList<int> &Rows, int Current)
{
    QItemSelection selection;
    for (int row : Rows)
        if (row >= 0 && row < rowCount())
            selection.select(model()->index(row, 0), model()->index(row, columnCount() - 1));
    if (Current >= 0 && Current < rowCount())
        selectionModel()->setCurrentIndex(model()->index(Current, 1), QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TSelectionGrid::SetBaseColor(const QColor &Color)
{
    // The grid's look is a style sheet, which a palette would not change.
    const QColor selection = ColorFromBGR(DarkerOrLighter(BaseColor, 30));
    setStyleSheet(QStringLiteral("QTableWidget { background-color: %1; selection-background-color: %2; "
                                 "selection-color: black; }")
                      .arg(Color.name(), selection.name()));
}

void TSelectionGrid::keyPressEvent(QKeyEvent *Event)
{
    // Both Return and the keypad Enter are consumed here; every other key keeps the table's own
    // handling.
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        emit confirmed();
        Event->accept();
        return;
    }
    QTableWidget::keyPressEvent(Event);
}
