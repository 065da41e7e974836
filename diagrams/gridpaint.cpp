// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagrams/gridpaint.h"

#include <QHeaderView>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTableWidget>

QColor ColorFromBGR(int Color)
{
    // The low byte is red, the next byte green and the third blue; any higher bits are dropped.
    // For example, 0x0000FF gives pure red.
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

int BGRFromColor(const QColor &Color)
{
    // This is the inverse of ColorFromBGR; the alpha channel is lost.
    return Color.red() | (Color.green() << 8) | (Color.blue() << 16);
}

void FillGradient(QPainter &Painter, const QRect &Rect, const QColor &Color, bool Rounded)
{
    // The gradient runs along the top edge from left to right, so every row of the rectangle
    // shades the same way.
    QLinearGradient gradient(Rect.topLeft(), Rect.topRight());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, Color);
    // save and restore keep the antialiasing hint from staying on the caller's painter.
    Painter.save();
    if (Rounded) {
        Painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The path is inset by 1.5 px on each side, and the corner radius is the inset height
        // divided by 2.5. For example, a 20 px cell gives a height of 17 and a radius of 6.8.
        const QRectF r = QRectF(Rect).adjusted(1.5, 1.5, -1.5, -1.5);
        path.addRoundedRect(r, r.height() / 2.5, r.height() / 2.5);
        Painter.fillPath(path, gradient);
    } else {
        Painter.fillRect(Rect, gradient);
    }
    Painter.restore();
}

void DrawCellText(QPainter &Painter, const QRect &Rect, const QString &Text, int Left, int Top, const QColor &Color,
                  bool Bold)
{
    Painter.save();
    QFont font = Painter.font();
    font.setBold(Bold);
    Painter.setFont(font);
    Painter.setPen(Color);
    // Text starts Left px from the left edge and stops 2 px before the right edge. A negative Top
    // is treated as 0, and the text is then centred vertically.
    const QRect r = Rect.adjusted(Left, Top < 0 ? 0 : Top, -2, 0);
    Painter.drawText(r, (Top < 0 ? Qt::AlignVCenter : Qt::AlignTop) | Qt::AlignLeft | Qt::TextSingleLine, Text);
    Painter.restore();
}

void StyleGrid(QTableWidget *Grid)
{
    Grid->setAlternatingRowColors(false);
    Grid->setWordWrap(false);
    Grid->setShowGrid(true);
    Grid->setGridStyle(Qt::SolidLine);
    Grid->setStyleSheet(
        QStringLiteral("QTableWidget { gridline-color: #d4d8de; background: white; "
                       "selection-background-color: #c6dcef; selection-color: black; }"
                       "QHeaderView::section { background: #eceff3; color: #20262e; border: none; "
                       "border-right: 1px solid #d4d8de; border-bottom: 1px solid #c2c8d0; padding: 2px 4px; }"));
    Grid->verticalHeader()->setVisible(false);
    Grid->verticalHeader()->setMinimumSectionSize(18);
    Grid->horizontalHeader()->setHighlightSections(false);
}
