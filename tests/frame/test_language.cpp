// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/folders.h"
#include "frame/inifile.h"
#include "frame/language.h"
#include "frame/lcid.h"
#include "frame/translate.h"
#include "testhome.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Writes Text as the program writes its language files: UTF-16 LE with byte-order mark.
void writeUtf16(const QString &Path, const QString &Text)
{
    // The file is overwritten on each call.
    QFile file(Path);
    // On failure QVERIFY returns from this helper only, and the calling test carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Byte-order mark FF FE marks the file as little-endian UTF-16.
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : Text) {
        // Low byte first, then high byte, per UTF-16 code unit. For example, 'ü' (U+00FC) becomes
        // FC 00. Characters beyond the BMP already arrive as two QChar surrogates.
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    file.write(bytes);
}

// Records what the engine asks of the windows and answers from a script.
class TFakeHost : public TLanguageHost
{
public:
    // Each list collects the text of one kind of request, in call order, for the tests to compare.
    QStringList Errors, Questions, Infos, Prompts;
    int Translated = 0;
    // When AnswerOk is false, AskText reports a cancel and leaves Text as the engine passed it.
    bool AnswerOk = false;
    QString Answer;
    bool YesNo = false;

    void ShowDefaultError(const QString &Default) override { Errors << Default; }
    bool AskText(const QString &Caption, const QString &Prompt, QString &Text, const QString &Separator) override
    {
        // All four arguments are joined with " | ", so a test can check a whole prompt, including
        // its preset text and separator, in one comparison.
        Prompts << Caption + " | " + Prompt + " | " + Text + " | " + Separator;
        if (AnswerOk)
            Text = Answer;
        return AnswerOk;
    }
    // The second argument is ignored; every question gets the scripted YesNo answer.
    bool AskYesNo(const QString &Text, bool) override
    {
        Questions << Text;
        return YesNo;
    }
    void ShowInformation(const QString &Text) override { Infos << Text; }
    // This counts retranslation requests so tests can tell a full language change from a silent
    // one.
    void TranslateAllForms() override { ++Translated; }
    void WriteAllForms() override {}
    void RedirectAllForms() override {}
    void RestoreAllForms() override {}
};
} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT
private slots:
    // Rows give the resource and dictionary file contents, the identifier to look up and the text
    // Translate must return for the default "Speichern".
    void lookupOrder_data()
    {
        QTest::addColumn<QString>("resources");
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<QString>("ident");
        QTest::addColumn<QString>("expected");
        // A null string means no dictionary file is written at all, which differs from an empty
        // one.
        const QString none;
        QTest::newRow("resources only") << "Save=Save" << none << "Save"
                                        << "Save";
        QTest::newRow("resources win over dictionary") << "Save=Store"
                                                       << "Save=Keep"
                                                       << "Save"
                                                       << "Store";
        QTest::newRow("dictionary when resources lack it") << "Other=x"
                                                           << "Save=Keep"
                                                           << "Save"
                                                           << "Keep";
        // "Save=" with an empty value counts as missing, so lookup goes on to the dictionary.
        QTest::newRow("empty resource text falls through") << "Save="
                                                           << "Save=Keep"
                                                           << "Save"
                                                           << "Keep";
        // Neither file knows "Save", so Translate hands back its default argument.
        QTest::newRow("neither gives the default") << "Other=x"
                                                   << "Other=y"
                                                   << "Save"
                                                   << "Speichern";
        QTest::newRow("identifier without regard to case") << "SAVE=Save" << none << "save"
                                                           << "Save";
        // The file holds the four characters \r\n, and the result has a single line feed:
        // "a\\r\\nb" becomes "a\nb".
        QTest::newRow("escaped line break") << "Save=a\\r\\nb" << none << "Save"
                                            << "a\nb";
        // The escape letters match in any case, so \R\n and \r\N both become a line feed.
        QTest::newRow("escaped line break any case") << "Save=a\\R\\nb\\r\\Nc" << none << "Save"
                                                     << "a\nb\nc";
        QTest::newRow("dictionary text unescaped too") << none << "Save=a\\r\\nb"
                                                       << "Save"
                                                       << "a\nb";
        // A line without '=' yields no entry, so "Save" falls back to the default. lookupOrder
        // also checks that such a line never shows up in Resources().
        QTest::newRow("line without equals ignored") << "Save\r\nOther=x" << none << "Save"
                                                     << "Speichern";
    }

    void lookupOrder()
    {
        QFETCH(QString, resources);
        QFETCH(QString, dictionary);
        QFETCH(QString, ident);
        QFETCH(QString, expected);
        // Files written through home.File land where the language engine reads them.
        TTestHome home(false);
        writeUtf16(home.File("Resources_ENG.ini"), "[Stringtable]\r\n" + resources + "\r\n");
        if (!dictionary.isNull())
            writeUtf16(home.File("Dictionary_ENG.ini"), "[Stringtable]\r\n" + dictionary + "\r\n");
        TAppLanguage language;
        // LCID 1033 maps to the extension ENG, so Resources_ENG.ini and Dictionary_ENG.ini are the
        // files read.
        language.SetLanguage(1033);
        QCOMPARE(Translate("Speichern", ident), expected);
        // Every line Resources() keeps must be a key=value pair.
        for (const QString &line : language.Resources())
            QVERIFY2(line.contains('='), qPrintable(line));
    }

    void noLanguageReturnsTheDefaultUnchanged()
    {
        TTestHome home(false);
        writeUtf16(home.File("Resources_DEU.ini"), "[Stringtable]\r\nX=Anders\r\n");
        TAppLanguage language;
        // Without SetLanguage the language stays 0, and the DEU file is never consulted.
        QCOMPARE(language.Language(), 0u);
        // With no language, even escapes stay as written: the default comes back character for
        // character.
        QCOMPARE(Translate("Zeile\\r\\nzwei", "X"), QString("Zeile\\r\\nzwei"));
    }

    void emptyIdentifierIsLookedUpByDefault()
    {
        TTestHome home(false);
        writeUtf16(home.File("Resources_ENG.ini"), "[Stringtable]\r\n???_Hallo=Hello\r\n");
        TFakeHost host;
        TAppLanguage language;
        language.SetHost(&host);
        language.SetLanguage(1033);
        QCOMPARE(Translate("Hallo", QString()), QString("Hello"));
        QCOMPARE(Translate("Tschüss", QString()), QString("Tschüss"));
        // In translation mode the translator is asked under the derived identifier.
        language.SetTranslationMode(true);
        Translate("Tschüss", QString());
        QCOMPARE(host.Prompts.size(), 1);
        QVERIFY(host.Prompts.first().startsWith("Untranslated expression (ID ???_Tschüss Default Tschüss)"));
    }

    void underscoreInDefaultShowsAnErrorEveryTime()
    {
        TTestHome home(false);
        TFakeHost host;
        TAppLanguage language;
        language.SetHost(&host);
        // A default containing '_' is returned unchanged, and ShowDefaultError receives it.
        QCOMPARE(Translate("Main_Caption", "X"), QString("Main_Caption"));
        Translate("Main_Caption", "X");
        Translate("Ohne Unterstrich", "X");
        // The error is shown on every call, not once; a default without '_' shows none.
        QCOMPARE(host.Errors, QStringList({"Main_Caption", "Main_Caption"}));
    }

    void translationModeAsksAndStores()
    {
        TTestHome home(false);
        writeUtf16(home.File("Resources_ENG.ini"), "[Stringtable]\r\nKnown=Known\r\n");
        TFakeHost host;
        host.AnswerOk = true;
        // The answer uses escaped line breaks, as a translator would type them.
        host.Answer = "Line one\\r\\nLine two";
        host.YesNo = true;
        {
            TAppLanguage language;
            language.SetHost(&host);
            language.SetLanguage(1033);
            language.SetTranslationMode(true);
            // The answer is stored and returned unescaped, and the unsaved change sets Changed().
            QCOMPARE(Translate("Zeile eins", "New_Ident"), QString("Line one\nLine two"));
            QVERIFY(language.Changed());
            // The caption names the identifier and default, the prompt names the target language
            // in its own tongue, the default is the preset text, and "\\r\\n" is offered as the
            // line separator.
            QCOMPARE(host.Prompts.first(),
                     QString("Untranslated expression (ID New_Ident Default Zeile eins) | Please help translating "
                             "this to ") +
                         FindLanguage(1033)->NativeLanguageName() + " | Zeile eins | \\r\\n");
            // A yes to this question also copies the entry into the dictionary file.
            QCOMPARE(host.Questions, QStringList{"Store this translation in to the dictionary?"});
            // Asked once: the answer is in the string table now.
            QCOMPARE(Translate("Zeile eins", "New_Ident"), QString("Line one\nLine two"));
            // Still one prompt: the second lookup found the stored answer.
            QCOMPARE(host.Prompts.size(), 1);
            // A key already in the resources is answered without asking.
            QCOMPARE(Translate("Bekannt", "Known"), QString("Known"));
            // Leaving translation mode with changes saves the resources and reports it.
            language.SetTranslationMode(false);
            QCOMPARE(host.Infos, QStringList{"Language ENG saved!"});
        }
        QFile file(home.File("Resources_ENG.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The saved file keeps the UTF-16 LE byte-order mark.
        QVERIFY(file.read(2) == QByteArray("\xFF\xFE", 2));
        TIniFile resources(home.File("Resources_ENG.ini"));
        // Text is written back escaped, and existing keys survive the rewrite.
        QCOMPARE(resources.ReadString("Stringtable", "New_Ident", ""), QString("Line one\\r\\nLine two"));
        QCOMPARE(resources.ReadString("Stringtable", "Known", ""), QString("Known"));
        TIniFile dictionary(home.File("Dictionary_ENG.ini"));
        QCOMPARE(dictionary.ReadString("Stringtable", "New_Ident", ""), QString("Line one\\r\\nLine two"));
    }

    void cancelledOrEmptyAnswerKeepsTheDefault_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancel") << false << "ignored";
        QTest::newRow("empty") << true << "";
    }

    // Both a cancel and an accepted empty answer return the default, mark nothing changed and skip
    // the store question.
    void cancelledOrEmptyAnswerKeepsTheDefault()
    {
        QFETCH(bool, ok);
        QFETCH(QString, answer);
        TTestHome home(false);
        TFakeHost host;
        host.AnswerOk = ok;
        host.Answer = answer;
        TAppLanguage language;
        language.SetHost(&host);
        language.SetLanguage(1033);
        language.SetTranslationMode(true);
        QCOMPARE(Translate("Zeile", "Ident"), QString("Zeile"));
        QVERIFY(!language.Changed());
        QVERIFY(host.Questions.isEmpty());
    }

    void startLanguage_data()
    {
        QTest::addColumn<QString>("languageIni");
        QTest::addColumn<QStringList>("resourceFiles");
        QTest::addColumn<quint32>("lcid");
        QTest::addColumn<bool>("modeEnabled");
        // Without Language.ini the start language is 1031 (German), and translation mode is off.
        QTest::newRow("no Language.ini") << QString() << QStringList{"ENG"} << 1031u << false;
        // The value ERROR is treated like a missing language and gives German.
        QTest::newRow("ERROR means German") << "[Settings]\r\nLanguage=ERROR\r\n"
                                            << QStringList{"ENG"} << 1031u << false;
        // The language key is absent, yet "Translation mode enabled=1" is still read.
        QTest::newRow("missing key means German") << "[Settings]\r\nTranslation mode enabled=1\r\n"
                                                  << QStringList{"ENG"} << 1031u << true;
        QTest::newRow("English with its file") << "[Settings]\r\nLanguage=ENG\r\n"
                                               << QStringList{"ENG"} << 1033u << false;
        // The abbreviation in Language.ini matches in any case.
        QTest::newRow("lower case abbreviation") << "[Settings]\r\nLanguage=eng\r\n"
                                                 << QStringList{"ENG"} << 1033u << false;
        // A chosen language without its Resources file is not used, and the start falls back to
        // German.
        QTest::newRow("English without its file") << "[Settings]\r\nLanguage=ENG\r\n"
                                                  << QStringList{} << 1031u << false;
        QTest::newRow("French with its file") << "[Settings]\r\nLanguage=FRA\r\n"
                                              << QStringList{"FRA"} << 1036u << false;
    }

    void startLanguage()
    {
        QFETCH(QString, languageIni);
        QFETCH(QStringList, resourceFiles);
        QFETCH(quint32, lcid);
        QFETCH(bool, modeEnabled);
        TTestHome home(false);
        if (!languageIni.isNull())
            writeUtf16(home.File("Language.ini"), languageIni);
        // One minimal resources file per listed abbreviation makes that language usable.
        for (const QString &ext : resourceFiles)
            writeUtf16(home.File("Resources_" + ext + ".ini"), "[Stringtable]\r\nA=B\r\n");
        TAppLanguage language;
        language.Start();
        QCOMPARE(language.Language(), lcid);
        QCOMPARE(language.TranslationModeEnabled(), modeEnabled);
        // The global current extension follows the started language.
        QCOMPARE(CurrentLanguageExt(), ExtByLCID(lcid));
        // Starting sets a language but does not count as a change.
        QVERIFY(!language.LanguageChanged());
    }

    void languageChangeFiresAndIsSaved()
    {
        TTestHome home(false);
        writeUtf16(home.File("Resources_ENG.ini"), "[Stringtable]\r\nSave=Save\r\n");
        TFakeHost host;
        {
            TAppLanguage language;
            language.SetHost(&host);
            // The spies attach before Start, so Start's own signals are counted too.
            QSignalSpy before(&language, &TAppLanguage::OnBeforeLanguageChanged);
            QSignalSpy after(&language, &TAppLanguage::OnLanguageChanged);
            language.Start();
            QVERIFY(!language.LanguageChanged()); // the start is no change
            // Dates follow the program's language, not the machine's.
            QCOMPARE(ProgramLocale().language(), QLocale::German);
            language.SetLanguage(1033);
            QVERIFY(language.LanguageChanged());
            // PriorLanguage keeps the language in force before the last change.
            QCOMPARE(language.PriorLanguage(), 1031u);
            QCOMPARE(Translate("Speichern", "Save"), QString("Save"));
            language.SetLanguage(1033); // no change: nothing fires
            // One signal pair came from Start and one from the switch to 1033; the repeated 1033
            // added none. The host saw one retranslation for each.
            QCOMPARE(before.count(), 2);
            QCOMPARE(after.count(), 2);
            QCOMPARE(host.Translated, 2);
            QCOMPARE(language.FormatSettings().language(), QLocale::English);
            QCOMPARE(ProgramLocale().language(), QLocale::English);
            // The training-profile folder follows the language extension.
            QCOMPARE(TrainingPlansLangFolder(), home.Path() + "Training Profiles/ENG/");
        }
        // Once the engine is gone, Language.ini holds the last chosen language.
        TIniFile ini(home.File("Language.ini"));
        QCOMPARE(ini.ReadString("Settings", "Language", ""), QString("ENG"));
        // The current extension is shared state, so it is set back to DEU for the tests that
        // follow.
        SetCurrentLanguageExt("DEU");
    }

    void silentLanguageReloadsTextsOnly()
    {
        TTestHome home(false);
        writeUtf16(home.File("Resources_ENG.ini"), "[Stringtable]\r\nSave=Save\r\n");
        TFakeHost host;
        TAppLanguage language;
        language.SetHost(&host);
        language.SetLanguage(1031);
        // The spy and the snapshot are taken after the normal SetLanguage, so they measure only
        // the silent switches.
        QSignalSpy after(&language, &TAppLanguage::OnLanguageChanged);
        const int translated = host.Translated;
        // The silent switch reloads the texts but emits no signal, requests no retranslation and
        // leaves LanguageChanged() false.
        language.SetSilentLanguage(1033);
        QCOMPARE(Translate("Speichern", "Save"), QString("Save"));
        language.SetSilentLanguage(1031);
        QCOMPARE(Translate("Speichern", "Save"), QString("Speichern"));
        QCOMPARE(after.count(), 0);
        QCOMPARE(host.Translated, translated);
        QVERIFY(!language.LanguageChanged());
    }

    void unsavedTranslationsAreOfferedBeforeAChange()
    {
        TTestHome home(false);
        TFakeHost host;
        host.AnswerOk = true;
        host.Answer = "Yes indeed";
        TAppLanguage language;
        language.SetHost(&host);
        language.SetLanguage(1033);
        language.SetTranslationMode(true);
        // The store question gets the default "no", so the answer stays unsaved in memory and
        // Changed() becomes true.
        Translate("Jawohl", "Ident");
        host.Questions.clear();
        host.YesNo = true;
        language.SetLanguage(1036);
        // Switching with unsaved translations asks first. A yes writes them to the current
        // language's resources and clears Changed().
        QCOMPARE(host.Questions, QStringList{"Save translations before changing language?"});
        TIniFile saved(home.File("Resources_ENG.ini"));
        QCOMPARE(saved.ReadString("Stringtable", "Ident", ""), QString("Yes indeed"));
        QVERIFY(!language.Changed());
    }

    void offeredLanguages_data()
    {
        QTest::addColumn<QString>("used");
        QTest::addColumn<QStringList>("expected");
        // Only languages marked 1 under [Used languages] are listed. DEU is always included and
        // comes first.
        QTest::newRow("marked and German") << "[Used languages]\r\nENG=1\r\nFRA=0\r\n" << QStringList{"DEU", "ENG"};
        QTest::newRow("German always") << "[Used languages]\r\nITA=1\r\n" << QStringList{"DEU", "ITA"};
    }

    void offeredLanguages()
    {
        QFETCH(QString, used);
        QFETCH(QStringList, expected);
        TTestHome home(false);
        writeUtf16(home.File("Language.ini"), used);
        TAppLanguage language;
        language.Start();
        QCOMPARE(language.ListUsedLanguages(), expected);
        const auto items = language.GetLanguages(false, false);
        // The plain list shows German under its native name.
        QCOMPARE(items.first().LCID, 1031u);
        QCOMPARE(items.first().Text, QString("Deutsch (Deutschland)"));
        // With the first flag set, the entry shows the English name with its abbreviation and
        // LCID.
        QCOMPARE(language.GetLanguages(true, false).first().Text, QString("German (Germany) (DEU) (1031)"));
    }

    void everyLanguageWhenNoneIsMarked()
    {
        TTestHome home(false);
        TAppLanguage language;
        language.Start();
        const QStringList all = language.ListUsedLanguages();
        // With no languages marked, every known language is offered.
        QVERIFY(all.contains("DEU") && all.contains("ENG") && all.contains("FRA"));
        // Several LCIDs share ENG (1033 and 2057, for example), yet the list has one entry per
        // abbreviation.
        QCOMPARE(all.count("ENG"), 1); // one entry per set of files
    }

    void abbreviations_data()
    {
        // Several LCIDs map to one abbreviation. iso1 is the two-letter code that GetLangExt
        // returns for "639-1".
        QTest::addColumn<quint32>("lcid");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("iso1");
        QTest::newRow("German") << 1031u << "DEU"
                                << "DE";
        QTest::newRow("Austrian German") << 3079u << "DEU"
                                         << "DE";
        QTest::newRow("US English") << 1033u << "ENG"
                                    << "EN";
        QTest::newRow("British English") << 2057u << "ENG"
                                         << "EN";
        QTest::newRow("Spanish") << 3082u << "SPA"
                                 << "ES";
        QTest::newRow("Czech") << 1029u << "CES"
                               << "CS";
    }

    void abbreviations()
    {
        QFETCH(quint32, lcid);
        QFETCH(QString, ext);
        QFETCH(QString, iso1);
        QCOMPARE(ExtByLCID(lcid), ext);
        // LCIDByExt accepts lower case and returns the LCID of the language entry listed for that
        // abbreviation.
        QCOMPARE(LCIDByExt(ext.toLower()), FindLanguageByExt(ext)->LCID);
        TTestHome home(false);
        TAppLanguage language;
        language.SetLanguage(lcid);
        QCOMPARE(language.GetLangExt(), ext);
        QCOMPARE(language.GetLangExt("639-1"), iso1);
    }

    void unknownLanguagesFallBackToTheStartupLanguage()
    {
        // An unknown LCID (4711) and an unknown abbreviation (XYZ) both fall back to the startup
        // language.
        QCOMPARE(ExtByLCID(4711), ExtByLCID(StartupLCID()));
        QCOMPARE(LCIDByExt("XYZ"), StartupLCID());
        QVERIFY(FindLanguage(StartupLCID()));
        TTestHome home(false);
        TAppLanguage language;
        // Before any SetLanguage the extension is DEU, and the language name is empty.
        QCOMPARE(language.GetLangExt(), QString("DEU"));
        QCOMPARE(language.GetLangExt("639-1"), QString("DE"));
        QCOMPARE(language.GetLangName(), QString());
        language.SetLanguage(4711);
        // Setting an unknown LCID leaves the extension at DEU.
        QCOMPARE(language.GetLangExt(), QString("DEU"));
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "test_language.moc"
