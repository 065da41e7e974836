// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/testfileparse.h"

#include "frame/filemessages.h"
#include "frame/progress.h"
#include "frame/translate.h"
#include "model/testfilekeys.h"
#include "model/testfilelayout.h"

#include "frame/timeunits.h"
#include <QDir>
#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string>

// Accepts digits, a sign, a point or comma as decimal separator and an exponent; Value is left as
// it was when false is returned.
bool FileTextToFloat(QStringView Text, double &Value)
{
    Text = TrimmedView(Text);
    const qsizetype n = Text.size();
    // Whole numbers, most values of a file, without the general conversion.
    if (n > 0 && n <= 15) {
        qint64 whole = 0;
        qsizetype k = 0;
        while (k < n && Text[k] >= u'0' && Text[k] <= u'9')
            whole = whole * 10 + (Text[k++].unicode() - u'0');
        // Fifteen digits at most stay below 2^53, so the double is exact: "120" gives 120.
        // Anything else, such as "-3" or "0,8", leaves the loop early and takes the general path.
        if (k == n) {
            Value = double(whole);
            return true;
        }
    }
    qsizetype i = 0;
    // An ASCII copy for std::from_chars, which takes neither a leading "+" nor a comma: "+0,8"
    // becomes "0.8".
    std::string buffer;
    buffer.reserve(size_t(n));
    if (i < n && (Text[i] == u'-' || Text[i] == u'+')) {
        if (Text[i] == u'-')
            buffer += '-';
        ++i;
    }
    int digits = 0;
    bool separator = false;
    bool exponent = false;
    for (; i < n; ++i) {
        const char16_t c = Text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            buffer += char(c);
            ++digits;
        } else if ((c == u'.' || c == u',') && !separator && !exponent) {
            buffer += '.';
            separator = true;
        } else if ((c == u'e' || c == u'E') && digits > 0 && !exponent) {
            buffer += 'e';
            exponent = true;
            if (i + 1 < n && (Text[i + 1] == u'-' || Text[i + 1] == u'+')) {
                buffer += char(Text[i + 1].unicode());
                ++i;
            }
            if (i + 1 >= n)
                return false;
        } else {
            return false;
        }
    }
    // A bare sign or separator ("-", ".") is no number.
    if (digits == 0)
        return false;
    double value = 0;
    const auto result = std::from_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // Out-of-range text such as "1e999" fails here too.
    if (result.ec != std::errc() || result.ptr != buffer.data() + buffer.size())
        return false;
    Value = value;
    return true;
}

