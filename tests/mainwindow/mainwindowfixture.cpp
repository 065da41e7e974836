// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindowfixture.h"

#include "model/test.h"
#include "model/trainingplan.h"

#include <QDate>

namespace {

// Whole days since 30 Dec 1899, as a double whose fraction can carry the time of day:
// dayNumber(1900, 1, 1) is 2.
double dayNumber(int Year, int Month, int Day)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(Year, Month, Day)));
}

// Red goes in the low byte and blue in the high byte, each expected to lie in 0..255: bgr(255, 0,
// 0) is 255 and bgr(0, 0, 255) is 16711680.
int bgr(int Red, int Green, int Blue)
{
    return Red | (Green << 8) | (Blue << 16);
}

} // namespace

void FillRealisticTest(TTest &Test)
{
    struct TRow
    {
        double Load, Zeit, HF, Lactat;
        int Borg;
    };
    // Row 0 is rest at load 0 and time 0. Rows 1 to 8 are load steps 180 s apart, from 100 W to
    // 380 W. The last two rows, at load 0, are recovery values.
    static const TRow rows[] = {
        {0, 0, 72, 1.10, 6},        {100, 180, 118, 1.05, 8},  {140, 360, 129, 1.10, 9},   {180, 540, 141, 1.35, 11},
        {220, 720, 153, 1.85, 12},  {260, 900, 165, 2.70, 14}, {300, 1080, 176, 4.10, 16}, {340, 1260, 186, 6.30, 18},
        {380, 1440, 193, 9.20, 20}, {0, 1620, 148, 9.60, 6},   {0, 1920, 121, 8.10, 6},
    };
    // Cleared first so that filling a test that already has steps replaces them instead of
    // appending.
    Test.Steps().Clear();
    for (const TRow &r : rows) {
        P_Step s = Test.Steps().Add();
        s->Last = r.Load;
        s->Zeit = r.Zeit;
        s->HF = r.HF;
        s->Lactat = r.Lactat;
        s->Borg = r.Borg;
    }
    // Index 8 is the 380 W row, the last load step before recovery.
    Test.SetHBEndIndex(8);
    Test.SetLoadUnit(mgu_ActWatt);
    Test.SetModel(tm_dickhuthBike);
    T_TestHeader h = Test.Header();
    h.Sportler = QStringLiteral("Mustermann, Max");
    h.GebDat = dayNumber(1990, 5, 14);
    // The fraction 0.4 puts the test at a time of day on that date.
    h.Testdatum = dayNumber(2024, 3, 12) + 0.4;
    h.Gewicht = 75.5;
    h.Groesse = 181;
    h.FAT = 12.5;
    h.Maennlich = true;
    h.Anschrift2 = QStringLiteral("Lindenstraße 12");
    h.Anschrift3 = QStringLiteral("79098 Freiburg");
    h.Tel = QStringLiteral("0761 123456");
    h.email = QStringLiteral("max.mustermann@example.org");
    h.Sportart = QStringLiteral("Radsport");
    h.TrainStart = QStringLiteral("2012");
    h.Intens = QStringLiteral("8-10 h/Woche");
    h.Bemerkung = QStringLiteral("|Keine Medikation|_|Letzte Mahlzeit 3 h vor dem Test|");
    Test.SetHeader(h);
    FillRealisticPlan(Test.TrainingPlan());
}

void FillRealisticPlan(TTrainingPlan &Plan)
{
    struct TZone
    {
        const char *Name;
        double Min, Max;
        int Color;
    };
    static const TZone zones[] = {
        {"REKOM", 40, 60, bgr(120, 200, 255)}, {"GA1", 60, 75, bgr(90, 200, 110)}, {"GA2", 75, 90, bgr(250, 220, 60)},
        {"EB", 90, 100, bgr(255, 150, 50)},    {"SB", 100, 110, bgr(230, 60, 60)},
    };
    // Both zones and days are cleared so repeated calls start from an empty plan.
    Plan.ClearTB();
    Plan.ClearTP();
    for (const TZone &z : zones) {
        PTrainingZone tb = Plan.AddTB();
        tb->Name = QString::fromLatin1(z.Name);
        tb->Orientierung = to_leist;
        tb->Bezug = tb_IANS;
        tb->Min = z.Min;
        tb->Max = z.Max;
        tb->Farbe = z.Color;
    }
    struct TDay
    {
        int Zone, Minutes;
        const char *Content;
    };
    // Zone is an index into zones above (0 is REKOM, 4 is SB), and -1 marks a rest day with no
    // zone. Fourteen entries make two weeks.
    static const TDay days[] = {
        {1, 90, "Grundlage flach"},    {0, 45, "locker rollen"}, {2, 75, "3 x 15 min GA2"},  {-1, 0, "Ruhetag"},
        {1, 120, "Grundlage hügelig"}, {3, 60, "4 x 6 min EB"},  {1, 180, "lange Ausfahrt"}, {0, 40, "Regeneration"},
        {2, 90, "2 x 25 min GA2"},     {-1, 0, "Ruhetag"},       {4, 60, "6 x 2 min SB"},    {1, 100, "Grundlage"},
        {1, 150, "Gruppenausfahrt"},   {0, 45, "locker"},
    };
    for (const TDay &d : days) {
        PTrainingDay te = Plan.AddTE();
        te->TB = d.Zone;
        // Minutes become seconds: 90 gives 5400.
        te->DauerSec = d.Minutes * 60;
        // Read as UTF-8 because some contents have umlauts; the zone names are plain ASCII and are
        // read as Latin-1.
        te->Inhalt = QString::fromUtf8(d.Content);
    }
    Plan.SetDate(dayNumber(2024, 3, 13));
    Plan.SetBorder(tbb_Start);
    Plan.SetName(QStringLiteral("Aufbau Frühjahr"));
}

// Only the athlete name differs from FillRealisticTest; the result is whatever Save reports.
bool WriteRealisticTest(const QString &File, const QString &Athlete)
{
    TTest test;
    FillRealisticTest(test);
    T_TestHeader header = test.Header();
    header.Sportler = Athlete;
    test.SetHeader(header);
    return test.Save(File);
}
