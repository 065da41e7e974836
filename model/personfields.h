// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The person and anamnesis fields of the main window as texts, and how they go back into the
// test header. Weight and height are held in kg and cm and shown in the display units.
#include "frame/measunit.h"
#include <QString>
#include <QStringList>

struct T_TestHeader;
class TTest;

struct TPersonTexts
{
    QString Sportler, Anschrift2, Anschrift3, Tel, email;
    QStringList Bemerkung; // lines of the test remarks
    double GebDat = 0;     // day numbers
    double Testdatum = 0;
    QString Gewicht; // in the weight display unit
    QString Groesse; // in the height display unit
    QString FAT;
    bool Maennlich = false;
    QStringList BemAnamnese;
    QString Sportart, TrainStart, Intens;
    QStringList BemTrainAnamnese;
};

TPersonTexts PersonTextsFromHeader(const T_TestHeader &Header, TMeasUnit WeightUnit, TMeasUnit HeightUnit);
// Writes every field back; true when the header changed. A field that still shows what the
// header holds keeps the stored value, and a number text that does not read as a number keeps
// it too, and so does a date the refusals below refuse (on today's date). The TTest overload
// marks the test as changed.
bool ApplyPersonTexts(const TPersonTexts &Texts, T_TestHeader &Header, TMeasUnit WeightUnit, TMeasUnit HeightUnit);
bool ApplyPersonTexts(const TPersonTexts &Texts, TTest &Test, TMeasUnit WeightUnit, TMeasUnit HeightUnit);

// Why a typed birth date (day number Day) cannot be taken on the day Today, or empty when it
// can: a birth date in the future or more than 110 years back is refused. The message shows
// the date as the field does (DisplayDatePattern).
QString BirthDateRefusal(double Day, double Today);
// The same for a test date: more than a year ahead is refused.
QString TestDateRefusal(double Day, double Today);

// Body-mass index with one decimal; empty when the height is not positive.
QString BMIText(const T_TestHeader &Header);

// Memo lines as one ini value: delimiter '_', quote character '|'. A line holding a blank, a
// control character, '_' or '|' is quoted (a '|' inside doubled); SplitDelimited reads it back.
QString JoinDelimited(const QStringList &Lines);
QStringList SplitDelimited(const QString &Text);
