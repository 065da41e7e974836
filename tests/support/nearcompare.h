// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QCOMPARE for numbers that may differ by rounding: passes when |Actual - Expected| <= Tolerance,
// and on failure prints both values to the last digit, the difference and the tolerance.
#include <QString>
#include <QTest>
#include <cmath>

namespace NearCompare {
inline bool Check(double Actual, double Expected, double Tolerance, const char *ActualText, const char *ExpectedText,
                  const char *File, int Line)
{
    if (std::fabs(Actual - Expected) <= Tolerance)
        return true;
    const QString message = QStringLiteral("Compared values are not near enough:\n   Actual   (%1): %2\n   "
                                           "Expected (%3): %4\n   Difference %5 > tolerance %6")
                                .arg(QString::fromUtf8(ActualText))
                                .arg(Actual, 0, 'g', 17)
                                .arg(QString::fromUtf8(ExpectedText))
                                .arg(Expected, 0, 'g', 17)
                                .arg(std::fabs(Actual - Expected), 0, 'g', 3)
                                .arg(Tolerance, 0, 'g', 3);
    QTest::qFail(qPrintable(message), File, Line);
    return false;
}
} // namespace NearCompare

#define QCOMPARE_NEAR(Actual, Expected, Tolerance)                                                                     \
    do {                                                                                                               \
        if (!NearCompare::Check((Actual), (Expected), (Tolerance), #Actual, #Expected, __FILE__, __LINE__))            \
            return;                                                                                                    \
    } while (false)
