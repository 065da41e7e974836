// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/testheader.h"
#include "frame/timeunits.h"
#include "frame/translate.h"
#include <QDateTime>

// Compares every field of the header, and compares the day numbers exactly, so the same date with
// a different time of day counts as a different header.
bool T_TestHeader::operator==(const T_TestHeader &o) const
{
    return Sportler == o.Sportler && GebDat == o.GebDat && Testdatum == o.Testdatum && Gewicht == o.Gewicht &&
           Groesse == o.Groesse && FAT == o.FAT && Anschrift2 == o.Anschrift2 && Anschrift3 == o.Anschrift3 &&
           Bemerkung == o.Bemerkung && Maennlich == o.Maennlich && email == o.email && Tel == o.Tel &&
           BemAnamnese == o.BemAnamnese && Sportart == o.Sportart && TrainStart == o.TrainStart && Intens == o.Intens &&
           BemTrainAnamnese == o.BemTrainAnamnese;
}

double NowAsDayNumber()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Days are counted from 1899-12-30, so 1900-01-01 is day 2.
    const qint64 days = QDate(1899, 12, 30).daysTo(now.date());
    // The time of day is added as a fraction of a day; noon adds 0.5.
    return double(days) + now.time().msecsSinceStartOfDay() / MillisecondsPerDay;
}

void InitTestHeader(T_TestHeader &Header)
{
    Header.Sportler = Translate(QStringLiteral("Sportlername"), QStringLiteral("FMain_Athlete"));
    Header.Testdatum = NowAsDayNumber();
    // The birth date starts equal to the test date, because no real value is known yet.
    Header.GebDat = Header.Testdatum;
    Header.Gewicht = 0;
    Header.Groesse = 0;
    Header.FAT = 0;
    Header.Anschrift2.clear();
    Header.Anschrift3.clear();
    Header.Bemerkung.clear();
    Header.email.clear();
    Header.Tel.clear();
    Header.BemAnamnese.clear();
    Header.Intens.clear();
    Header.TrainStart.clear();
    Header.BemTrainAnamnese.clear();
    Header.Maennlich = true;
}

T_TestHeader NewTestHeaderForPerson(const T_TestHeader &Last, double Date)
{
    // The copy brings every field along, weight and body fat included; only the date and the
    // remarks are replaced.
    T_TestHeader header = Last;
    header.Testdatum = Date;
    header.Bemerkung.clear();
    return header;
}

// Only the ASCII letters are folded: "Müller" and "MüLLER" are one person, "müller" and
// "Müller" are not.
static QString AsciiUpper(const QString &Text)
{
    // Only a to z change, so non-ASCII letters must match exactly.
    QString Result = Text;
    for (QChar &c : Result)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return Result;
}

bool SamePerson(const T_TestHeader &A, const T_TestHeader &B)
{
    // The birth dates must be equal as numbers, so a stored time of day makes the same date count
    // as different.
    return AsciiUpper(A.Sportler) == AsciiUpper(B.Sportler) && A.GebDat == B.GebDat && A.Anschrift2 == B.Anschrift2 &&
           A.Anschrift3 == B.Anschrift3;
}
