// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/numbers.h"

#include "frame/timeunits.h"
#include <QLocale>
#include <cmath>

namespace {

// A separator that is not exactly one character cannot be held in a QChar, so the system locale's
// value is used only when it has length one; otherwise "." for decimals and "," for grouping.
QChar initialSeparator(bool Decimal)
{
    const QLocale locale = QLocale::system();
    const QString text = Decimal ? locale.decimalPoint() : locale.groupSeparator();
    if (text.size() == 1)
        return text.at(0);
    return Decimal ? QChar('.') : QChar(',');
}

QChar &decimalSeparatorRef()
{
    // Function-local static, set from the system locale on first use; the setters below overwrite
    // it, so every formatting and parsing function here follows one process-wide value.
    static QChar separator = initialSeparator(true);
    return separator;
}

QChar &thousandSeparatorRef()
{
    static QChar separator = initialSeparator(false);
    return separator;
}

QString withProgramSeparator(QString Text)
{
    // QString::number always writes ".", so the program's separator replaces it afterwards;
    // digits, signs and the exponent letter stay as they are.
    const QChar sep = DecimalSeparator();
    if (sep != QLatin1Char('.'))
        Text.replace(QLatin1Char('.'), sep);
    return Text;
}

// Decimal digits of |Value| rounded to 15 significant digits (as a user reads the number),
// then rounded half away from zero at Decimals places. Returns the integer and fraction digits.
void roundedDigits(double Value, int Decimals, QString &IntDigits, QString &FracDigits)
{
    // "d.dddddddddddddde±x": 15 significant digits of the binary value.
    const QString sci = QString::number(std::fabs(Value), 'e', 14);
    // Example: 2.675 (stored slightly below 2.675) with Decimals 2 gives "2.67500000000000e+00",
    // digits "267500000000000" and exponent 0; the 15-digit step removes the binary error, so the
    // rounding below sees the 5.
    const int ePos = sci.indexOf(QLatin1Char('e'));
    QString digits = sci.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exponent = sci.mid(ePos + 1).toInt();
    // Place the digits on a fixed grid: pointPos digits before the decimal point.
    int pointPos = exponent + 1;
    // A number below 1 gets leading zeros so that its first digit lands in its place: 0.004 has
    // exponent -3 and pointPos -2, so three zeros are prepended and pointPos becomes 1.
    if (pointPos <= 0) {
        digits.prepend(QString(1 - pointPos, QLatin1Char('0')));
        pointPos = 1;
    }
    if (digits.size() < pointPos + Decimals)
        digits.append(QString(pointPos + Decimals - digits.size(), QLatin1Char('0')));
    const int keep = pointPos + Decimals;
    // The first dropped digit decides: in "267500…" with keep 3 it is the "5", so "267" becomes
    // "268".
    const bool roundUp = digits.size() > keep && digits.at(keep) >= QLatin1Char('5');
    digits.truncate(keep);
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        // A carry through every digit adds a new leading one: 9.996 with two decimals turns "999"
        // into "000", then into "1000" with pointPos 2, which is 10.00.
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
            ++pointPos;
        }
    }
    IntDigits = digits.left(pointPos);
    FracDigits = digits.mid(pointPos);
    // Leading zeros of the integer part are the pattern's business.
    int lead = 0;
    // A zero integer part becomes empty; formatWithSection reads that as zero and pads it back to
    // the pattern's mandatory digits.
    while (lead < IntDigits.size() && IntDigits.at(lead) == QLatin1Char('0'))
        ++lead;
    IntDigits.remove(0, lead);
}

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

