// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/ui/scouttreedelegate.h"

#include "devices/lactatescouttest.h"
#include "diagrams/gridpaint.h"

#include <QPainter>

TScoutTreeDelegate::TScoutTreeDelegate(QObject *Parent) : QStyledItemDelegate(Parent)
{
}

QSize TScoutTreeDelegate::sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const
{
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    // Measurement rows get at least 20 pixels of height so the phase bar and the warning mark fit.
    // Rows with a phase below 0 keep the default height.
    if (Index.data(PhaseRole).toInt() >= 0)
        size.setHeight(qMax(size.height(), 20));
    return size;
}

void TScoutTreeDelegate::paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const
{
    const int phase = Index.data(PhaseRole).toInt();
    // Test rows carry phase -1, and top-level items have no parent; both are drawn the default
    // way.
    if (phase < 0 || !Index.parent().isValid()) {
        QStyledItemDelegate::paint(Painter, Option, Index);
        return;
    }
    // Saves the painter so the font, pen, brush and render hint set below do not carry over to the
    // next row.
    Painter->save();
    const QRect row = Option.rect;
    // The view hands the item rectangle behind the indentation: that is where the row starts.
    const int x0 = row.left();
    const bool selected = Option.state.testFlag(QStyle::State_Selected);
    QFont font = Option.font;
    if (selected)
        font.setPointSize(qMax(font.pointSize(), 10));
    Painter->setFont(font);
    // The band runs from x0 + 23 up to 30 pixels before the row's right edge. The text below
    // starts one pixel inside it.
    Painter->fillRect(QRect(QPoint(x0 + 23, row.top()), QPoint(row.right() - 30, row.bottom())),
                      selected ? QColor(Qt::black) : QColor(0xEE, 0xEE, 0xEE));
    // Status values up to 2 get no mark.
    if (Index.data(StatusRole).toInt() > 2) {
        // A warning mark for a value in a diagnostic or error state.
        const QRect mark(x0 - 1, row.top() + 1, 14, qMin(14, row.height() - 2));
        Painter->setRenderHint(QPainter::Antialiasing);
        Painter->setBrush(QColor(255, 190, 0));
        Painter->setPen(QPen(QColor(120, 80, 0), 1));
        const QPolygon triangle({QPoint(mark.center().x(), mark.top()), mark.bottomRight(), mark.bottomLeft()});
        Painter->drawPolygon(triangle);
        Painter->setPen(Qt::black);
        Painter->drawText(mark.adjusted(0, 2, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
    }
    // A 7 pixel wide bar (x0 + 16 to x0 + 22) between the mark and the band, in the measurement's
    // phase colour.
    Painter->fillRect(QRect(QPoint(x0 + 16, row.top() + 1), QPoint(x0 + 22, row.bottom() - 1)),
                      ColorFromBGR(ScoutPhaseColor(phase)));
    Painter->setPen(selected ? Qt::white : Qt::black);
    Painter->drawText(QRect(QPoint(x0 + 24, row.top()), row.bottomRight()), Qt::AlignLeft | Qt::AlignVCenter,
                      Index.data(Qt::DisplayRole).toString());
    Painter->restore();
}
