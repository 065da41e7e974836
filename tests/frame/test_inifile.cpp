// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/inifile.h"
#include "frame/numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Passed as the default to reads, so an absent key ("<missing>") can be told apart from a stored
// empty value.
const QString missing = QStringLiteral("<missing>");

// Builds UTF-16 little-endian bytes one QChar at a time, low byte first, led by FF FE unless Bom
// is false; the form without the mark is used to search inside a written file.
QByteArray utf16le(const QString &Text, bool Bom = true)
{
    QByteArray bytes = Bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (QChar c : Text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Same as utf16le but high byte first, always led by FE FF.
QByteArray utf16be(const QString &Text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (QChar c : Text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

void writeFile(const QString &Path, const QByteArray &Bytes)
{
    QFile file(Path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}

// Returns an empty array when the file can't be opened.
QByteArray readFile(const QString &Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test: WriteFloat and ReadFloat follow these separators, so the expected
    // "72,5" and the comma rows of typedReads depend on them.
    void init()
    {
        SetDecimalSeparator(',');
        SetThousandSeparator('.');
    }

    // Each row loads text and reads one key, with missing as the default.
    void parsesLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "[A]\nx=1"
                               << "A"
                               << "x"
                               << "1";
        QTest::newRow("case-insensitive") << "[Header]\nName=Meier"
                                          << "HEADER"
                                          << "nAmE"
                                          << "Meier";
        // Section names, keys and values are trimmed of spaces and tabs, and CR LF ends a line.
        QTest::newRow("trimmed") << "  [ A ]  \r\n   key  =  some value \t\r\n"
                                 << "A"
                                 << "key"
                                 << "some value";
        QTest::newRow("value keeps later =") << "[A]\nf=a=b=c"
                                             << "A"
                                             << "f"
                                             << "a=b=c";
        QTest::newRow("empty value") << "[A]\nx="
                                     << "A"
                                     << "x"
                                     << "";
        // Keys compare without regard to case, and of x, X and x the first stored value is kept.
        QTest::newRow("first duplicate key wins") << "[A]\nx=1\nX=2\nx=3"
                                                  << "A"
                                                  << "x"
                                                  << "1";
        // [a] is the same section as [A], so z joins it even after the [B] part.
        QTest::newRow("repeated section merges") << "[A]\nx=1\n[B]\ny=2\n[a]\nz=3"
                                                 << "A"
                                                 << "z"
                                                 << "3";
        QTest::newRow("repeated section keeps first key") << "[A]\nx=1\n[A]\nx=2"
                                                          << "A"
                                                          << "x"
                                                          << "1";
        QTest::newRow("line without = ignored") << "[A]\njust text\nx=1"
                                                << "A"
                                                << "just text" << missing;
        // Lines starting with ';', also after spaces, are skipped, so ";x" is no key.
        QTest::newRow("comment ignored") << "[A]\n;x=1\n  ; y=2\nz=3"
                                         << "A"
                                         << ";x" << missing;
        QTest::newRow("comment does not hide next") << "[A]\n;x=1\nz=3"
                                                    << "A"
                                                    << "z"
                                                    << "3";
        // A pair before the first header belongs to no section and is dropped.
        QTest::newRow("key before any section") << "x=1\n[A]"
                                                << "A"
                                                << "x" << missing;
        QTest::newRow("empty key ignored") << "[A]\n=5"
                                           << "A"
                                           << "" << missing;
        // "[B" has no closing bracket and no '=', so the line is ignored and x stays in A.
        QTest::newRow("unclosed bracket is no section") << "[A]\n[B\nx=1"
                                                        << "A"
                                                        << "x"
                                                        << "1";
        // A lone CR also ends a line.
        QTest::newRow("CR-only line ends") << "[A]\rx=1\ry=2"
                                           << "A"
                                           << "y"
                                           << "2";
        // The marker <CRLF> inside a value reads back as a single LF.
        QTest::newRow("<CRLF> decoded") << "[A]\nm=one<CRLF>two"
                                        << "A"
                                        << "m"
                                        << "one\ntwo";
        QTest::newRow("missing section") << "[A]\nx=1"
                                         << "B"
                                         << "x" << missing;
    }
    void parsesLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TIniFile ini;
        ini.LoadFromBytes(text.toUtf8());
        QCOMPARE(ini.ReadString(section, key, missing), expected);
        // Loading alone must not mark the file as modified.
        QVERIFY(!ini.Modified());
    }

    // Sections keep the spelling and place of their first header, merged keys keep the order they
    // were met in, and B=9 repeats b and is dropped.
    void sectionsAndKeysKeepTheirOrder()
    {
        TIniFile ini;
        ini.LoadFromBytes("[Zeta]\nb=1\na=2\n[alpha]\nk=v\n[ZETA]\nc=3\nB=9\n");
        QCOMPARE(ini.Sections(), QStringList({"Zeta", "alpha"}));
        QCOMPARE(ini.SectionKeys("zeta"), QStringList({"b", "a", "c"}));
        QCOMPARE(ini.SectionValues("Zeta"), QStringList({"b=1", "a=2", "c=3"}));
        QCOMPARE(ini.SectionCount(), 2);
        // "A" matches the key a, whose value changes while its name and place stay; New is added
        // as the last section; AsText ends each line with CR LF and each section with a blank
        // line.
        ini.WriteString("Zeta", "A", "changed");
        ini.WriteString("New", "x", "y");
        QCOMPARE(ini.AsText(), QString("[Zeta]\r\nb=1\r\na=changed\r\nc=3\r\n\r\n[alpha]\r\nk=v\r\n\r\n"
                                       "[New]\r\nx=y\r\n\r\n"));
    }

    // Each row holds the same line in another encoding: a BOM picks UTF-16 LE, UTF-16 BE or UTF-8,
    // and text without a BOM is read as UTF-8 when it is valid UTF-8, else as Windows-1252.
    void decodesEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString text = QString::fromUtf8("[A]\r\nName=Jürgen Größe €\r\n");
        const QString value = QString::fromUtf8("Jürgen Größe €");
        QTest::newRow("UTF-16 LE BOM") << utf16le(text) << value;
        QTest::newRow("UTF-16 BE BOM") << utf16be(text) << value;
        QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << value;
        QTest::newRow("UTF-8 without BOM") << text.toUtf8() << value;
        // Windows ANSI: ü=FC, ö=F6, ß=DF, €=80.
        QTest::newRow("Windows-1252 without BOM") << QByteArray("[A]\r\nName=J\xFCrgen Gr\xF6\xDF"
                                                                "e \x80\r\n")
                                                  << value;
        // A stray odd byte after UTF-16 text doesn't change the value.
        QTest::newRow("odd byte count UTF-16") << utf16le("[A]\r\nName=x\r\n") + QByteArray("\x41") << "x";
        // A NUL byte inside a value is kept; the size 13 is given because construction from a
        // plain literal would stop at the NUL.
        QTest::newRow("NUL bytes") << QByteArray("[A]\nName=a\0b\n", 13) << QString::fromUtf8("a\0b", 3);
    }
    void decodesEncodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        TIniFile ini;
        ini.LoadFromBytes(bytes);
        QCOMPARE(ini.ReadString("A", "Name", missing), expected);
    }

    // No value is checked: each input only has to load, be written with ToBytes and load again to
    // the same text.
    void badBytesNeverFail()
    {
        // Every byte value, lone surrogates in UTF-16, truncated UTF-8 sequences.
        QByteArray junk;
        for (int i = 0; i < 256; ++i)
            junk.append(char(i));
        const QList<QByteArray> inputs = {junk,
                                          "\xFF\xFE" + junk,
                                          "\xFE\xFF" + junk,
                                          "\xEF\xBB\xBF" + junk,
                                          utf16le("[A]\nx=") + QByteArray("\x00\xD8\x41\x00", 4),
                                          QByteArray("[A]\nx=\xE2\x82"),
                                          QByteArray("\xFF"),
                                          QByteArray("\xFE"),
                                          QByteArray()};
        for (const QByteArray &bytes : inputs) {
            TIniFile ini;
            ini.LoadFromBytes(bytes);
            const QByteArray written = ini.ToBytes();
            TIniFile again;
            again.LoadFromBytes(written);
            QCOMPARE(again.AsText(), ini.AsText());
        }
    }

    // The file is written when ini is destroyed at the end of the block, with no UpdateFile call.
    void writesUtf16WithBomAndReadsItBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.ini");
        {
            TIniFile ini(path);
            ini.WriteString("Header", "Name", QString::fromUtf8("Zoë Ångström"));
            ini.WriteFloat("Header", "Gewicht", 72.5);
        }
        const QByteArray bytes = readFile(path);
        // The file is UTF-16 LE with a BOM, and the float carries the decimal comma set in init.
        QVERIFY(bytes.startsWith("\xFF\xFE"));
        QVERIFY(bytes.contains(utf16le("Gewicht=72,5\r\n", false)));
        TIniFile ini(path);
        // Section and key names are found whatever their case.
        QCOMPARE(ini.ReadString("header", "name", ""), QString::fromUtf8("Zoë Ångström"));
        QCOMPARE(ini.ReadFloat("Header", "Gewicht", 0), 72.5);
    }

    // Writing the value already stored leaves Modified false, so the destructor writes nothing and
    // the UTF-8 bytes, the comment and the duplicate survive; a real change makes it rewrite the
    // file, then as UTF-16 LE.
    void readerNeverRewritesItsFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("r.ini");
        const QByteArray original("[A]\nx = 1\n;comment\nx=2\n"); // UTF-8, comment, duplicate
        writeFile(path, original);
        {
            TIniFile ini(path);
            QCOMPARE(ini.ReadInteger("A", "x", 0), 1);
            ini.WriteInteger("A", "x", 1); // same value: no change
            QVERIFY(!ini.Modified());
        }
        QCOMPARE(readFile(path), original);
        {
            TIniFile ini(path);
            ini.WriteInteger("A", "x", 5);
            QVERIFY(ini.Modified());
        }
        TIniFile ini(path);
        QCOMPARE(ini.ReadInteger("A", "x", 0), 5);
        QVERIFY(readFile(path).startsWith("\xFF\xFE"));
    }

    // After SetFileName alone, with no value changed, the destructor writes the content read from
    // a.ini into b.ini.
    void renamedContentIsWrittenToTheNewFile()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.ini"), "[A]\nx=1\n");
        {
            TIniFile ini(dir.filePath("a.ini"));
            ini.SetFileName(dir.filePath("b.ini"));
        }
        QCOMPARE(TIniFile(dir.filePath("b.ini")).ReadString("A", "x", ""), QString("1"));
    }

    // The folder is missing: UpdateFile returns false, puts a message naming the file into error
    // and leaves Modified set.
    void updateFileReportsFailure()
    {
        QTemporaryDir dir;
        TIniFile ini(dir.filePath("no/such/folder/x.ini"));
        ini.WriteString("A", "x", "1");
        QString error;
        QVERIFY(!ini.UpdateFile(&error));
        QVERIFY2(error.contains("x.ini"), qPrintable(error));
        QVERIFY(ini.Modified());
        ini.SetFileName(QString()); // nothing to write at destruction
    }

    // CR LF, LF and a lone CR are each stored as the marker <CRLF>, so the value stays on one
    // line, and each reads back as LF.
    void lineBreaksStayOnOneLine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("read");
        QTest::newRow("CR LF") << "one\r\ntwo"
                               << "one<CRLF>two"
                               << "one\ntwo";
        QTest::newRow("LF") << "one\ntwo"
                            << "one<CRLF>two"
                            << "one\ntwo";
        QTest::newRow("CR") << "one\rtwo"
                            << "one<CRLF>two"
                            << "one\ntwo";
        QTest::newRow("three lines") << "a\nb\r\nc"
                                     << "a<CRLF>b<CRLF>c"
                                     << "a\nb\nc";
        QTest::newRow("no break") << "plain"
                                  << "plain"
                                  << "plain";
    }
    void lineBreaksStayOnOneLine()
    {
        QFETCH(QString, value);
        QFETCH(QString, raw);
        QFETCH(QString, read);
        TIniFile ini;
        ini.WriteString("S", "k", value);
        QCOMPARE(ini.SectionValues("S"), QStringList{"k=" + raw});
        TIniFile reread;
        reread.LoadFromBytes(ini.ToBytes());
        QCOMPARE(reread.ReadString("S", "k", ""), read);
    }

    // The list overload writes Notes_Lines and Notes_L<n> keys and removes the plain Notes key;
    // the shorter rewrite from a CR LF text sets Notes_Lines to 2 and deletes L3 to L5.
    void writeStringsReplacesOldLines()
    {
        TIniFile ini;
        ini.WriteString("S", "Notes", "single");
        ini.WriteStrings("S", "Notes", QStringList{"1", "2", "3", "4", "5"});
        QVERIFY(!ini.ValueExists("S", "Notes"));
        ini.WriteStrings("S", "Notes", QString("first\r\nsecond"));
        QCOMPARE(ini.ReadInteger("S", "Notes_Lines", -1), 2);
        for (int n = 3; n <= 5; ++n)
            QVERIFY(!ini.ValueExists("S", "Notes_L" + QString::number(n)));
        QStringList lines;
        ini.ReadStrings("S", "Notes", lines);
        QCOMPARE(lines, QStringList({"first", "second"}));

        // ReadStrings falls back to a plain key and returns it as one line.
        ini.WriteString("S", "Old", "kept as one line");
        ini.ReadStrings("S", "Old", lines);
        QCOMPARE(lines, QStringList{"kept as one line"});

        // WriteMultiLineString skips the empty line and the trailing break, so "a\n\nb\n" stores 2
        // lines and reads back as "a\nb"; an absent key gives the default.
        ini.WriteMultiLineString("S", "M", "a\n\nb\n");
        QCOMPARE(ini.ReadInteger("S", "M_Lines", 0), 2);
        QCOMPARE(ini.ReadMultiLineString("S", "M", "x"), QString("a\nb"));
        QCOMPARE(ini.ReadMultiLineString("S", "none", "x"), QString("x"));
    }

    // ReadFloat takes the comma set in init as well as a point, ReadNumber and ReadUniFloat only a
    // point; none takes thousands separators, "nan" or empty text, and only ReadInteger reads
    // "$FF", as hex.
    void typedReads_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("boolean");
        QTest::addColumn<double>("floatValue");
        QTest::addColumn<double>("number");
        // Defaults: integer -1, bool true, float and number -7.
        QTest::newRow("integer") << "42" << 42 << true << 42.0 << 42.0;
        QTest::newRow("zero") << "0" << 0 << false << 0.0 << 0.0;
        QTest::newRow("comma decimal") << "1,5" << -1 << true << 1.5 << -7.0;
        QTest::newRow("point decimal") << "1.5" << -1 << true << 1.5 << 1.5;
        QTest::newRow("thousands in number") << "1,234.5" << -1 << true << -7.0 << -7.0;
        QTest::newRow("negative") << "-3" << -3 << true << -3.0 << -3.0;
        QTest::newRow("hex colour") << "$FF" << 255 << true << -7.0 << -7.0;
        QTest::newRow("word") << "abc" << -1 << true << -7.0 << -7.0;
        // Only "0" and "False" give false; since the default is true, the other rows can't show
        // whether their text was read as a bool.
        QTest::newRow("false word") << "False" << -1 << false << -7.0 << -7.0;
        QTest::newRow("nan is no number") << "nan" << -1 << true << -7.0 << -7.0;
        QTest::newRow("empty") << "" << -1 << true << -7.0 << -7.0;
        // ReadInteger refuses the exponent form, which both float reads accept.
        QTest::newRow("exponent") << "1e3" << -1 << true << 1000.0 << 1000.0;
    }
    void typedReads()
    {
        QFETCH(QString, stored);
        QFETCH(int, integer);
        QFETCH(bool, boolean);
        QFETCH(double, floatValue);
        QFETCH(double, number);
        TIniFile ini;
        ini.WriteString("S", "k", stored);
        QCOMPARE(ini.ReadInteger("S", "k", -1), integer);
        QCOMPARE(ini.ReadBool("S", "k", true), boolean);
        QCOMPARE(ini.ReadFloat("S", "k", -7), floatValue);
        QCOMPARE(ini.ReadNumber("S", "k", -7), number);
        QCOMPARE(ini.ReadUniFloat("S", "k", -7), number);
    }

    // Format 0 writes the shortest form, or that many significant digits when precision is set (3
    // gives 3.14); format 2 writes digits decimals and format 3 adds comma thousands; the point is
    // used even though init set a comma, and the global separator stays ','.
    void writeNumberIsLocaleIndependent_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("precision");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("general shortest") << 1234.5 << 0 << 0 << 0 << "1234.5";
        QTest::newRow("general tiny") << 0.1 << 0 << 0 << 0 << "0.1";
        QTest::newRow("date-time") << 45123.5625 << 0 << 0 << 0 << "45123.5625";
        QTest::newRow("fixed") << 2.5 << 2 << 15 << 2 << "2.50";
        QTest::newRow("number with thousands") << 1234.5 << 3 << 15 << 2 << "1,234.50";
        QTest::newRow("general precision") << 3.14159 << 0 << 3 << 0 << "3.14";
    }
    void writeNumberIsLocaleIndependent()
    {
        QFETCH(double, value);
        QFETCH(int, format);
        QFETCH(int, precision);
        QFETCH(int, digits);
        QFETCH(QString, text);
        TIniFile ini;
        ini.WriteNumber("S", "k", value, format, precision, digits);
        QCOMPARE(ini.ReadString("S", "k", ""), text);
        QCOMPARE(DecimalSeparator(), QChar(','));
    }

    // All fields written by WriteFont must read back equal.
    void fontsRoundTripAndFallBack()
    {
        TStoredFont font;
        font.Name = "DejaVu Sans";
        font.Size = 12;
        font.Height = -16;
        font.Color = 0x0000FF;
        font.Bold = true;
        font.StrikeOut = true;
        TIniFile ini;
        ini.WriteFont("Fonts", "Grid", font);
        QCOMPARE(ini.ReadFont("Fonts", "Grid", TStoredFont()), font);

        TStoredFont fallback;
        fallback.Name = "Arial";
        fallback.Italic = true;
        // Only Title_Size is stored, so name and italic come from the fallback.
        ini.WriteInteger("Fonts", "Title_Size", 14);
        const TStoredFont partial = ini.ReadFont("Fonts", "Title", fallback);
        QCOMPARE(partial.Name, QString("Arial"));
        QCOMPARE(partial.Size, 14);
        QVERIFY(partial.Italic);

        // Height -24 becomes size 18, which fits 24 × 72 / 96; the Grid font's 12 and -16 fit the
        // same ratio.
        ini.WriteInteger("Fonts", "Title_Height", -24); // stored height wins over size
        QCOMPARE(ini.ReadFont("Fonts", "Title", fallback).Size, 18);
    }

    // DeleteKey matches without regard to case ("K5" deletes k5), leaving k90 to k99.
    void eraseAndDelete()
    {
        TIniFile ini;
        for (int i = 0; i < 100; ++i)
            ini.WriteInteger("Many", "k" + QString::number(i), i);
        for (int i = 0; i < 90; ++i)
            ini.DeleteKey("Many", "K" + QString::number(i));
        QCOMPARE(ini.SectionKeys("Many").size(), 10);
        QCOMPARE(ini.ReadInteger("Many", "k95", -1), 95);
        QCOMPARE(ini.ReadInteger("Many", "k5", -1), -1);
        ini.WriteInteger("Many", "k5", 5); // a deleted key comes back at the end
        QCOMPARE(ini.SectionKeys("Many").last(), QString("k5"));

        // EraseSection ignores case too: of the 40 sections written, S35 to S39 remain, and with
        // Many that makes 6.
        for (int i = 0; i < 40; ++i)
            ini.WriteInteger("S" + QString::number(i), "x", i);
        for (int i = 0; i < 35; ++i)
            ini.EraseSection("s" + QString::number(i));
        QVERIFY(!ini.TestSection("S3"));
        QVERIFY(ini.TestSection("S37"));
        QCOMPARE(ini.ReadInteger("S37", "x", -1), 37);
        QCOMPARE(ini.SectionCount(), 6);
        ini.WriteInteger("S3", "x", 3); // an erased section starts empty
        QCOMPARE(ini.SectionKeys("S3"), QStringList{"x"});

        // Assign copies all sections and keys, and Clear leaves no sections and empty text.
        TIniFile copy;
        copy.Assign(ini);
        QCOMPARE(copy.AsText(), ini.AsText());
        copy.Clear();
        QCOMPARE(copy.SectionCount(), 0);
        QVERIFY(copy.AsText().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
