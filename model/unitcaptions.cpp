// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/unitcaptions.h"

#include "frame/displayformats.h"
#include "frame/language.h"
#include "frame/numbers.h"
#include "frame/translate.h"

#include "frame/timeunits.h"
#include <QDate>
#include <QLocale>
#include <cmath>

namespace {

// A caption with an empty identifier is a fixed text, not translated.
struct TCaption
{
    // Lookup key handed to Translate together with Default; when it is null or empty, captionText
    // returns Default as it stands.
    const char *Ident;
    // UTF-8 text shown when no translation applies. A null Default in Long marks the long caption
    // as absent.
    const char *Default;
};

// One row of unitTable: the short and long caption, the unit text that UnitCaptionWithUnit appends
// in brackets, and the display pattern that FormatByPattern reads.
struct TUnitInfo
{
    TCaption Short;
    TCaption Long; // Long.Default == nullptr: the short caption serves for both
    const char *Unit;
    // Display pattern returned by UnitFormat. The Datetime row's empty pattern is never used,
    // because UnitFormat substitutes DisplayDatePattern for that unit.
    const char *Format;
};

// Builds a caption with an empty identifier, so captionText returns Text without a translation
// lookup.
constexpr TCaption fixed(const char *Text)
{
    return {"", Text};
}
// Both members are null. Used as Long, it makes UnitCaption fall back to Short, and UnitCaption
// checks Long.Default before it ever reaches captionText.
constexpr TCaption same{nullptr, nullptr};

// Captions shared by several rows, so the km/h, mph and m/s speeds (or kg and lb, cm and inch)
// show the same words under one translation key.
const TCaption speedShort{"Unit_Speed", "Geschw."};
const TCaption speedLong{"UnitR_Speed", "Geschwindigkeit"};
const TCaption choShort{"Unit_Carbonhydate", "abs. Kohlenhyd."};
const TCaption choLong{"UnitR_Carbonhydate", "abs. Kohlenhydratstoffwechsel"};
const TCaption fatShort{"Unit_Fat", "abs. Fett"};
const TCaption fatLong{"UnitR_Fat", "abs. Fettstoffwechsel"};
const TCaption interpolSpeedShort{"Unit_Speed_Interpolated", "Geschw. (Interp.)"};
const TCaption interpolSpeedLong{"UnitR_Speed_Interpolated", "Geschwindigkeit (Interp.)"};
const TCaption length{"Unit_Length", "Größe"};
const TCaption weight{"Unit_Weight", "Gewicht"};
const TCaption timeCaption{"Unit_Time", "Zeit"};
const TCaption protein{"Unit_ProteinShort", "Prot."};

// info indexes this array by the integer value of the unit, so each row must stay at the position
// its leading number gives. A new unit needs its row at the matching place, and MeasUnitCount
// fixes the length.
const TUnitInfo unitTable[MeasUnitCount] = {
    /* 0 none */ {fixed("-"), same, "", "0"},
    /* 1 Datetime */ {{"Unit_Date", "Datum"}, same, "", ""},
    /* 2 measPos */ {fixed("Pos"), same, "", "0"},
    /* 3 stepno */ {{"Unit_Step", "Stufe"}, same, "", "00"},
    /* 4 ActWatt */ {{"Unit_Performance", "Leist."}, {"UnitR_Performance", "Leistung"}, "Watt", "0"},
    /* 5 SetWatt */ {{"Unit_TargetPerformance", "Zielleistung"}, same, "Watt", "0"},
    /* 6 Actkmh */ {speedShort, speedLong, "km/h", "0.0"},
    /* 7 Setkmh */ {{"Unit_TargetSpeed", "Zielgeschwindigkeit"}, same, "km/h", "0.0"},
    /* 8 distance */ {{"Unit_Distance", "Distanz"}, {"UnitR_Distance", "Distanz"}, "m", "0"},
    /* 9 altitude */ {{"Unit_Altitude", "Höhe"}, {"UnitR_Altitude", "Höhe"}, "m", "0.0"},
    /* 10 Neigung */ {{"Unit_Slope", "Neigung"}, {"UnitR_Slope", "Neigung"}, "%", "0.0"},
    /* 11 cadence */ {{"Unit_Cadence", "TF"}, {"UnitR_Cadence", "Trittfrequenz"}, "1/min", "0.0"},
    /* 12 HR */ {{"Unit_Heartrate", "Herzfreq."}, {"UnitR_Heartrate", "Herzfrequenz"}, "1/min", "###"},
    /* 13 Lactate */ {{"Unit_Lactate", "Lak"}, {"UnitR_Lactate", "Laktat"}, "mmol/l", "0.00"},
    /* 14 EPOC */ {fixed("EPOC"), same, "", "0.000"},
    /* 15 BR */ {{"Unit_BF", "BF"}, {"UnitR_BF", "Atemfrequenz"}, "1/min", "0.0"},
    /* 16 VE */ {{"Unit_VE", "VE"}, {"UnitR_VE", "Atemminutenvolumen"}, "l/min", "0.0"},
    /* 17 VCO2 */ {{"Unit_VCO2", "VCO2"}, {"UnitR_VCO2", "Kohlendioxid Volumenstrom"}, "l/min", "0.00"},
    /* 18 VO2 */ {{"Unit_VO2", "VO2"}, {"UnitR_VO2", "Sauerstoff Volumenstrom"}, "l/min", "0.00"},
    /* 19 VO2kg */ {{"Unit_RelVO2", "VO2/kg"}, {"UnitR_RelVO2", "Rel. Sauerstoffaufnahme"}, "ml/min/kg", "0.000"},
    /* 20 VCO2kg */ {{"Unit_RelVCO2", "VCO2/kg"}, {"UnitR_RelVCO2", "Rel. Kohlendioxidabgabe"}, "", "0.000"},
    /* 21 VEkg */ {fixed("VE/kg"), same, "", "0.000"},
    /* 22 O2Puls */ {{"Unit_O2Pulse", "O2Puls"}, {"UnitR_O2Pulse", "Sauerstoffpuls"}, "ml", "0.000"},
    /* 23 VT */ {{"Unit_VTEx", "VT"}, {"UnitR_VTEx", "Atemzugvolumen"}, "l", "0.0"},
    /* 24 PETO2 */ {{"Unit_PETO2", "PETO2"}, {"UnitR_PETO2", "Endexspiratorischer O2-Partialdruck"}, "mmHg", "0"},
    /* 25 PETCO2 */ {{"Unit_PETCO2", "PETCO2"}, {"UnitR_PETCO2", "Endexspiratorischer CO2-Partialdruck"}, "mmHg", "0"},
    /* 26 EE */ {{"Unit_Energy", "E"}, {"UnitR_Energy", "Energieumsatz"}, "kCal/h", "0"},
    /* 27 RQ */ {{"Unit_RQ", "RQ"}, {"UnitR_RQ", "Respiratorischer Quotient"}, "", "0.00"},
    /* 28 RRSys */ {{"Unit_RRSYS", "RRSys"}, {"UnitR_RRSYS", "Systolischer Blutdruck"}, "", "000"},
    /* 29 RRDia */ {{"Unit_RRDIAS", "RRDias"}, {"UnitR_RRDIAS", "Diastolischer Blutdruck"}, "", "000"},
    /* 30 PAO2 */ {fixed("PaO2"), same, "", "0.000"},
    /* 31 PACO2 */ {fixed("PaCO2"), same, "", "0.000"},
    /* 32 dFCO2dFO2 */ {fixed("dFCO2/dFO2"), same, "", "0.000"},
    /* 33 EQO2 */ {{"Unit_EQO2", "EQO2"}, {"UnitR_EQO2", "Sauerstoff Atemäquivalent"}, "", "0.0"},
    /* 34 EQCO2 */ {{"Unit_EQCO2", "EQCO2"}, {"UnitR_EQCO2", "Kohlendioxid Atemäquivalent"}, "", "0.0"},
    /* 35 Energy_ */ {{"Unit_Energy", "Energie"}, same, "kcal/h", "0"},
    /* 36 PA_O2 */ {fixed("PA_O2"), same, "", "0.000"},
    /* 37 VA */ {fixed("VA"), same, "", "0.000"},
    /* 38 VD */ {fixed("VD"), same, "", "0.000"},
    /* 39 VDVT */ {fixed("VDVT"), same, "", "0.000"},
    /* 40 MET */ {fixed("MET"), same, "", "0.000"},
    /* 41 aADCO2 */ {fixed("aADCO2"), same, "", "0.000"},
    /* 42 HMV */ {fixed("HMV"), same, "", "0.000"},
    /* 43 SV */ {fixed("SV"), same, "", "0.000"},
    /* 44 SpO2 */ {fixed("SPO2"), same, "", "0.000"},
    /* 45 REE */ {fixed("REE"), same, "", "0.000"},
    /* 46 FETO2 */ {fixed("FETO2"), same, "", "0.000"},
    /* 47 FETCO2 */ {fixed("FETCO2"), same, "", "0.000"},
    /* 48 CHO */ {choShort, choLong, "g/h", "0"},
    /* 49 FAT */ {fatShort, fatLong, "g/h", "0"},
    /* 50 CHORel */ {{"Unit_RelCHO", "rel. Kohlenhyd."}, {"UnitR_RelCHO", "rel. Kohlenhydratstoffwechsel"}, "%", "0"},
    /* 51 FATRel */ {{"Unit_RelFat", "rel. Fett"}, {"UnitR_RelFat", "rel. Fettstoffwechsel"}, "%", "0"},
    /* 52 Interpolkmh */ {interpolSpeedShort, interpolSpeedLong, "km/h", "0.0"},
    /* 53 InterpolWatt */
    {{"Unit_Performance_Interpolated", "Leist. (Interp.)"},
     {"UnitR_Performance_Interpolated", "Leistung (Interp.)"},
     "Watt",
     "0"},
    /* 54 mph */ {speedShort, speedLong, "mph", "0.0"},
    /* 55 kpm_min */ {{"Unit_Performance", "Leistung"}, same, "kpm/min", "0.0"},
    /* 56 time */ {timeCaption, same, "min", "nn:ss"},
    /* 57 Prot */ {protein, same, "g/h", "0"},
    /* 58 CHO_kCal */ {choShort, choLong, "kCal/h", "0"},
    /* 59 FAT_kCal */ {fatShort, fatLong, "kCal/h", "0"},
    /* 60 Prot_kCal */ {protein, same, "kCal/h", "0"},
    /* 61 ms */ {speedShort, speedLong, "m/s", "0.00"},
    /* 62 duration */ {{"Unit_Duration", "Dauer"}, same, "min", "nn:ss"},
    /* 63 Borg */ {{"Unit_Borg", "Borg/RPE"}, same, "", "0"},
    /* 64 kg */ {weight, same, "kg", "0.0"},
    /* 65 lb */ {weight, same, "lbs", "0.0"},
    /* 66 cm */ {length, same, "cm", "0.0"},
    /* 67 inch */ {length, same, "inch", "0.0"},
    /* 68 feet */ {length, same, "", "0.0"},
    /* 69 mile */ {length, same, "", "0"},
    /* 70 timesec */ {timeCaption, same, "sec", "0"},
    /* 71 Ammoniac */ {fixed(""), same, "", "0"},
    /* 72 Interpolms */ {interpolSpeedShort, interpolSpeedLong, "m/s", "0.00"},
    /* 73 SF */ {{"Unit_SR", "SF"}, {"UnitR_SR", "Schrittfrequenz"}, "1/min", "00"},
    /* 74 SL */ {{"Unit_SL", "SL"}, {"UnitR_SL", "Schrittlänge"}, "m", "0.0"},
    /* 75 Work */ {{"Unit_Work", "Arbeit"}, same, "Watt sec", "000.0"},
    /* 76 MasterName */ {{"Unit_PersonName", "Name"}, same, "", "0"},
    /* 77 MasterFirstName */ {{"Unit_PersonFirstName", "Vorname"}, same, "", "0"},
    /* 78 MasterGender */ {{"Unit_PersonGender", "Geschlecht"}, same, "", "0"},
    /* 79 MasterGebDat */ {{"Unit_PersonDoB", "Geburtsdatum"}, same, "", "0"},
    /* 80 MasterAge */ {{"Unit_PersonAge", "Alter"}, same, "", "0"},
    /* 81 Phase */ {{"Unit_Phase", "Phase"}, same, "", "0"},
    /* 82 Tin */ {fixed(""), same, "", "0"},
    /* 83 Tex */ {fixed(""), same, "", "0"},
    /* 84 SMO2 */ {fixed(""), same, "", "0"},
    /* 85 LastValue */ {fixed("empty"), same, "", "LAST"},
};

// Example: fixed("Pos") has identifier "" and returns "Pos" untouched. {"Unit_Step", "Stufe"}
// hands "Stufe" with key "Unit_Step" to Translate, which produces the text shown.
QString captionText(const TCaption &Caption)
{
    const QString text = QString::fromUtf8(Caption.Default);
    if (!Caption.Ident || !*Caption.Ident)
        return text;
    return Translate(text, QString::fromLatin1(Caption.Ident));
}

// The unit is passed through MeasUnitFromInt before it indexes unitTable.
const TUnitInfo &info(TMeasUnit MeasUnit)
{
    return unitTable[MeasUnitFromInt(int(MeasUnit))];
}

} // namespace

