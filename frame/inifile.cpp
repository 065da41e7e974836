// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/inifile.h"

#include "frame/displayformats.h"
#include "frame/inputfile.h"
#include "frame/numbers.h"
#include "frame/safewrite.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>

namespace {

// Stands for a line break inside a stored value; ReadString turns each marker into "\n", so an
// escaped CR LF comes back as a single LF.
const QString crlfMark = QStringLiteral("<CRLF>");

// Windows-1252 characters at 0x80..0x9F (0 = unassigned, kept as the Latin-1 control).
const char16_t cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Files written on Windows without a byte-order mark are in the ANSI code page.
QString decodeWindowsAnsi(const QByteArray &Bytes)
{
    // One UTF-16 unit per byte, so the text is allocated once at its final size and filled through
    // a raw pointer.
    QString text(Bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : Bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes outside 0x80..0x9F, and unassigned ones inside that range, keep their own value as
        // the code point.
        char16_t u = b;
        if (b >= 0x80 && b <= 0x9F && cp1252High[b - 0x80] != 0)
            u = cp1252High[b - 0x80];
        *out++ = QChar(u);
    }
    return text;
}

QString decode(const QByteArray &Bytes, bool AutoEncoding)
{
    // True when Bytes begins with the Size bytes of Mark; the size check keeps std::equal from
    // reading past a short buffer.
    auto starts = [&](const char *Mark, int Size) {
        return Bytes.size() >= Size && std::equal(Mark, Mark + Size, Bytes.constData());
    };
    if (AutoEncoding) {
        if (starts("\xEF\xBB\xBF", 3))
            return QStringDecoder(QStringDecoder::Utf8).decode(QByteArrayView(Bytes).sliced(3));
        if (starts("\xFF\xFE", 2))
            return QStringDecoder(QStringDecoder::Utf16LE).decode(QByteArrayView(Bytes).sliced(2));
        if (starts("\xFE\xFF", 2))
            return QStringDecoder(QStringDecoder::Utf16BE).decode(QByteArrayView(Bytes).sliced(2));
        // A stateless decoder also reports a sequence cut off at the end as an error; any error
        // makes the whole text decode again through decodeWindowsAnsi instead of keeping
        // replacement characters.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(Bytes);
        if (!utf8.hasError())
            return text;
        return decodeWindowsAnsi(Bytes);
    }
    // Without AutoEncoding only a UTF-8 byte-order mark is skipped; any other leading bytes are
    // decoded as UTF-8 with the rest.
    const QByteArrayView view = starts("\xEF\xBB\xBF", 3) ? QByteArrayView(Bytes).sliced(3) : QByteArrayView(Bytes);
    return QStringDecoder(QStringDecoder::Utf8).decode(view);
}

QString escapeLineBreaks(const QString &Value)
{
    if (!Value.contains(QLatin1Char('\n')) && !Value.contains(QLatin1Char('\r')))
        return Value;
    QString result = Value;
    // CR LF is replaced first so it becomes one marker, not two: "a\r\nb" becomes "a<CRLF>b".
    result.replace(QLatin1String("\r\n"), crlfMark);
    result.replace(QLatin1Char('\n'), crlfMark);
    result.replace(QLatin1Char('\r'), crlfMark);
    return result;
}

QString numberText(double Value, int Format, int Precision, int Digits)
{
    // Shortest text that reads back as the same double: 0.1 gives "0.1".
    if (Format == 0 && Precision == 0)
        return QString::number(Value, 'g', QLocale::FloatingPointShortest);
    // A Precision of 0 means 15 significant digits; 'E' counts digits after the point, so format 1
    // passes one less: 1.2345 gives "1.23450000000000E+00".
    const int precision = Precision > 0 ? Precision : 15;
    switch (Format) {
    case 1:
        return QString::number(Value, 'E', precision - 1);
    case 2:
        return QString::number(Value, 'f', Digits);
    case 3: {
        QLocale c = QLocale::c(); // "," thousands, "." decimal
        // The C locale omits group separators by default; clearing the options writes them, so
        // 1234.5 with Digits 2 gives "1,234.50".
        c.setNumberOptions(QLocale::NumberOptions());
        return c.toString(Value, 'f', Digits);
    }
    default:
        return QString::number(Value, 'g', precision);
    }
}

} // namespace

