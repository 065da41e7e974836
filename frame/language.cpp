// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/language.h"

#include "frame/displayformats.h"
#include "frame/folders.h"
#include "frame/inifile.h"
#include "frame/lcid.h"
#include "frame/translate.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {
const QString StringTable = QStringLiteral("Stringtable");
const QString EscapedBreak = QStringLiteral("\\r\\n");
// The object that Instance() and the installed Translate lookup reach; each constructor sets it,
// and only the destructor of the object it still points to clears it.
TAppLanguage *instance = nullptr;

// Builds the path of a per-language file in the program folder, e.g. Prefix "Resources_" and Ext
// "ENG" give a path ending in "Resources_ENG.ini".
QString languageFile(const QString &Prefix, const QString &Ext)
{
    return ProgramFolder() + Prefix + Ext + QStringLiteral(".ini");
}
} // namespace

TAppLanguage::TAppLanguage(QObject *Parent) : QObject(Parent)
{
    instance = this;
    // The lambda captures this, so the lookup has to be removed before the object goes away; the
    // destructor does that.
    SetTranslateFunction([this](const QString &Default, const QString &Ident) { return Translate(Default, Ident); });
}

TAppLanguage::~TAppLanguage()
{
    // Saving comes before unhooking, while this object is still the lookup; the check below leaves
    // a newer object installed when an older one is destroyed after it.
    SaveResources();
    SaveSettings();
    if (instance == this) {
        instance = nullptr;
        SetTranslateFunction(nullptr);
    }
}

TAppLanguage *TAppLanguage::Instance()
{
    return instance;
}

QLocale ProgramLocale()
{
    const TAppLanguage *language = TAppLanguage::Instance();
    // The program speaks German until a language is chosen, whatever the system's locale.
    return language && language->Language() ? language->FormatSettings() : QLocale(QLocale::German, QLocale::Germany);
}

QString TAppLanguage::LanguageIniPath()
{
    return ProgramFolder() + QStringLiteral("Language.ini");
}
QString TAppLanguage::ResourcesPath(const QString &Ext)
{
    return languageFile(QStringLiteral("Resources_"), Ext);
}
QString TAppLanguage::DictionaryPath(const QString &Ext)
{
    return languageFile(QStringLiteral("Dictionary_"), Ext);
}

void TAppLanguage::Start()
{
    // Missing or unusable settings fall back to DEU. An abbreviation whose resources file exists
    // but that is not in the language table ends up as StartupLCID() through LCIDByExt. FLanguage
    // is still 0 here, so SetLanguage runs all the way through but does not mark the language as
    // changed, and SaveSettings leaves Language.ini alone.
    QDir().mkpath(QFileInfo(LanguageIniPath()).path());
    QString ext = QStringLiteral("DEU");
    if (QFileInfo::exists(LanguageIniPath())) {
        TIniFile ini(LanguageIniPath());
        FTranslationModeEnabled =
            ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("Translation mode enabled"), false);
        // Kept as raw "key=value" lines; GetLanguages reads them again.
        FUsedLCIDS = ini.SectionValues(QStringLiteral("Used languages"));
        ext = ini.ReadString(QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("ERROR"))
                  .trimmed()
                  .toUpper();
        if (ext == QLatin1String("ERROR") || !QFileInfo::exists(ResourcesPath(ext)))
            ext = QStringLiteral("DEU");
    }
    SetLanguage(LCIDByExt(ext));
}

