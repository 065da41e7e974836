// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One graded exercise test: header, steps (rest step 0, main steps 1 .. HBEndIndex, recovery
// steps after it), raw device values, threshold records, model, load unit, target values and
// the training plan stored with it.
#include "model/evaluationresult.h"
#include "model/schwelle.h"
#include "model/steps.h"
#include "model/testheader.h"
#include "model/testtypes.h"
#include <QByteArray>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class TTests;
class TTestLock;
class TTrainingPlan;
class TProgressSink;

class TTest
{
public:
    // Two steps (0 s and 180 s, HF 80, lactate 1, not rated), model tm_user, HBEndIndex 1.
    explicit TTest(TTests *Tests = nullptr);
    // Removes itself from its test list when it is still in one.
    ~TTest();
    TTest(const TTest &) = delete;
    TTest &operator=(const TTest &) = delete;

    // Empties the steps and the raw values; everything else stays.
    void Clear();
    // Copies raw values, raw phase ends, steps, AT, RCP, AE, IANS, IAS, the IANS method,
    // Filename, Model, LoadUnit, Header, DoMessage, SollWerte and HBEndIndex. Crossing lines, manual flags,
    // the evaluation result, MaxRohHFTime and the plan are not copied.
    // The copy counts as changed.
    void Assign(const TTest &Source);
    void ResetHeader();

    // --- file (.itf) ---
    // Writes the test to FN, or to Filename when FN is empty (FN then becomes Filename).
    bool Save(const QString &FN = QString(), TProgressSink *Progress = nullptr, QString *Error = nullptr);
    // Reads the test from Filename; HeaderOnly reads header, crossing lines and load unit.
    bool Load(bool HeaderOnly, TProgressSink *Progress = nullptr, QString *Error = nullptr);

    // --- properties ---
    TTests *Tests() const { return FTests; }
    QString Filename() const { return FFilename; }
    void SetFilename(const QString &Value) { FFilename = Value; }
    TModell Model() const { return FModel; }
    void SetModel(TModell Value) { changeTo(FModel, Value); }
    TMeasUnit LoadUnit() const { return FLoadUnit; }
    void SetLoadUnit(TMeasUnit Value) { changeTo(FLoadUnit, Value); }
    int HBEndIndex() const { return FHBEndIndex; }
    void SetHBEndIndex(int Value) { changeTo(FHBEndIndex, Value); }
    // The literature method ("Dmax", "LTP1", ...) whose answer was taken over as the IANS, empty
    // when the IANS is no method's. The evaluation forgets it once the IANS is no longer that
    // method's answer (ForgetIANSMethod): that follows from the values, it is no change of its own.
    QString IANSMethod() const { return FIANSMethod; }
    void SetIANSMethod(const QString &Value) { changeTo(FIANSMethod, Value); }
    void ForgetIANSMethod() { FIANSMethod.clear(); }
    // Whether the test holds changes that are not in its file: the setters, Assign and every
    // editing operation of the core set it; a completed save or full load clears it. Code that
    // writes the steps directly marks the change itself.
    bool Modified() const { return FModified; }
    void SetModified(bool Value = true) { FModified = Value; }
    // The file the test was last read from or written to, and a hash of those bytes. A save
    // compares them with what the file holds now, so that a change made elsewhere (another
    // workstation, another program) is never overwritten unasked; ForgetDiskState lets the next
    // save write over it (the user chose to).
    QString DiskFile() const { return FDiskFile; }
    QByteArray DiskHash() const { return FDiskHash; }
    void SetDiskState(const QString &File, const QByteArray &Hash)
    {
        FDiskFile = File;
        FDiskHash = Hash;
    }
    void ForgetDiskState() { SetDiskState(QString(), QByteArray()); }
    // The lock that makes this program the one writer of the test's file (none when the test
    // was opened read-only or never saved); it is released with the test.
    TTestLock *Lock() const { return FLock.get(); }
    void SetLock(std::unique_ptr<TTestLock> Lock);
    const TTestMessage &DoMessage() const { return FDoMessage; }
    void SetDoMessage(const TTestMessage &Value) { FDoMessage = Value; }
    TTrainingPlan &TrainingPlan() { return *FTrainingPlan; }
    const TTrainingPlan &TrainingPlan() const { return *FTrainingPlan; }

    // --- steps ---
    T_Steps &Steps() { return FSteps; }
    const T_Steps &Steps() const { return FSteps; }
    // Work lists of copies, rebuilt on every call: do not keep them across another call.
    T_Steps &RestSteps();
    T_Steps &MainSteps();
    T_Steps &RecoverySteps();
    // The work list of Group, nullptr for a value outside TStepGroup.
    T_Steps *StepsFromIndex(TStepGroup Group);
    // HBEndIndex limited to the last step (-1 without steps).
    int LastMainIndex() const;
    // Number of main steps, 1 .. LastMainIndex; the evaluation runs when it is above 2.
    int MainStepCount() const;
    int SteplengthSec() const;
    TSchwelle GetMinStep() const;
    TSchwelle GetMaxStep() const;

    // --- values by quantity ---
    static double StepValue(const TSchwelle *Step, TMeasUnit MeasUnit);
    double RawValueByUnit(int Index, TMeasUnit MeasUnit) const;
    bool HasMeasType(TMeasUnit MeasType) const;
    double MeanValue(TMeasUnit ValUnit) const;
    TMeasUnit LoadUnit2() const;

