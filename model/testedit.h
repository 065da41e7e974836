// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edit path of a test: every change a user makes to a test is one command of a kind below.
// A command keeps the test as it was before and after the change (its file bytes, and the
// working plan of the session beside it), so undo gives back exactly the test that was there
// and redo the changed one. The stack of one test's commands knows which state is saved: the
// test counts as changed whenever the stack stands elsewhere.
#include "model/trainingplan.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class TTest;

// The kinds of change. Their order is free (nothing stores them); a new kind needs its text
// and aspects below and an entry in the edit-path test, which fails without one.
enum TEditKind {
    ek_Cells,      // values typed into the grid (also put in by the analyser or the speed converter)
    ek_InsertStep, // a row inserted
    ek_DeleteStep, // a row deleted
    ek_LoadEnd,    // end of the main load set
    ek_LoadUnit,   // the load unit chosen
    ek_Person,     // person and test fields
    ek_Model,      // the threshold model chosen
    ek_Threshold,  // a threshold line or the crossing lines dragged
    ek_StepPoint,  // a lactate or heart-rate point dragged on a diagram
    ek_TakeOver,   // a literature method taken over as IANS
    ek_Plan,       // the training plan edited or chosen for the test
    ek_RawImport,  // raw values imported from a device or file
    ek_ApplyRaw,   // raw values laid onto the steps
    ek_Profile,    // steps laid out from a step profile
    ek_KindCount
};

// What a change of a kind touches, so that the views refresh what they show of it.
enum TEditAspect : unsigned {
    ea_Steps = 1,
    ea_Thresholds = 2,
    ea_Plan = 4,
    ea_Header = 8,
};

// The name of a change as the undo entries show it, in the current language.
QString EditKindText(TEditKind Kind);
// The aspects (TEditAspect flags) a change of Kind touches.
unsigned EditKindAspects(TEditKind Kind);

// A test as the edit path keeps it: its file bytes, and the session's working plan with
// whether that plan is the test's own.
struct TTestState
{
    QByteArray Bytes;
    TTrainingPlan Plan;
    bool PlanFromTest = true;
    QString TestPlanFile; // the file name the test's own plan carries
};

// The state of Test with the working plan Plan beside it.
TTestState CaptureTestState(const TTest &Test, const TTrainingPlan &Plan, bool PlanFromTest);
// Puts State back into Test (file name, messages and results stay; the evaluation runs again
// on the next refresh). False only when the bytes cannot be read, which the writer rules out.
bool RestoreTestState(TTest &Test, const TTestState &State);
// Whether two states hold the same test and plan.
bool SameTestState(const TTestState &A, const TTestState &B);
bool SamePlan(const TTrainingPlan &A, const TTrainingPlan &B);

// One change of one test.
class TTestEdit
{
public:
    TTestEdit(TEditKind Kind, TTestState Before, TTestState After)
        : FKind(Kind), FBefore(std::move(Before)), FAfter(std::move(After))
    {
    }
    TEditKind Kind() const { return FKind; }
    QString Text() const { return EditKindText(FKind); }
    const TTestState &Before() const { return FBefore; }
    const TTestState &After() const { return FAfter; }

private:
    TEditKind FKind;
    TTestState FBefore;
    TTestState FAfter;
};

// The changes of one test, oldest first. Index is the number of changes in force; the saved
// state is the index at the last save or load (-1 once it can no longer be reached).
class TEditStack
{
public:
    // How many changes are kept; the oldest go first.
    static constexpr int Limit = 100;

    void Push(std::unique_ptr<TTestEdit> Edit);
    bool CanUndo() const { return FIndex > 0; }
    bool CanRedo() const { return FIndex < int(FEdits.size()); }
    // The change that undo takes back / redo does again, nullptr when there is none. Undo and
    // Redo move the index; the caller restores the state of the change.
    const TTestEdit *UndoEdit() const { return CanUndo() ? FEdits[size_t(FIndex - 1)].get() : nullptr; }
    const TTestEdit *RedoEdit() const { return CanRedo() ? FEdits[size_t(FIndex)].get() : nullptr; }
    void Undo()
    {
        if (CanUndo())
            --FIndex;
    }
    void Redo()
    {
        if (CanRedo())
            ++FIndex;
    }
    int Index() const { return FIndex; }
    int Count() const { return int(FEdits.size()); }
    bool IsClean() const { return FIndex == FCleanIndex; }
    // The state now in force is the saved one.
    void SetClean() { FCleanIndex = FIndex; }
    // The saved state is none of the stack's (the test was changed outside the edit path).
    void SetCleanUnreachable() { FCleanIndex = -1; }
    // Forgets every change: the test as it is now is the saved state (after a load).
    void Clear();

private:
    std::vector<std::unique_ptr<TTestEdit>> FEdits;
    int FIndex = 0;
    int FCleanIndex = 0;
};
