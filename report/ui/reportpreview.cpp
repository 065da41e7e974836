// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/reportpreview.h"

#include <QPainter>
#include <QResizeEvent>

namespace {
// This margin, in pixels, is kept free around the sheet on every side.
constexpr int kMargin = 12;
}

TReportPreview::TReportPreview(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("ppViewer1"));
    setMinimumSize(240, 320);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x86, 0x8e));
    setPalette(p);
}

void TReportPreview::SetDocument(const TReportDocument &Document, const TChartPainter &Charts)
{
    FDocument = Document;
    FCharts = Charts;
    // A new document always starts at page 0 with an empty cache, and pageChanged is emitted even
    // if the count is unchanged.
    FPage = 0;
    FCache = QImage();
    update();
    emit pageChanged(FPage, PageCount());
}

void TReportPreview::Clear()
{
    SetDocument(TReportDocument(), {});
}

void TReportPreview::SetCurrentPage(int Page)
{
    // The page is clamped: -1 becomes 0, 7 of 5 pages becomes 4, and anything with no pages
    // becomes 0. Only a real change clears the cache and emits pageChanged.
    const int page = std::clamp(Page, 0, std::max(0, PageCount() - 1));
    if (page == FPage)
        return;
    FPage = page;
    FCache = QImage();
    update();
    emit pageChanged(FPage, PageCount());
}

QRect TReportPreview::sheetRect() const
{
    const QSize room = size() - QSize(2 * kMargin, 2 * kMargin);
    // When less than 10 pixels of room is left either way, the rect is empty and nothing is
    // painted.
    if (room.width() < 10 || room.height() < 10)
        return QRect();
    // The page is scaled to fit with its proportions kept, then centred in the widget.
    const QSizeF sheet = QSizeF(FDocument.Page.Width, FDocument.Page.Height).scaled(room, Qt::KeepAspectRatio);
    return QRect(QPoint((width() - int(sheet.width())) / 2, (height() - int(sheet.height())) / 2), sheet.toSize());
}

QImage TReportPreview::render(const QSize &Size) const
{
    const qreal ratio = devicePixelRatioF();
    // The image is made in device pixels, so it stays sharp on high-density screens.
    QImage image(Size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The image's resolution is that of the sheet shown, so fonts and charts keep their
    // proportions on paper.
    const double dotsPerMeter = image.width() / (FDocument.Page.Width / 1000.0);
    image.setDotsPerMeterX(qRound(dotsPerMeter));
    image.setDotsPerMeterY(qRound(dotsPerMeter));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    PaintReportPage(painter, FDocument, FPage, QRectF(0, 0, image.width(), image.height()), FCharts);
    painter.end();
    // The ratio is set after painting so the widget draws the image at its logical size.
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage TReportPreview::SheetImage()
{
    const QRect sheet = sheetRect();
    if (PageCount() == 0 || sheet.isEmpty())
        return QImage();
    // The cache is reused until its logical size differs from the sheet. SetDocument,
    // SetCurrentPage and resizing also clear it.
    if (FCache.isNull() || FCache.size() / FCache.devicePixelRatio() != sheet.size())
        FCache = render(sheet.size());
    return FCache;
}

void TReportPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect sheet = sheetRect();
    if (PageCount() == 0 || sheet.isEmpty())
        return;
    // A translucent shadow is drawn 4 pixels down and right of the sheet.
    painter.fillRect(sheet.translated(4, 4), QColor(0, 0, 0, 70));
    painter.drawImage(sheet.topLeft(), SheetImage());
}

void TReportPreview::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    FCache = QImage();
}