    // --- raw values ---
    PSchwelle AddRawValue();
    int CountRawData() const { return static_cast<int>(RawValues.size()); }
    PSchwelle RawValue(int Index) const;
    void RemoveRawValues(std::uint8_t Index);
    void ClearRawValues();
    // The raw value in force at Time for a selector (a device code or a TRawSelector,
    // model/rawsource.h), or nullptr.
    PSchwelle FindNearRawValue(int Index, double Time) const;
    void AssignRawDatatoSteps();
    void CalcMaxRohHFTime();

    // --- evaluation result (evaluation/ computes it) ---
    // What the last evaluation computed besides the threshold records; it follows from the
    // values, so setting it is no change of the test.
    const TEvaluationResult &Result() const { return FResult; }
    void SetResult(TEvaluationResult Value) { FResult = std::move(Value); }

    // --- stored inputs ---
    // Each setter marks the test changed when the value differs from the one held.
    const T_TestHeader &Header() const { return FHeader; }
    void SetHeader(const T_TestHeader &Value) { changeTo(FHeader, Value); }
    // The threshold records. Only their times are stored: the evaluation takes the rest from the
    // curves at each time, and places the IAS and IANS by the model (writing them is no change
    // of the test then, see EvaluateTest).
    const TSchwelle &IAS() const { return FIAS; }
    void SetIAS(const TSchwelle &Value) { changeTo(FIAS, Value); }
    const TSchwelle &IANS() const { return FIANS; }
    void SetIANS(const TSchwelle &Value) { changeTo(FIANS, Value); }
    const TSchwelle &AE() const { return FAE; }
    void SetAE(const TSchwelle &Value) { changeTo(FAE, Value); }
    const TSchwelle &AT() const { return FAT; }
    void SetAT(const TSchwelle &Value) { changeTo(FAT, Value); }
    const TSchwelle &RCP() const { return FRCP; }
    void SetRCP(const TSchwelle &Value) { changeTo(FRCP, Value); }
    // The two lines of tm_Crossline, and whether the user placed them (else the evaluation does).
    const TLine &CrossLineLow() const { return FCrossLineLow; }
    void SetCrossLineLow(const TLine &Value) { changeTo(FCrossLineLow, Value); }
    const TLine &CrossLineHigh() const { return FCrossLineHigh; }
    void SetCrossLineHigh(const TLine &Value) { changeTo(FCrossLineHigh, Value); }
    bool CrosslinesSetManually() const { return FCrosslinesSetManually; }
    void SetCrosslinesSetManually(bool Value) { changeTo(FCrosslinesSetManually, Value); }
    // The IAS was placed by hand: the evaluation no longer searches it.
    bool Manual_IAS() const { return FManual_IAS; }
    void SetManual_IAS(bool Value) { changeTo(FManual_IAS, Value); }
    // The ends of the pre-load and the main load, day fractions on the raw-data time axis.
    double RawDataVBEndTime() const { return FRawDataVBEndTime; }
    void SetRawDataVBEndTime(double Value) { changeTo(FRawDataVBEndTime, Value); }
    double RawDataHBEndTime() const { return FRawDataHBEndTime; }
    void SetRawDataHBEndTime(double Value) { changeTo(FRawDataHBEndTime, Value); }
    // Whether a time (seconds) lies at or before a phase line (day fraction). A line stored as
    // a day fraction comes back a hair off the step time it was put on; that must not move the
    // step to the other phase.
    static bool AtOrBeforeLine(double Seconds, double LineDays);
    // Target values per quantity (a CPET import brings them).
    const TValueArray &SollWerte() const { return FSollWerte; }
    void SetSollWerte(const TValueArray &Value) { changeTo(FSollWerte, Value); }
    // The time of the raw value with the highest heart rate (CalcMaxRohHFTime finds it).
    double MaxRohHFTime() const { return FMaxRohHFTime; }

private:
    friend class TTests;
    template <typename T> void changeTo(T &Field, const T &Value)
    {
        if (!(Field == Value)) {
            Field = Value;
            FModified = true;
        }
    }

    void fillWorkList(T_Steps &List, int First, int Last) const;

    TTests *FTests = nullptr;
    std::vector<std::unique_ptr<TSchwelle>> RawValues;
    T_Steps FRestSteps;
    T_Steps FMainSteps;
    T_Steps FSteps;
    T_Steps FRecoverySteps;
    QString FFilename;
    TModell FModel = tm_user;
    TMeasUnit FLoadUnit = mgu_none;
    TTestMessage FDoMessage;
    int FHBEndIndex = 1;
    QString FIANSMethod;
    bool FModified = false;
    QString FDiskFile;
    QByteArray FDiskHash;
    std::unique_ptr<TTestLock> FLock;
    std::unique_ptr<TTrainingPlan> FTrainingPlan;
    T_TestHeader FHeader;
    TSchwelle FIAS;
    TSchwelle FIANS;
    TSchwelle FAE;
    TSchwelle FAT;
    TSchwelle FRCP;
    TLine FCrossLineLow;
    TLine FCrossLineHigh;
    bool FCrosslinesSetManually = false;
    bool FManual_IAS = false;
    double FRawDataVBEndTime = 0;
    double FRawDataHBEndTime = 0;
    TValueArray FSollWerte{};
    double FMaxRohHFTime = 0;
    TEvaluationResult FResult;
};
