// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/ui/zoneillustration.h"

#include "diagrams/gridpaint.h"

#include <QPainter>

TZoneIllustrationView::TZoneIllustrationView(QWidget *Parent) : QWidget(Parent)
{
    // The minimum size keeps the band area positive: paintEvent takes 40 pixels off each side and
    // the text height plus 8 off the top and bottom, so 220 pixels wide leaves 140 for the band.
    setMinimumSize(220, 120);
}

void TZoneIllustrationView::Show(const TZoneIllustration &Illustration, int Color)
{
    FIllustration = Illustration;
    FColor = Color;
    // Show only stores copies of the illustration and colour and schedules a repaint; paintEvent
    // draws from the stored fields.
    update();
}

void TZoneIllustrationView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0xc3, 0xcc, 0xd7));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics fm(font());
    const int text = fm.height();
    // The area between the captions.
    const QRect area = rect().adjusted(40, text + 8, -40, -(text + 8));
    const QColor color = ColorFromBGR(FColor);
    // The dashed pen is used only by the edge lines, since fillRect does not use the pen.
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    if (FIllustration.LoadMarks) {
        // A band between two loads: vertical marks at its ends.
        const QRect band(area.left() + area.width() / 3, area.top(), area.width() / 3, area.height());
        p.fillRect(band, color);
        p.drawLine(band.topLeft(), band.bottomLeft());
        p.drawLine(band.topRight(), band.bottomRight());
        // Solid pen for the axis line after the dashed edges.
        p.setPen(Qt::black);
        p.drawLine(area.bottomLeft(), area.bottomRight());
    } else if (FIllustration.BandMarks) {
        // A band between two levels: horizontal marks at its ends.
        const QRect band(area.left(), area.top() + area.height() / 3, area.width(), area.height() / 3);
        p.fillRect(band, color);
        p.drawLine(band.topLeft(), band.topRight());
        p.drawLine(band.bottomLeft(), band.bottomRight());
        p.setPen(Qt::black);
        p.drawLine(area.topLeft(), area.bottomLeft());
    }
    p.setPen(Qt::black);
    // The four captions sit in the corners of a rect inset 4 and 2 pixels, in the margins left
    // free around the band area. When neither flag is set, they are all that is drawn apart from
    // the frame.
    const QRect inner = rect().adjusted(4, 2, -4, -2);
    p.drawText(inner, Qt::AlignTop | Qt::AlignLeft, FIllustration.TopLeft);
    p.drawText(inner, Qt::AlignTop | Qt::AlignRight, FIllustration.TopRight);
    p.drawText(inner, Qt::AlignBottom | Qt::AlignLeft, FIllustration.BottomLeft);
    p.drawText(inner, Qt::AlignBottom | Qt::AlignRight, FIllustration.BottomRight);
}
