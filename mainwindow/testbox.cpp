// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/testbox.h"

#include "diagrams/gridpaint.h"
#include "model/tests.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

// Shared by the popup items and the closed box, so both look alike. The bar takes the colour
// TTests::TestColor gives for the item's index, so item order must match test order. The text
// starts 10 pixels in, past the bar. save/restore keeps the font and pen changes to this item.
void paintItem(QPainter &Painter, const QRect &Rect, int Index, const QString &Text, bool Selected)
{
    Painter.save();
    Painter.fillRect(Rect, Selected ? QColor(0xdd, 0xe8, 0xf3) : QColor(Qt::white));
    const QRect bar(Rect.left() + 2, Rect.top() + 2, 3, Rect.height() - 4);
    Painter.fillRect(bar, ColorFromBGR(TTests::TestColor(Index)));
    QFont font = Painter.font();
    font.setPointSize(9);
    Painter.setFont(font);
    Painter.setPen(Qt::black);
    Painter.drawText(Rect.adjusted(10, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, Text);
    Painter.restore();
}

class TTestItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        paintItem(*Painter, Option.rect, Index.row(), Index.data().toString(), Option.state & QStyle::State_Selected);
    }
    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(Option, Index);
        // At least 22 pixels high, so the bar inset 2 on each side stays at least 18 high.
        s.setHeight(std::max(s.height(), 22));
        return s;
    }
};

} // namespace

TTestBox::TTestBox(QWidget *Parent) : QComboBox(Parent)
{
    setItemDelegate(new TTestItemDelegate(this));
    setMinimumHeight(26);
}

void TTestBox::SetItems(const QStringList &Items, int Index)
{
    // Blocked so that clearing, refilling and selecting never emit currentIndexChanged. Index -1
    // leaves no item selected.
    const QSignalBlocker block(this);
    clear();
    addItems(Items);
    setCurrentIndex(Index);
}

void TTestBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws the box with an empty text; the current item is then painted into the edit
    // field the way the popup paints it. Nothing is painted when no item is current.
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() >= 0)
        paintItem(painter, field.adjusted(1, 1, -1, -1), currentIndex(), currentText(), false);
}
