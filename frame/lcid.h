// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of languages the program knows, by Windows language identifier (LCID): the
// identifiers are stored in language files and in the report language list. The abbreviation
// is the ISO 639-3 code in upper case ("DEU", "ENG"); names come from the locale data.
#include <QList>
#include <QLocale>
#include <QString>

struct TLanguageEntry
{
    quint32 LCID = 0;
    QString Abbreviation; // "DEU"
    QLocale Locale;
    QString Name() const;               // "German (Germany)"
    QString NativeLanguageName() const; // "Deutsch"
    QString NativeCountryName() const;  // "Deutschland"
    QString Iso639_1() const;           // "DE"
};

constexpr quint32 LCIDGerman = 1031;
constexpr quint32 LCIDEnglishUS = 1033;
constexpr quint32 NativeLanguage = LCIDGerman; // the language of the texts in the code

const QList<TLanguageEntry> &LanguageTable();
// nullptr when LCID is not in the table.
const TLanguageEntry *FindLanguage(quint32 LCID);
// The first entry with this abbreviation (compared in upper case), nullptr when none.
const TLanguageEntry *FindLanguageByExt(const QString &Abbreviation);
// The table entry of a locale (language and country, else the language alone), 0 when none.
quint32 LCIDOfLocale(const QLocale &Locale);

// The language of the system when the program started; LCIDEnglishUS when it is not in the table.
quint32 StartupLCID();
// For an LCID not in the table: the abbreviation of the start-up language.
QString ExtByLCID(quint32 LCID);
// For an abbreviation not in the table: the start-up language.
quint32 LCIDByExt(const QString &Abbreviation);
