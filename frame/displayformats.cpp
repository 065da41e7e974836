// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/displayformats.h"

#include "frame/numbers.h"
#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace {

QString &datePatternRef()
{
    // The program speaks German until told otherwise.
    static QString pattern = QStringLiteral("dd.MM.yyyy");
    return pattern;
}

} // namespace

QString FloatToFileStr(double Value)
{
    QString text = FloatToStr(Value);
    if (DecimalSeparator() != FileDecimalSeparator)
        text.replace(DecimalSeparator(), FileDecimalSeparator);
    return text;
}

QString DatePatternOfLocale(const QLocale &Locale)
{
    QString pattern = Locale.dateFormat(QLocale::ShortFormat);
    // A short form that names the month (the C locale's "d MMM yyyy") has no place here.
    if (pattern.contains(QLatin1String("MMM")) || !pattern.contains(QLatin1Char('M')))
        return QStringLiteral("dd.MM.yyyy");
    // Runs of one field letter become the widths a lab writes: dd, MM, yyyy.
    static const QRegularExpression year(QStringLiteral("y+"));
    static const QRegularExpression month(QStringLiteral("M+"));
    static const QRegularExpression day(QStringLiteral("d+"));
    pattern.replace(year, QStringLiteral("yyyy"));
    pattern.replace(month, QStringLiteral("MM"));
    pattern.replace(day, QStringLiteral("dd"));
    return pattern;
}

void ApplyDisplayFormats(const QLocale &Locale)
{
    const QString decimal = Locale.decimalPoint();
    const QString group = Locale.groupSeparator();
    const QChar dec = decimal.size() == 1 ? decimal.at(0) : QLatin1Char(',');
    QChar thousand = group.size() == 1 ? group.at(0) : QLatin1Char('.');
    if (thousand == dec || thousand.isSpace())
        thousand = dec == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    SetDecimalSeparator(dec);
    SetThousandSeparator(thousand);
    datePatternRef() = DatePatternOfLocale(Locale);
}

QString DisplayDatePattern()
{
    return datePatternRef();
}

QString DayNumberDateText(double Day)
{
    if (!std::isfinite(Day))
        return QString();
    return DayZero().addDays(static_cast<qint64>(std::floor(Day))).toString(DisplayDatePattern());
}

QDate DayZero()
{
    return QDate(1899, 12, 30);
}
