// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the reader of one cart's export found, in the units of the value table: person and test
// fields, and one row per breath or interval with its time, its values by value-table column,
// its phase and marker. TCpetReader turns it into its tables; the readers never touch those.
#include "devices/cpetcolumns.h"
#include "devices/cpetformat.h"

#include <QString>
#include <QStringList>

#include <array>
#include <bitset>
#include <limits>
#include <vector>

enum TCpetPhase { ph_none, ph_reference, ph_preLoad, ph_main, ph_recovery };
enum TCpetMarker { cm_none, cm_ae, cm_at, cm_rcp };

// Phase and marker texts as carts write them ("Ruhe", "WARMUP", "Belastung", "Recovery", "VT1").
TCpetPhase CpetPhaseOf(const QString &Text);
TCpetMarker CpetMarkerOf(const QString &Text);

struct TCpetSourceRow
{
    static constexpr double None = std::numeric_limits<double>::quiet_NaN();
    int Line = 0;                                    // 0-based line or sheet row, for messages
    double Seconds = 0;                              // from the start of the recording
    std::array<double, CpetValueColumns + 1> Values; // by TCpetColumn; None where the cart has nothing
    TCpetPhase Phase = ph_none;
    TCpetMarker Marker = cm_none;
    TCpetSourceRow() { Values.fill(None); }
};

struct TCpetSource
{
    TCpetFormat Format = cf_unknown;
    QString Name;
    QString Vorname;
    QString GebDat; // as a date text the import reads ("13.01.1987"); empty when the cart has none
    bool Maennlich = false;
    bool SexKnown = false; // the cart names the sex
    double Gewicht = 0;    // kg, 0 unknown
    double Groesse = 0;    // cm, 0 unknown
    QString Datum;         // test date text
    QString Ergometer;
    bool Treadmill = false; // the cart says so; a speed column with values also makes a treadmill test
    std::bitset<CpetValueColumns + 1> Present; // value-table columns the cart has
    QStringList LeftOut;                       // known columns in a unit the import cannot convert, "title [unit]"
    std::vector<TCpetSourceRow> Rows;
    // What the reader read but could not take whole (an export cut off), for the user.
    QStringList Warnings;
};

// Reasons a cart's export cannot be read, in the program language. Line is 0-based.
QString CpetLayoutText(const QString &FileName, TCpetFormat Format, int Line, const QString &LineText,
                       const QString &Detail);
// "<file>, Zeile 17, Spalte „VO2“: „x“ ist keine Zahl." (or keine Zeitangabe).
QString CpetCellText(const QString &FileName, int Line, const QString &Column, const QString &Text);
QString CpetTimeCellText(const QString &FileName, int Line, const QString &Column, const QString &Text);
QString CpetNoRowsText(const QString &FileName, TCpetFormat Format);
// "<file> endet mitten in Zeile 12 (5 von 13 Werten); …": an export cut off inside its last row.
QString CpetCutRowText(const QString &FileName, int Line, int Fields, int Expected);

// A number as carts write it: "0.83", "0,83", " 1 536 " with blanks; empty, "-" and "---"
// give None. False when the text is something else.
bool ReadCpetNumber(QStringView Text, double &Value);
// "mm:ss", "m:ss", "h:mm:ss", "hh:mm:ss", with decimals of a second; false when not a time.
bool ReadCpetClock(QStringView Text, double &Seconds);

// Person-field labels in the carts' languages, matched after trimming and without a final ":".
enum TCpetPersonField { pf_none, pf_name, pf_vorname, pf_gebdat, pf_sex, pf_height, pf_weight, pf_date, pf_ergometer };
TCpetPersonField CpetPersonFieldOf(const QString &Label);
// Sets the person or test field from the text beside its label ("178 cm", "74,8kg", "Männlich").
void SetCpetPersonField(TCpetSource &Source, TCpetPersonField Field, const QString &Value);
