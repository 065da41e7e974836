// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/cpetcolumns.h"

#include "frame/translate.h"

#include <array>

namespace {
// Titles as carts write them (German, English, Scandinavian, Dutch), normalised.
struct TTitle
{
    // Title is compared with the normalised form of a cart's title. Kind tells titleEntry's
    // callers whether the column is time, a value, a per-kg gas flow, a phase or a marker.
    const char *Title;
    TCpetColumnKind Kind;
    TCpetColumn Column;
};

// The search is linear and the first equal entry wins. The titles are stored already normalised,
// with no dots, spaces or apostrophes, but with '/' kept, as in "vo2/kg". Phase and marker entries
// point at cc_none because they fill no value column.
const TTitle Titles[] = {
    {"t", ck_time, cc_time},
    {"time", ck_time, cc_time},
    {"zeit", ck_time, cc_time},
    {"tid", ck_time, cc_time},
    {"tijd", ck_time, cc_time},
    {"wr", ck_value, cc_load},
    {"p", ck_value, cc_load},
    {"last", ck_value, cc_load},
    {"load", ck_value, cc_load},
    {"power", ck_value, cc_load},
    {"watt", ck_value, cc_load},
    {"leistung", ck_value, cc_load},
    {"belastung", ck_value, cc_load},
    {"workrate", ck_value, cc_load},
    {"effekt", ck_value, cc_load},
    {"belastning", ck_value, cc_load},
    {"hr", ck_value, cc_hr},
    {"hf", ck_value, cc_hr},
    {"heartrate", ck_value, cc_hr},
    {"puls", ck_value, cc_hr},
    {"pulse", ck_value, cc_hr},
    {"herzfrequenz", ck_value, cc_hr},
    {"vco2", ck_value, cc_vco2},
    {"vo2", ck_value, cc_vo2},
    {"vo2/kg", ck_vo2PerKg, cc_vo2},
    {"vco2/kg", ck_vco2PerKg, cc_vco2},
    {"bf", ck_value, cc_bf},
    {"af", ck_value, cc_bf},
    {"rf", ck_value, cc_bf},
    {"br", ck_value, cc_bf},
    {"ve", ck_value, cc_ve},
    {"rer", ck_value, cc_rer},
    {"r", ck_value, cc_rer},
    {"rq", ck_value, cc_rer},
    {"la", ck_value, cc_lactate},
    {"lac", ck_value, cc_lactate},
    {"laktat", ck_value, cc_lactate},
    {"lactate", ck_value, cc_lactate},
    {"lactat", ck_value, cc_lactate},
    {"ee", ck_value, cc_ee},
    {"eu", ck_value, cc_ee},
    {"eekc", ck_value, cc_ee},
    {"eeh", ck_value, cc_ee},
    {"eem", ck_value, cc_ee},
    {"energie", ck_value, cc_ee},
    {"energy", ck_value, cc_ee},
    {"vo2/hr", ck_value, cc_o2hr},
    {"vo2/hf", ck_value, cc_o2hr},
    {"o2hr", ck_value, cc_o2hr},
    {"o2puls", ck_value, cc_o2hr},
    {"o2pulse", ck_value, cc_o2hr},
    {"eqo2", ck_value, cc_eqo2},
    {"ve/vo2", ck_value, cc_eqo2},
    {"vtex", ck_value, cc_vtex},
    {"vt", ck_value, cc_vtex},
    {"vte", ck_value, cc_vtex},
    {"v", ck_value, cc_speed},
    {"speed", ck_value, cc_speed},
    {"geschw", ck_value, cc_speed},
    {"geschwindigkeit", ck_value, cc_speed},
    {"velocity", ck_value, cc_speed},
    {"hastighet", ck_value, cc_speed},
    {"hastighed", ck_value, cc_speed},
    {"grade", ck_value, cc_grade},
    {"steig", ck_value, cc_grade},
    {"steigung", ck_value, cc_grade},
    {"incline", ck_value, cc_grade},
    {"lutning", ck_value, cc_grade},
    {"stigning", ck_value, cc_grade},
    {"rpm", ck_value, cc_rpm},
    {"cad", ck_value, cc_rpm},
    {"cadence", ck_value, cc_rpm},
    {"trittfrequenz", ck_value, cc_rpm},
    {"upm", ck_value, cc_rpm},
    {"kadens", ck_value, cc_rpm},
    {"rrsys", ck_value, cc_psys},
    {"rrs", ck_value, cc_psys},
    {"psys", ck_value, cc_psys},
    {"bpsys", ck_value, cc_psys},
    {"sbp", ck_value, cc_psys},
    {"rrdia", ck_value, cc_pdia},
    {"rrd", ck_value, cc_pdia},
    {"pdia", ck_value, cc_pdia},
    {"bpdia", ck_value, cc_pdia},
    {"dbp", ck_value, cc_pdia},
    {"cho", ck_value, cc_cho},
    {"kh", ck_value, cc_cho},
    {"kohlenhydrate", ck_value, cc_cho},
    {"carbohydrates", ck_value, cc_cho},
    {"fat", ck_value, cc_fat},
    {"fett", ck_value, cc_fat},
    {"prot", ck_value, cc_prot},
    {"pro", ck_value, cc_prot},
    {"protein", ck_value, cc_prot},
    {"phase", ck_phase, cc_none},
    {"fas", ck_phase, cc_none},
    {"marker", ck_marker, cc_none},
    {"markierung", ck_marker, cc_none},
};

// Units as carts write them, normalised, with the factor into the value table's unit.
struct TUnit
{
    // Factor multiplies a value written in Unit into the unit CpetColumnTitle shows for the
    // column.
    const char *Unit;
    double Factor;
};

constexpr double KcalPerKj = 1.0 / 4.1868;
const TUnit PerMinute[] = {{"1/min", 1}, {"bpm", 1}};
const TUnit Watt[] = {{"w", 1}, {"watt", 1}};
// Gas flows are kept in ml/min, so "l/min" means ×1000 here, while for ventilation, kept in l/min,
// the same unit means ×1.
const TUnit GasFlow[] = {{"ml/min", 1}, {"l/min", 1000}};
const TUnit GasFlowPerKg[] = {{"ml/min/kg", 1}, {"ml/kg/min", 1}, {"l/min/kg", 1000}};
const TUnit Ventilation[] = {{"l/min", 1}, {"ml/min", 0.001}};
// Only an empty unit is accepted, so RER and EQO2 match only when their unit normalises to ""
// (blank or all dashes).
const TUnit Ratio[] = {{"", 1}};
const TUnit Lactate[] = {{"mmol/l", 1}};
const TUnit EnergyRate[] = {{"kcal/d", 1},
                            {"kcal/day", 1},
                            {"kcal/dag", 1},
                            {"kcal/24h", 1},
                            {"kcal/h", 24},
                            {"kcal/min", 1440},
                            {"kj/d", KcalPerKj},
                            {"kj/day", KcalPerKj},
                            {"kj/h", 24 * KcalPerKj},
                            {"kj/min", 1440 * KcalPerKj}};
// Substrate rates in grams become energy with the usual 4 kcal per gram of carbohydrate and
// 9 kcal per gram of fat (Atwater).
const TUnit GramsPerDay[] = {{"g/d", 1}, {"g/dag", 1}, {"g/day", 1}, {"g/24h", 1}, {"g/h", 24}, {"g/min", 1440}};
// These are applied after the GramsPerDay factor: fat in "g/h" becomes 24 × 9 = 216 kcal/d per
// g/h.
constexpr double KcalPerGramCHO = 4;
constexpr double KcalPerGramFat = 9;

const TUnit OxygenPulse[] = {{"ml", 1}, {"ml/beat", 1}, {"ml/schlag", 1}, {"ml/slag", 1}};
const TUnit Volume[] = {{"l", 1}, {"ml", 0.001}};
// Speed is kept in km/h: "m/s" multiplies by 3.6 and "m/min" by 0.06.
const TUnit Speed[] = {{"km/h", 1}, {"kmh*10", 0.1}, {"m/s", 3.6}, {"mph", 1.609}, {"m/min", 0.06}};
const TUnit Percent[] = {{"%", 1}};
const TUnit Pressure[] = {{"mmhg", 1}, {"kpa", 7.50062}};

// The unit must already be normalised. Matching is by exact text, and Factor is left untouched
// when no entry fits.
template <size_t N> bool unitFactor(const TUnit (&Units)[N], const QString &Unit, double &Factor)
{
    for (const TUnit &u : Units)
        if (Unit == QLatin1String(u.Unit)) {
            Factor = u.Factor;
            return true;
        }
    return false;
}

// Per-kg kinds are checked first, because they share cc_vo2 and cc_vco2 with the absolute flows
// but take different units. Carbohydrate and fat accept grams, scaled to kcal, or energy rates,
// while energy expenditure and protein accept energy rates only. Time and cc_none have no factor,
// so a value column pointing at them never matches.
bool factorFor(TCpetColumnKind Kind, TCpetColumn Column, const QString &Unit, double &Factor)
{
    if (Kind == ck_vo2PerKg || Kind == ck_vco2PerKg)
        return unitFactor(GasFlowPerKg, Unit, Factor);
    switch (Column) {
    case cc_load:
        return unitFactor(Watt, Unit, Factor);
    case cc_hr:
    case cc_bf:
    case cc_rpm:
        return unitFactor(PerMinute, Unit, Factor);
    case cc_vco2:
    case cc_vo2:
        return unitFactor(GasFlow, Unit, Factor);
    case cc_ve:
        return unitFactor(Ventilation, Unit, Factor);
    case cc_rer:
    case cc_eqo2:
        return unitFactor(Ratio, Unit, Factor);
    case cc_lactate:
        return unitFactor(Lactate, Unit, Factor);
    case cc_cho:
    case cc_fat:
        if (unitFactor(GramsPerDay, Unit, Factor)) {
            Factor *= Column == cc_cho ? KcalPerGramCHO : KcalPerGramFat;
            return true;
        }
        return unitFactor(EnergyRate, Unit, Factor);
    case cc_ee:
    case cc_prot:
        return unitFactor(EnergyRate, Unit, Factor);
    case cc_o2hr:
        return unitFactor(OxygenPulse, Unit, Factor);
    case cc_vtex:
        return unitFactor(Volume, Unit, Factor);
    case cc_speed:
        return unitFactor(Speed, Unit, Factor);
    case cc_grade:
        return unitFactor(Percent, Unit, Factor);
    case cc_psys:
    case cc_pdia:
        return unitFactor(Pressure, Unit, Factor);
    case cc_none:
    case cc_time:
        break;
    }
    return false;
}

// Spaces, apostrophe-like marks, dots, underscores and colons vanish, so "V'O2", "V.O2" and "VO2"
// all compare as "vo2".
bool droppedChar(QChar c)
{
    return c.isSpace() || c == QLatin1Char('\'') || c == QChar(0x2019) || c == QChar(0x00B4) || c == QLatin1Char('`') ||
           c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char(':');
}

// "(mL/min)/kg" → "ml/min/kg", "L(btps)" → "l", "min-1" → "1/min", "---" → "".
QString normalisedUnit(const QString &Unit)
{
    // Spaces go and letters are lowered before anything else, so "L (BTPS)" is seen as "l(btps)".
    QString u;
    u.reserve(Unit.size());
    for (QChar c : Unit)
        if (!c.isSpace())
            u += c.toLower();
    // The gas-condition qualifiers must be removed while their brackets are still there. Otherwise
    // "l(btps)" would become "lbtps" and match no unit.
    for (const char *qualifier : {"(btps)", "(stpd)", "(atps)"})
        u.remove(QLatin1String(qualifier));
    u.remove(QLatin1Char('('));
    u.remove(QLatin1Char(')'));
    u.remove(QLatin1Char('['));
    u.remove(QLatin1Char(']'));
    // These spellings of a per-minute rate all reach the one form PerMinute lists.
    if (u == QLatin1String("/min") || u == QLatin1String("min-1") || u == QLatin1String("1/min."))
        return QStringLiteral("1/min");
    if (u == QLatin1String("kmh") || u == QLatin1String("kph"))
        return QStringLiteral("km/h");
    // An all-dash placeholder becomes empty, which only the ratio columns accept.
    bool dashes = !u.isEmpty();
    for (QChar c : u)
        dashes = dashes && c == QLatin1Char('-');
    return dashes ? QString() : u;
}

// The fallback cuts off the last word when it contains '/' and tries again, so the title shrinks
// on each call and the recursion ends. A title whose last word has no '/' gets no second try.
const TTitle *titleEntry(const QString &Title)
{
    const QString t = NormalisedCpetTitle(Title);
    for (const TTitle &entry : Titles)
        if (t == QLatin1String(entry.Title))
            return &entry;
    // Some carts write the unit into the title as well ("FETT g/d").
    const qsizetype blank = Title.trimmed().lastIndexOf(QLatin1Char(' '));
    if (blank > 0 && Title.trimmed().mid(blank).contains(QLatin1Char('/')))
        return titleEntry(Title.trimmed().left(blank));
    return nullptr;
}
} // namespace

