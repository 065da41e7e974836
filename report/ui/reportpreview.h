// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report as it will be printed, one sheet at a time, scaled to the widget.
#include "report/render/reportpainter.h"
#include "report/reportdocument.h"
#include <QImage>
#include <QWidget>

class TReportPreview : public QWidget
{
    Q_OBJECT
public:
    explicit TReportPreview(QWidget *Parent = nullptr);

    // Shows Document from its first page; Charts draws its charts.
    void SetDocument(const TReportDocument &Document, const TChartPainter &Charts);
    void Clear();

    int PageCount() const { return FDocument.PageCount(); }
    int CurrentPage() const { return FPage; } // 0-based; 0 without pages
    void SetCurrentPage(int Page);
    void PreviousPage() { SetCurrentPage(FPage - 1); }
    void NextPage() { SetCurrentPage(FPage + 1); }
    // The sheet as it is shown (for tests and screenshots).
    QImage SheetImage();

signals:
    void pageChanged(int Page, int Count);

protected:
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    QRect sheetRect() const;
    QImage render(const QSize &Size) const;

    TReportDocument FDocument;
    TChartPainter FCharts;
    int FPage = 0;
    QImage FCache;
};
