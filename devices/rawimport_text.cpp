// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/rawimport_text.h"

#include "frame/displayformats.h"
#include "frame/translate.h"

#include <QDateTime>
#include <QLocale>
#include <QStringDecoder>
#include <QTime>

#include "frame/timeunits.h"
#include <cmath>

namespace {

// True only for a non-empty run of ASCII digits; unlike QChar::isDigit it rejects digits of other
// scripts, signs and spaces, so callers can pass what passes straight to toInt.
bool allDigits(QStringView Text)
{
    if (Text.isEmpty())
        return false;
    for (QChar c : Text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

// A UTF-8 byte order mark is dropped and a UTF-16 mark picks little or big endian; without a mark
// the bytes are tried as UTF-8 and fall back to Latin-1, which accepts every byte, so any input
// yields some text.
QString DecodeDeviceText(const QByteArray &Bytes)
{
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(Bytes.mid(3));
    if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(Bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder(Bytes.mid(2));
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a later call, so such input also falls back to Latin-1.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(Bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(Bytes);
}

// Each \n, \r or \r\n ends one line; empty lines between breaks are kept, but a final break adds
// no empty last line, so "a\r\nb\n" gives "a" and "b".
QStringList SplitDeviceLines(const QString &Text)
{
    QStringList lines;
    const int n = Text.size();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = Text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines.append(Text.mid(start, i - start));
        // Skipping the \n of a \r\n pair keeps it from ending a second, empty line.
        if (c == QLatin1Char('\r') && i + 1 < n && Text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(Text.mid(start));
    return lines;
}

// Empty data counts as ending with a break. The zero-byte case covers UTF-16 little endian, where
// "\n" is stored as 0x0A 0x00; in big endian the break byte is already last.
bool DeviceTextEndsWithLineBreak(const QByteArray &Bytes)
{
    auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
    const qsizetype n = Bytes.size();
    if (n == 0)
        return true;
    if (isBreak(Bytes.at(n - 1)))
        return true;
    // UTF-16 little endian puts the zero byte after the line break.
    return n >= 2 && Bytes.at(n - 1) == '\0' && isBreak(Bytes.at(n - 2));
}

// Day numbers count whole days from DayZero. DateOfDayNumber floors, so a number carrying a time
// of day maps to its date: 100.75 gives DayZero plus 100 days.
double DayNumberOfDate(const QDate &Date)
{
    return static_cast<double>(DayZero().daysTo(Date));
}

QDate DateOfDayNumber(double Day)
{
    return DayZero().addDays(static_cast<qint64>(std::floor(Day)));
}

// The fixed day-first and ISO formats are tried in order before the system locale's short format,
// so "03.04.2020" is 3 April even under a month-first locale. Short text yielding a year before
// 1930 moves forward a century: "01.02.25" parses as 1925 and becomes 2025.
bool DateTextToDayNumber(const QString &Text, double &Day)
{
    const QString text = Text.trimmed();
    if (text.isEmpty())
        return false;
    static const char *const formats[] = {"dd.MM.yyyy", "d.M.yyyy",   "dd.MM.yy", "d.M.yy",
                                          "yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy"};
    QDate date;
    for (const char *format : formats) {
        date = QDate::fromString(text, QLatin1String(format));
        if (date.isValid())
            break;
    }
    if (!date.isValid())
        date = QLocale::system().toDate(text, QLocale::ShortFormat);
    if (!date.isValid())
        return false;
    // Two-digit years are read as 19xx by Qt; a birth or test date is never in the future.
    if (date.year() < 1930 && text.size() <= 8)
        date = date.addYears(100);
    Day = DayNumberOfDate(date);
    return true;
}

// Accepts h:mm or h:mm:ss with optional decimal seconds, every field plain digits, hours up to 23:
// "7:05:30.5" gives (25200 + 300 + 30.5) / 86400. Any other shape, such as "7:05:" with its empty
// last field, returns false and leaves Fraction untouched.
bool TimeTextToDayFraction(const QString &Text, double &Fraction)
{
    const QString text = Text.trimmed();
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    if (!allDigits(parts.at(0)) || !allDigits(parts.at(1)))
        return false;
    const int h = parts.at(0).toInt();
    const int m = parts.at(1).toInt();
    double s = 0;
    if (parts.size() == 3) {
        const QString sec = parts.at(2);
        const int dot = sec.indexOf(QLatin1Char('.'));
        const QStringView whole = QStringView(sec).left(dot < 0 ? sec.size() : dot);
        if (!allDigits(whole))
            return false;
        s = whole.toInt();
        if (dot >= 0) {
            const QStringView frac = QStringView(sec).mid(dot + 1);
            if (!frac.isEmpty() && !allDigits(frac))
                return false;
            if (!frac.isEmpty())
                s += frac.toInt() / std::pow(10.0, frac.size());
        }
    }
    if (h > 23 || m > 59 || s >= 60)
        return false;
    Fraction = (h * 3600 + m * 60 + s) / SecondsPerDay;
    return true;
}

// Hours may pass 24 (up to five digits); minutes and seconds sit at fixed offsets after the first
// colon. Any malformed text yields 0, which callers cannot tell from a real zero. "1:02:03.5"
// gives 3600 + 120 + 3.5 = 3723.5.
double PolarTimeToSeconds(const QString &Text)
{
    const QString text = Text.trimmed();
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return 0;
    const QStringView view(text);
    const QStringView hours = view.left(colon);
    const QStringView minutes = view.mid(colon + 1, 2);
    if (!allDigits(hours) || hours.size() > 5 || minutes.size() != 2 || !allDigits(minutes))
        return 0;
    double seconds = 0;
    if (text.size() > colon + 3) {
        const QStringView secs = view.mid(colon + 4, 2);
        if (secs.size() != 2 || !allDigits(secs))
            return 0;
        seconds = secs.toInt();
        // The digits after the point are decimals of a second ("42.6" is 42.6 s, "42.600" too).
        if (text.size() > colon + 6 && text.at(colon + 6) == QLatin1Char('.')) {
            QStringView frac = view.mid(colon + 7);
            int digits = 0;
            // At most nine decimals are read, so toInt stays in range; characters after them are
            // ignored.
            while (digits < frac.size() && digits < 9 && frac.at(digits).isDigit())
                ++digits;
            if (digits > 0)
                seconds += frac.left(digits).toInt() / std::pow(10.0, digits);
        }
    }
    const int m = minutes.toInt();
    if (m > 59 || seconds >= 60)
        return 0;
    return hours.toLongLong() * 3600.0 + m * 60.0 + seconds;
}

// Rounds to milliseconds before splitting, so a carry reaches the seconds; hours are padded to two
// digits and never wrap at 24. Negative or NaN input gives "00:00:00.0". 3723.25 s: 3723250 ms, h
// 1, m 2, s 3, "250" trimmed to "25", giving "01:02:03.25".
QString SecondsToPolarTime(double Seconds)
{
    if (!(Seconds > 0))
        Seconds = 0;
    const qint64 ms = std::llround(Seconds * 1000.0);
    const qint64 h = ms / 3600000;
    const qint64 m = ms / 60000 % 60;
    const qint64 s = ms / 1000 % 60;
    // Decimals of a second, shortest form: ".0", ".6", ".05" (reads back the same).
    QString frac = QStringLiteral("%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
    while (frac.size() > 1 && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'))
        .arg(frac);
}

// Line numbers here are zero-based and shown to the user one higher, as in the other line messages
// below.
QString LineMissingText(int Line)
{
    return Translate(QStringLiteral("Zeile %1 fehlt."), QStringLiteral("Import_LineMissing")).arg(Line + 1);
}

// Quoted cell text is cut to 80 characters, tabs become spaces and other unprintable characters
// '?', so a message stays one readable line.
QString QuotedText(const QString &Text)
{
    QString shown = Text.left(80);
    for (QChar &c : shown)
        if (c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
        else if (!c.isPrint())
            c = QLatin1Char('?');
    return shown;
}

QString NotANumberText(int Line, const QString &Text)
{
    return Translate(QStringLiteral("Zeile %1: \"%2\" ist keine Zahl."), QStringLiteral("Import_NotANumber"))
        .arg(Line + 1)
        .arg(QuotedText(Text));
}

QString NotADateText(int Line, const QString &Text)
{
    return Translate(QStringLiteral("Zeile %1: \"%2\" ist kein Datum."), QStringLiteral("Import_NotADate"))
        .arg(Line + 1)
        .arg(QuotedText(Text));
}

QString NotATimeText(int Line, const QString &Text)
{
    return Translate(QStringLiteral("Zeile %1: \"%2\" ist keine Zeitangabe."), QStringLiteral("Import_NotATime"))
        .arg(Line + 1)
        .arg(QuotedText(Text));
}

QString FileNotReadableText(const QString &FileName, const QString &Reason)
{
    return Translate(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2"),
                     QStringLiteral("Import_FileNotReadable"))
        .arg(FileName, Reason);
}

QString FileMissingText(const QString &FileName)
{
    return Translate(QStringLiteral("Die Datei %1 gibt es nicht."), QStringLiteral("Import_FileMissing")).arg(FileName);
}

QString FileNotWritableText(const QString &FileName, const QString &Reason)
{
    return Translate(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2"),
                     QStringLiteral("Import_FileNotWritable"))
        .arg(FileName, Reason);
}