TIniFile::TNameKey::TNameKey(const QString &Text) : Name(Text)
{
    // FNV-1a over case-folded UTF-16 units, started from the process's hash seed.
    quint64 hash = 0xcbf29ce484222325ULL ^ quint64(QHashSeed::globalSeed());
    for (QChar c : Name) {
        char16_t u = c.unicode();
        // ASCII letters are lowered directly and the rest are case-folded, so "Key" and "KEY" feed
        // the same units into the hash, in step with the case-insensitive operator==.
        if (u < 0x80) {
            if (u >= 'A' && u <= 'Z')
                u += 'a' - 'A';
        } else {
            u = QChar::toCaseFolded(u);
        }
        hash = (hash ^ u) * 0x100000001b3ULL;
    }
    // Mixes the high bits into the low ones before narrowing to size_t.
    Hash = size_t(hash ^ (hash >> 29));
}

TIniFile::TIniFile(const QString &FileName, bool AutoEncoding) : FFileName(FileName)
{
    if (FileName.isEmpty())
        return;
    // Only a regular file of sensible size: a device or a pipe reads as an empty file.
    QByteArray bytes;
    // When the read fails, the ini stays empty and unmodified and keeps its FileName, so the
    // destructor writes nothing.
    if (ReadInputFile(FileName, bytes))
        LoadFromBytes(bytes, AutoEncoding);
}

TIniFile::~TIniFile()
{
    // Only a modified ini with a name is written; one that was only loaded and read is left
    // untouched.
    if (FModified && !FFileName.isEmpty())
        UpdateFile();
}

QString TIniFile::FileName() const
{
    return FFileName;
}

void TIniFile::SetFileName(const QString &FileName)
{
    // Setting the same name again changes nothing; a different name makes the next UpdateFile or
    // the destructor write the whole content there.
    if (FileName != FFileName)
        FModified = true;
    FFileName = FileName;
}

bool TIniFile::Modified() const
{
    return FModified;
}

QString TIniFile::AsText() const
{
    // The first pass only estimates the length (key, "=", value and CR LF per entry) so the text
    // grows without reallocating; deleted entries still count, which only overestimates.
    qsizetype size = 0;
    for (const auto &section : FSections)
        for (const TEntry &entry : section->Entries)
            size += entry.Key.size() + entry.Value.size() + 3;
    QString text;
    text.reserve(size + 8 * qsizetype(FSections.size()) + 64);
    for (const auto &section : FSections) {
        // Erased sections stay in FSections as empty placeholders until they are compacted, so
        // they must be skipped here.
        if (section->Deleted)
            continue;
        text += QLatin1Char('[') + section->Name + QLatin1String("]\r\n");
        for (const TEntry &entry : section->Entries)
            if (!entry.Deleted)
                text += entry.Key + QLatin1Char('=') + entry.Value + QLatin1String("\r\n");
        // A blank line follows every section, the last one included.
        text += QLatin1String("\r\n");
    }
    return text;
}

void TIniFile::SetAsText(const QString &Text)
{
    // Clear sets FModified only when sections existed; setting it afterwards means even an empty
    // text counts as a change.
    Clear();
    parseText(Text);
    FModified = true;
}

QByteArray TIniFile::ToBytes() const
{
    // The file is always written as UTF-16 LE behind a byte-order mark, which decode recognises on
    // the next load when AutoEncoding is on.
    return QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(AsText());
}

void TIniFile::LoadFromBytes(const QByteArray &Bytes, bool AutoEncoding)
{
    // Clear may set FModified, so the earlier flag is saved and restored around the parse.
    const bool modified = FModified;
    Clear();
    parseText(decode(Bytes, AutoEncoding));
    FModified = modified;
}