// A long request falls back to the short caption when the row's Long is same. Before translation,
// UnitCaption(mgu_SetWatt, false) gives "Zielleistung", while mgu_ActWatt gives "Leistung" long
// and "Leist." short.
QString UnitCaption(TMeasUnit MeasUnit, bool Short)
{
    const TUnitInfo &unit = info(MeasUnit);
    return captionText(Short || !unit.Long.Default ? unit.Short : unit.Long);
}

// Feet, mile and age have an empty unit in the table and get a translated word here instead. Every
// other unit returns the table's unit text unchanged, which may be empty.
QString UnitText(TMeasUnit MeasUnit)
{
    switch (MeasUnit) {
    case mgu_feet:
        return Translate(QStringLiteral("Fuss"), QStringLiteral("Unit_Feet"));
    case mgu_mile:
        return Translate(QStringLiteral("Meile"), QStringLiteral("Unit_Mile"));
    case mgu_MasterAge:
        return Translate(QStringLiteral("Jahr"), QStringLiteral("Unit_Year"));
    default:
        return QString::fromUtf8(info(MeasUnit).Unit);
    }
}

// Example: mgu_ActWatt with Short true gives "Leist. [Watt]" before translation. mgu_RQ has no
// unit text and gives its caption alone, without brackets.
QString UnitCaptionWithUnit(TMeasUnit MeasUnit, bool Short)
{
    const QString caption = UnitCaption(MeasUnit, Short);
    const QString unit = UnitText(MeasUnit);
    return unit.isEmpty() ? caption : caption + QStringLiteral(" [") + unit + QLatin1Char(']');
}