// Anything inside round or square brackets is dropped, nesting counted, and stray closing brackets
// are ignored: "V'O2 (STPD)" gives "vo2", while "VE/VO2" gives "ve/vo2".
QString NormalisedCpetTitle(QStringView Title)
{
    QString t;
    t.reserve(Title.size());
    int depth = 0;
    for (QChar c : Title) {
        if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
            ++depth;
            continue;
        }
        if (c == QLatin1Char(')') || c == QLatin1Char(']')) {
            depth = depth > 0 ? depth - 1 : 0;
            continue;
        }
        if (depth == 0 && !droppedChar(c))
            t += c.toLower();
    }
    return t;
}

// Time, phase and marker columns match on the title alone. A value column matches only when its
// unit is known for its target, so "VO2" with "L/min" gets factor 1000, while "VO2" with "kg" gets
// no match at all.
TCpetColumnMatch MatchCpetColumn(const QString &Title, const QString &Unit)
{
    TCpetColumnMatch match;
    const TTitle *entry = titleEntry(Title);
    if (!entry)
        return match;
    if (entry->Kind == ck_time || entry->Kind == ck_phase || entry->Kind == ck_marker) {
        match.Kind = entry->Kind;
        match.Column = entry->Column;
        return match;
    }
    double factor = 1;
    if (!factorFor(entry->Kind, entry->Column, normalisedUnit(Unit), factor))
        return match;
    match.Kind = entry->Kind;
    match.Column = entry->Column;
    match.Factor = factor;
    return match;
}

