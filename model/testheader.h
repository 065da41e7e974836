// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The athlete and anamnesis data of a test.
#include <QString>

struct T_TestHeader
{
    QString Sportler;     // athlete name
    double GebDat = 0;    // birth date, day number (day 0 = 1899-12-30)
    double Testdatum = 0; // date of the test, day number
    double Gewicht = 0;   // kg
    double Groesse = 0;   // cm
    double FAT = 0;       // body fat
    QString Anschrift2;   // street
    QString Anschrift3;   // ZIP code and city
    QString Bemerkung;    // remarks on the test
    bool Maennlich = false;
    QString email;
    QString Tel;
    QString BemAnamnese;
    QString Sportart;   // sport
    QString TrainStart; // training since
    QString Intens;     // training intensity
    QString BemTrainAnamnese;

    bool operator==(const T_TestHeader &o) const;
    bool operator!=(const T_TestHeader &o) const { return !(*this == o); }
};

// The state of a new test's header: translated default athlete name, test and birth date now,
// no body data, empty texts, male. Sportart keeps its value.
void InitTestHeader(T_TestHeader &Header);

// The header of a new test for the person of Last (the header of their last test) on Date.
// The person's data come along: name, birth date, sex, height, address, telephone, e-mail,
// sport, training since, intensity, medical and training history. The test's own fields start
// fresh: the test date is Date and the remarks are empty (they describe that one test, such
// as its protocol). Weight and body fat are proposed from the last test for the user to
// confirm (they change slowly and are usually weighed again).
T_TestHeader NewTestHeaderForPerson(const T_TestHeader &Last, double Date);

// The current date and time as a day number.
double NowAsDayNumber();

// Two headers belong to the same person: the name equal after folding a-z to A-Z only, the
// same birth date, street and city equal as written.
bool SamePerson(const T_TestHeader &A, const T_TestHeader &B);
