// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measurement rows of the reader window's tree: a grey band (black when selected) with the
// phase colour as a bar in front and a mark for values in a diagnostic or error state. Test
// rows are drawn as usual.
#include <QStyledItemDelegate>

class TScoutTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Item data the tree rows carry.
    static constexpr int PhaseRole = Qt::UserRole + 10;  // Typ, -1 on test rows
    static constexpr int StatusRole = Qt::UserRole + 11; // Status

    explicit TScoutTreeDelegate(QObject *Parent = nullptr);
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override;
    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override;
};