// An optional sign and decimal digits, nothing else; empty or sign-only text fails. Value is left
// as it was on failure.
bool FileTextToInt(QStringView Text, int &Value)
{
    Text = TrimmedView(Text);
    qsizetype i = 0;
    bool negative = false;
    if (i < Text.size() && (Text[i] == u'-' || Text[i] == u'+'))
        negative = Text[i++] == u'-';
    if (i >= Text.size())
        return false;
    qint64 value = 0;
    for (; i < Text.size(); ++i) {
        const char16_t c = Text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
        // Stopping past 2^31 keeps long digit strings from overflowing and still lets
        // "-2147483648" through; "2147483648" passes the loop and fails the range check below.
        if (value > qint64(1) << 31)
            return false;
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    Value = int(value);
    return true;
}

// The value is shown with at most 80 characters, so a long damaged line does not swamp the
// message.
QString BadNumberMessage(const QString &FileName, const QString &Section, const QString &Key, QStringView Text)
{
    return Translate(QStringLiteral("Die Datei \"%1\" ist beschädigt: [%2] %3=\"%4\" ist keine gültige Zahl."),
                     QStringLiteral("TestFile_BadNumber"))
        .arg(ShownPath(FileName), Section, Key, Text.left(80).toString());
}

// Index counts from 0, as the indices in the record keys do.
QString MissingRecordMessage(const QString &FileName, const QString &Section, int Count, int Index)
{
    return Translate(QStringLiteral("Die Datei \"%1\" ist unvollständig: [%2] nennt %3 Einträge, Eintrag %4 fehlt."),
                     QStringLiteral("TestFile_RecordMissing"))
        .arg(ShownPath(FileName), Section, QString::number(Count), QString::number(Index));
}

QString MissingSectionMessage(const QString &FileName, const QString &Section)
{
    return Translate(QStringLiteral("Die Datei \"%1\" ist unvollständig: der Abschnitt [%2] fehlt."),
                     QStringLiteral("TestFile_SectionMissing"))
        .arg(ShownPath(FileName), Section);
}

QString MissingPartMessage(const QString &FileName, const QString &Part)
{
    return Translate(QStringLiteral("Die Datei \"%1\" ist unvollständig: %2 fehlt."),
                     QStringLiteral("TestFile_PartMissing"))
        .arg(ShownPath(FileName), Part);
}

QString CutLineMessage(const QString &FileName)
{
    return Translate(QStringLiteral("Die Datei \"%1\" ist unvollständig: sie endet mitten in einer Zeile."),
                     QStringLiteral("TestFile_CutLine"))
        .arg(ShownPath(FileName));
}

QString NotATestMessage(const QString &FileName)
{
    return Translate(QStringLiteral("Die Datei \"%1\" ist keine Testdatei."), QStringLiteral("TestFile_NotATest"))
        .arg(ShownPath(FileName));
}

namespace {

using namespace TestFileKeys;

// Field 0 is the device code and field f > 0 is RawKeys[f - 1]; the 17 fields fit the 32-bit masks
// of ReadRawValues.
constexpr int RawFieldCount = RawKeyCount + 1; // the device code, then the floats

// Key names are compared without regard to case, as the ini file does (ASCII only: the
// names are).
bool sameName(QStringView Text, QLatin1String Name)
{
    // Name is ASCII, so equal sizes mean equal character counts; only A to Z are folded.
    if (Text.size() != Name.size())
        return false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        char16_t c = Text[i].unicode();
        char n = Name[i].toLatin1();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        if (n >= 'A' && n <= 'Z')
            n = char(n + 32);
        if (c != char16_t(n))
            return false;
    }
    return true;
}

// The raw field names after the common "Value", lower-cased, one byte a letter in a number
// ("dev", "time", "lac", ...; five letters at most): a name compares in one step.
constexpr qsizetype MaxFieldName = 7;
const std::array<quint64, RawFieldCount> &fieldNames()
{
    // Built once, on the first call. The first letter sits in the lowest byte: "hf" is 'h' | 'f'
    // << 8, and unused bytes stay zero.
    static const std::array<quint64, RawFieldCount> names = [] {
        std::array<quint64, RawFieldCount> result{};
        for (int f = 0; f < RawFieldCount; ++f) {
            // sliced(5) drops "Value" from each key, the device key included.
            const QLatin1String key = (f == 0 ? RawDeviceKey : RawKeys[f - 1].Key).sliced(5);
            for (qsizetype i = 0; i < key.size(); ++i)
                result[size_t(f)] |= quint64(quint8(QChar(key[i]).toLower().toLatin1())) << (8 * i);
        }
        return result;
    }();
    return names;
}

// "ValueHF12" -> field of "HF", index 12. Digits must be written as the writer writes them
// (no leading zeros), as a key lookup by name would require. Keys come in the order they
// are written, so the field after the last one is tried first.
bool classifyRawKey(QStringView Key, int &Field, int &Index)
{
    if (Key.size() < 7 || !sameName(Key.left(5), QLatin1String("Value")))
        return false;
    // rest is everything after "Value", two characters at least.
    const QStringView rest = Key.sliced(5);
    qsizetype digitsAt = rest.size();
    // digitsAt is where the trailing digits start. For "ValueVO212", rest is "VO212" and digitsAt
    // is 2; split 2 tries "VO" (no name), and split 3 gives "VO2" with index 12. A split must
    // leave at least one digit, so "ValueVO2" has no index and is refused.
    while (digitsAt > 0 && rest[digitsAt - 1] >= u'0' && rest[digitsAt - 1] <= u'9')
        --digitsAt;
    const auto &names = fieldNames();
    // A name may end in a digit itself ("VO2"): try the split one digit later too.
    for (qsizetype split = digitsAt; split < rest.size() && split <= digitsAt + 1; ++split) {
        const QStringView digits = rest.sliced(split);
        // Refused splits: no name at all, a name too long to be one, more than nine digits (the
        // index could pass int) or a leading zero such as "012".
        if (split == 0 || split > MaxFieldName || digits.size() > 9 || (digits.size() > 1 && digits[0] == u'0'))
            continue;
        quint64 name = 0;
        for (qsizetype i = 0; i < split; ++i) {
            char16_t c = rest[i].unicode();
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c + 32);
            // A character outside 1 to 127 becomes 0xFF, a byte no name holds, so such a key
            // cannot match; the packing is the same as in fieldNames.
            name |= quint64(c > 0 && c < 128 ? c : 0xFF) << (8 * i);
        }
        // Field is the caller's hint and is changed only on a match: starting after it, keys in
        // written order match at the first comparison.
        const int first = (Field + 1) % RawFieldCount;
        for (int k = 0; k < RawFieldCount; ++k) {
            const int f = (first + k) % RawFieldCount;
            if (names[size_t(f)] == name) {
                Field = f;
                int index = 0;
                for (QChar d : digits)
                    index = index * 10 + (d.unicode() - u'0');
                Index = index;
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Bodies are the texts of the raw-value sections in file order. On failure Error is set and false
// is returned; a cancel returns true with Cancelled set and no values; otherwise Values holds
// exactly Count records.
bool ReadRawValues(const std::vector<QStringView> &Bodies, const QString &FileName, TProgressSink *Progress,
                   const QString &ProgressText, TRawValuesRead &Result, QString &Error)
{
    // Reset first, so every early return leaves no values from a former call.
    Result = TRawValuesRead();
    const QString section = RawValues;
    QStringView countText;
    qsizetype chars = 0;
    for (const QStringView body : Bodies) {
        chars += body.size();
        ForEachIniKey(body, [&](QStringView Key, QStringView Value) {
            if (!sameName(Key, Count))
                return true;
            // The first Count key found is used; later ones are passed over.
            countText = Value;
            return false;
        });
        if (!countText.isNull())
            break;
    }
    int count = 0;
    // A missing or empty Count reads as 0: no raw values, and success, as for a negative count.
    if (!countText.isEmpty() && !FileTextToInt(countText, count)) {
        Error = BadNumberMessage(FileName, section, Count, countText);
        return false;
    }
    if (count <= 0)
        return true;

    // Every value needs a line of at least "ValueBF0=": a count beyond that is a cut file,
    // and no more values are kept than the text can hold.
    const int possible = int(std::min<qsizetype>(count, chars / 9 + 1));
    // Example: Count 100000 in a text of 900 characters gives possible 101; the check after the
    // loop then reports record 101 missing.
    std::vector<TSchwelle> values(static_cast<size_t>(possible));
    std::vector<std::uint32_t> found(static_cast<size_t>(possible)); // one bit a field
    int nextReport = 0;
    double lastTime = 0;
    bool failed = false;
    // Starts at the last field so that the first search begins at field 0, the device code.
    int field = RawFieldCount - 1;
    for (const QStringView body : Bodies) {
        ForEachIniKey(body, [&](QStringView Key, QStringView Value) {
            int index = 0;
            // Keys of other names, and indices the text cannot hold, are passed over.
            if (!classifyRawKey(Key, field, index) || index >= possible)
                return true;
            if (Progress && index >= nextReport) {
                // Before every 50th value, with the time of the last value read.
                Progress->Progress(ProgressText + QLatin1Char(' ') + QString::number(qint64(lastTime)) +
                                       QLatin1String(" sec"),
                                   Result.Cancelled, 2, (index + 1) * 100.0 / count);
                // Example: index 0 reports and sets 50, index 73 reports and sets 100; the
                // percentage is (index + 1) * 100 / count.
                nextReport = (index / 50 + 1) * 50;
                // Returning false stops ForEachIniKey, and the loop over the bodies then breaks
                // too.
                if (Result.Cancelled)
                    return false;
            }
            std::uint32_t &bits = found[size_t(index)];
            if (bits & (1u << field))
                return true; // of repeated keys the first counts
            bits |= 1u << field;
            // An empty value still marks the field as seen and leaves the default in the record,
            // so that record does not count as missing.
            if (Value.isEmpty())
                return true;
            TSchwelle &value = values[size_t(index)];
            // A code outside 0 to 255, or text that is no number, falls through to the error
            // below.
            if (field == 0) {
                int device = 0;
                if (FileTextToInt(Value, device) && device >= 0 && device <= 255) {
                    value.Device = std::uint8_t(device);
                    return true;
                }
            } else if (FileTextToFloat(Value, value.*RawKeys[field - 1].Float)) {
                if (field == 1)
                    lastTime = value.Zeit;
                return true;
            }
            // The key is rebuilt as written, for example "ValueHF12".
            Error =
                BadNumberMessage(FileName, section,
                                 (field == 0 ? RawDeviceKey : RawKeys[field - 1].Key) + QString::number(index), Value);
            failed = true;
            return false;
        });
        if (failed || Result.Cancelled)
            break;
    }
    if (failed)
        return false;
    // A cancel leaves Values empty; the caller tells it from success by Cancelled.
    if (Result.Cancelled)
        return true;
    bool dayFractions = true;
    for (int i = 0; i < count; ++i) {
        // Each index below Count needs at least one field seen; an index at or past possible
        // cannot have been read.
        if (i >= possible || found[size_t(i)] == 0) {
            Error = MissingRecordMessage(FileName, section, count, i);
            return false;
        }
        // This stays true only while every time lies in [0, 1); the times are then multiplied by
        // SecondsPerDay, so a stored 0,5 becomes half a day in seconds.
        dayFractions = dayFractions && values[size_t(i)].Zeit >= 0 && values[size_t(i)].Zeit < 1;
    }
    // Old files stored raw times as day fractions, all of them below 1. A file in seconds
    // keeps a value taken in its first second (a breath at 0,8 s is no day fraction).
    if (dayFractions)
        for (TSchwelle &value : values)
            value.Zeit *= SecondsPerDay;
    // Past the loop above, possible equals count, so values has one record per index.
    Result.Values = std::move(values);
    return true;
}
