// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/testedit.h"

#include "frame/translate.h"
#include "model/test.h"
#include "model/testfile.h"

QString EditKindText(TEditKind Kind)
{
    switch (Kind) {
    case ek_Cells:
        // Each text is the German default passed with its translation key.
        return Translate(QStringLiteral("Werte eingeben"), QStringLiteral("Edit_Cells"));
    case ek_InsertStep:
        return Translate(QStringLiteral("Zeile einfügen"), QStringLiteral("Edit_InsertStep"));
    case ek_DeleteStep:
        return Translate(QStringLiteral("Zeile löschen"), QStringLiteral("Edit_DeleteStep"));
    case ek_LoadEnd:
        return Translate(QStringLiteral("Ende der Belastung setzen"), QStringLiteral("Edit_LoadEnd"));
    case ek_LoadUnit:
        return Translate(QStringLiteral("Lasteinheit wählen"), QStringLiteral("Edit_LoadUnit"));
    case ek_Person:
        return Translate(QStringLiteral("Personendaten ändern"), QStringLiteral("Edit_Person"));
    case ek_Model:
        return Translate(QStringLiteral("Modell wählen"), QStringLiteral("Edit_Model"));
    case ek_Threshold:
        return Translate(QStringLiteral("Schwelle verschieben"), QStringLiteral("Edit_Threshold"));
    case ek_StepPoint:
        return Translate(QStringLiteral("Messpunkt verschieben"), QStringLiteral("Edit_StepPoint"));
    case ek_TakeOver:
        return Translate(QStringLiteral("Als IANS übernehmen"), QStringLiteral("Edit_TakeOver"));
    case ek_Plan:
        return Translate(QStringLiteral("Trainingsplan bearbeiten"), QStringLiteral("Edit_Plan"));
    case ek_RawImport:
        return Translate(QStringLiteral("Rohdaten importieren"), QStringLiteral("Edit_RawImport"));
    case ek_ApplyRaw:
        return Translate(QStringLiteral("Rohdaten auf Stufen anwenden"), QStringLiteral("Edit_ApplyRaw"));
    case ek_Profile:
        return Translate(QStringLiteral("Stufen aus Profil"), QStringLiteral("Edit_Profile"));
    // Not a change; it falls through to an empty text.
    case ek_KindCount:
        break;
    }
    return QString();
}

unsigned EditKindAspects(TEditKind Kind)
{
    switch (Kind) {
    case ek_Cells:
    case ek_InsertStep:
    case ek_DeleteStep:
    case ek_LoadEnd:
    case ek_LoadUnit:
    case ek_StepPoint:
    case ek_ApplyRaw:
    case ek_Profile:
    case ek_RawImport:
        // Each kind that changes steps or raw values also marks the thresholds, which the
        // evaluation takes from the step values.
        return ea_Steps | ea_Thresholds;
    case ek_Person:
        // The test date moves a new plan's calendar.
        return ea_Header | ea_Plan;
    case ek_Model:
    case ek_Threshold:
    case ek_TakeOver:
        // These change only the threshold records, not the steps.
        return ea_Thresholds;
    case ek_Plan:
        return ea_Plan;
    case ek_KindCount:
        break;
    }
    // ek_KindCount, or a value outside the enum, refreshes nothing.
    return 0;
}

TTestState CaptureTestState(const TTest &Test, const TTrainingPlan &Plan, bool PlanFromTest)
{
    TTestState state;
    bool cancelled = false;
    // The test is kept as the bytes its file would hold, so a restore goes through the same reader
    // as a load. No progress sink is given.
    state.Bytes = TestFileBytes(Test, nullptr, cancelled);
    // The plan is held as its own value, so later edits of the working plan do not alter the
    // snapshot.
    state.Plan = Plan;
    state.PlanFromTest = PlanFromTest;
    state.TestPlanFile = Test.TrainingPlan().Filename();
    return state;
}

bool RestoreTestState(TTest &Test, const TTestState &State)
{
    // A full read (not header-only) under the test's current file name. On failure the plan's file
    // name is left untouched.
    if (!ReadTestFileBytes(Test, State.Bytes, false, Test.Filename()))
        return false;
    // The reader names the plan after the test file; the plan keeps the name it had.
    Test.TrainingPlan().SetFilename(State.TestPlanFile);
    return true;
}

bool SamePlan(const TTrainingPlan &A, const TTrainingPlan &B)
{
    // Counts are compared first, so the index loops below stay within both plans.
    if (A.CountTB() != B.CountTB() || A.CountTE() != B.CountTE() || A.Date() != B.Date() || A.Border() != B.Border() ||
        A.Comment() != B.Comment() || A.Name() != B.Name() || A.Filename() != B.Filename())
        return false;
    for (int i = 0; i < A.CountTB(); ++i)
        if (!(*A.ZoneAt(i) == *B.ZoneAt(i)))
            return false;
    for (int i = 0; i < A.CountTE(); ++i)
        if (!(*A.DayAt(i) == *B.DayAt(i)))
            return false;
    return true;
}

bool SameTestState(const TTestState &A, const TTestState &B)
{
    // Two states are equal only when the bytes, the plan flag, the plan file name and every plan
    // field all match.
    return A.Bytes == B.Bytes && A.PlanFromTest == B.PlanFromTest && A.TestPlanFile == B.TestPlanFile &&
           SamePlan(A.Plan, B.Plan);
}

void TEditStack::Push(std::unique_ptr<TTestEdit> Edit)
{
    // A new change drops what could have been redone; a saved state among it is gone.
    if (FCleanIndex > FIndex)
        FCleanIndex = -1;
    // Drops every edit after the index: with index 3, edits 3 and 4 go, and the push then gives
    // size 4 and index 4.
    FEdits.resize(size_t(FIndex));
    FEdits.push_back(std::move(Edit));
    ++FIndex;
    // The push that reaches 101 edits erases the oldest one, moving the index from 101 back to
    // 100.
    if (int(FEdits.size()) > Limit) {
        FEdits.erase(FEdits.begin());
        --FIndex;
        if (FCleanIndex >= 0)
            --FCleanIndex; // 0 would fall off: the saved state is then out of reach
    }
}

void TEditStack::Clear()
{
    FEdits.clear();
    FIndex = 0;
    // An empty stack at index 0 is the saved state, so IsClean holds at once.
    FCleanIndex = 0;
}
