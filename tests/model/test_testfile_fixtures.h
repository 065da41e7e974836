// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tests built in memory for the test-file suites: a complete small test whose every stored
// field differs from its default (the large one is in tests/support/testbuilders.h).
#include "frame/progress.h"
#include "model/test.h"
#include "model/trainingplan.h"
#include "testbuilders.h"

#include <QFile>
#include <QStringList>
#include <cmath>
#include <functional>

// A cycling test with rest, six load steps and two recovery steps, raw values of the three
// devices, thresholds, crossing lines, target values and a training plan.
inline void FillCompleteTest(TTest &Test)
{
    // Clear comes first, so a second fill of the same TTest does not append nine more steps and
    // sixty more raw values to the earlier ones.
    Test.Clear();
    Test.SetLoadUnit(mgu_ActWatt);
    Test.SetModel(tm_mader);
    // Header() is copied into h, edited and written back with SetHeader, so header fields not set
    // here keep the value the test already held.
    T_TestHeader h = Test.Header();
    h.Sportler = QStringLiteral("Jörg Müller-Lüdenscheidt");
    h.Anschrift2 = QStringLiteral("Hauptstraße 5");
    h.Anschrift3 = QStringLiteral("80331 München");
    h.Tel = QStringLiteral("+49 89 123456");
    h.email = QStringLiteral("joerg@example.org");
    // The remark holds a line break, an equals sign, a semicolon and square brackets, which a file
    // of [sections] and Key=Value lines must keep intact through a save and a load.
    h.Bemerkung = QStringLiteral("Erste Zeile\nzweite Zeile = mit Gleichheitszeichen; und [Klammern]");
    // The empty middle line checks that two line breaks in a row survive as well.
    h.BemAnamnese = QStringLiteral("Knie links\n\noperiert 2019");
    h.Testdatum = 45321.4375;
    h.GebDat = 31234.0;
    h.Gewicht = 72.5;
    h.Groesse = 181;
    h.FAT = 12.25;
    h.Maennlich = false;
    h.Sportart = QStringLiteral("Radsport");
    h.TrainStart = QStringLiteral("2015");
    h.Intens = QStringLiteral("10 h/Woche");
    h.BemTrainAnamnese = QStringLiteral("Grundlage im Winter");
    Test.SetHeader(h);
    for (int i = 0; i < 9; ++i) {
        P_Step s = Test.Steps().Add();
        // Step times for i = 0, 1, 6, 7 and 8 are 0, 180, 1080, 1380 and 1560: the extra 120
        // applies only to the two steps after the sixth.
        s->Zeit = i == 0 ? 0 : 180.0 * i + (i > 6 ? 120 : 0);
        // Only step 3 gets a pause, 30; every other step has 0.
        s->Pause = i == 3 ? 30 : 0;
        // Load is 0 for the rest step (i = 0) and the recovery steps (i = 7, 8); the load steps 1
        // to 6 rise from 100 to 350 in steps of 50.
        s->Last = i == 0 || i > 6 ? 0 : 50 + 50 * i;
        s->HF = 80.5 + 12 * i;
        // Lactate grows with the square of i: 0.9 at i = 0, 1.5 at i = 2, 10.5 at i = 8.
        s->Lactat = 0.9 + 0.15 * i * i;
        s->Borg = 6 + i;
        // The small offsets keep VO2 and VCO2 above zero even at the rest step, where i is 0.
        s->VO2 = 1.1 * i + 0.01;
        s->VCO2 = 1.05 * i + 0.02;
        s->VE = 20.25 + i;
        s->BF = 14.5 + i;
        s->RER = 0.81 + 0.02 * i;
        s->EE = 5.5 * i;
        s->O2HR = 10.125 + i;
        s->EQO2 = 24.75 - i * 0.1;
        s->VTex = 1.5 + 0.1 * i;
        s->Last2 = 85 + i;
        s->PSys = 120 + 5 * i;
        s->PDia = 80 + i;
        s->FAT = 0.3 - 0.01 * i;
    }
    // Index 6 is the last step with a load above zero, the step with load 350.
    Test.SetHBEndIndex(6);
    const int devices[3] = {10, 30, 5};
    // Integer division gives each device twenty values: i 0 to 19 go to device 10, 20 to 39 to
    // device 30, 40 to 59 to device 5; for each device Zeit runs from 1.5 to 96.5 in steps of 5.
    for (int i = 0; i < 60; ++i) {
        PSchwelle r = Test.AddRawValue();
        r->Device = std::uint8_t(devices[i / 20]);
        r->Zeit = 5.0 * (i % 20) + 1.5;
        // Each device fills only its own channels and leaves the others 0; lactate runs 1.0 to
        // 2.9, and HF runs 110 to 119.5.
        r->Lactat = r->Device == 10 ? 1.0 + 0.1 * i : 0;
        r->HF = r->Device == 30 ? 100 + i * 0.5 : 0;
        if (r->Device == 5) {
            r->VO2 = 2.125 + i * 0.01;
            r->VCO2 = 2.0 + i * 0.01;
            r->RER = 0.95;
            r->BF = 30.5;
            r->VE = 60.25;
            r->EE = 12.5;
            r->O2HR = 15.75;
            r->EQO2 = 25.5;
            r->VTex = 2.25;
            r->Last2 = 90;
            r->PSys = 150;
            r->PDia = 85;
            r->FAT = 0.2;
        }
    }
    // Ten significant digits, so a save that rounds this time would no longer compare equal after
    // loading.
    Test.SetRawDataHBEndTime(0.0123456789);
    // Each threshold is read, passed through WithTime with its new time and written back with its
    // setter.
    Test.SetIANS(WithTime(Test.IANS(), 955.5));
    Test.SetIAS(WithTime(Test.IAS(), 612.25));
    Test.SetAE(WithTime(Test.AE(), 500));
    Test.SetAT(WithTime(Test.AT(), 900));
    Test.SetRCP(WithTime(Test.RCP(), 1010.75));
    Test.SetCrossLineLow({{10, 1.1}, {1000, 2.2}});
    Test.SetCrossLineHigh({{700, 1.5}, {1200, 9.75}});
    TValueArray targets{};
    // Every seventh unit gets i * 1.5 and the rest 0, so index 0 stays 0, index 7 gets 10.5 and
    // index 14 gets 21.
    for (int i = 0; i < MeasUnitCount; ++i)
        targets[size_t(i)] = i % 7 == 0 ? i * 1.5 : 0;
    Test.SetSollWerte(targets);

    TTrainingPlan &plan = Test.TrainingPlan();
    // Both lists of the plan are emptied first, so afterwards the plan holds exactly the two zones
    // and three days added below.
    plan.ClearTB();
    plan.ClearTP();
    PTrainingZone z1 = plan.AddTB();
    z1->Name = QStringLiteral("KB");
    z1->Langtext = QStringLiteral("Kompensation");
    z1->Orientierung = to_HF;
    z1->Bezug = tb_IAS;
    z1->Min = 60.5;
    z1->Max = 75;
    z1->BezugRuhe = true;
    z1->Farbe = 0x00FF00;
    // The second zone sets only its name, Min and Max, so the plan holds one zone with every field
    // set and one that keeps the other defaults.
    PTrainingZone z2 = plan.AddTB();
    z2->Name = QStringLiteral("EB");
    z2->Min = 80;
    z2->Max = 95.5;
    for (int d = 0; d < 3; ++d) {
        PTrainingDay day = plan.AddTE();
        // TB takes -1, 0 and 1, and DauerSec 3600, 4200 and 4800 for the three days.
        day->TB = d - 1;
        day->DauerSec = 3600 + d * 600;
        day->Inhalt = QStringLiteral("Tag %1").arg(d);
    }
    plan.SetDate(45330);
    plan.SetBorder(tbb_End);
    plan.SetComment(QStringLiteral("Aufbau"));
    plan.SetName(QStringLiteral("Radplan"));
}

// A file that cannot be opened reads as an empty array, the same as an empty file.
inline QByteArray ReadBytes(const QString &Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opens and write reports every byte written; a short write counts as
// failure.
inline bool WriteBytes(const QString &Path, const QByteArray &Bytes)
{
    QFile file(Path);
    return file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size();
}

// Records every report and asks for a cancel when Cancel says so.
class TRecordingSink : public TProgressSink
{
public:
    // One report as Progress received it; Cancel is shown the stored copy.
    struct TCall
    {
        QString Text;
        int Level;
        double Percent;
    };
    std::vector<TCall> Calls;
    // When left empty, Progress only records and never sets Cancelled.
    std::function<bool(const TCall &)> Cancel;

    // The report is stored before Cancel is asked, so the report that cancels is recorded too;
    // Cancelled is only ever set to true, never reset.
    void Progress(const QString &Text, bool &Cancelled, int Level, double Percent) override
    {
        Calls.push_back({Text, Level, Percent});
        if (Cancel && Cancel(Calls.back()))
            Cancelled = true;
    }
};
