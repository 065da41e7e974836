// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// All values of a test at one point of time. The same record is a step, a raw device value
// and a threshold or marker point.
#include <cstdint>

struct TSchwelle
{
    std::uint8_t Device = 0; // raw value source (model/rawsource.h); 0 steps
    double Zeit = 0;         // seconds from the start of the test
    std::int32_t Pause = 0;  // seconds of pause after the step
    double Last = 0;         // load in the test's load unit
    double HF = 0;           // 1/min
    double Lactat = 0;       // mmol/l
    double VCO2 = 0;
    double VO2 = 0;
    double BF = 0;
    double VE = 0;
    double RER = 0;
    double EE = 0;
    double O2HR = 0;
    double EQO2 = 0;
    double VTex = 0;
    double Last2 = 0; // cadence, incline, or speed when the main load is incline
    double PSys = 0;
    double PDia = 0;
    double CHO = 0;
    double FAT = 0;
    double Prot = 0;
    std::int32_t Borg = 0; // Borg rating 6 to 20; 0 while the step is not rated

    bool operator==(const TSchwelle &o) const;
    bool operator!=(const TSchwelle &o) const { return !(*this == o); }
};

using PSchwelle = TSchwelle *;
using P_Step = TSchwelle *;

// Record with its time set to Zeit, every other value kept (a threshold record stores its
// time only; the evaluation takes the rest from the curves).
inline TSchwelle WithTime(TSchwelle Record, double Zeit)
{
    Record.Zeit = Zeit;
    return Record;
}

// Every field 0: no values measured, not rated.
void InitSchwelle(TSchwelle &Value);