// Splits a pattern at ";" outside quotes.
QStringList patternSections(const QString &Format)
{
    // Quote characters stay in each section so formatWithSection can still tell literal text;
    // "0.00;(0.00)" gives two sections, while a ";" inside quotes does not split.
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : Format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

QString unquote(const QString &Text)
{
    // Drops the quote characters and keeps what they enclose as literal text; an unclosed quote
    // runs to the end.
    QString result;
    QChar quote;
    for (QChar c : Text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                result += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else {
            result += c;
        }
    }
    return result;
}

QString formatWithSection(const QString &Section, double Value, bool WithSign)
{
    // Placeholder run: from the first to the last placeholder outside quotes.
    int first = -1, last = -1;
    QChar quote;
    for (int i = 0; i < Section.size(); ++i) {
        const QChar c = Section.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        if (isPlaceholder(c)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A section without placeholders is pure text, and the value itself is not shown.
    if (first < 0)
        return unquote(Section);
    const QString prefix = unquote(Section.left(first));
    const QString suffix = unquote(Section.mid(last + 1));
    const QString pattern = Section.mid(first, last - first + 1);

    // The first "." splits the run; a "," anywhere in the integer part turns on grouping, as in
    // "#,##0".
    const int point = pattern.indexOf(QLatin1Char('.'));
    const QString intPattern = point < 0 ? pattern : pattern.left(point);
    const QString fracPattern = point < 0 ? QString() : pattern.mid(point + 1);
    const bool grouping = intPattern.contains(QLatin1Char(','));
    int minInt = 0;
    // Mandatory integer digits are the digit placeholders from the first "0" on: "#,##0" gives 1,
    // "00#" gives 3 and "#.##" gives 0, so 0.5 prints with no integer digit.
    const int firstZero = intPattern.indexOf(QLatin1Char('0'));
    if (firstZero >= 0)
        for (int i = firstZero; i < intPattern.size(); ++i)
            if (intPattern.at(i) == QLatin1Char('0') || intPattern.at(i) == QLatin1Char('#'))
                ++minInt;
    int maxFrac = 0, minFrac = 0;
    // maxFrac counts all fraction placeholders and minFrac ends at the last "0": "0.0#" gives 2
    // and 1, so 1.5 rounds to "50" and is trimmed to "5".
    for (int i = 0; i < fracPattern.size(); ++i) {
        const QChar c = fracPattern.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            ++maxFrac;
        if (c == QLatin1Char('0'))
            minFrac = maxFrac;
    }

    QString intDigits, fracDigits;
    roundedDigits(Value, maxFrac, intDigits, fracDigits);
    // The zero test comes after rounding, so -0.001 with "0.00" shows "0.00" without a minus sign.
    bool zero = intDigits.isEmpty();
    for (QChar c : fracDigits)
        zero = zero && c == QLatin1Char('0');
    while (fracDigits.size() > minFrac && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    if (intDigits.size() < minInt)
        intDigits.prepend(QString(minInt - intDigits.size(), QLatin1Char('0')));
    if (grouping) {
        const QChar group = ThousandSeparator();
        // Groups of three from the right: "1234567" gets separators at 4 and then at 1, giving
        // "1,234,567" with "," as thousand separator.
        for (int i = intDigits.size() - 3; i > 0; i -= 3)
            intDigits.insert(i, group);
    }
    QString number = intDigits;
    if (!fracDigits.isEmpty())
        number += DecimalSeparator() + fracDigits;
    // Only the first section gets an automatic minus, placed before the prefix; a negative section
    // writes its own sign, so "0;(0)" shows -5 as "(5)".
    const bool negative = WithSign && Value < 0 && !zero;
    return (negative ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

} // namespace

QChar DecimalSeparator()
{
    return decimalSeparatorRef();
}

void SetDecimalSeparator(QChar Separator)
{
    decimalSeparatorRef() = Separator;
}

QChar ThousandSeparator()
{
    return thousandSeparatorRef();
}

void SetThousandSeparator(QChar Separator)
{
    thousandSeparatorRef() = Separator;
}

QString FloatToStr(double Value)
{
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const double magnitude = std::fabs(Value);
    // Plain digits for the numbers people write; exponent form only far out.
    const char form = (magnitude != 0 && (magnitude >= 1e15 || magnitude < 1e-5)) ? 'g' : 'f';
    QString text = QString::number(Value, form, QLocale::FloatingPointShortest);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return withProgramSeparator(text.toUpper());
}

QString FloatToStrFixed(double Value, int Digits)
{
    if (!std::isfinite(Value))
        return FloatToStr(Value);
    // Digits 2 builds the pattern "0.00", so 12.5 gives "12.50" with the program's separator; zero
    // or negative Digits give "0", a whole number rounded half away from zero.
    return FormatFloat(Digits > 0 ? QStringLiteral("0.") + QString(Digits, QLatin1Char('0')) : QStringLiteral("0"),
                       Value);
}

QString FormatFloat(const QString &Format, double Value)
{
    if (!std::isfinite(Value))
        return FloatToStr(Value);
    if (Format.isEmpty())
        return FloatToStr(Value);
    const QStringList sections = patternSections(Format);
    // "positive;negative;zero" as in the usual pattern language; an empty section falls back.
    if (Value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        return formatWithSection(sections.at(2), Value, false);
    if (Value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty())
        return formatWithSection(sections.at(1), Value, false);
    return formatWithSection(sections.at(0), Value, true);
}

bool TryPointStrToFloat(const QString &Text, double &Value)
{
    // QString::toDouble alone would also take "nan", "inf" and the like.
    const QString text = Text.trimmed();
    // Only digits, ".", signs and exponent letters pass, and at least one digit is required; this
    // also rejects "," and inner spaces.
    bool digit = false;
    for (QChar c : text) {
        if (c.isDigit())
            digit = true;
        else if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('+') && c != QLatin1Char('e') &&
                 c != QLatin1Char('E'))
            return false;
    }
    if (!digit)
        return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok)
        Value = value;
    return ok;
}

bool TryStrToFloat(const QString &Text, double &Value)
{
    QString text = Text.trimmed();
    const QChar sep = DecimalSeparator();
    // With another program separator a "." is refused outright, so "1.5" under "," fails rather
    // than being read in the other convention; "1,5" becomes "1.5" for the point parser.
    if (sep != QLatin1Char('.')) {
        if (text.contains(QLatin1Char('.')))
            return false;
        text.replace(sep, QLatin1Char('.'));
    }
    return TryPointStrToFloat(text, Value);
}

bool TryStrToInt(const QString &Text, int &Value)
{
    const QString text = Text.trimmed();
    bool ok = false;
    int value = 0;
    // A "$" or "0x" prefix reads hexadecimal as unsigned and then casts to int; otherwise the text
    // is read as decimal with an optional sign.
    if (text.startsWith(QLatin1Char('$')))
        value = static_cast<int>(text.mid(1).toUInt(&ok, 16));
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = static_cast<int>(text.mid(2).toUInt(&ok, 16));
    else
        value = text.toInt(&ok, 10);
    if (ok)
        Value = value;
    return ok;
}

QString NormalizeDecimal(const QString &Text)
{
    QString result = Text;
    const QChar dec = DecimalSeparator();
    const QChar thousand = ThousandSeparator();
    bool pointFound = false;
    // Walks from the right: the last mark of the other convention becomes the program's decimal
    // separator, and earlier marks become the thousand separator; with "," and ".", "1,234.5"
    // becomes "1.234,5".
    for (int i = result.size() - 1; i >= 0; --i) {
        const QChar c = result.at(i);
        if (!pointFound) {
            if (c == QLatin1Char(',') && dec == QLatin1Char('.')) {
                result[i] = QLatin1Char('.');
                pointFound = true;
            } else if (c == QLatin1Char('.') && dec == QLatin1Char(',')) {
                result[i] = QLatin1Char(',');
                pointFound = true;
            }
        } else if (c == QLatin1Char(',') && thousand == QLatin1Char('.')) {
            result[i] = QLatin1Char('.');
        } else if (c == QLatin1Char('.') && thousand == QLatin1Char(',')) {
            result[i] = QLatin1Char(',');
        }
    }
    return result;
}

bool IsNumberText(const QString &Text)
{
    const QString text = Text.trimmed();
    if (text.isEmpty() || text.count(QLatin1Char('.')) > 1 || text.count(QLatin1Char(',')) > 1)
        return false;
    double value = 0;
    if (TryStrToFloat(text, value))
        return true;
    // Scan sign, digits, one decimal point, exponent; the text counts as a number when the
    // first character that stops the scan is a "." or "," (the other separator convention).
    int i = 0;
    const int n = text.size();
    auto digitsAt = [&](int &pos) {
        const int start = pos;
        while (pos < n && text.at(pos).isDigit())
            ++pos;
        return pos - start;
    };
    if (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))
        ++i;
    int digitCount = digitsAt(i);
    // Only the program's separator continues the scan; the other one is left for the stop test
    // below.
    if (i < n && text.at(i) == DecimalSeparator()) {
        ++i;
        digitCount += digitsAt(i);
    }
    // Example with ",": "1.5" fails the conversion, the scan reads "1", stops at "." and accepts
    // it; ".5" has no leading digits but stops at ".", and the digit check at the end accepts it.
    if (digitCount == 0 && !(i < n && (text.at(i) == QLatin1Char('.') || text.at(i) == QLatin1Char(','))))
        return false;
    // An exponent counts only with digits; "1e" leaves i at the "e", which then stops the scan as
    // a non-separator.
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            ++j;
        if (digitsAt(j) > 0)
            i = j;
    }
    if (i >= n)
        return digitCount > 0;
    const QChar stop = text.at(i);
    if (stop != QLatin1Char('.') && stop != QLatin1Char(','))
        return false;
    // At least one digit somewhere: "." alone is no number.
    for (QChar c : text)
        if (c.isDigit())
            return true;
    return false;
}

QString CleanNumberText(const QString &Text, bool AllowDecimal, bool AllowColon, const QString &Format)
{
    if (Text == QLatin1String("0"))
        return Text;
    const QChar dec = DecimalSeparator();
    QString result;
    bool decimalTaken = false;
    // Keeps ASCII digits; the first "." or "," becomes the program's separator when AllowDecimal
    // is set, and later ones are dropped; ":" stays only with AllowColon; signs, letters and
    // spaces vanish, so " 12.3,4 kg" with "," gives "12,34".
    for (QChar c : Text.trimmed()) {
        if (c.isDigit() && c.unicode() < 128) {
            result += c;
        } else if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (AllowDecimal && !decimalTaken) {
                result += dec;
                decimalTaken = true;
            }
        } else if (c == QLatin1Char(':') && AllowColon) {
            result += c;
        }
    }
    // With a Format the cleaned text is reformatted, e.g. "12,34" with "0.0" gives "12,3".
    if (!Format.isEmpty() && IsNumberText(result)) {
        double value = 0;
        if (TryStrToFloat(result, value))
            result = FormatFloat(Format, value);
    }
    return result;
}

double ParseNumber(const QString &Text)
{
    // Same value as NoNumber in the header; signs, spaces and letters all give it, so "-3" is not
    // a number here.
    constexpr double invalid = -999999;
    const QString text = Text.trimmed();
    if (text.isEmpty())
        return invalid;
    QString plain;
    for (QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char('.'))
            plain += QLatin1Char('.');
        else if (c.isDigit() && c.unicode() < 128)
            plain += c;
        else
            return invalid;
    }
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? value : 0;
}