// mgu_Datetime takes its pattern from DisplayDatePattern rather than the table, so FormatByPattern
// receives a date pattern for it.
QString UnitFormat(TMeasUnit MeasUnit)
{
    if (MeasUnit == mgu_Datetime)
        return DisplayDatePattern();
    return QString::fromLatin1(info(MeasUnit).Format);
}

QString FormatByPattern(const QString &Pattern, double Value)
{
    // NaN and infinities give an empty string whatever the pattern.
    if (!std::isfinite(Value))
        return QString();
    if (Pattern.compare(QLatin1String("nn:ss"), Qt::CaseInsensitive) == 0) {
        // Whole seconds, rounded; a test longer than an hour shows 75:00, not 15:00.
        const long long seconds = std::llround(std::fabs(Value) * SecondsPerDay);
        // The minus sign appears only when something is left after rounding, so a value of -0.4
        // seconds shows "00:00" rather than "-00:00". Minutes and seconds are zero-padded to two
        // digits.
        return QStringLiteral("%1%2:%3")
            .arg(Value < 0 && seconds > 0 ? QStringLiteral("-") : QString())
            .arg(seconds / 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    // A pattern with a digit placeholder is numeric even if it also holds d, M or y. Only a
    // pattern like "dd.MM.yyyy" reaches the date branch.
    const bool digits = Pattern.contains(QLatin1Char('0')) || Pattern.contains(QLatin1Char('#'));
    if (!digits && (Pattern.contains(QLatin1Char('d')) || Pattern.contains(QLatin1Char('M')) ||
                    Pattern.contains(QLatin1Char('y')))) {
        // The whole part of Value counts days from 1899-12-30, and floor drops the fraction (the
        // time of day): 1.7 gives 1899-12-31, and -0.5 gives 1899-12-29.
        const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(Value)));
        return date.toString(Pattern);
    }
    // The LastValue row's pattern holds none of d, M or y, so it gets here and shows nothing for
    // any finite value.
    if (Pattern == QLatin1String("LAST"))
        return QString();
    // Every remaining pattern, the empty one included, is handed to FormatFloat.
    return FormatFloat(Pattern, Value);
}

