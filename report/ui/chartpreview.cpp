// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/chartpreview.h"

#include "frame/ui/dialogs.h"
#include "report/render/reportcharts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <qcustomplot.h>

// Nothing is shown for a null chart. The dialog is modal, so the chart pointer the lambda captures
// is used only while this call runs.
void PreviewChartPrint(QCustomPlot *Chart, const QString &Title, QWidget *Parent)
{
    if (!Chart)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(Title);
    QPrintPreviewDialog preview(&printer, Parent);
    preview.setObjectName(QStringLiteral("ChartPreviewer1"));
    preview.setWindowTitle(Title);
    // The chart's size on screen is used when it is valid and wider than 100 pixels; otherwise
    // 1024×768 is used. The size is captured by value, so every repaint of the preview draws at
    // the same proportions.
    const QSize size = Chart->size().isValid() && Chart->width() > 100 ? Chart->size() : QSize(1024, 768);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [Chart, Title, size](QPrinter *Printer) {
        QPainter painter(Printer);
        // A painter on a printer starts at the corner of the printable area, so the page rect is
        // shifted to begin at 0,0.
        const QRectF page =
            Printer->pageRect(QPrinter::DevicePixel).translated(-Printer->pageRect(QPrinter::DevicePixel).topLeft());
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(14);
        font.setBold(true);
        painter.setFont(font);
        // The title band is 1.6 line heights of the bold 14 pt font, measured at the printer's
        // resolution.
        const double titleHeight = QFontMetricsF(font, Printer).height() * 1.6;
        painter.drawText(QRectF(page.left(), page.top(), page.width(), titleHeight), Qt::AlignCenter, Title);
        const QRectF area(page.left(), page.top() + titleHeight, page.width(), page.height() - titleHeight);
        // For example, 1024×768 fitted into a 3000×2000 area gives about 2666.7×2000. The chart is
        // then centred across the area and touches the title band.
        const QSizeF fitted = QSizeF(size).scaled(area.size(), Qt::KeepAspectRatio);
        PaintChartVector(painter,
                         QRectF(area.center().x() - fitted.width() / 2, area.top(), fitted.width(), fitted.height()),
                         *Chart, size);
    });
    Dialogs().ExecModal(preview);
}
