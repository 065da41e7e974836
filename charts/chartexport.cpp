// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/chartexport.h"
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <qcustomplot.h>

namespace {
// Pixels left free inside each edge of the page before the title and picture.
constexpr int PageMargin = 50;
}

bool SaveChartBitmap(QCustomPlot *Chart, const QString &FileName, int Width, int Height)
{
    if (!Chart)
        return false;
    const QPixmap picture = Chart->toPixmap(Width, Height);
    // The upper-cased suffix names the image format: "chart.png" gives "PNG", and a name without a
    // suffix falls back to "BMP".
    const QByteArray format = QFileInfo(FileName).suffix().toUpper().toLatin1();
    return picture.save(FileName, format.isEmpty() ? "BMP" : format.constData());
}

void PaintChartPage(QCustomPlot *Chart, QPainter &Painter, const QRect &Page, const QString &Title)
{
    const QRect area = Page.adjusted(PageMargin, PageMargin, -PageMargin, -PageMargin);
    QRect pictureArea = area;
    if (!Title.isEmpty()) {
        QFont font = Painter.font();
        font.setBold(true);
        // Title size scales with the page: an area 1,000 px high gives 25 px, and there is never
        // less than 12 px.
        font.setPixelSize(std::max(12, area.height() / 40));
        Painter.setFont(font);
        // The title band is one and a half line heights, and the picture starts below it.
        const int titleHeight = QFontMetrics(font).height() * 3 / 2;
        Painter.drawText(QRect(area.left(), area.top(), area.width(), titleHeight), Qt::AlignCenter, Title);
        pictureArea.setTop(area.top() + titleHeight);
    }
    // The chart is always rendered at 1024 x 768 and then stretched onto the remaining area,
    // whatever its shape.
    const QPixmap picture = Chart->toPixmap(ChartExportWidth, ChartExportHeight);
    Painter.drawPixmap(pictureArea, picture);
}

bool PrintChart(QCustomPlot *Chart, QPrinter &Printer, const QString &Title)
{
    if (!Chart)
        return false;
    Printer.setPageOrientation(QPageLayout::Landscape);
    Printer.setDocName(Title);
    QPainter painter;
    if (!painter.begin(&Printer))
        return false;
    // The painter's viewport on the printer serves as the page rectangle.
    const QRect page = painter.viewport();
    PaintChartPage(Chart, painter, page, Title);
    // The result reflects whether ending the print painter succeeded.
    return painter.end();
}
