// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the sections of an ini file lie, found without parsing a single value. The test file
// reader hands the small sections to TIniFile and reads the raw values itself, and a
// header-only read stops once the sections it needs have gone by. Lines and sections are
// recognised exactly as TIniFile does: lines end at CR or LF and are trimmed, "[name]"
// opens a section, a repeated section continues the first.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

class QIODevice;

struct TIniSectionSpan
{
    QString Name;            // trimmed and lower-cased
    qsizetype LineBegin = 0; // the "[...]" line, as an offset into Text()
    qsizetype BodyBegin = 0; // the line after it
    qsizetype End = 0;       // the next section's line, or the end of the text
};

class TIniLayout
{
public:
    explicit TIniLayout(const QByteArray &Bytes);

    // The text that was scanned: the file decoded far enough to find sections, keys and
    // numbers (8-bit files byte for byte, so only ASCII is exact; UTF-16 as it is).
    QStringView Text() const { return FText; }
    const std::vector<TIniSectionSpan> &Sections() const { return FSections; }
    QStringView Body(const TIniSectionSpan &Span) const;
    bool HasSection(const QString &LowerName) const;
    // A UTF-16 file with an odd number of bytes was cut off.
    bool CutInCharacter() const { return FCutInCharacter; }
    // The text is empty or its last line ends with a line break.
    bool EndsWithLineBreak() const;
    // The byte-order mark and the bytes of the sections Keep accepts, in file order: an ini
    // file of its own for TIniFile::LoadFromBytes, decoded as the whole file would be.
    QByteArray SectionBytes(const std::function<bool(const QString &LowerName)> &Keep) const;

private:
    qsizetype byteOffset(qsizetype TextOffset) const { return FBom + TextOffset * FUnit; }
    void scan();

    QByteArray FBytes;
    QString FDecoded;
    QStringView FText;
    int FBom = 0;
    int FUnit = 1;
    bool FCutInCharacter = false;
    std::vector<TIniSectionSpan> FSections;
};

// QStringView::trimmed, inline: the readers trim three times a line.
inline QStringView TrimmedView(QStringView Text)
{
    const QChar *begin = Text.data();
    const QChar *end = begin + Text.size();
    while (begin < end && begin->isSpace())
        ++begin;
    while (end > begin && (end - 1)->isSpace())
        --end;
    return QStringView(begin, end - begin);
}

// A "[name]" line.
inline bool IsIniSectionLine(QStringView Line)
{
    return Line.size() >= 2 && Line.front() == u'[' && Line.back() == u']';
}

// Calls KeyValue for every "key=value" line of Text (a section body), key and value trimmed,
// skipping lines without "=" or with an empty key, as TIniFile does; stops when KeyValue
// returns false.
template <typename F> void ForEachIniKey(QStringView Text, F &&KeyValue)
{
    // One pass a line for its end and its "=": the raw values of a file are most of its lines.
    const QChar *p = Text.data();
    const QChar *const end = p + Text.size();
    while (p < end) {
        const QChar *begin = p;
        const QChar *eq = nullptr;
        for (; p < end; ++p) {
            const char16_t c = p->unicode();
            if (c > u'\r') {
                if (c == u'=' && !eq)
                    eq = p;
            } else if (c == u'\n' || c == u'\r') {
                break;
            }
        }
        const QStringView line = TrimmedView(QStringView(begin, p - begin));
        if (p < end && *p == u'\r')
            ++p;
        if (p < end && *p == u'\n')
            ++p;
        if (!eq || line.front() == u';' || IsIniSectionLine(line))
            continue;
        const QStringView key = TrimmedView(QStringView(line.data(), eq - line.data()));
        const QStringView value = TrimmedView(QStringView(eq + 1, line.data() + line.size() - (eq + 1)));
        if (!key.isEmpty() && !KeyValue(key, value))
            return;
    }
}

// Reads Device from its current position only as far as the sections named (lower-cased)
// need: each found one is complete once a later section starts; at the end of the device
// everything has been read. Returns the bytes read, cut after the last complete line.
QByteArray ReadIniUpToSections(QIODevice &Device, const QStringList &LowerNames);
