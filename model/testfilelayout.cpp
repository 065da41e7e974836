// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/testfilelayout.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QSysInfo>
#include <algorithm>

namespace {

enum class TBom { None, Utf8, Utf16LE, Utf16BE };

TBom bomOf(const QByteArray &Bytes)
{
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        return TBom::Utf8;
    if (Bytes.startsWith("\xFF\xFE"))
        return TBom::Utf16LE;
    if (Bytes.startsWith("\xFE\xFF"))
        return TBom::Utf16BE;
    return TBom::None;
}

// Length of Bytes up to and including the last line break (whole code units for UTF-16).
qsizetype completeLinesLength(const QByteArray &Bytes)
{
    const TBom bom = bomOf(Bytes);
    if (bom == TBom::Utf16LE || bom == TBom::Utf16BE) {
        // low is where the low byte sits inside a code unit. The scan walks back from the last
        // whole unit, so an odd trailing byte is ignored, and it stops before index 2, so the mark
        // is never taken for a break. A unit counts only when its high byte is zero. Example LE:
        // FF FE 61 00 0A 00 62 (7 bytes) starts at 4, finds LF there and returns 6.
        const int low = bom == TBom::Utf16LE ? 0 : 1;
        for (qsizetype i = (Bytes.size() & ~qsizetype(1)) - 2; i >= 2; i -= 2) {
            const char c = Bytes.at(i + low);
            if (Bytes.at(i + 1 - low) == 0 && (c == '\n' || c == '\r'))
                return i + 2;
        }
        // No break after the mark means no complete line, and not even the mark is kept.
        return 0;
    }
    // For 8-bit and UTF-8 text any CR or LF byte ends a line; a UTF-8 mark stays inside the
    // length.
    for (qsizetype i = Bytes.size() - 1; i >= 0; --i)
        if (Bytes.at(i) == '\n' || Bytes.at(i) == '\r')
            return i + 1;
    return 0;
}

} // namespace

// FText may view FBytes' own data (little-endian UTF-16), so the bytes are kept as a member for
// the life of the layout.
TIniLayout::TIniLayout(const QByteArray &Bytes) : FBytes(Bytes)
{
    switch (bomOf(Bytes)) {
    case TBom::Utf16LE:
    case TBom::Utf16BE: {
        // FBom and FUnit make byteOffset 2 + 2 × text offset. An odd last byte is half a
        // character: with 9 bytes, units is 3, bytes 2 to 7 are text and byte 8 is dropped.
        FBom = 2;
        FUnit = 2;
        FCutInCharacter = (Bytes.size() % 2) != 0;
        const qsizetype units = (Bytes.size() - 2) / 2;
        const bool little = bomOf(Bytes) == TBom::Utf16LE;
        // Reading the bytes as char16_t in place needs 2-byte alignment and a little-endian
        // machine; every other case decodes a copy.
        const bool aligned = (reinterpret_cast<quintptr>(FBytes.constData()) % alignof(char16_t)) == 0;
        if (little && aligned && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            // The file already is the text: no copy of a file with tens of thousands of values.
            FText = QStringView(reinterpret_cast<const char16_t *>(FBytes.constData() + 2), units);
        } else {
            QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
            FDecoded = decoder.decode(QByteArrayView(FBytes).sliced(2, units * 2));
            FText = FDecoded;
        }
        break;
    }
    case TBom::Utf8:
        // Decoded as Latin-1, not UTF-8, so each byte stays one character and byteOffset (unit 1)
        // maps text offsets back to bytes exactly.
        FBom = 3;
        FDecoded = QString::fromLatin1(QByteArrayView(FBytes).sliced(3));
        FText = FDecoded;
        break;
    case TBom::None:
        FDecoded = QString::fromLatin1(FBytes);
        FText = FDecoded;
        break;
    }
    scan();
}