// Only the title is checked, so a column can be known here and still fail MatchCpetColumn on its
// unit.
bool IsKnownCpetTitle(const QString &Title)
{
    return titleEntry(Title) != nullptr;
}

bool IsCpetTimeTitle(const QString &Title)
{
    const TTitle *entry = titleEntry(Title);
    return entry && entry->Kind == ck_time;
}

// The unit is normalised first, so "[s]" and "Sec" count as time units.
bool IsCpetTimeUnit(const QString &Unit)
{
    const QString u = normalisedUnit(Unit);
    for (const char *time :
         {"min", "s", "sec", "ms", "mm:ss", "m:ss", "h:mm:ss", "hh:mm:ss", "h:mm:ss,s", "hh:mm:ss,s"})
        if (u == QLatin1String(time))
            return true;
    return false;
}

// names is indexed by the column's enum value, so its entries must follow the order of
// TCpetColumn. Entry 0 stands for cc_none and is never used.
QString CpetColumnTitle(TCpetColumn Column)
{
    struct TName
    {
        const char *Ident;
        const char *Default;
        const char *Unit;
    };
    static const std::array<TName, CpetValueColumns + 1> names{{
        {"", "", ""},
        {"CpetColumn_Time", "Zeit", "mm:ss"},
        {"CpetColumn_Load", "Watt", "W"},
        {"CpetColumn_HR", "HF", "1/min"},
        {"CpetColumn_VCO2", "VCO2", "ml/min"},
        {"CpetColumn_VO2", "VO2", "ml/min"},
        {"CpetColumn_BF", "AF", "1/min"},
        {"CpetColumn_VE", "VE", "l/min"},
        {"CpetColumn_RER", "RER", ""},
        {"CpetColumn_Lactate", "Laktat", "mmol/l"},
        {"CpetColumn_EE", "EE", "kcal/d"},
        {"CpetColumn_O2HR", "VO2/HF", "ml"},
        {"CpetColumn_EQO2", "EQO2", ""},
        {"CpetColumn_VTex", "VTex", "l"},
        {"CpetColumn_Speed", "Geschw", "km/h"},
        {"CpetColumn_Grade", "Steigung", "%"},
        {"CpetColumn_RPM", "Drehzahl", "1/min"},
        {"CpetColumn_PSys", "RRsys", "mmHg"},
        {"CpetColumn_PDia", "RRdia", "mmHg"},
        {"CpetColumn_CHO", "KH", "kcal/d"},
        {"CpetColumn_FAT", "Fett", "kcal/d"},
        {"CpetColumn_Prot", "Prot", "kcal/d"},
    }};
    // cc_none and anything past the last value column give an empty title.
    if (Column <= cc_none || Column > CpetValueColumns)
        return QString();
    const TName &n = names[Column];
    const QString title = Translate(QString::fromUtf8(n.Default), QString::fromLatin1(n.Ident));
    // A unit is appended after two spaces, as in "HF  [1/min]". RER and EQO2, which have no unit,
    // give the bare title.
    return *n.Unit ? title + QLatin1String("  [") + QLatin1String(n.Unit) + QLatin1Char(']') : title;
}
