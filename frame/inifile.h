// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// In-memory ini file: every format of the program (tests, plans, profiles, settings, language
// files) is read and written through it. Sections and keys are compared without regard to case
// and found by hash; their order is kept as written. Reading a file: lines are trimmed, ";"
// starts a comment, a repeated section continues the first one, of repeated keys the first one
// counts (the later ones are dropped), lines without "=" and keys before the first section are
// ignored, and bad bytes never fail.
#include "frame/storedfont.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TIniFile
{
public:
    // Loads FileName when it exists. AutoEncoding takes the encoding from the byte-order mark
    // (UTF-8, UTF-16 LE/BE) and reads a file without one as UTF-8, falling back to Latin-1 for
    // bytes that are not valid UTF-8; without AutoEncoding the text is read as UTF-8.
    explicit TIniFile(const QString &FileName = QString(), bool AutoEncoding = true);
    // Writes the content back to FileName when it was changed since loading (a reader never
    // rewrites its file); errors are ignored here, call UpdateFile to see them.
    ~TIniFile();

    TIniFile(const TIniFile &) = delete;
    TIniFile &operator=(const TIniFile &) = delete;

    QString FileName() const;
    // A new name marks the content modified: it is not in that file yet.
    void SetFileName(const QString &FileName);

    // Content as text (lines joined with CR LF) and as the bytes a file holds (UTF-16 LE + BOM).
    QString AsText() const;
    void SetAsText(const QString &Text);
    QByteArray ToBytes() const;
    // Replaces the content by the parsed bytes (encoding detection as for a file); bad bytes
    // never fail (they decode as Latin-1). Loading is no modification: the destructor does not
    // write what was only loaded.
    void LoadFromBytes(const QByteArray &Bytes, bool AutoEncoding = true);

    // Writes to FileName through a temporary file that replaces it, so a crash never leaves a
    // half-written file. Returns false with the reason in Error.
    bool UpdateFile(QString *Error = nullptr);
    bool Modified() const;

    // Base reads and writes. ReadString turns "<CRLF>" into "\n", WriteString turns every line
    // break (CR LF, LF or CR) into "<CRLF>" so a value always stays on its line. Keys and
    // values are trimmed, as a file read would trim them.
    QString ReadString(const QString &Section, const QString &Ident, const QString &Default) const;
    void WriteString(const QString &Section, const QString &Ident, const QString &Value);
    int ReadInteger(const QString &Section, const QString &Ident, int Default) const;
    void WriteInteger(const QString &Section, const QString &Ident, int Value);
    bool ReadBool(const QString &Section, const QString &Ident, bool Default) const;
    void WriteBool(const QString &Section, const QString &Ident, bool Value);
    // Floats in the program's decimal separator (written "1,5"); reading normalises "." and ",".
    double ReadFloat(const QString &Section, const QString &Ident, double Default) const;
    void WriteFloat(const QString &Section, const QString &Ident, double Value);

    void WriteStrings(const QString &Section, const QString &Ident, const QStringList &Value);
    void WriteStrings(const QString &Section, const QString &Ident, const QString &ValueAsString);
    void ReadStrings(const QString &Section, const QString &Ident, QStringList &Value) const;
    void WriteMultiLineString(const QString &Section, const QString &Ident, const QString &Value);
    QString ReadMultiLineString(const QString &Section, const QString &Ident, const QString &Default) const;

    void WriteFont(const QString &Section, const QString &Ident, const TStoredFont &Font);
    // Starts from Default; every missing key keeps the Default's property. A stored height wins
    // over a stored size.
    TStoredFont ReadFont(const QString &Section, const QString &Ident, const TStoredFont &Default) const;

    // Locale-independent numbers: "." decimal, "," thousands while formatting.
    // Format: 0 general (shortest when Precision is 0 too), 1 exponent, 2 fixed, 3 number.
    void WriteNumber(const QString &Section, const QString &Ident, double Value, int Format = 0, int Precision = 0,
                     int Digits = 0);
    double ReadNumber(const QString &Section, const QString &Ident, double Default) const;
    void WriteDateTime(const QString &Section, const QString &Ident, double Value);
    double ReadUniFloat(const QString &Section, const QString &Ident, double Default) const;

    bool TestSection(const QString &Section) const;
    bool SectionExists(const QString &Section) const { return TestSection(Section); }
    bool ValueExists(const QString &Section, const QString &Ident) const;
    int SectionCount() const;
    QStringList Sections() const;
    QStringList SectionKeys(const QString &Section) const;
    // "key=value" lines of a section, in file order (values raw, without "<CRLF>" decoding).
    QStringList SectionValues(const QString &Section) const;
    void EraseSection(const QString &Section);
    void DeleteKey(const QString &Section, const QString &Ident);
    void Clear();
    void Assign(const TIniFile &Source);

private:
    // A section or key name compared without regard to case; its hash is computed once, from
    // the case-folded characters, without building a lower-cased copy.
    struct TNameKey
    {
        explicit TNameKey(const QString &Text);
        QString Name;
        size_t Hash;
        bool operator==(const TNameKey &o) const
        {
            return Hash == o.Hash && Name.compare(o.Name, Qt::CaseInsensitive) == 0;
        }
        friend size_t qHash(const TNameKey &Key, size_t Seed) { return Key.Hash ^ Seed; }
    };

    struct TEntry
    {
        QString Key;
        QString Value;
        bool Deleted = false;
    };
    struct TSection
    {
        QString Name;
        std::vector<TEntry> Entries;
        QHash<TNameKey, int> Index; // key -> position in Entries
        int DeletedCount = 0;
        bool Deleted = false;
    };

    const QString *rawValue(const QString &Section, const QString &Ident) const;
    void setRawValue(const QString &Section, const QString &Ident, const QString &Value);
    TSection *findSection(const QString &Section);
    const TSection *findSection(const QString &Section) const;
    TSection &sectionFor(const QString &Section);
    void parseText(QStringView Text);
    static void compact(TSection &Section);

    QString FFileName;
    std::vector<std::unique_ptr<TSection>> FSections;
    QHash<TNameKey, int> FSectionIndex; // section -> position in FSections
    int FDeletedSections = 0;
    bool FModified = false;
};
