// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The translation engine: texts asked for by identifier with a German default, looked up in
// the resources file of the current language ("Resources_ENG.ini"), then in its dictionary
// ("Dictionary_ENG.ini"). It knows nothing of windows: questions to the translator and the
// open forms are reached through a TLanguageHost that the window layer installs.
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QStringList>
#include <memory>

class TIniFile;

class TLanguageHost
{
public:
    virtual ~TLanguageHost() = default;
    // A default text that holds an underscore is most likely an identifier passed as default.
    virtual void ShowDefaultError(const QString &Default) = 0;
    virtual bool AskText(const QString &Caption, const QString &Prompt, QString &Text, const QString &Separator) = 0;
    virtual bool AskYesNo(const QString &Text, bool Warning) = 0;
    virtual void ShowInformation(const QString &Text) = 0;
    virtual void TranslateAllForms() = 0;
    virtual void WriteAllForms() = 0;
    virtual void RedirectAllForms() = 0;
    virtual void RestoreAllForms() = 0;
};

class TAppLanguage : public QObject
{
    Q_OBJECT
public:
    static constexpr int CommonExceptEditTag = 888;        // never opened for editing
    static constexpr int CommonExceptTranslationTag = 777; // never translated nor written

    struct TLanguageItem
    {
        QString Text;
        quint32 LCID = 0;
    };

    // Installs itself as the program's Translate lookup and as Instance().
    explicit TAppLanguage(QObject *Parent = nullptr);
    // Saves a changed string table and a changed language choice.
    ~TAppLanguage() override;
    static TAppLanguage *Instance();

    void SetHost(TLanguageHost *Host) { FHost = Host; }
    TLanguageHost *Host() const { return FHost; }

    // Reads "Language.ini" and sets the language to start with (German when none).
    void Start();

    QString Translate(const QString &Default, const QString &Ident);

    void SetLanguage(quint32 LCID);
    // Sets the language for texts asked by identifier only: no form is translated, no signal.
    void SetSilentLanguage(quint32 LCID);
    quint32 Language() const { return FLanguage; }
    quint32 PriorLanguage() const { return FPriorLanguage; }
    bool LanguageChanged() const { return FLanguageChanged; }
    QLocale FormatSettings() const { return FFormatSettings; }

    bool TranslationMode() const { return FTranslationMode; }
    void SetTranslationMode(bool On);
    bool TranslationModeEnabled() const { return FTranslationModeEnabled; }

    bool Changed() const { return FChanged; }
    void SetChanged(bool Changed) { FChanged = Changed; }

    // The files of the current language, opened on first need.
    TIniFile &ResourceIni();
    TIniFile &DictionaryIni();
    bool DictionaryExists() const;
    // Dictionary text for Key in Section, empty when there is none or no dictionary file.
    QString DictionaryText(const QString &Section, const QString &Key);
    void WriteDictionary(const QString &Section, const QString &Key, const QString &Value);
    // The "Translation" section written before form texts.
    void WriteResourceHeader();

    void SaveAppForms(bool Message);
    void SaveResources();
    void SaveSettings();

    // The offered languages: those marked in "Used languages" and German, else all.
    QList<TLanguageItem> GetLanguages(bool ShowIdents, bool AbbreviationsOnly) const;
    QStringList ListUsedLanguages() const;
    // "639-3": "DEU"; "639-1": "DE". German when the current language is not in the table.
    QString GetLangExt(const QString &Standard = QStringLiteral("639-3")) const;
    QString CurrentLanguageExtension() const; // native name, "Deutsch"
    QString GetLangName() const;              // "German (Germany)", empty when none is set
    QStringList Resources() const { return FResources; }

    static QString LanguageIniPath();
    static QString ResourcesPath(const QString &Ext);
    static QString DictionaryPath(const QString &Ext);

signals:
    void OnBeforeLanguageChanged();
    void OnLanguageChanged();

private:
    void closeFiles();
    void loadStringTable();
    QString resourceText(const QString &Ident) const;
    void appendResource(const QString &Ident, const QString &Text);

    TLanguageHost *FHost = nullptr;
    std::unique_ptr<TIniFile> FResourceIni;
    std::unique_ptr<TIniFile> FDictionaryIni;
    QStringList FResources;
    QHash<QString, int> FResourceIndex; // lower-cased identifier -> first line
    QStringList FUsedLCIDS;
    quint32 FLanguage = 0;
    quint32 FPriorLanguage = 0;
    bool FLanguageChanged = false;
    bool FChanged = false;
    bool FTranslationMode = false;
    bool FAsking = false;
    mutable int FDictionaryPresent = -1; // unknown, no, yes
    bool FTranslationModeEnabled = false;
    QLocale FFormatSettings;
};

// Dates and numbers as the program's language writes them (the system's before a language is set).
QLocale ProgramLocale();
