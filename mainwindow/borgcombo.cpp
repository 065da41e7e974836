// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/borgcombo.h"

#include "diagrams/gridpaint.h"
#include "frame/translate.h"
#include "model/stepgridrules.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Paints each item on the colour of its rating. The row is turned into the rating by
// RatingOfIndex, so row 0 is rating 6 and row 7 is rating 13.
class TBorgItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        Painter->fillRect(Option.rect, ColorFromBGR(BorgColor(TBorgCombo::RatingOfIndex(Index.row()))));
        // A selected item gets a thin dark frame on top of its rating colour, so the colour stays
        // visible where a highlight fill would cover it.
        if (Option.state & QStyle::State_Selected) {
            Painter->setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
            Painter->drawRect(Option.rect.adjusted(0, 0, -1, -1));
        }
        DrawCellText(*Painter, Option.rect, Index.data().toString(), 5, 1);
    }
    // Every item gets the same fixed size, whatever its text.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {120, 20}; }
};

} // namespace

// The combo starts hidden. With ClickFocus it takes focus only by a click, never by Tab.
TBorgCombo::TBorgCombo(QWidget *Parent) : QComboBox(Parent)
{
    setObjectName(QStringLiteral("cbBorg"));
    setItemDelegate(new TBorgItemDelegate(this));
    setFocusPolicy(Qt::ClickFocus);
    setMaxVisibleItems(15);
    InitItems();
    hide();
}

void TBorgCombo::InitItems()
{
    struct TAnchor
    {
        int Rating;
        const char *Ident;
        const char *Default;
    };
    static const TAnchor anchors[] = {
        {6, "Borg_6", "sehr leicht"},          {9, "Borg_9", "leicht"},
        {13, "Borg_13", "mittelschwer"},       {15, "Borg_15", "schwer"},
        {17, "Borg_17", "anstrengend"},        {18, "Borg_18", "sehr anstrengend"},
        {19, "Borg_19", "extrem anstrengend"}, {20, "Borg_20", "erschöpfend"},
    };
    // clear() resets the current index to -1, so the index is saved here and set again afterwards.
    // A language change then keeps the chosen rating.
    const int current = currentIndex();
    clear();
    // One item per rating, 6 to 20, which makes 15 items. The item index is the rating minus 6,
    // the same mapping as RatingOfIndex. A rating without an anchor shows only its number, for
    // example "7". Rating 13 shows "13 " followed by the translation of "mittelschwer".
    for (int rating = 6; rating <= 20; ++rating) {
        QString text = QString::number(rating);
        for (const TAnchor &a : anchors)
            if (a.Rating == rating)
                text += QLatin1Char(' ') + Translate(QString::fromUtf8(a.Default), QString::fromLatin1(a.Ident));
        addItem(text);
    }
    setCurrentIndex(current);
}

void TBorgCombo::keyPressEvent(QKeyEvent *Event)
{
    // Return, Enter and Delete are used up here and become signals. The base class never sees
    // them, so it does not run its own handling of those keys.
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit enterPressed();
        return;
    case Qt::Key_Delete:
        emit deletePressed();
        return;
    default:
        QComboBox::keyPressEvent(Event);
    }
}