// Lines are trimmed; ";" starts a comment; "[name]" opens a section (a repeated section
// continues the first one); "key=value" splits at the first "="; lines without "=", with an
// empty key or before the first section are ignored; of repeated keys the first one counts.
void TIniFile::parseText(QStringView Text)
{
    // Stays null until the first section header, so key lines before it are dropped.
    TSection *current = nullptr;
    qsizetype pos = 0;
    const qsizetype size = Text.size();
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && Text[end] != QLatin1Char('\n') && Text[end] != QLatin1Char('\r'))
            ++end;
        const QStringView line = Text.mid(pos, end - pos).trimmed();
        pos = end;
        // A break is CR LF, LF or a lone CR and is consumed as one, so "a\r\nb" yields two lines
        // with no empty line between them.
        if (pos < size && Text[pos] == QLatin1Char('\r'))
            ++pos;
        if (pos < size && Text[pos] == QLatin1Char('\n'))
            ++pos;
        if (line.isEmpty() || line.front() == QLatin1Char(';'))
            continue;
        // A line like "[x" without the closing bracket is not a header; it goes on as a possible
        // key line.
        if (line.front() == QLatin1Char('[') && line.back() == QLatin1Char(']')) {
            // sectionFor returns the existing section for a repeated header, so later keys under
            // it are appended to that section.
            current = &sectionFor(line.mid(1, line.size() - 2).trimmed().toString());
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!current || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toString();
        if (key.isEmpty())
            continue;
        const TNameKey name(key);
        // A key already present is skipped: after "a=1", a later "A=2" is ignored and 1 stays.
        if (current->Index.contains(name))
            continue;
        current->Index.insert(name, int(current->Entries.size()));
        // The value is everything after the first "=", trimmed: " k = a=b " stores key "k" and
        // value "a=b".
        current->Entries.push_back(TEntry{key, line.mid(eq + 1).trimmed().toString()});
    }
}

bool TIniFile::UpdateFile(QString *Error)
{
    // An ini held in memory only has no file to write; the write refuses it without the bytes.
    if (!SafeWriteFile(FFileName, FFileName.isEmpty() ? QByteArray() : ToBytes(), Error))
        return false;
    // The flag is cleared only after a successful write, so after a failed one the destructor
    // tries again.
    FModified = false;
    return true;
}

TIniFile::TSection *TIniFile::findSection(const QString &Section)
{
    // Names are trimmed before the lookup, as sectionFor trims them when it creates a section, so
    // " Main " finds "Main".
    const auto it = FSectionIndex.constFind(TNameKey(Section.trimmed()));
    return it == FSectionIndex.constEnd() ? nullptr : FSections[*it].get();
}

const TIniFile::TSection *TIniFile::findSection(const QString &Section) const
{
    const auto it = FSectionIndex.constFind(TNameKey(Section.trimmed()));
    return it == FSectionIndex.constEnd() ? nullptr : FSections[*it].get();
}

TIniFile::TSection &TIniFile::sectionFor(const QString &Section)
{
    if (TSection *found = findSection(Section))
        return *found;
    // Each section is held through unique_ptr, so references returned here stay valid while
    // FSections grows.
    auto section = std::make_unique<TSection>();
    section->Name = Section.trimmed();
    // The index records the position the section takes once it is appended to FSections.
    FSectionIndex.insert(TNameKey(section->Name), int(FSections.size()));
    FSections.push_back(std::move(section));
    return *FSections.back();
}

const QString *TIniFile::rawValue(const QString &Section, const QString &Ident) const
{
    const TSection *section = findSection(Section);
    if (!section)
        return nullptr;
    const auto it = section->Index.constFind(TNameKey(Ident.trimmed()));
    // The pointer refers into the section's Entries; callers read it at once, before anything
    // changes that section.
    return it == section->Index.constEnd() ? nullptr : &section->Entries[*it].Value;
}

void TIniFile::setRawValue(const QString &Section, const QString &Ident, const QString &Value)
{
    // A blank key is ignored, as parseText ignores it, so it never reaches a written file; in that
    // case no section is created either.
    const QString key = Ident.trimmed();
    if (key.isEmpty())
        return;
    const QString value = Value.trimmed();
    TSection &section = sectionFor(Section);
    const TNameKey name(key);
    const auto it = section.Index.constFind(name);
    if (it != section.Index.constEnd()) {
        QString &stored = section.Entries[*it].Value;
        // Writing the value already stored leaves FModified as it is, so saving unchanged settings
        // does not force a write.
        if (stored != value) {
            stored = value;
            FModified = true;
        }
        return;
    }
    section.Index.insert(name, int(section.Entries.size()));
    section.Entries.push_back(TEntry{key, value});
    FModified = true;
}

