// The raw device values of a test and how they are laid onto its steps.
#include "model/test.h"
#include <algorithm>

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
                                   [Index](const std::unique_ptr<TSchwelle> &Raw) {
                                       return Raw->Device == Index;
                                   }),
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
    case 1: return Raw.HF > 0;
    case 2: return Raw.Lactat > 0;
    case 3: return Raw.Last > 0;
    case 4: return Raw.Zeit > 0;
    case 5: return Raw.VO2 > 0;
    default: return false;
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

void TTest::AssignRawDatatoSteps()
{
    FHBEndIndex = 0;
    for (int i = 0; i < FSteps.Count(); ++i) {
        TSchwelle &Step = *FSteps.Items(i);
        const double Time = Step.Zeit;
        if (const PSchwelle Lac = FindNearRawValue(10, Time))
            Step.Lactat = Lac->Lactat;
        if (const PSchwelle Hr = FindNearRawValue(30, Time))
            Step.HF = Hr->HF;
        if (const PSchwelle Gas = FindNearRawValue(5, Time)) {
            if (Step.Lactat == 0)
                Step.Lactat = Gas->Lactat;
            if (Step.HF == 0)
                Step.HF = Gas->HF;
            Step.VO2 = Gas->VO2;
            Step.VCO2 = Gas->VCO2;
            Step.BF = Gas->BF;
            Step.VE = Gas->VE;
            Step.RER = Gas->RER;
            Step.EE = Gas->EE;
            Step.O2HR = Gas->O2HR;
            Step.EQO2 = Gas->EQO2;
            Step.VTex = Gas->VTex;
            Step.Last2 = Gas->Last2;
            Step.PSys = Gas->PSys;
            Step.PDia = Gas->PDia;
            Step.CHO = Gas->CHO;
            Step.FAT = Gas->FAT;
            Step.Prot = Gas->Prot;
        } else {
            Step.VO2 = Step.VCO2 = Step.BF = Step.VE = Step.RER = Step.EE = Step.O2HR = 0;
            Step.EQO2 = Step.VTex = Step.Last2 = Step.PSys = Step.PDia = 0;
            Step.CHO = Step.FAT = Step.Prot = 0;
        }
        if (Time / 86400 <= RawDataHBEndTime)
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
        MaxRohHFTime = Best->Zeit;
}
