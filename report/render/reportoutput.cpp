// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/render/reportoutput.h"

#include "frame/safewrite.h"
#include "report/reportdocument.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

const char *const ReportPdfAuthor = "Tervalo";
const char *const ReportPdfTitle = "Tervalo - Report";

namespace {

// The PDF device works in pixels at this resolution, so the sheet rectangle the pages are painted
// into is measured in 600-dpi pixels.
constexpr int kPdfResolution = 600;

// QPageSize takes portrait dimensions, and the orientation turns them. A landscape setup of Width
// 297 and Height 210 becomes a 210 × 297 page in landscape. Zero margins make the whole paper the
// drawable sheet.
QPageLayout pageLayout(const TPageSetup &Page)
{
    const QSizeF portrait = Page.Landscape ? QSizeF(Page.Height, Page.Width) : QSizeF(Page.Width, Page.Height);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       Page.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// newPage is called only between pages. Calling it before the first page too would leave an empty
// first page.
void paintAll(QPainter &Painter, QPagedPaintDevice &Device, const TReportDocument &Document, const QRectF &Sheet,
              const TChartPainter &Charts)
{
    for (int i = 0; i < Document.PageCount(); ++i) {
        if (i > 0)
            Device.newPage();
        PaintReportPage(Painter, Document, i, Sheet, Charts);
    }
}

} // namespace

QByteArray ReportPdfBytes(const TReportDocument &Document, const TChartPainter &Charts)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The scope ends the painter and the writer before the buffer is read, which finishes the
        // PDF.
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(pageLayout(Document.Page));
        writer.setTitle(QString::fromLatin1(ReportPdfTitle));
        writer.setCreator(QString::fromLatin1(ReportPdfAuthor));
        QPainter painter(&writer);
        const QRectF sheet(0, 0, writer.width(), writer.height());
        paintAll(painter, writer, Document, sheet, Charts);
    }
    // The writer has no author entry: the creator's entry of the document information is
    // renamed to the author's in place (same length, so every offset of the file stays).
    QByteArray pdf = buffer.data();
    const QByteArray creator("\n/Creator ");
    // The last "\n/Creator " in the file is taken. If there is none, the bytes are returned
    // unchanged.
    const int at = pdf.lastIndexOf(creator);
    if (at >= 0)
        pdf.replace(at, creator.size(), QByteArray("\n/Author  "));
    return pdf;
}

bool WriteReportPdf(const TReportDocument &Document, const QString &FileName, const TChartPainter &Charts,
                    QString *Error)
{
    const QByteArray pdf = ReportPdfBytes(Document, Charts);
    return SafeWriteFile(FileName, pdf, Error);
}

bool PrintReportDocument(const TReportDocument &Document, QPrinter &Printer, const TChartPainter &Charts)
{
    // Full-page mode puts the device's origin at the paper's corner, matching the zero margins of
    // the layout and the sheet rectangle below.
    Printer.setFullPage(true);
    Printer.setPageLayout(pageLayout(Document.Page));
    Printer.setDocName(Document.Title.isEmpty() ? QString::fromLatin1(ReportPdfTitle) : Document.Title);
    QPainter painter;
    // If the printer cannot be started, nothing is printed and false is returned.
    if (!painter.begin(&Printer))
        return false;
    const QRectF sheet = Printer.paperRect(QPrinter::DevicePixel);
    paintAll(painter, Printer, Document, QRectF(0, 0, sheet.width(), sheet.height()), Charts);
    // The result of ending the painter is the print's result.
    return painter.end();
}
