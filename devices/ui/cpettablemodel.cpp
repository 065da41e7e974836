// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/ui/cpettablemodel.h"

#include "devices/cpettable.h"
#include "diagrams/gridpaint.h"

#include <QBrush>

// Presents a TCpetTable to Qt views one row down: table row 0 feeds the horizontal header, and
// view row r shows table row r+1. SetTable resets the model so views re-read counts and cells. The
// colour callback gets the table row, not the view row, and its blue-green-red int becomes the
// background brush.
void TCpetTableModel::SetTable(const TCpetTable *Table, std::function<int(int)> RowColor)
{
    beginResetModel();
    FTable = Table;
    FRowColor = std::move(RowColor);
    endResetModel();
}

int TCpetTableModel::rowCount(const QModelIndex &Parent) const
{
    // A table holding only its header row shows no rows; qMax keeps an empty table (RowCount 0)
    // from giving -1.
    return Parent.isValid() || !FTable ? 0 : qMax(0, FTable->RowCount() - 1);
}

int TCpetTableModel::columnCount(const QModelIndex &Parent) const
{
    return Parent.isValid() || !FTable ? 0 : FTable->ColCount();
}

QVariant TCpetTableModel::data(const QModelIndex &Index, int Role) const
{
    if (!FTable || !Index.isValid())
        return QVariant();
    const int row = Index.row() + 1;
    if (Role == Qt::DisplayRole)
        return FTable->Cell(Index.column(), row);
    if (Role == Qt::BackgroundRole && FRowColor)
        return QBrush(ColorFromBGR(FRowColor(row)));
    if (Role == Qt::TextAlignmentRole && Index.column() > 0)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant TCpetTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Role != Qt::DisplayRole || !FTable)
        return QVariant();
    if (Orientation == Qt::Horizontal)
        return FTable->Cell(Section, 0);
    return Section + 1;
}
