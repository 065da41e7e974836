// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The forms in which numbers and dates are shown follow the language the program (or a report)
// speaks: German "4,07" and "13.12.2026", English "4.07" and "12/13/2026". Files keep their own
// form whatever the language: numbers with a decimal comma, dates as day numbers.
#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>

// The decimal separator numbers are written to files with.
constexpr QChar FileDecimalSeparator = QLatin1Char(',');

// Shortest text that reads back to the same double, with the file's decimal separator.
QString FloatToFileStr(double Value);

// The date pattern of a locale with four-digit years and two-digit days and months
// ("dd.MM.yyyy", "MM/dd/yyyy").
QString DatePatternOfLocale(const QLocale &Locale);
// Sets the decimal and thousands separators and the date pattern of Locale for everything
// shown from now on.
void ApplyDisplayFormats(const QLocale &Locale);
// The date pattern shown; German until a language is applied.
QString DisplayDatePattern();
// A day number (day 0 = 30 December 1899) as a date text in the displayed pattern.
QString DayNumberDateText(double Day);
// Day numbers count from 30.12.1899, as the files store dates.
QDate DayZero();
