// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/autosizepanel.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QStyle>
#include <QTimer>
#include <algorithm>

TAutoSizePanel::TAutoSizePanel(QWidget *Parent) : QFrame(Parent)
{
    setMinimumHeight(33);
}

void TAutoSizePanel::SetAutoSizeButtons(bool On)
{
    // Each setter stores its value and lays the buttons out again at once, so the change shows
    // without waiting for a resize.
    FAutoSizeButtons = On;
    OrderButtons();
}

void TAutoSizePanel::SetGap(int Gap)
{
    FGap = Gap;
    OrderButtons();
}

void TAutoSizePanel::SetOrderDirection(TOrderDirection Direction)
{
    FOrderDirection = Direction;
    OrderButtons();
}

void TAutoSizePanel::SetButtonMinWidth(int Width)
{
    FButtonMinWidth = Width;
    OrderButtons();
}

void TAutoSizePanel::OrderButtons()
{
    // FOrdering stops a nested call, made while the buttons are being moved, from starting a
    // second pass; every exit below must clear it again.
    if (FOrdering)
        return;
    FOrdering = true;
    QList<QAbstractButton *> buttons;
    // Only direct children count, and hidden buttons are left out, so they take no space in the
    // row.
    for (QObject *child : children())
        if (auto *button = qobject_cast<QAbstractButton *>(child); button && !button->isHidden())
            buttons.append(button);
    if (buttons.isEmpty()) {
        FOrdering = false;
        return;
    }
    const bool right = FOrderDirection == od_right;
    // The designed order: by left edge, or by right edge from the right.
    std::stable_sort(buttons.begin(), buttons.end(), [right](QAbstractButton *a, QAbstractButton *b) {
        // stable_sort keeps buttons that share the same edge in their child order.
        return right ? a->geometry().right() > b->geometry().right() : a->x() < b->x();
    });
    if (FAutoSizeButtons) {
        for (QAbstractButton *button : buttons) {
            // The mnemonic ampersand takes no width, so it is removed before measuring.
            const QString caption = QString(button->text()).remove(QLatin1Char('&'));
            const QMargins margins = button->contentsMargins();
            // The width is the caption's advance, plus the content margins, plus 2, plus twice the
            // style's button margin. For example, a 40-pixel caption with no margins and a style
            // margin of 6 gives 54.
            int width = button->fontMetrics().horizontalAdvance(caption) + margins.left() + margins.right() + 2 +
                        2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            // An icon adds its own width and 4 pixels of spacing.
            if (!button->icon().isNull())
                width += button->iconSize().width() + 4;
            // No button is made narrower than FButtonMinWidth, and its height is left as it is
            // here.
            button->resize(std::max(width, FButtonMinWidth), button->height());
        }
    }
    // Every button takes the top and height of the first one in sorted order.
    const int top = buttons.first()->y();
    const int height = buttons.first()->height();
    const QMargins margins = contentsMargins();
    // total starts at -FGap so that n buttons count only n-1 gaps. For example, widths 60 and 80
    // with a gap of 5 give 145.
    int total = -FGap;
    for (QAbstractButton *button : buttons)
        total += button->width() + FGap;
    int x = margins.left() + 2;
    if (FOrderDirection == od_center)
        x = std::max(margins.left() + 2, (width() - total) / 2);
    if (right) {
        // From the right margin each button's width is taken off before it is placed, so the first
        // sorted button ends up rightmost.
        x = width() - margins.right() - 2;
        for (QAbstractButton *button : buttons) {
            x -= button->width();
            button->setGeometry(x, top, button->width(), height);
            x -= FGap;
        }
    } else {
        for (QAbstractButton *button : buttons) {
            button->setGeometry(x, top, button->width(), height);
            x += button->width() + FGap;
        }
    }
    FOrdering = false;
}

void TAutoSizePanel::resizeEvent(QResizeEvent *Event)
{
    QFrame::resizeEvent(Event);
    OrderButtons();
}

void TAutoSizePanel::showEvent(QShowEvent *Event)
{
    QFrame::showEvent(Event);
    OrderButtons();
}

void TAutoSizePanel::childEvent(QChildEvent *Event)
{
    QFrame::childEvent(Event);
    // The layout waits for the event loop because an added child may still be under construction,
    // so it would not yet be seen as a button with its text and size.
    if (Event->added() || Event->removed())
        QTimer::singleShot(0, this, &TAutoSizePanel::OrderButtons);
}
