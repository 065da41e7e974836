// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grid of the test and person selection: whole rows selected (several at once when
// allowed), column 0 hidden (it holds the file name), sorting by a column, a narrow-down
// filter that shows only the rows containing a text in any column, and rows that could not be
// read shown in grey. Enter and a double click ask to confirm.
#include <QTableWidget>

class TSelectionGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit TSelectionGrid(bool MultiSelect, QWidget *Parent = nullptr);

    // Empties the grid and sets the column titles and widths (column 0 is hidden).
    void Reset(const QStringList &Titles, const QList<int> &Widths);
    // Appends a row; Number is kept with column 0 (the position in the window's list), and a
    // row marked Unreadable is greyed and shows its reason in its last column.
    void AddRow(const QStringList &Cells, int Number, bool Unreadable = false);
    // The number kept with a row, -1 for none.
    int RowNumber(int Row) const;
    QString Cell(int Row, int Col) const;
    // The rows that are selected, in the order the grid shows them.
    QList<int> SelectedRowsInOrder() const;
    // Shows only the rows with Text in a cell (without regard to case); empty shows all.
    void Filter(const QString &Text);
    // The rows the filter lets through.
    int VisibleRowCount() const;
    int FirstVisibleRow() const;
    void SelectRow(int Row);
    // Marks Rows (nothing else) and makes Current the current row when it is one.
    void SelectRows(const QList<int> &Rows, int Current);
    // The background of the cells (the selection keeps its colour).
    void SetBaseColor(const QColor &Color);

signals:
    void confirmed();

protected:
    void keyPressEvent(QKeyEvent *Event) override;
};
