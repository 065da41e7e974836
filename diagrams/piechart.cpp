// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagrams/piechart.h"

#include "diagrams/gridpaint.h"
#include "frame/chartids.h"
#include "frame/colors.h"

#include <QPainter>
#include <QtMath>

TPieChart::TPieChart(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(ChartIdZonePie);
    setMinimumSize(220, 200);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void TPieChart::SetSlices(const std::vector<TPieSlice> &Slices)
{
    // Only the slices are stored; update schedules a repaint, and the painting happens in
    // paintEvent.
    FSlices = Slices;
    update();
}

void TPieChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The percentages are summed instead of being assumed to make 100, so slices are scaled to
    // their total. An empty list, or one whose values sum to 0 or less, paints only the
    // background.
    int total = 0;
    for (const TPieSlice &s : FSlices)
        total += s.Percent;
    if (total <= 0)
        return;
    // Room for the labels around the pie.
    const int side = std::max(40, std::min(width() - 200, height() - 60));
    const QRectF pie((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    const QFontMetrics fm(font());
    double start = 90.0; // degrees, counter-clockwise from three o'clock: begin at the top
    for (const TPieSlice &s : FSlices) {
        // Qt measures angles in sixteenths of a degree, and a negative span runs clockwise. For
        // example, 25 of a total of 100 gives -90 degrees.
        const double span = -360.0 * s.Percent / total;
        const QColor color = ColorFromBGR(s.Color);
        QRadialGradient shade(pie.center(), side / 2.0);
        shade.setColorAt(0, ColorFromBGR(DarkerOrLighter(s.Color, 200)));
        shade.setColorAt(1, color);
        painter.setBrush(shade);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.drawPie(pie, qRound(start * 16), qRound(span * 16));

        // The label line starts at the middle angle of the slice. The y offset is subtracted
        // because screen y grows downwards.
        const double mid = qDegreesToRadians(start + span / 2);
        const QPointF edge(pie.center().x() + std::cos(mid) * side / 2, pie.center().y() - std::sin(mid) * side / 2);
        const QPointF out(pie.center().x() + std::cos(mid) * (side / 2 + 14),
                          pie.center().y() - std::sin(mid) * (side / 2 + 14));
        painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
        painter.drawLine(edge, out);
        const QString label = s.Label + QString::number(s.Percent) + QLatin1Char('%');
        const int w = fm.horizontalAdvance(label) + 8;
        // Labels left of the pie centre end at the line's outer point, and the others start there.
        // Each box is 8 px wider and 4 px taller than its text.
        QRectF box(out.x() < pie.center().x() ? out.x() - w : out.x(), out.y() - fm.height() / 2.0 - 2, w,
                   fm.height() + 4);
        // The box outline uses the grey pen that is still set from the line above.
        painter.setBrush(QColor(0xff, 0xff, 0xe8));
        painter.drawRect(box);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, label);
        start += span;
    }
}
