#include "model/testfileparse.h"

#include "frame/progress.h"
#include "frame/translate.h"
#include "model/testfilekeys.h"
#include "model/testfilelayout.h"

#include <QDir>
#include <algorithm>
#include <array>
#include <limits>
#include <charconv>
#include <string>

bool FileTextToFloat(QStringView Text, double &Value)
{
    Text = Text.trimmed();
    const qsizetype n = Text.size();
    qsizetype i = 0;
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
    if (digits == 0)
        return false;
    double value = 0;
    const auto result = std::from_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (result.ec != std::errc() || result.ptr != buffer.data() + buffer.size())
        return false;
    Value = value;
    return true;
}

bool FileTextToInt(QStringView Text, int &Value)
{
    Text = Text.trimmed();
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
        if (value > qint64(1) << 31)
            return false;
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    Value = int(value);
    return true;
}

namespace {
QString shown(const QString &FileName)
{
    return QDir::toNativeSeparators(FileName);
}
} // namespace

QString BadNumberMessage(const QString &FileName, const QString &Section, const QString &Key, QStringView Text)
{
    return Translate(QStringLiteral("Die Datei \"%1\" ist beschädigt: [%2] %3=\"%4\" ist keine gültige Zahl."),
                     QStringLiteral("TestFile_BadNumber"))
        .arg(shown(FileName), Section, Key, Text.left(80).toString());
}

QString MissingRecordMessage(const QString &FileName, const QString &Section, int Count, int Index)
{
    return Translate(QStringLiteral("Die Datei \"%1\" ist unvollständig: [%2] nennt %3 Einträge, Eintrag %4 fehlt."),
                     QStringLiteral("TestFile_RecordMissing"))
        .arg(shown(FileName), Section, QString::number(Count), QString::number(Index));
}

QString MissingSectionMessage(const QString &FileName, const QString &Section)
{
    return Translate(QStringLiteral("Die Datei \"%1\" ist unvollständig: der Abschnitt [%2] fehlt."),
                     QStringLiteral("TestFile_SectionMissing"))
        .arg(shown(FileName), Section);
}

QString CutLineMessage(const QString &FileName)
{
    return Translate(QStringLiteral("Die Datei \"%1\" ist unvollständig: sie endet mitten in einer Zeile."),
                     QStringLiteral("TestFile_CutLine"))
        .arg(shown(FileName));
}

QString NotATestMessage(const QString &FileName)
{
    return Translate(QStringLiteral("Die Datei \"%1\" ist keine Testdatei."), QStringLiteral("TestFile_NotATest"))
        .arg(shown(FileName));
}

namespace {

using namespace TestFileKeys;

constexpr int RawFieldCount = RawKeyCount + 1; // the device code, then the floats
using TRawFields = std::array<QStringView, RawFieldCount>;

struct TRawEntry
{
    int Index;
    int Field;
    QStringView Value;
};

// The name of raw field f after the common "Value" prefix.
QLatin1String fieldSuffix(int Field)
{
    const QLatin1String key = Field == 0 ? RawDeviceKey : RawKeys[Field - 1].Key;
    return key.sliced(5);
}

// "ValueHF12" -> field of "HF", index 12. Digits must be written as the writer writes them
// (no leading zeros), as a key lookup by name would require.
bool classifyRawKey(QStringView Key, int &Field, int &Index)
{
    if (Key.size() < 7 || !Key.startsWith(QLatin1String("Value"), Qt::CaseInsensitive))
        return false;
    const QStringView rest = Key.sliced(5);
    qsizetype digitsAt = rest.size();
    while (digitsAt > 0 && rest[digitsAt - 1].isDigit() && rest[digitsAt - 1].unicode() < 128)
        --digitsAt;
    // A name may end in a digit itself ("VO2"): try the split one digit later too.
    for (qsizetype split = digitsAt; split < rest.size() && split <= digitsAt + 1; ++split) {
        const QStringView digits = rest.sliced(split);
        if (digits.size() > 9 || (digits.size() > 1 && digits[0] == u'0'))
            continue;
        const QStringView name = rest.left(split);
        for (int f = 0; f < RawFieldCount; ++f) {
            if (name.compare(fieldSuffix(f), Qt::CaseInsensitive) == 0) {
                Field = f;
                Index = digits.toInt();
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool ReadRawValues(const std::vector<QStringView> &Bodies, const QString &FileName, TProgressSink *Progress,
                   const QString &ProgressText, TRawValuesRead &Result, QString &Error)
{
    Result = TRawValuesRead();
    const QString section = RawValues;
    QStringView countText;
    std::vector<TRawEntry> entries;
    for (const QStringView body : Bodies) {
        ForEachIniKey(body, [&](QStringView Key, QStringView Value) {
            int field = 0, index = 0;
            if (classifyRawKey(Key, field, index))
                entries.push_back({index, field, Value});
            else if (countText.isNull() && Key.compare(Count, Qt::CaseInsensitive) == 0)
                countText = Value;
        });
    }

    int count = 0;
    if (!countText.isEmpty() && !FileTextToInt(countText, count)) {
        Error = BadNumberMessage(FileName, section, Count, countText);
        return false;
    }
    if (count <= 0)
        return true;
    // Every value has at least one key, so a count beyond the keys means the file was cut.
    if (size_t(count) > entries.size()) {
        std::vector<bool> present(entries.size() + 1);
        for (const TRawEntry &entry : entries)
            if (size_t(entry.Index) < present.size())
                present[size_t(entry.Index)] = true;
        const auto missing = std::find(present.begin(), present.end(), false) - present.begin();
        Error = MissingRecordMessage(FileName, section, count, int(missing));
        return false;
    }
    std::vector<TRawFields> fields(static_cast<size_t>(count));
    for (const TRawEntry &entry : entries)
        if (entry.Index < count && fields[size_t(entry.Index)][size_t(entry.Field)].isNull())
            fields[size_t(entry.Index)][size_t(entry.Field)] = entry.Value;

    Result.Values.reserve(size_t(count));
    bool cancelled = false;
    for (int i = 0; i < count; ++i) {
        if (Progress && i % 50 == 0) {
            const double lastTime = Result.Values.empty() ? 0 : Result.Values.back().Zeit;
            Progress->Progress(ProgressText + QLatin1Char(' ') + QString::number(qint64(lastTime)) +
                                   QLatin1String(" sec"),
                               cancelled, 2, (i + 1) * 100.0 / count);
            if (cancelled) {
                Result.Values.clear();
                Result.Cancelled = true;
                return true;
            }
        }
        const TRawFields &record = fields[size_t(i)];
        bool any = false;
        for (const QStringView &v : record)
            any = any || !v.isNull();
        if (!any) {
            Error = MissingRecordMessage(FileName, section, count, i);
            return false;
        }
        TSchwelle value;
        if (!record[0].isEmpty()) {
            int device = 0;
            if (!FileTextToInt(record[0], device) || device < 0 || device > 255) {
                Error = BadNumberMessage(FileName, section, RawDeviceKey + QString::number(i), record[0]);
                return false;
            }
            value.Device = std::uint8_t(device);
        }
        for (int f = 1; f < RawFieldCount; ++f) {
            const QStringView text = record[size_t(f)];
            if (text.isEmpty())
                continue;
            if (!FileTextToFloat(text, value.*RawKeys[f - 1].Float)) {
                Error = BadNumberMessage(FileName, section, RawKeys[f - 1].Key + QString::number(i), text);
                return false;
            }
        }
        // Old files stored raw times as day fractions.
        if (value.Zeit < 1)
            value.Zeit *= 86400;
        Result.Values.push_back(value);
    }
    return true;
}
