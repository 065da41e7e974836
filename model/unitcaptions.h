// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Captions, unit texts, display formats and conversions of the measured quantities.
// Captions go through the translation lookup; unit texts are fixed except a few words.
#include "frame/measunit.h"

#include <QList>
#include <QString>

QString UnitCaption(TMeasUnit MeasUnit, bool Short);
QString UnitText(TMeasUnit MeasUnit);
// UnitCaption followed by " [unit]" when the quantity has a unit text.
QString UnitCaptionWithUnit(TMeasUnit MeasUnit, bool Short);
// Display pattern: "0" mandatory digit, "#" optional digit, "." decimal point, "nn:ss" a time;
// the locale's short date format for mgu_Datetime.
QString UnitFormat(TMeasUnit MeasUnit);

// Applies a display pattern. "nn:ss" takes a day fraction and shows whole minutes (also beyond
// 59) and seconds; date patterns (with "d", "M" or "y" and no "0" or "#") take a day number
// (day 0 = 1899-12-30); everything else goes to FormatFloat.
QString FormatByPattern(const QString &Pattern, double Value);
// FormatByPattern with the quantity's UnitFormat.
QString FormatUnitValue(TMeasUnit MeasUnit, double Value);

// One line of a unit selection list: the text shown and the unit it stands for.
struct TUnitListEntry
{
    QString Text;
    TMeasUnit Unit = mgu_none;
    bool operator==(const TUnitListEntry &o) const { return Text == o.Text && Unit == o.Unit; }
};
// Mode 0 long caption, 1 unit text, 2 long caption with unit; Target is cleared first.
void FillUnitList(const QList<TMeasUnit> &Units, int Mode, QList<TUnitListEntry> &Target);

// Converts between units of one kind (speeds, weights, lengths); other pairs return Value.
double ConvertUnit(TMeasUnit FromUnit, TMeasUnit ToUnit, double Value);
// The same conversion with the units in the opposite order: from FromUnit into ToUnit.
double ConvertToUnit(TMeasUnit ToUnit, TMeasUnit FromUnit, double Value);

// Energy expenditure in kcal/h at Load (in LoadUnit) for a body weight in kg; 0 for units
// that are no load.
double EnergyExpenditure(TMeasUnit LoadUnit, double Weight, double Load);

// Watts to kpm/min, for the energy expenditure of ergometer loads.
constexpr double KpmPerWatt = 6.11829727787;
