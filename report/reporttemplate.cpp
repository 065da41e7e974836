// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reporttemplate.h"

// Visits the page header first, then each body band in print order, then the page footer; within
// each band the column header's components come before the band's own.
void TReportTemplate::ForEachComponent(const std::function<void(TReportComponent &)> &Visit)
{
    auto visitBand = [&Visit](TReportBand &Band) {
        for (TReportComponent &c : Band.HeaderComponents)
            Visit(c);
        for (TReportComponent &c : Band.Components)
            Visit(c);
    };
    visitBand(PageHeader);
    for (TReportBand &band : Body)
        visitBand(band);
    visitBand(PageFooter);
}

TReportComponent *TReportTemplate::FindComponent(const QString &Name)
{
    TReportComponent *found = nullptr;
    ForEachComponent([&](TReportComponent &c) {
        // The !found check keeps the first match while the visit still runs over every component;
        // unnamed components never match.
        if (!found && !c.Name.isEmpty() && c.Name.compare(Name, Qt::CaseInsensitive) == 0)
            found = &c;
    });
    return found;
}