QString TIniFile::ReadString(const QString &Section, const QString &Ident, const QString &Default) const
{
    const QString *value = rawValue(Section, Ident);
    if (!value)
        return Default;
    // Values without the marker are returned as they are, with no replacement pass.
    if (!value->contains(crlfMark))
        return *value;
    QString result = *value;
    result.replace(crlfMark, QStringLiteral("\n"));
    return result;
}

void TIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    setRawValue(Section, Ident, escapeLineBreaks(Value));
}

int TIniFile::ReadInteger(const QString &Section, const QString &Ident, int Default) const
{
    const QString *value = rawValue(Section, Ident);
    int result = Default;
    // A missing key, or text that TryStrToInt rejects, gives Default.
    return value && TryStrToInt(*value, result) ? result : Default;
}

void TIniFile::WriteInteger(const QString &Section, const QString &Ident, int Value)
{
    setRawValue(Section, Ident, QString::number(Value));
}

bool TIniFile::ReadBool(const QString &Section, const QString &Ident, bool Default) const
{
    const QString *value = rawValue(Section, Ident);
    if (!value)
        return Default;
    int number = 0;
    // Numbers come first, so "2" and "-1" read as true and "0" as false; then true/yes and
    // false/no in any case; anything else gives Default.
    if (TryStrToInt(*value, number))
        return number != 0;
    const QString text = value->toLower();
    if (text == QLatin1String("true") || text == QLatin1String("yes"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("no"))
        return false;
    return Default;
}

void TIniFile::WriteBool(const QString &Section, const QString &Ident, bool Value)
{
    setRawValue(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TIniFile::ReadFloat(const QString &Section, const QString &Ident, double Default) const
{
    const QString *value = rawValue(Section, Ident);
    double result = Default;
    // A missing key, or text that TryStrToFloat rejects after NormalizeDecimal, gives Default.
    return value && TryStrToFloat(NormalizeDecimal(*value), result) ? result : Default;
}

void TIniFile::WriteFloat(const QString &Section, const QString &Ident, double Value)
{
    setRawValue(Section, Ident, FloatToFileStr(Value));
}

void TIniFile::WriteStrings(const QString &Section, const QString &Ident, const QStringList &Value)
{
    // The old count is read before it is overwritten, so the surplus lines can be removed: writing
    // 2 lines over 5 deletes _L3 to _L5.
    const int oldCount = ReadInteger(Section, Ident + QLatin1String("_Lines"), 0);
    // Removes any plain key of the same name, which ReadStrings would otherwise fall back to when
    // the count is 0.
    DeleteKey(Section, Ident);
    WriteInteger(Section, Ident + QLatin1String("_Lines"), int(Value.size()));
    for (int n = 1; n <= Value.size(); ++n)
        WriteString(Section, Ident + QLatin1String("_L") + QString::number(n), Value.at(n - 1));
    for (int n = int(Value.size()) + 1; n <= oldCount; ++n)
        DeleteKey(Section, Ident + QLatin1String("_L") + QString::number(n));
}

void TIniFile::WriteStrings(const QString &Section, const QString &Ident, const QString &ValueAsString)
{
    // An empty text splits into one empty line, so it is stored with _Lines=1.
    WriteStrings(Section, Ident, ValueAsString.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))));
}

void TIniFile::ReadStrings(const QString &Section, const QString &Ident, QStringList &Value) const
{
    Value.clear();
    const int count = ReadInteger(Section, Ident + QLatin1String("_Lines"), 0);
    for (int n = 1; n <= count; ++n)
        Value << ReadString(Section, Ident + QLatin1String("_L") + QString::number(n), QString());
    // With no count, or a count of 0 or less, the plain key is read as a single line; when that
    // key is also missing, the list holds one empty string rather than none.
    if (count <= 0)
        Value << ReadString(Section, Ident, QString());
}

