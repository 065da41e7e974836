// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/ui/chartprinting.h"

#include "charts/chartexport.h"

#include <QDesktopServices>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

std::function<bool(QPrinter &, QWidget *)> DeviceChartPrintDialog = [](QPrinter &Printer, QWidget *Parent) {
    QPrintDialog dialog(&Printer, Parent);
    return dialog.exec() == QDialog::Accepted;
};

std::function<void(const QString &)> DeviceOpenWithShell = [](const QString &FileName) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(FileName));
};

bool PrintDeviceChart(QCustomPlot *Chart, QWidget *Parent, const QString &Title)
{
    if (!Chart)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!DeviceChartPrintDialog || !DeviceChartPrintDialog(printer, Parent))
        return false;
    return PrintChart(Chart, printer, Title);
}