QString FormatUnitValue(TMeasUnit MeasUnit, double Value)
{
    // The pattern comes from UnitFormat, so mgu_Datetime values format as dates and the mgu_time
    // row's "nn:ss" as minutes and seconds.
    return FormatByPattern(UnitFormat(MeasUnit), Value);
}

// Entries keep the order of Units, duplicates included. Any Mode other than 1 and 2 acts as 0, and
// long captions fall back to short ones where a row has none.
void FillUnitList(const QList<TMeasUnit> &Units, int Mode, QList<TUnitListEntry> &Target)
{
    Target.clear();
    for (TMeasUnit unit : Units) {
        QString text;
        switch (Mode) {
        case 1:
            text = UnitText(unit);
            break;
        case 2:
            text = UnitCaptionWithUnit(unit, false);
            break;
        default:
            text = UnitCaption(unit, false);
            break;
        }
        Target.append(TUnitListEntry{text, unit});
    }
}

// Pairs not listed, including the same unit twice, leave the switch and return Value unchanged:
// ConvertUnit(mgu_kg, mgu_cm, 5) is 5. The detour noted below: 36 km/h via mph gives 36 / 1.609 /
// 2.2369 ≈ 10.002 m/s, against 36 / 3.6 = 10 directly.
double ConvertUnit(TMeasUnit FromUnit, TMeasUnit ToUnit, double Value)
{
    // The factors are the ones the stored tests were computed with; km/h -> mph -> m/s is
    // deliberately not exact.
    switch (FromUnit) {
    case mgu_Actkmh:
        if (ToUnit == mgu_mph)
            return Value / 1.609;
        if (ToUnit == mgu_ms)
            return Value / 3.6;
        break;
    case mgu_mph:
        if (ToUnit == mgu_Actkmh)
            return Value * 1.609;
        if (ToUnit == mgu_ms)
            return Value / 2.2369;
        break;
    case mgu_ms:
        if (ToUnit == mgu_Actkmh)
            return Value * 3.6;
        if (ToUnit == mgu_mph)
            return Value * 2.2369;
        break;
    case mgu_kg:
        if (ToUnit == mgu_lb)
            return Value * 2.2046;
        break;
    case mgu_lb:
        if (ToUnit == mgu_kg)
            return Value / 2.2046;
        break;
    case mgu_cm:
        // Each pair uses one factor, multiplied one way and divided the other, so cm to inch and
        // back returns the input up to rounding.
        if (ToUnit == mgu_inch)
            return Value * 0.39370079;
        if (ToUnit == mgu_feet)
            return Value * 0.03281;
        if (ToUnit == mgu_mile)
            return Value / 160934.4;
        break;
    case mgu_inch:
        if (ToUnit == mgu_cm)
            return Value / 0.39370079;
        if (ToUnit == mgu_feet)
            return Value / 12;
        if (ToUnit == mgu_mile)
            return Value / 63360;
        break;
    case mgu_feet:
        if (ToUnit == mgu_cm)
            return Value / 0.03281;
        if (ToUnit == mgu_inch)
            return Value * 12;
        if (ToUnit == mgu_mile)
            return Value / 5280;
        break;
    case mgu_mile:
        if (ToUnit == mgu_cm)
            return Value * 160934.4;
        if (ToUnit == mgu_inch)
            return Value * 63360;
        if (ToUnit == mgu_feet)
            return Value * 5280;
        break;
    default:
        break;
    }
    return Value;
}