void TIniFile::WriteMultiLineString(const QString &Section, const QString &Ident, const QString &Value)
{
    QStringList lines = Value.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // Empty lines are dropped, so "a\n\nb" is stored, and read back, as "a\nb".
    lines.removeAll(QString());
    WriteStrings(Section, Ident, lines);
}

QString TIniFile::ReadMultiLineString(const QString &Section, const QString &Ident, const QString &Default) const
{
    // Default is returned only when neither the plain key nor its _Lines count exists.
    if (!ValueExists(Section, Ident) && !ValueExists(Section, Ident + QLatin1String("_Lines")))
        return Default;
    QStringList lines;
    ReadStrings(Section, Ident, lines);
    return lines.join(QLatin1Char('\n'));
}

void TIniFile::WriteFont(const QString &Section, const QString &Ident, const TStoredFont &Font)
{
    WriteString(Section, Ident + QLatin1String("_Name"), Font.Name);
    WriteInteger(Section, Ident + QLatin1String("_Size"), Font.Size);
    WriteInteger(Section, Ident + QLatin1String("_Height"), Font.Height);
    WriteInteger(Section, Ident + QLatin1String("_Color"), Font.Color);
    WriteInteger(Section, Ident + QLatin1String("_Pitch"), Font.Pitch);
    WriteBool(Section, Ident + QLatin1String("_Style_Bold"), Font.Bold);
    WriteBool(Section, Ident + QLatin1String("_Style_Italic"), Font.Italic);
    WriteBool(Section, Ident + QLatin1String("_Style_Underline"), Font.Underline);
    WriteBool(Section, Ident + QLatin1String("_Style_StrikeOut"), Font.StrikeOut);
}

TStoredFont TIniFile::ReadFont(const QString &Section, const QString &Ident, const TStoredFont &Default) const
{
    TStoredFont font = Default;
    font.Name = ReadString(Section, Ident + QLatin1String("_Name"), font.Name);
    // A stored size clears the height from Default, so only a height stored in this file can
    // override it below.
    if (ValueExists(Section, Ident + QLatin1String("_Size"))) {
        font.Size = ReadInteger(Section, Ident + QLatin1String("_Size"), font.Size);
        font.Height = 0;
    }
    // A height in pixels (at the 96 dpi the files were written with) decides the size.
    const int height = ReadInteger(Section, Ident + QLatin1String("_Height"), 0);
    if (height != 0) {
        font.Height = height;
        // The height may be negative, and its absolute value is converted: -16 px gives 16 * 72 /
        // 96 = 12 points.
        font.Size = int(std::lround(std::abs(height) * 72.0 / 96.0));
    }
    font.Color = ReadInteger(Section, Ident + QLatin1String("_Color"), font.Color);
    font.Pitch = ReadInteger(Section, Ident + QLatin1String("_Pitch"), font.Pitch);
    font.Bold = ReadBool(Section, Ident + QLatin1String("_Style_Bold"), font.Bold);
    font.Italic = ReadBool(Section, Ident + QLatin1String("_Style_Italic"), font.Italic);
    font.Underline = ReadBool(Section, Ident + QLatin1String("_Style_Underline"), font.Underline);
    font.StrikeOut = ReadBool(Section, Ident + QLatin1String("_Style_StrikeOut"), font.StrikeOut);
    return font;
}

void TIniFile::WriteNumber(const QString &Section, const QString &Ident, double Value, int Format, int Precision,
                           int Digits)
{
    setRawValue(Section, Ident, numberText(Value, Format, Precision, Digits));
}

double TIniFile::ReadNumber(const QString &Section, const QString &Ident, double Default) const
{
    const QString *value = rawValue(Section, Ident);
    double result = Default;
    // Parsed with TryPointStrToFloat directly, without the NormalizeDecimal step that ReadFloat
    // applies.
    return value && TryPointStrToFloat(*value, result) ? result : Default;
}

void TIniFile::WriteDateTime(const QString &Section, const QString &Ident, double Value)
{
    // Stored as the plain double in its shortest general form.
    WriteNumber(Section, Ident, Value);
}

double TIniFile::ReadUniFloat(const QString &Section, const QString &Ident, double Default) const
{
    return ReadNumber(Section, Ident, Default);
}