void TIniLayout::scan()
{
    // Only lines that start with "[" can open a section; the others are passed over without
    // being cut out and trimmed (a file is mostly raw-value lines).
    const QChar *data = FText.data();
    const qsizetype size = FText.size();
    qsizetype pos = 0;
    while (pos < size) {
        const qsizetype begin = pos;
        // Leading blanks are skipped, but not a line break, so an empty line cannot carry the test
        // on into the next line's "[".
        while (pos < size && data[pos] != u'\n' && data[pos] != u'\r' && data[pos].isSpace())
            ++pos;
        const bool candidate = pos < size && data[pos] == u'[';
        // Line breaks are below every printable character: one comparison for most.
        while (pos < size && (data[pos].unicode() > u'\r' || (data[pos] != u'\n' && data[pos] != u'\r')))
            ++pos;
        const qsizetype end = pos;
        // CR LF, a lone CR and a lone LF each end one line.
        if (pos < size && data[pos] == u'\r')
            ++pos;
        if (pos < size && data[pos] == u'\n')
            ++pos;
        if (!candidate)
            continue;
        // A line such as "[a" is no section line and stays part of the body before it.
        const QStringView line = TrimmedView(QStringView(data + begin, end - begin));
        if (!IsIniSectionLine(line))
            continue;
        // The previous section ends where this line begins, so the spans follow each other without
        // gaps; text before the first section belongs to none.
        if (!FSections.empty())
            FSections.back().End = begin;
        TIniSectionSpan span;
        // "[ Raw Values ]" gives "raw values". A repeated name gets a span of its own.
        span.Name = line.mid(1, line.size() - 2).trimmed().toString().toLower();
        span.LineBegin = begin;
        span.BodyBegin = pos;
        span.End = size;
        FSections.push_back(std::move(span));
    }
}

QStringView TIniLayout::Body(const TIniSectionSpan &Span) const
{
    return FText.mid(Span.BodyBegin, Span.End - Span.BodyBegin);
}

// Names are stored lower-cased, so LowerName must be lower-cased too to match.
bool TIniLayout::HasSection(const QString &LowerName) const
{
    return std::any_of(FSections.begin(), FSections.end(),
                       [&](const TIniSectionSpan &S) { return S.Name == LowerName; });
}

bool TIniLayout::EndsWithLineBreak() const
{
    // Trailing blanks after the last break are no cut line.
    qsizetype i = FText.size();
    // Example: "a=1\n  " reaches the break once the blanks are passed (true), "a=1" does not
    // (false); an empty text is true.
    while (i > 0 && FText[i - 1] != u'\n' && FText[i - 1] != u'\r' && FText[i - 1].isSpace())
        --i;
    return i == 0 || FText[i - 1] == u'\n' || FText[i - 1] == u'\r';
}

QByteArray TIniLayout::SectionBytes(const std::function<bool(const QString &)> &Keep) const
{
    // The mark leads, so the result decodes as the whole file did. Sections Keep refuses, and text
    // before the first section, are left out; byteOffset turns text offsets back into byte
    // positions.
    QByteArray result = FBytes.left(FBom);
    for (const TIniSectionSpan &span : FSections) {
        if (!Keep(span.Name))
            continue;
        const qsizetype begin = byteOffset(span.LineBegin);
        result.append(QByteArrayView(FBytes).sliced(begin, byteOffset(span.End) - begin));
    }
    return result;
}

QByteArray ReadIniUpToSections(QIODevice &Device, const QStringList &LowerNames)
{
    QByteArray bytes;
    // The chunk grows fourfold each round (16 KiB, 64 KiB, 256 KiB, ...), so a long head needs few
    // rescans of everything read so far.
    qint64 chunk = 16 * 1024;
    for (;;) {
        const QByteArray more = Device.read(chunk);
        bytes += more;
        // On a short read or at the device's end, everything read is returned, a cut last line
        // included.
        const bool atEnd = more.size() < chunk || Device.atEnd();
        if (atEnd)
            return bytes;
        // Only complete lines are scanned, so a section line cut in the middle is not taken for
        // anything.
        const QByteArray lines = bytes.left(completeLinesLength(bytes));
        const TIniLayout layout(lines);
        const auto &sections = layout.Sections();
        const bool complete = std::all_of(LowerNames.begin(), LowerNames.end(), [&](const QString &Name) {
            const auto found = std::find_if(sections.begin(), sections.end(),
                                            [&](const TIniSectionSpan &S) { return S.Name == Name; });
            // Only the first span of a name is looked at, and another span must follow it. An
            // empty LowerNames is complete after the first chunk.
            return found != sections.end() && found + 1 != sections.end();
        });
        // The bytes after the last break, though already read from Device, are dropped.
        if (complete)
            return lines;
        chunk *= 4;
    }
}
