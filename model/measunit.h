// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every measured or derived quantity and its unit. The ordinals are stored in files and index
// the target values of a test, so the order is fixed.
#include <cstdint>

enum TMeasUnit : std::uint8_t {
    mgu_none, mgu_Datetime, mgu_measPos, mgu_stepno, mgu_ActWatt, mgu_SetWatt, mgu_Actkmh,
    mgu_Setkmh, mgu_distance, mgu_altitude, mgu_Neigung, mgu_cadence, mgu_HR, mgu_Lactate,
    mgu_EPOC, mgu_BR, mgu_VE, mgu_VCO2, mgu_VO2, mgu_VO2kg, mgu_VCO2kg, mgu_VEkg, mgu_O2Puls,
    mgu_VT, mgu_PETO2, mgu_PETCO2, mgu_EE, mgu_RQ, mgu_RRSys, mgu_RRDia, mgu_PAO2, mgu_PACO2,
    mgu_dFCO2dFO2, mgu_EQO2, mgu_EQCO2, mgu_Energy_, mgu_PA_O2, mgu_VA, mgu_VD, mgu_VDVT,
    mgu_MET, mgu_aADCO2, mgu_HMV, mgu_SV, mgu_SpO2, mgu_REE, mgu_FETO2, mgu_FETCO2, mgu_CHO,
    mgu_FAT, mgu_CHORel, mgu_FATRel, mgu_Interpolkmh, mgu_InterpolWatt, mgu_mph, mgu_kpm_min,
    mgu_time, mgu_Prot, mgu_CHO_kCal, mgu_FAT_kCal, mgu_Prot_kCal, mgu_ms, mgu_duration,
    mgu_Borg, mgu_kg, mgu_lb, mgu_cm, mgu_inch, mgu_feet, mgu_mile, mgu_timesec, mgu_Ammoniac,
    mgu_Interpolms, mgu_SF, mgu_SL, mgu_Work, mgu_MasterName, mgu_MasterFirstName,
    mgu_MasterGender, mgu_MasterGebDat, mgu_MasterAge, mgu_Phase, mgu_Tin, mgu_Tex, mgu_SMO2,
    mgu_LastValue
};

constexpr int MeasUnitCount = mgu_LastValue + 1;

static_assert(mgu_ActWatt == 4 && mgu_Actkmh == 6 && mgu_kpm_min == 55 && mgu_LastValue == 85,
              "TMeasUnit ordinals are stored in files");

// A number read from a file, taken as the ordinal; out of range gives mgu_none.
inline TMeasUnit MeasUnitFromInt(int Value)
{
    return (Value >= 0 && Value < MeasUnitCount) ? static_cast<TMeasUnit>(Value) : mgu_none;
}