QString TAppLanguage::resourceText(const QString &Ident) const
{
    // Keys are compared lower-cased and lead to the first line stored for them; the text is
    // everything after that line's first '='. An identifier with an empty text gives the same
    // empty result as a missing one.
    const auto it = FResourceIndex.constFind(Ident.toLower());
    if (it == FResourceIndex.constEnd())
        return QString();
    const QString &line = FResources.at(it.value());
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

void TAppLanguage::appendResource(const QString &Ident, const QString &Text)
{
    // A second line with the same key, in any case, is still kept in FResources and saved, but
    // lookups keep finding the first.
    const QString key = Ident.toLower();
    if (!FResourceIndex.contains(key))
        FResourceIndex.insert(key, FResources.size());
    FResources.append(Ident + QLatin1Char('=') + Text);
}

QString TAppLanguage::Translate(const QString &Default, const QString &Ident)
{
    const QString ident = Ident.isEmpty() ? QStringLiteral("???_") + Default : Ident;
    if (Default.contains(QLatin1Char('_')) && FHost)
        FHost->ShowDefaultError(Default);
    // No language set (0): the default comes back untouched and no file is read.
    if (FLanguage == 0)
        return Default;

    // Lookup order: the string table in memory, then the dictionary file, then the translator, who
    // is asked only in translation mode and only when a host is set.
    QString result = resourceText(ident);
    if (result.isEmpty() && DictionaryExists())
        result = DictionaryText(StringTable, ident);

    // The query window asks for its own button texts: no second question while one is open.
    if (result.isEmpty() && FTranslationMode && FHost && !FAsking) {
        FAsking = true;
        QString answer = Default;
        const QString caption = QStringLiteral("Untranslated expression (ID ") + ident + QStringLiteral(" Default ") +
                                Default + QLatin1Char(')');
        const QString prompt = QStringLiteral("Please help translating this to ") + CurrentLanguageExtension();
        // An accepted, non-empty answer goes into the string table in memory and marks it changed,
        // so SaveResources writes it later; the dictionary gets it only when the translator
        // agrees.
        if (FHost->AskText(caption, prompt, answer, EscapedBreak) && !answer.isEmpty()) {
            appendResource(ident, answer);
            FChanged = true;
            result = answer;
            if (FHost->AskYesNo(QStringLiteral("Store this translation in to the dictionary?"), false))
                WriteDictionary(StringTable, ident, answer);
        }
        FAsking = false;
    }

    if (result.isEmpty())
        return Default;
    // Stored texts write a line break as the four characters \r\n in any case; they become a real
    // newline here, so "Zeile 1\r\nZeile 2" shows as two lines.
    result.replace(EscapedBreak, QStringLiteral("\n"), Qt::CaseInsensitive);
    return result;
}

void TAppLanguage::SetLanguage(quint32 LCID)
{
    // Leaving language 0 (none set yet, as at start-up) does not count as a change of choice.
    // Listeners hear OnBeforeLanguageChanged while FLanguage still holds the old language.
    if (LCID != FLanguage) {
        if (FLanguage != 0)
            FLanguageChanged = true;
        emit OnBeforeLanguageChanged();
        FPriorLanguage = FLanguage;
    }
    // The question comes before any file is closed, so SaveResources writes into the resources
    // file of the language being left.
    if (FChanged && LCID != FLanguage && FHost &&
        FHost->AskYesNo(QStringLiteral("Save translations before changing language?"), true)) {
        SaveResources();
        SaveAppForms(true);
    }
    if (LCID == FLanguage)
        return;
    FLanguage = LCID;
    // Dropping the open files makes ResourceIni and DictionaryIni open the new language's files on
    // next use; GetLangExt already answers for LCID.
    closeFiles();
    SetCurrentLanguageExt(GetLangExt());
    const TLanguageEntry *entry = FindLanguage(LCID);
    // An LCID missing from the table still switches, with German number and date forms.
    FFormatSettings = entry ? entry->Locale : QLocale(QLocale::German, QLocale::Germany);
    ApplyDisplayFormats(FFormatSettings);
    if (FHost)
        FHost->TranslateAllForms();
    loadStringTable();
    // Unsaved edits belonged to the language left behind.
    FChanged = false;
    emit OnLanguageChanged();
}

// This makes no check for an unchanged LCID, asks no save question, emits no signals and leaves
// FLanguageChanged alone, so a silent choice is not written to Language.ini; the string table is
// always reloaded.
void TAppLanguage::SetSilentLanguage(quint32 LCID)
{
    FPriorLanguage = FLanguage;
    FLanguage = LCID;
    closeFiles();
    SetCurrentLanguageExt(GetLangExt());
    // A report in another language shows its numbers and dates in that language's forms.
    const TLanguageEntry *entry = FindLanguage(LCID);
    FFormatSettings = entry ? entry->Locale : QLocale(QLocale::German, QLocale::Germany);
    ApplyDisplayFormats(FFormatSettings);
    loadStringTable();
}

void TAppLanguage::closeFiles()
{
    FResourceIni.reset();
    FDictionaryIni.reset();
    // -1 means the dictionary file has not been looked for since the last switch.
    FDictionaryPresent = -1;
}

void TAppLanguage::loadStringTable()
{
    FResources.clear();
    FResourceIndex.clear();
    // Reads through ResourceIni, which after closeFiles opens the current language's file. Each
    // line is split at its first '=', so "Key=a=b" gives the text "a=b"; a line without '=' or
    // with an empty key is skipped.
    const QStringList lines = ResourceIni().SectionValues(StringTable);
    for (const QString &line : lines) {
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        appendResource(line.left(equals), line.mid(equals + 1));
    }
}

void TAppLanguage::SetTranslationMode(bool On)
{
    if (On == FTranslationMode)
        return;
    // Switching on: forms are translated first, then redirected by the host. Switching off saves
    // pending translations and restores the forms while the mode still reads as on; the flag drops
    // last.
    if (On) {
        FTranslationMode = true;
        if (FHost) {
            FHost->TranslateAllForms();
            FHost->RedirectAllForms();
        }
        return;
    }
    if (FChanged) {
        SaveResources();
        SaveAppForms(true);
    }
    if (FHost)
        FHost->RestoreAllForms();
    FTranslationMode = false;
}

TIniFile &TAppLanguage::ResourceIni()
{
    // Opened for the language that is current at first use, and kept until closeFiles.
    if (!FResourceIni)
        FResourceIni = std::make_unique<TIniFile>(ResourcesPath(GetLangExt()));
    return *FResourceIni;
}

TIniFile &TAppLanguage::DictionaryIni()
{
    if (!FDictionaryIni)
        FDictionaryIni = std::make_unique<TIniFile>(DictionaryPath(GetLangExt()));
    return *FDictionaryIni;
}

bool TAppLanguage::DictionaryExists() const
{
    // Asked on every lookup that misses the resources: the file system is asked once a language.
    if (FDictionaryIni && FDictionaryIni->Modified())
        return true;
    // Reached when no modified dictionary is open; a modified one counts as present even before
    // its file exists. The file check is cached until closeFiles resets it.
    if (FDictionaryPresent < 0)
        FDictionaryPresent = QFileInfo::exists(DictionaryPath(GetLangExt())) ? 1 : 0;
    return FDictionaryPresent == 1;
}

QString TAppLanguage::DictionaryText(const QString &Section, const QString &Key)
{
    if (Key.isEmpty() || !DictionaryExists())
        return QString();
    return DictionaryIni().ReadString(Section, Key, QString());
}

void TAppLanguage::WriteDictionary(const QString &Section, const QString &Key, const QString &Value)
{
    if (Key.isEmpty())
        return;
    TIniFile &dictionary = DictionaryIni();
    dictionary.WriteString(Section, Key, Value);
    // Once the file has been written, lookups use the dictionary without another file check.
    if (dictionary.UpdateFile())
        FDictionaryPresent = 1;
}

void TAppLanguage::WriteResourceHeader()
{
    TIniFile &ini = ResourceIni();
    const QString section = QStringLiteral("Translation");
    // Language holds the native name of the current language, and Last access holds the time in
    // the system locale's short form.
    ini.WriteString(section, QStringLiteral("Language"), CurrentLanguageExtension());
    ini.WriteInteger(section, QStringLiteral("Language ID"), int(FLanguage));
    ini.WriteInteger(section, QStringLiteral("Fileversion"), 1);
    ini.WriteString(section, QStringLiteral("Last access"),
                    QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

void TAppLanguage::SaveAppForms(bool Message)
{
    if (FHost)
        FHost->WriteAllForms();
    // Cleared even without a host, so the next language switch asks no save question.
    FChanged = false;
    if (Message && FHost)
        FHost->ShowInformation(QStringLiteral("Language ") + GetLangExt() + QStringLiteral(" saved!"));
}

void TAppLanguage::SaveResources()
{
    // Writes nothing when unchanged and leaves FChanged set; SaveAppForms clears it. The section
    // is erased and rewritten from FResources in order, each line split at its first '='.
    if (!FChanged)
        return;
    TIniFile &ini = ResourceIni();
    ini.EraseSection(StringTable);
    for (const QString &line : qAsConst(FResources)) {
        const int equals = line.indexOf(QLatin1Char('='));
        ini.WriteString(StringTable, line.left(equals), line.mid(equals + 1));
    }
    ini.UpdateFile();
}

void TAppLanguage::SaveSettings()
{
    if (!FLanguageChanged)
        return;
    // Written only after a switch between two set languages, and only the Language key is written.
    QDir().mkpath(QFileInfo(LanguageIniPath()).path());
    TIniFile ini(LanguageIniPath());
    ini.WriteString(QStringLiteral("Settings"), QStringLiteral("Language"), GetLangExt());
    ini.UpdateFile();
}

QList<TAppLanguage::TLanguageItem> TAppLanguage::GetLanguages(bool ShowIdents, bool AbbreviationsOnly) const
{
    QStringList used;
    // Only marked entries count, e.g. "ENG=1"; "ENG=0" does not.
    for (const QString &line : FUsedLCIDS) {
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.mid(equals + 1).trimmed() == QLatin1String("1"))
            used << line.left(equals).trimmed().toUpper();
    }
    QList<TLanguageItem> items;
    QStringList listed;
    for (const TLanguageEntry &entry : LanguageTable()) {
        // One entry per abbreviation: the files of a language are named by it.
        if (listed.contains(entry.Abbreviation))
            continue;
        // With a "Used languages" section, only marked abbreviations and the NativeLanguage entry
        // are offered; without one, every abbreviation is. The first row that passes stands for
        // its abbreviation, so without the section DEU lists 1031 only.
        if (!FUsedLCIDS.isEmpty() && entry.LCID != NativeLanguage && !used.contains(entry.Abbreviation))
            continue;
        listed << entry.Abbreviation;
        QString text;
        // Three forms, e.g. for 1031: "DEU"; with ShowIdents "German (Germany) (DEU) (1031)";
        // otherwise the native names, "Deutsch (Deutschland)".
        if (AbbreviationsOnly)
            text = entry.Abbreviation;
        else if (ShowIdents)
            text = entry.Name() + QStringLiteral(" (") + entry.Abbreviation + QStringLiteral(") (") +
                   QString::number(entry.LCID) + QLatin1Char(')');
        else
            text = entry.NativeLanguageName() + QStringLiteral(" (") + entry.NativeCountryName() + QLatin1Char(')');
        items.append({text, entry.LCID});
    }
    return items;
}

QStringList TAppLanguage::ListUsedLanguages() const
{
    QStringList result;
    // Abbreviations of the offered languages, in table order.
    for (const TLanguageItem &item : GetLanguages(false, true))
        result << item.Text;
    return result;
}

QString TAppLanguage::GetLangExt(const QString &Standard) const
{
    const TLanguageEntry *entry = FindLanguage(FLanguage);
    // Any Standard other than "639-1" gives the three-letter abbreviation; with no language set,
    // or an LCID missing from the table, the answer is German.
    if (Standard == QLatin1String("639-1"))
        return entry ? entry->Iso639_1() : QStringLiteral("DE");
    return entry ? entry->Abbreviation : QStringLiteral("DEU");
}

QString TAppLanguage::CurrentLanguageExtension() const
{
    const TLanguageEntry *entry = FindLanguage(FLanguage);
    return entry ? entry->NativeLanguageName() : FindLanguage(NativeLanguage)->NativeLanguageName();
}

QString TAppLanguage::GetLangName() const
{
    const TLanguageEntry *entry = FindLanguage(FLanguage);
    return entry ? entry->Name() : QString();
}
