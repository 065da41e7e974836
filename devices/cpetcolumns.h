// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The columns of the CPET value table and how a cart's column is matched to one of them: by
// its title and its unit, never by its position. A value-table column always holds the unit
// the import expects (gas volumes in ml/min, energies per day, …), so a cart's value is
// multiplied by Factor on the way in. A title or unit not listed here keeps the column out.
#include <QString>
#include <QStringView>

// Value-table columns (1 … 21) by what they hold; 0 = none.
enum TCpetColumn {
    cc_none = 0,
    cc_time = 1,
    cc_load = 2, // W
    cc_hr = 3,   // 1/min
    cc_vco2 = 4, // ml/min
    cc_vo2 = 5,  // ml/min
    cc_bf = 6,   // 1/min
    cc_ve = 7,   // l/min
    cc_rer = 8,
    cc_lactate = 9, // mmol/l
    cc_ee = 10,     // kcal/d
    cc_o2hr = 11,   // ml
    cc_eqo2 = 12,
    cc_vtex = 13,  // l
    cc_speed = 14, // km/h
    cc_grade = 15, // %
    cc_rpm = 16,   // 1/min
    cc_psys = 17,  // mmHg
    cc_pdia = 18,  // mmHg
    cc_cho = 19,   // kcal/d
    cc_fat = 20,   // kcal/d
    cc_prot = 21,  // kcal/d
};
constexpr int CpetValueColumns = 21;

// What a cart's column is, besides the value columns: phase and marker texts, and oxygen
// uptake per kilogram (turned into ml/min with the athlete's weight when the cart has no
// absolute column).
enum TCpetColumnKind { ck_none, ck_value, ck_time, ck_vo2PerKg, ck_vco2PerKg, ck_phase, ck_marker };

struct TCpetColumnMatch
{
    TCpetColumnKind Kind = ck_none;
    TCpetColumn Column = cc_none;
    double Factor = 1; // cart value × Factor = value-table value
};

// Title as written ("V'O2 (STPD)", "Geschw.", "HF") and unit as written ("mL/min", "Kmh",
// "(mL/min)/kg", "" when the cart writes none). A time column matches by title alone; its
// unit says how its cells are written and is read by the format's reader.
TCpetColumnMatch MatchCpetColumn(const QString &Title, const QString &Unit);
// True when the title names a column of the value table, the time or a phase (whatever the unit).
bool IsKnownCpetTitle(const QString &Title);
bool IsCpetTimeTitle(const QString &Title);
// A unit cell of a time column ("min", "mm:ss", "h:mm:ss", "s", "[mm:ss]").
bool IsCpetTimeUnit(const QString &Unit);

// Title of a value-table column for carts whose own titles do not fit the table, with the
// table's unit: "VO2  [ml/min]".
QString CpetColumnTitle(TCpetColumn Column);

// Lower case without blanks, quotes, dots and bracketed qualifiers: "V'O2 (STPD)" → "vo2".
QString NormalisedCpetTitle(QStringView Title);
