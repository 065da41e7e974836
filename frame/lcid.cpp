// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/lcid.h"

namespace {
// One row per LCID; several LCIDs share an abbreviation and so share one set of language files.
struct TRow
{
    quint32 LCID;
    const char *Abbreviation;
    QLocale::Language Language;
    QLocale::Territory Territory;
};

// The first row of an abbreviation is the language that abbreviation stands for.
const TRow Rows[] = {
    {1031, "DEU", QLocale::German, QLocale::Germany},        {3079, "DEU", QLocale::German, QLocale::Austria},
    {2055, "DEU", QLocale::German, QLocale::Switzerland},    {1033, "ENG", QLocale::English, QLocale::UnitedStates},
    {2057, "ENG", QLocale::English, QLocale::UnitedKingdom}, {3081, "ENG", QLocale::English, QLocale::Australia},
    {4105, "ENG", QLocale::English, QLocale::Canada},        {1036, "FRA", QLocale::French, QLocale::France},
    {2060, "FRA", QLocale::French, QLocale::Belgium},        {4108, "FRA", QLocale::French, QLocale::Switzerland},
    {1040, "ITA", QLocale::Italian, QLocale::Italy},         {3082, "SPA", QLocale::Spanish, QLocale::Spain},
    {2058, "SPA", QLocale::Spanish, QLocale::Mexico},        {2070, "POR", QLocale::Portuguese, QLocale::Portugal},
    {1046, "POR", QLocale::Portuguese, QLocale::Brazil},     {1043, "NLD", QLocale::Dutch, QLocale::Netherlands},
    {2067, "NLD", QLocale::Dutch, QLocale::Belgium},         {1030, "DAN", QLocale::Danish, QLocale::Denmark},
    {1053, "SWE", QLocale::Swedish, QLocale::Sweden},        {1044, "NOB", QLocale::NorwegianBokmal, QLocale::Norway},
    {1035, "FIN", QLocale::Finnish, QLocale::Finland},       {1039, "ISL", QLocale::Icelandic, QLocale::Iceland},
    {1045, "POL", QLocale::Polish, QLocale::Poland},         {1029, "CES", QLocale::Czech, QLocale::CzechRepublic},
    {1051, "SLK", QLocale::Slovak, QLocale::Slovakia},       {1060, "SLV", QLocale::Slovenian, QLocale::Slovenia},
    {1050, "HRV", QLocale::Croatian, QLocale::Croatia},      {1038, "HUN", QLocale::Hungarian, QLocale::Hungary},
    {1048, "RON", QLocale::Romanian, QLocale::Romania},      {1026, "BUL", QLocale::Bulgarian, QLocale::Bulgaria},
    {1032, "ELL", QLocale::Greek, QLocale::Greece},          {1055, "TUR", QLocale::Turkish, QLocale::Turkey},
    {1049, "RUS", QLocale::Russian, QLocale::Russia},        {1058, "UKR", QLocale::Ukrainian, QLocale::Ukraine},
    {1061, "EST", QLocale::Estonian, QLocale::Estonia},      {1062, "LAV", QLocale::Latvian, QLocale::Latvia},
    {1063, "LIT", QLocale::Lithuanian, QLocale::Lithuania},  {1037, "HEB", QLocale::Hebrew, QLocale::Israel},
    {1025, "ARA", QLocale::Arabic, QLocale::SaudiArabia},    {1041, "JPN", QLocale::Japanese, QLocale::Japan},
    {1042, "KOR", QLocale::Korean, QLocale::SouthKorea},     {2052, "ZHO", QLocale::Chinese, QLocale::China},
    {1028, "ZHO", QLocale::Chinese, QLocale::Taiwan},
};
} // namespace

// English names from Qt, e.g. "German (Austria)" for 3079.
QString TLanguageEntry::Name() const
{
    return QLocale::languageToString(Locale.language()) + QStringLiteral(" (") +
           QLocale::territoryToString(Locale.territory()) + QLatin1Char(')');
}

QString TLanguageEntry::NativeLanguageName() const
{
    return Locale.nativeLanguageName();
}

QString TLanguageEntry::NativeCountryName() const
{
    return Locale.nativeTerritoryName();
}

QString TLanguageEntry::Iso639_1() const
{
    // Qt's two-letter code, upper-cased, so German gives "DE"; when Qt has none, the first two
    // letters of the abbreviation are used.
    const QString code = QLocale::languageToCode(Locale.language(), QLocale::ISO639Part1);
    return code.isEmpty() ? Abbreviation.left(2) : code.toUpper();
}

const QList<TLanguageEntry> &LanguageTable()
{
    // Built once, on first call, from Rows in their order. The first-row rules of
    // FindLanguageByExt and LCIDOfLocale rest on that order, and the entries never change, so the
    // pointers handed out stay valid.
    static const QList<TLanguageEntry> table = [] {
        QList<TLanguageEntry> entries;
        for (const TRow &row : Rows)
            entries.append({row.LCID, QLatin1String(row.Abbreviation), QLocale(row.Language, row.Territory)});
        return entries;
    }();
    return table;
}

const TLanguageEntry *FindLanguage(quint32 LCID)
{
    // Linear search; null for 0 or for any LCID not in the table.
    for (const TLanguageEntry &entry : LanguageTable())
        if (entry.LCID == LCID)
            return &entry;
    return nullptr;
}

const TLanguageEntry *FindLanguageByExt(const QString &Abbreviation)
{
    // Case and surrounding spaces are ignored, and the first row wins, so " eng" gives the 1033
    // entry.
    const QString wanted = Abbreviation.trimmed().toUpper();
    for (const TLanguageEntry &entry : LanguageTable())
        if (entry.Abbreviation == wanted)
            return &entry;
    return nullptr;
}

quint32 LCIDOfLocale(const QLocale &Locale)
{
    // Exact language and territory first, then the first row of the same language, so German as
    // used in Luxembourg maps to 1031; 0 when the language is not in the table at all.
    for (const TLanguageEntry &entry : LanguageTable())
        if (entry.Locale.language() == Locale.language() && entry.Locale.territory() == Locale.territory())
            return entry.LCID;
    for (const TLanguageEntry &entry : LanguageTable())
        if (entry.Locale.language() == Locale.language())
            return entry.LCID;
    return 0;
}

quint32 StartupLCID()
{
    // Worked out once from the system locale and kept for the rest of the run; a system language
    // outside the table gives LCIDEnglishUS.
    static const quint32 lcid = [] {
        const quint32 system = LCIDOfLocale(QLocale::system());
        return system ? system : LCIDEnglishUS;
    }();
    return lcid;
}

QString ExtByLCID(quint32 LCID)
{
    if (const TLanguageEntry *entry = FindLanguage(LCID))
        return entry->Abbreviation;
    // An unknown LCID gives the abbreviation of the start-up language instead.
    return FindLanguage(StartupLCID())->Abbreviation;
}

quint32 LCIDByExt(const QString &Abbreviation)
{
    // An unknown abbreviation gives StartupLCID(), not 0.
    if (const TLanguageEntry *entry = FindLanguageByExt(Abbreviation))
        return entry->LCID;
    return StartupLCID();
}
