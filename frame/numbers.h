// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number texts as users see them and files hold them. The program's decimal separator is
// process-wide (the main window sets ","); nothing here uses the C locale or std::to_string.
#include <QChar>
#include <QString>

QChar DecimalSeparator();
void SetDecimalSeparator(QChar Separator);
QChar ThousandSeparator();
void SetThousandSeparator(QChar Separator);

// Shortest text that reads back to the same double, with the program's decimal separator.
QString FloatToStr(double Value);
// Fixed-point text with Digits decimals and the program's decimal separator ("12,50").
QString FloatToStrFixed(double Value, int Digits);
// Delphi-style pattern formatting: "0" mandatory digit, "#" optional digit, "." decimal point
// (shown as the program's separator), "," thousands grouping; rounding half away from zero.
QString FormatFloat(const QString &Format, double Value);
// Converts with the program's decimal separator (and nothing else); false when it does not.
bool TryStrToFloat(const QString &Text, double &Value);
// Converts with "." as decimal separator whatever the program's one is (files written that way).
bool TryPointStrToFloat(const QString &Text, double &Value);
bool TryStrToInt(const QString &Text, int &Value);

// Makes a number written with "." or "," convertible with the program's decimal separator.
QString NormalizeDecimal(const QString &Text);
bool IsNumberText(const QString &Text);
QString CleanNumberText(const QString &Text, bool AllowDecimal, bool AllowColon, const QString &Format = QString());
// "." and "," as decimal separator; NoNumber for an empty text or one with other characters.
constexpr double NoNumber = -999999;
double ParseNumber(const QString &Text);
QString MinSecText(const QString &Text);
// Day fraction, -1 on failure; see the table of formats in the implementation.
double StrToTimeByFormat(const QString &Text, const QString &Format);
