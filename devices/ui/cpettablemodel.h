// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A CPET table (value or step table) as a view model: row 0 of the table is the header, the
// cells below it are the rows; each row may carry a background colour.
#include <QAbstractTableModel>
#include <functional>

class TCpetTable;

class TCpetTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TCpetTableModel(QObject *Parent = nullptr) : QAbstractTableModel(Parent) {}

    // Shows Table (not owned); RowColor (blue-green-red by table row) colours the rows.
    void SetTable(const TCpetTable *Table, std::function<int(int Row)> RowColor = {});

    int rowCount(const QModelIndex &Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

private:
    const TCpetTable *FTable = nullptr;
    std::function<int(int)> FRowColor;
};