QString MinSecText(const QString &Text)
{
    const QString zero = QStringLiteral("00:00");
    // Minutes come from the first two characters and seconds from the fourth and fifth; the
    // character between them is not checked, and a text of four characters or fewer gives "00:00".
    if (Text.size() <= 4)
        return zero;
    auto field = [](const QString &Part, bool &Ok) {
        const QString part = Part.trimmed();
        // A blank field counts as 0, so "12:5 " gives "12:05".
        if (part.isEmpty())
            return 0;
        return part.toInt(&Ok);
    };
    bool okMin = true, okSec = true;
    const int minutes = field(Text.mid(0, 2), okMin);
    const int seconds = field(Text.mid(3, 2), okSec);
    // A field that is no number gives the empty time rather than an error to the window.
    if (!okMin || !okSec || minutes < 0 || seconds < 0)
        return zero;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}

double StrToTimeByFormat(const QString &Text, const QString &Format)
{
    constexpr double failed = -1;
    const QString text = Text.trimmed();
    if (Text.isEmpty() || text.size() != Format.size())
        return failed;
    // Only the first non-digit is checked: it must sit where that character first appears in
    // Format, so "12:30" passes "HH:NN" while "1:230" fails.
    for (int i = 0; i < text.size(); ++i) {
        if (!text.at(i).isDigit()) {
            if (Format.indexOf(text.at(i)) != i)
                return failed;
            break;
        }
    }
    // Upper case and "." read as ":" let "hh.nn" match the "HH:NN" case.
    QString format = Format.toUpper();
    format.replace(QLatin1Char('.'), QLatin1Char(':'));
    // Fields at fixed 1-based positions; -1 when one is no unsigned integer.
    auto field = [&](int Pos, int Len) {
        const QString part = text.mid(Pos - 1, Len);
        for (QChar c : part)
            if (!c.isDigit() || c.unicode() >= 128)
                return -1;
        bool ok = false;
        const int value = part.toInt(&ok);
        return ok ? value : -1;
    };
    auto clock = [&](int H, int N, int S) {
        if (H < 0 || N < 0 || S < 0 || H > 23 || N > 59 || S > 59)
            return failed;
        return (H * 3600.0 + N * 60.0 + S) / SecondsPerDay;
    };
    // Single-field formats take the whole text with no upper limit: "90" with "NN" gives 90/1440 =
    // 0.0625 of a day.
    if (format == QLatin1String("N") || format == QLatin1String("NN") || format == QLatin1String("NNN")) {
        const int minutes = field(1, text.size());
        return minutes < 0 ? failed : minutes / 1440.0;
    }
    if (format == QLatin1String("S") || format == QLatin1String("SS") || format == QLatin1String("SSS")) {
        const int seconds = field(1, text.size());
        return seconds < 0 ? failed : seconds / SecondsPerDay;
    }
    if (format == QLatin1String("NN:SS"))
        return clock(0, field(1, 2), field(4, 2));
    if (format == QLatin1String("N:SS"))
        return clock(0, field(1, 1), field(3, 2));
    if (format == QLatin1String("HH:NN"))
        return clock(field(1, 2), field(4, 2), 0);
    if (format == QLatin1String("HH:NN:SS"))
        return clock(field(1, 2), field(4, 2), field(7, 2));
    if (format == QLatin1String("H:NN:SS"))
        return clock(field(1, 1), field(3, 2), field(6, 2));
    if (format == QLatin1String("HHMMSS"))
        return clock(field(1, 2), field(3, 2), field(5, 2));
    return 0;
}
