// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/qttranslations.h"

#include "frame/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Connecting before the first follow() lets the current language apply at once and every later
// change apply too.
TQtTranslations::TQtTranslations(TAppLanguage &Language, QObject *Parent) : QObject(Parent), FLanguage(Language)
{
    connect(&Language, &TAppLanguage::OnLanguageChanged, this, &TQtTranslations::follow);
    follow();
}

void TQtTranslations::follow()
{
    // Comparing with FInstalled skips the reload when a language change keeps the same Qt
    // language.
    const QString code = FLanguage.GetLangExt(QStringLiteral("639-1")).toLower();
    if (code == FInstalled)
        return;
    // At most one Qt translator is installed at a time, so the old one is removed and deleted
    // before any other is loaded.
    if (FTranslator) {
        QCoreApplication::removeTranslator(FTranslator);
        delete FTranslator;
        FTranslator = nullptr;
    }
    FInstalled.clear();
    // Qt's texts are English already; other languages come from Debian's qt6-translations-l10n.
    if (code.isEmpty() || code == QLatin1String("en"))
        return;
    // The translator looks for qtbase files with a "_" prefix for the locale in Qt's translations
    // folder. If none loads, it is deleted and FInstalled stays empty.
    auto *translator = new QTranslator(this);
    if (translator->load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        FTranslator = translator;
        FInstalled = code;
    } else {
        delete translator;
    }
}
