// SPDX-License-Identifier: GPL-3.0-or-later
// The raw device values of a test and how they are laid onto its steps.
#include "frame/timeunits.h"
#include "model/rawsource.h"
#include "model/test.h"
#include <algorithm>
#include <iterator>

PSchwelle TTest::AddRawValue()
{
    RawValues.push_back(std::make_unique<TSchwelle>());
    return RawValues.back().get();
}

PSchwelle TTest::RawValue(int Index) const
{
    if (Index < 0 || Index >= CountRawData())
        return nullptr;
    return RawValues[Index].get();
}

void TTest::RemoveRawValues(std::uint8_t Index)
{
    RawValues.erase(std::remove_if(RawValues.begin(), RawValues.end(),
                                   [Index](const std::unique_ptr<TSchwelle> &Raw) { return Raw->Device == Index; }),
                    RawValues.end());
}

void TTest::ClearRawValues()
{
    RawValues.clear();
}

static bool MatchesSelector(const TSchwelle &Raw, int Index)
{
    if (Raw.Device == Index)
        return true;
    switch (Index) {
    case rv_HF:
        return Raw.HF > 0;
    case rv_Lactate:
        return Raw.Lactat > 0;
    case rv_Load:
        return Raw.Last > 0;
    case rv_Time:
        return Raw.Zeit > 0;
    case rv_Gas:
        return Raw.VO2 > 0;
    default:
        return false;
    }
}

// The list holds each device's values as one block in time order, so a value is in force
// only where the record that precedes Time in the list belongs to the selected source.
PSchwelle TTest::FindNearRawValue(int Index, double Time) const
{
    const int Count = CountRawData();
    if (Count == 0)
        return nullptr;
    for (int i = 0; i + 1 < Count; ++i) {
        const TSchwelle &Raw = *RawValues[i];
        if (MatchesSelector(Raw, Index) && Raw.Zeit <= Time && RawValues[i + 1]->Zeit > Time)
            return RawValues[i].get();
    }
    const TSchwelle &Last = *RawValues[Count - 1];
    if (Time <= Last.Zeit && Last.Device == Index)
        return RawValues[Count - 1].get();
    return nullptr;
}

bool TTest::AtOrBeforeLine(double Seconds, double LineDays)
{
    // A millisecond is far below any step time and far above the rounding of a day fraction.
    constexpr double Tolerance = 0.001;
    return Seconds <= DaysToSeconds(LineDays) + Tolerance;
}

void TTest::AssignRawDatatoSteps()
{
    // The respiratory and blood-pressure values a gas record can bring. Only the quantities the
    // imported records hold are laid onto the steps: a heart-rate import, or an export without
    // blood pressure, leaves what was typed by hand (cadence, pressures) as it was.
    static constexpr double TSchwelle::*GasFields[] = {
        &TSchwelle::VO2,  &TSchwelle::VCO2, &TSchwelle::BF,   &TSchwelle::VE,   &TSchwelle::RER,
        &TSchwelle::EE,   &TSchwelle::O2HR, &TSchwelle::EQO2, &TSchwelle::VTex, &TSchwelle::Last2,
        &TSchwelle::PSys, &TSchwelle::PDia, &TSchwelle::CHO,  &TSchwelle::FAT,  &TSchwelle::Prot};
    constexpr int GasCount = int(std::size(GasFields));
    bool held[GasCount] = {};
    for (const auto &Raw : RawValues)
        if (MatchesSelector(*Raw, rv_Gas))
            for (int f = 0; f < GasCount; ++f)
                held[f] = held[f] || (*Raw).*GasFields[f] != 0;

    FHBEndIndex = 0;
    for (int i = 0; i < FSteps.Count(); ++i) {
        TSchwelle &Step = *FSteps.Items(i);
        const double Time = Step.Zeit;
        // A sample of 0 is no measurement (a lost belt contact), not a value to write over one.
        if (const PSchwelle Lac = FindNearRawValue(DeviceLactateScout, Time); Lac && Lac->Lactat > 0)
            Step.Lactat = Lac->Lactat;
        if (const PSchwelle Hr = FindNearRawValue(DeviceHeartRateFile, Time); Hr && Hr->HF > 0)
            Step.HF = Hr->HF;
        const PSchwelle Gas = FindNearRawValue(rv_Gas, Time);
        if (Gas) {
            if (Step.Lactat == 0)
                Step.Lactat = Gas->Lactat;
            if (Step.HF == 0)
                Step.HF = Gas->HF;
        }
        // A step outside the gas recording has no value of what the recording holds.
        for (int f = 0; f < GasCount; ++f)
            if (held[f])
                Step.*GasFields[f] = Gas ? (*Gas).*GasFields[f] : 0;
        if (AtOrBeforeLine(Time, FRawDataHBEndTime))
            FHBEndIndex = i;
    }
}

void TTest::CalcMaxRohHFTime()
{
    const TSchwelle *Best = nullptr;
    for (const auto &Raw : RawValues)
        if (Raw->HF > 0 && (!Best || Raw->HF > Best->HF))
            Best = Raw.get();
    if (Best)
        FMaxRohHFTime = Best->Zeit;
}
