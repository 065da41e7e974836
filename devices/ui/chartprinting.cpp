// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/ui/chartprinting.h"

#include "charts/chartexport.h"
#include "frame/ui/dialogs.h"

#include <QPrinter>

bool PrintDeviceChart(QCustomPlot *Chart, QWidget *Parent, const QString &Title)
{
    // A null chart gives false before any dialog is shown.
    if (!Chart)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // When the print dialog gives false (for example, on cancel), nothing is printed and false is
    // returned.
    if (!Dialogs().PrintDialog(Parent, printer))
        return false;
    return PrintChart(Chart, printer, Title);
}