bool TIniFile::TestSection(const QString &Section) const
{
    return findSection(Section) != nullptr;
}

bool TIniFile::ValueExists(const QString &Section, const QString &Ident) const
{
    return rawValue(Section, Ident) != nullptr;
}

int TIniFile::SectionCount() const
{
    // FSections still holds erased sections until compaction, so they are subtracted.
    return int(FSections.size()) - FDeletedSections;
}

QStringList TIniFile::Sections() const
{
    QStringList names;
    for (const auto &section : FSections)
        if (!section->Deleted)
            names << section->Name;
    return names;
}

QStringList TIniFile::SectionKeys(const QString &Section) const
{
    QStringList keys;
    if (const TSection *section = findSection(Section))
        for (const TEntry &entry : section->Entries)
            if (!entry.Deleted)
                keys << entry.Key;
    return keys;
}

QStringList TIniFile::SectionValues(const QString &Section) const
{
    QStringList lines;
    if (const TSection *section = findSection(Section))
        for (const TEntry &entry : section->Entries)
            if (!entry.Deleted)
                lines << entry.Key + QLatin1Char('=') + entry.Value;
    return lines;
}

void TIniFile::EraseSection(const QString &Section)
{
    // Uses find rather than findSection because the iterator is needed to remove the index entry.
    const auto it = FSectionIndex.find(TNameKey(Section.trimmed()));
    if (it == FSectionIndex.end())
        return;
    TSection &section = *FSections[*it];
    // The section object stays in place so the positions FSectionIndex holds for later sections
    // remain valid; only its own index entry goes.
    section.Deleted = true;
    section.Entries.clear();
    section.Index.clear();
    FSectionIndex.erase(it);
    ++FDeletedSections;
    FModified = true;
    // Erased sections leave holes; close them once they are many.
    if (FDeletedSections > 16 && FDeletedSections * 2 > int(FSections.size())) {
        std::vector<std::unique_ptr<TSection>> kept;
        FSectionIndex.clear();
        for (auto &s : FSections) {
            if (s->Deleted)
                continue;
            // Positions are renumbered while sections are kept, so the index matches the shrunk
            // vector.
            FSectionIndex.insert(TNameKey(s->Name), int(kept.size()));
            kept.push_back(std::move(s));
        }
        FSections = std::move(kept);
        FDeletedSections = 0;
    }
}

void TIniFile::DeleteKey(const QString &Section, const QString &Ident)
{
    TSection *section = findSection(Section);
    if (!section)
        return;
    const auto it = section->Index.find(TNameKey(Ident.trimmed()));
    if (it == section->Index.end())
        return;
    TEntry &entry = section->Entries[*it];
    // As with sections, the entry stays in Entries so the positions Index holds for later keys
    // remain valid.
    entry.Deleted = true;
    entry.Value.clear();
    section->Index.erase(it);
    ++section->DeletedCount;
    FModified = true;
    // Same threshold as for sections: more than 16 deleted entries, and more than half of them.
    if (section->DeletedCount > 16 && section->DeletedCount * 2 > int(section->Entries.size()))
        compact(*section);
}

void TIniFile::compact(TSection &Section)
{
    std::vector<TEntry> kept;
    kept.reserve(Section.Entries.size() - Section.DeletedCount);
    Section.Index.clear();
    for (TEntry &entry : Section.Entries) {
        if (entry.Deleted)
            continue;
        // Each kept key is re-indexed at its new position in the compacted vector.
        Section.Index.insert(TNameKey(entry.Key), int(kept.size()));
        kept.push_back(std::move(entry));
    }
    Section.Entries = std::move(kept);
    Section.DeletedCount = 0;
}

void TIniFile::Clear()
{
    // Clearing an ini that is already empty leaves it unmodified.
    if (SectionCount() > 0)
        FModified = true;
    FSections.clear();
    FSectionIndex.clear();
    FDeletedSections = 0;
}

void TIniFile::Assign(const TIniFile &Source)
{
    // Assigning an ini to itself changes nothing and leaves it unmodified.
    if (&Source == this)
        return;
    // Copies through text: the target gets Source's sections and keys in their order, is marked
    // modified, and keeps its own FileName.
    SetAsText(Source.AsText());
}
