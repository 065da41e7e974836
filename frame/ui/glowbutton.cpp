// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/glowbutton.h"

#include <QEnterEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

TGlowButton::TGlowButton(const QString &Caption, const QString &Notes, QWidget *Parent)
    : QPushButton(Caption, Parent), FNotes(Notes)
{
    setCursor(Qt::PointingHandCursor);
    // The minimum height of 48 matches the floor that sizeHint uses.
    setMinimumHeight(48);
}

void TGlowButton::SetNotes(const QString &Notes)
{
    FNotes = Notes;
    // The notes enter sizeHint, so layouts must ask for the size again before repainting.
    updateGeometry();
    update();
}

QSize TGlowButton::sizeHint() const
{
    QFont bold = font();
    bold.setBold(true);
    // The caption font, bold at 1.4 times the point size, must match paintEvent, or the caption
    // elides when it need not.
    bold.setPointSizeF(font().pointSizeF() * 1.4);
    const QFontMetrics caption(bold);
    const QFontMetrics notes(font());
    const int textWidth = std::max(caption.horizontalAdvance(text()), notes.horizontalAdvance(FNotes));
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + 10;
    // Example: a 150 px caption, no icon: max(220, 150 + 28) gives a width of 220. Height is both
    // lines plus 16, at least 48. An icon adds its width plus the same 10 px gap that paintEvent
    // leaves.
    return QSize(std::max(220, textWidth + iconWidth + 28), std::max(48, caption.height() + notes.height() + 16));
}

void TGlowButton::enterEvent(QEnterEvent *Event)
{
    FHover = true;
    update();
    QPushButton::enterEvent(Event);
}

void TGlowButton::leaveEvent(QEvent *Event)
{
    FHover = false;
    update();
    QPushButton::leaveEvent(Event);
}

void TGlowButton::hideEvent(QHideEvent *Event)
{
    // A window closed by this button must not show it lit when it opens again.
    FHover = false;
    QPushButton::hideEvent(Event);
}

void TGlowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The frame is inset by 1.5 px so the 2 px pen used when lit stays inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath path;
    path.addRoundedRect(frame, 6, 6);

    const bool enabled = isEnabled();
    // Keyboard focus lights the button as well as the mouse does, but a disabled button is never
    // lit.
    const bool lit = enabled && (FHover || hasFocus());
    // A lit button ignores this base colour, so the pressed blue shows only while the button is
    // pressed without being lit.
    const QColor base = !enabled   ? QColor(0xEE, 0xEE, 0xEE)
                        : isDown() ? QColor(0xBF, 0xD8, 0xEA)
                                   : QColor(0xF4, 0xF8, 0xFB);
    QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
    fill.setColorAt(0, lit ? QColor(0xFF, 0xFF, 0xFF) : base.lighter(104));
    fill.setColorAt(1, lit ? QColor(0xD6, 0xE9, 0xF6) : base);
    painter.fillPath(path, fill);
    painter.setPen(QPen(lit ? QColor(0x3C, 0x8D, 0xC5) : QColor(0xB8, 0xC4, 0xCE), lit ? 2 : 1));
    painter.drawPath(path);

    // Text starts 14 px in; a vertically centred icon pushes it right by its width plus 10.
    int left = 14;
    if (!icon().isNull()) {
        const QSize size = iconSize();
        icon().paint(&painter, QRect(left, (height() - size.height()) / 2, size.width(), size.height()),
                     Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
        left += size.width() + 10;
    }
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(font().pointSizeF() * 1.4);
    const QFontMetrics caption(bold);
    const QFontMetrics notes(font());
    // The caption and note lines, with a 2 px gap, are centred as one block. Both lines leave an 8
    // px right margin and are elided at the right.
    const int top = (height() - caption.height() - notes.height() - 2) / 2;
    const QRect textRect(left, top, width() - left - 8, caption.height());
    painter.setFont(bold);
    painter.setPen(enabled ? QColor(0x1F, 0x3A, 0x52) : QColor(0xA0, 0xA0, 0xA0));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     caption.elidedText(text(), Qt::ElideRight, textRect.width()));
    painter.setFont(font());
    painter.setPen(enabled ? QColor(0x5A, 0x6B, 0x7A) : QColor(0xB0, 0xB0, 0xB0));
    const QRect noteRect(left, textRect.bottom() + 2, width() - left - 8, notes.height());
    painter.drawText(noteRect, Qt::AlignLeft | Qt::AlignVCenter,
                     notes.elidedText(FNotes, Qt::ElideRight, noteRect.width()));
}
