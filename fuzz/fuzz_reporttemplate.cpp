// SPDX-License-Identifier: GPL-3.0-or-later
// Report templates are edited by hand: any bytes read as a template without a crash, keep
// their lengths within bounds, and lay out over an empty report source in bounded pages.
#include "report/reportlayout.h"
#include "report/reportsource.h"
#include "report/templatereader.h"

#include <QByteArray>
#include <QStringList>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
bool finite(const TReportComponent &c)
{
    return std::isfinite(c.X) && std::isfinite(c.Y) && std::isfinite(c.W) && std::isfinite(c.H) && c.Style.Size > 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray text(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size));
    TReportTemplate tpl;
    QStringList problems;
    ReadReportTemplate(text, QStringLiteral("/fuzz/template.rtm"), tpl, problems);
    bool ok = true;
    tpl.ForEachComponent([&ok](TReportComponent &c) { ok = ok && finite(c); });
    for (const TReportBand &band : tpl.Body)
        ok = ok && band.Height >= 0 && band.Height <= tpl.Page.Height;
    if (!ok)
        abort();
    static const TReportSource source;
    const TReportDocument doc = LayoutReport(tpl, source);
    // Every band fits a page, so a page holds at least one band: no more pages than bands + 1.
    if (doc.PageCount() < 1 || doc.PageCount() > static_cast<int>(tpl.Body.size()) + 1)
        abort();
    return 0;
}
