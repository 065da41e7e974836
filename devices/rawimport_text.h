// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text helpers shared by the readers of device files (heart-rate files, CPET exports): the
// bytes a device program wrote become lines, and the date and time texts in them day numbers.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

// Decodes a file's bytes: a byte-order mark decides (UTF-8, UTF-16 LE/BE); without one the
// text is UTF-8 when it is valid UTF-8, else Latin-1 (what older Windows programs write).
QString DecodeDeviceText(const QByteArray &Bytes);
// Splits at CR LF, LF or a lone CR; a final line break does not add an empty line.
QStringList SplitDeviceLines(const QString &Text);
inline QStringList DeviceTextLines(const QByteArray &Bytes)
{
    return SplitDeviceLines(DecodeDeviceText(Bytes));
}
// Whether the text's last line ends with a line break (also in UTF-16); true when empty. A
// device program ends every line it writes, so a file without one was cut inside that line.
bool DeviceTextEndsWithLineBreak(const QByteArray &Bytes);

// Day numbers with day 0 = 1899-12-30.
double DayNumberOfDate(const QDate &Date);
QDate DateOfDayNumber(double Day);

// A date as programs of this kind write it: "dd.mm.yyyy" (also one-digit day and month and
// two-digit years), "yyyy-mm-dd", "dd/mm/yyyy" and the system's short date format.
bool DateTextToDayNumber(const QString &Text, double &Day);
// A time of day "h:mm", "h:mm:ss" or "h:mm:ss.f…" as a day fraction.
bool TimeTextToDayFraction(const QString &Text, double &Fraction);

// "h:mm:ss.f" as heart-rate monitors write it (hours before the first ":", two digits each for
// minutes and seconds, then decimals of a second). Blank or unreadable gives 0.
double PolarTimeToSeconds(const QString &Text);
// Seconds as "hh:mm:ss.f": hours (at least two digits, not wrapped at 24), minutes, seconds,
// a point and the decimals of a second in their shortest form ("13:10:42.0", "00:00:05.25").
QString SecondsToPolarTime(double Seconds);

// A file's text as a message quotes it: at most 80 characters, control bytes and what is not
// printable shown as "?", so a binary file cannot write to the terminal.
QString QuotedText(const QString &Text);
// Reasons a device file cannot be read, translated; Line is 0-based and shown 1-based.
QString LineMissingText(int Line);
QString NotANumberText(int Line, const QString &Text);
QString NotADateText(int Line, const QString &Text);
QString NotATimeText(int Line, const QString &Text);
QString FileMissingText(const QString &FileName);
QString FileNotReadableText(const QString &FileName, const QString &Reason);
QString FileNotWritableText(const QString &FileName, const QString &Reason);
