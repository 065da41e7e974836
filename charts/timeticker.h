// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ticks for a time axis in days (the test's seconds / 86400) labelled "nn:ss": whole minutes,
// also beyond 59, and seconds, at steps a reader can count (10 s ... 1 h).
#include <qcustomplot.h>

class TMinSecTicker : public QCPAxisTicker
{
public:
    TMinSecTicker();
    static QString label(double Days);

protected:
    double getTickStep(const QCPRange &range) override;
    int getSubTickCount(double tickStep) override;
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision) override;
};
