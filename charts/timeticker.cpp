// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/timeticker.h"
#include "frame/timeunits.h"
#include <cmath>

TMinSecTicker::TMinSecTicker()
{
    // Eight is the number of ticks getTickStep divides the visible range by before it picks a
    // step.
    setTickCount(8);
}

QString TMinSecTicker::label(double Days)
{
    // Days are rounded to whole seconds, and minutes are never folded into hours: 0.05 days is
    // 4320 s, which gives "72:00", and -65 s gives "-01:05".
    const long long total = std::llround(Days * SecondsPerDay);
    const long long magnitude = total < 0 ? -total : total;
    return QStringLiteral("%1%2:%3")
        .arg(total < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

double TMinSecTicker::getTickStep(const QCPRange &range)
{
    static const double steps[] = {10, 15, 30, 60, 120, 180, 300, 600, 900, 1200, 1800, 3600};
    // The smallest listed step that covers range / tickCount wins. A 20-minute range is 1200 s / 8
    // = 150 s, so the step is 180 s. Anything above 3600 s rounds up to whole hours, so 5000 s
    // becomes 7200 s.
    const double wanted = range.size() * SecondsPerDay / std::max(1, tickCount());
    for (double s : steps) {
        if (s >= wanted)
            return s / SecondsPerDay;
    }
    return std::ceil(wanted / 3600) * 3600 / SecondsPerDay;
}

int TMinSecTicker::getSubTickCount(double tickStep)
{
    // Whole-minute steps from 2 to 5 minutes get one sub-tick per minute: 180 s gives 2 sub-ticks.
    // Longer minute steps get 4, and every other step is halved by one sub-tick.
    const double seconds = std::round(tickStep * SecondsPerDay);
    if (std::fmod(seconds, 60) == 0 && seconds >= 120)
        return int(seconds / 60) <= 5 ? int(seconds / 60) - 1 : 4;
    return 1;
}

QString TMinSecTicker::getTickLabel(double tick, const QLocale &, QChar, int)
{
    return label(tick);
}