// Only the argument order differs: ConvertToUnit(mgu_mph, mgu_Actkmh, v) equals
// ConvertUnit(mgu_Actkmh, mgu_mph, v).
double ConvertToUnit(TMeasUnit ToUnit, TMeasUnit FromUnit, double Value)
{
    return ConvertUnit(FromUnit, ToUnit, Value);
}

// Weight is ignored for ergometer loads (watts, kpm/min) and used for speeds and slope. Speeds are
// brought to km/h first, so 70 kg at 10 km/h, 2.778 m/s or 6.214 mph all give about 700.
double EnergyExpenditure(TMeasUnit LoadUnit, double Weight, double Load)
{
    switch (LoadUnit) {
    // 100 W gives 418.6.
    case mgu_ActWatt:
        return Load * 4.186;
    case mgu_kpm_min:
        // Dividing by KpmPerWatt turns kpm/min into watts first, so 611.83 kpm/min gives the same
        // 418.6 as 100 W.
        return Load * 4.186 / KpmPerWatt;
    case mgu_Actkmh:
        return Weight * Load;
    case mgu_ms:
        return Weight * Load * 3.6;
    case mgu_mph:
        return Weight * Load * 1.609;
    // Linear in Load and Weight: for 70 kg, a slope of 0 gives about 377 and a slope of 10 about
    // 570.
    case mgu_Neigung:
        // Oxygen cost of walking uphill at the protocol's fixed speed, in kcal/h.
        return Weight * (((Load * 0.654 + 10.9) * 1.3888888888888888889 + 2.67) * 0.0211 * 60) / 1000 * 239;
    // Any other unit, mgu_none included, gives 0.
    default:
        return 0;
    }
}
