// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A user's double click on a tree item: a click, then the double click. QTest::mouseDClick alone
// leaves the view without the press it pairs the double click with, so the view ignores it.
#include <QTest>
#include <QTreeWidget>

inline void DoubleClickItem(QTreeWidget *Tree, QTreeWidgetItem *Item)
{
    Tree->scrollToItem(Item);
    const QPoint At = Tree->visualItemRect(Item).center();
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Qt::NoModifier, At);
    QTest::mouseDClick(Tree->viewport(), Qt::LeftButton, Qt::NoModifier, At);
}
