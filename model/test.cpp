// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/test.h"
#include "model/testlock.h"
#include "model/tests.h"
#include "model/trainingplan.h"
#include <cmath>

TTest::TTest(TTests *Tests) : FTests(Tests), FTrainingPlan(std::make_unique<TTrainingPlan>())
{
    // Step 0 is the rest at 0 s and step 1 the only main step at 180 s, so FHBEndIndex 1 leaves no
    // recovery.
    for (double Zeit : {0.0, 180.0}) {
        P_Step Step = FSteps.Add();
        Step->Zeit = Zeit;
        Step->HF = 80;
        Step->Lactat = 1.0;
    }
    FHBEndIndex = 1;
}

TTest::~TTest()
{
    // The records are freed before the test leaves its list.
    Clear();
    if (FTests)
        FTests->forget(this);
}

void TTest::SetLock(std::unique_ptr<TTestLock> Lock)
{
    FLock = std::move(Lock);
}

void TTest::Clear()
{
    FSteps.Clear();
    ClearRawValues();
}

void TTest::Assign(const TTest &Source)
{
    if (this == &Source)
        return;
    // Clear empties the steps and raw values, so the copies replace them instead of being added.
    Clear();
    RawValues.reserve(Source.RawValues.size());
    for (const auto &Raw : Source.RawValues)
        RawValues.push_back(std::make_unique<TSchwelle>(*Raw));
    FRawDataVBEndTime = Source.FRawDataVBEndTime;
    FRawDataHBEndTime = Source.FRawDataHBEndTime;
    FSteps.Assign(Source.FSteps);
    FAT = Source.FAT;
    FRCP = Source.FRCP;
    FAE = Source.FAE;
    FIANS = Source.FIANS;
    FIAS = Source.FIAS;
    FFilename = Source.FFilename;
    FModel = Source.FModel;
    FIANSMethod = Source.FIANSMethod;
    FLoadUnit = Source.FLoadUnit;
    FHeader = Source.FHeader;
    FDoMessage = Source.FDoMessage;
    FSollWerte = Source.FSollWerte;
    FHBEndIndex = Source.FHBEndIndex;
    FModified = true;
}

void TTest::ResetHeader()
{
    InitTestHeader(FHeader);
}

int TTest::LastMainIndex() const
{
    const int Last = FSteps.Count() - 1;
    // With 5 steps and FHBEndIndex 7 this gives 4; with no steps it gives -1.
    return FHBEndIndex > Last ? Last : FHBEndIndex;
}

int TTest::MainStepCount() const
{
    const int Last = LastMainIndex();
    // Step 0 is the rest, so a last main index of 3 means 3 main steps (1..3), and 0 or -1 means
    // none.
    return Last >= 1 ? Last : 0;
}

void TTest::fillWorkList(T_Steps &List, int First, int Last) const
{
    List.Clear();
    // First is raised to 0 and Last is limited to the last step. The lists get copies, so editing
    // them leaves FSteps unchanged.
    for (int i = std::max(First, 0); i <= Last && i < FSteps.Count(); ++i)
        List.Append(*FSteps.Items(i));
}

T_Steps &TTest::RestSteps()
{
    fillWorkList(FRestSteps, 0, 0);
    return FRestSteps;
}

T_Steps &TTest::MainSteps()
{
    fillWorkList(FMainSteps, 1, LastMainIndex());
    return FMainSteps;
}

T_Steps &TTest::RecoverySteps()
{
    // Recovery starts after the unclamped FHBEndIndex, so it is empty when that index lies at or
    // past the last step. A negative index counts as 0.
    fillWorkList(FRecoverySteps, std::max(FHBEndIndex, 0) + 1, FSteps.Count() - 1);
    return FRecoverySteps;
}

T_Steps *TTest::StepsFromIndex(TStepGroup Group)
{
    switch (Group) {
    case sg_Rest:
        return &RestSteps();
    case sg_Main:
        return &MainSteps();
    case sg_Recovery:
        return &RecoverySteps();
    }
    // Reached only for a value outside TStepGroup.
    return nullptr;
}

int TTest::SteplengthSec() const
{
    // Steps 1 and 2 must both be main steps.
    if (MainStepCount() < 2)
        return 0;
    const TSchwelle &First = *FSteps.Items(1);
    const TSchwelle &Second = *FSteps.Items(2);
    // The value is truncated toward zero. For step 1 with Zeit 180 and Pause 30, and step 2 with
    // Zeit 390: 390 − 30 − 180 = 180.
    return static_cast<int>(std::trunc(Second.Zeit - First.Pause - First.Zeit));
}

TSchwelle TTest::GetMinStep() const
{
    if (MainStepCount() < 1)
        return TSchwelle();
    return *FSteps.Items(1);
}

TSchwelle TTest::GetMaxStep() const
{
    // Searches from the last main step down to step 1 and takes the first step with both load and
    // lactate above 0; the rest step is never considered.
    for (int i = LastMainIndex(); i >= 1; --i) {
        const TSchwelle &Step = *FSteps.Items(i);
        if (Step.Last > 0 && Step.Lactat > 0)
            return Step;
    }
    return TSchwelle();
}

double TTest::StepValue(const TSchwelle *Step, TMeasUnit MeasUnit)
{
    // A null step gives 0, the same as a quantity not listed below.
    if (!Step)
        return 0;
    switch (MeasUnit) {
    case mgu_HR:
        return Step->HF;
    case mgu_Lactate:
        return Step->Lactat;
    case mgu_BR:
        return Step->BF;
    case mgu_VE:
        return Step->VE;
    case mgu_VCO2:
        return Step->VCO2;
    case mgu_VO2:
        return Step->VO2;
    case mgu_O2Puls:
        return Step->O2HR;
    case mgu_VT:
        return Step->VTex;
    case mgu_EE:
        return Step->EE;
    case mgu_RRSys:
        return Step->PSys;
    case mgu_RRDia:
        return Step->PDia;
    case mgu_EQO2:
        return Step->EQO2;
    case mgu_CHO:
        return Step->CHO;
    case mgu_FAT:
        return Step->FAT;
    default:
        return 0;
    }
}

double TTest::RawValueByUnit(int Index, TMeasUnit MeasUnit) const
{
    return StepValue(RawValue(Index), MeasUnit);
}

bool TTest::HasMeasType(TMeasUnit MeasType) const
{
    for (int i = 0; i < FSteps.Count(); ++i)
        if (StepValue(FSteps.Items(i), MeasType) > 0)
            return true;
    return false;
}

double TTest::MeanValue(TMeasUnit ValUnit) const
{
    if (FSteps.Count() == 0 || !HasMeasType(ValUnit))
        return 0;
    double Sum = 0;
    for (int i = 0; i < FSteps.Count(); ++i)
        Sum += StepValue(FSteps.Items(i), ValUnit);
    // The sum is divided by every step, including the rest, the recovery and steps with 0. Values
    // 2, 0 and 4 give 2.
    return Sum / FSteps.Count();
}

TMeasUnit TTest::LoadUnit2() const
{
    // The second load quantity: cadence for power units, incline for speed units, speed for
    // incline.
    switch (FLoadUnit) {
    case mgu_ActWatt:
    case mgu_kpm_min:
        return mgu_cadence;
    case mgu_Actkmh:
    case mgu_mph:
    case mgu_ms:
        return mgu_Neigung;
    case mgu_Neigung:
        return mgu_Actkmh;
    default:
        return mgu_none;
    }
}
