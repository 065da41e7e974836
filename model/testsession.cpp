// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/testsession.h"

#include "frame/folders.h"
#include "frame/partprogress.h"
#include "frame/translate.h"
#include "model/recovery.h"
#include "model/test.h"
#include "model/testfile.h"
#include "model/testlock.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <cmath>

namespace {

// Counts whole days from 30 Dec 1899 and drops the time of day with floor, so negative values
// round down: 1.9 gives 31 Dec 1899, -0.5 gives 29 Dec 1899.
QDate dateOfDayNumber(double Day)
{
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(Day)));
}

// The test keeps its lock object even when another holds the lock: it then tells who.
void lockTest(TTest &Test)
{
    // The result of TryLock is not checked here: a failed lock still leaves the object on the
    // test, so ActiveReadOnly and HolderText can report who holds the file.
    auto lock = std::make_unique<TTestLock>(Test.Filename());
    lock->TryLock(0);
    Test.SetLock(std::move(lock));
}

// The lock of the file the test is about to be written to; false with the holder in Error
// when another holds it. A folder that allows no lock is left to the save to report.
bool lockForSave(TTest &Test, QString *Error)
{
    // The test's own lock counts only when it belongs to the file about to be written; after
    // SetActiveFileName it may still name the old path.
    TTestLock *lock = Test.Lock();
    std::unique_ptr<TTestLock> fresh;
    if (!lock || !SameFilePath(lock->TestFile(), Test.Filename())) {
        fresh = std::make_unique<TTestLock>(Test.Filename());
        lock = fresh.get();
    }
    // The save goes ahead when the lock is already ours, is taken now, or failed for a reason
    // other than another holder, such as a read-only folder. A fresh lock that could not be taken
    // is destroyed on return, and the test keeps its old one.
    if (lock->IsLocked() || lock->TryLock(0) || !lock->HeldByOther()) {
        // Saved under a new name: the old file's lock goes, the new one is kept.
        if (fresh && fresh->IsLocked())
            Test.SetLock(std::move(fresh));
        return true;
    }
    if (Error)
        *Error = Translate(QStringLiteral("\"%1\" wird nicht überschrieben: %2. Speichern Sie den Test unter einem "
                                          "anderen Namen."),
                           QStringLiteral("Session_LockedBy"))
                     .arg(QDir::toNativeSeparators(Test.Filename()), lock->HolderText());
    return false;
}

} // namespace

// The plan starts on the test's whole day; a plan bordered at its end is dated CountTE days later.
// Example: Date 100.7 and CountTE 6 give 106 with tbb_End, else 100.
void StartPlanAt(TTrainingPlan &Plan, double Date)
{
    const double day = std::floor(Date);
    Plan.SetDate(Plan.Border() == tbb_End ? day + Plan.CountTE() : day);
}

// Control characters (below 32 and 127) and the reserved characters become "_". Leading and
// trailing dots and spaces are then stripped. Example: " ..A/B. " becomes " ..A_B. ", then "A_B".
// The result may be empty.
QString SafeFileNamePart(const QString &Text)
{
    static const QString reserved = QStringLiteral("/\\:*?\"<>|");
    QString result;
    result.reserve(Text.size());
    for (const QChar c : Text)
        result += (c.unicode() < 32 || c.unicode() == 127 || reserved.contains(c)) ? QLatin1Char('_') : c;
    while (!result.isEmpty() && (result.front() == QLatin1Char('.') || result.front().isSpace()))
        result.remove(0, 1);
    while (!result.isEmpty() && (result.back() == QLatin1Char('.') || result.back().isSpace()))
        result.chop(1);
    return result;
}

QStringList TTestSession::ItemTexts() const
{
    QStringList items;
    FTests.FillStrings(items);
    return items;
}

// Sets the flag first, so a later reload of the active test in TakeDiskChanges refreshes the
// working plan from it. With no active test the working plan is emptied.
void TTestSession::UsePlanFromTest()
{
    FPlanFromTest = true;
    if (TTest *test = ActTest())
        FPlan.Assign(test->TrainingPlan());
    else
        FPlan.Assign(TTrainingPlan());
}

// Returns whether the template loaded. Either way, the working plan no longer follows the test.
bool TTestSession::UseTemplatePlan(const QString &File, QString *Error)
{
    FPlanFromTest = false;
    TTrainingPlan plan;
    const bool ok = plan.Load(File, Error);
    if (!ok) {
        // Nothing of a damaged template is used: an empty plan the user can fill, which is
        // written only when the user saves it.
        plan = TTrainingPlan();
        // The empty plan keeps the template's path, so saving it later writes to that file.
        plan.SetFilename(File);
    }
    // A template's own date is where its author left it; for this test it starts on the test day.
    if (const TTest *test = ActTest())
        StartPlanAt(plan, test->Header().Testdatum);
    FPlan.Assign(plan);
    return ok;
}

// One undoable ek_Plan edit. FPlan is assigned inside the change so that the captured after-state
// sees the new plan. The test's copy gets the same plan.
bool TTestSession::EditPlan(const TTrainingPlan &Plan)
{
    return Edit(ek_Plan, [this, &Plan](TTest &Test) {
        FPlan.Assign(Plan);
        Test.TrainingPlan().Assign(FPlan);
    });
}

// Called with the date the test had before; only whole days count. Example: old 100.3 and new
// 100.9 leave everything alone. A plan whose day 0 was moved off the old test day is left where
// the user put it.
void TTestSession::FollowTestDate(double OldDate)
{
    TTest *test = ActTest();
    if (!test || std::floor(OldDate) == std::floor(test->Header().Testdatum))
        return;
    for (TTrainingPlan *plan : {&FPlan, &test->TrainingPlan()})
        if (std::floor(plan->DayDate(0)) == std::floor(OldDate))
            StartPlanAt(*plan, test->Header().Testdatum);
}

// A test that has fewer than 2 main steps, was never saved and is unmodified. Such a test is
// replaced by the next new or opened test.
TTest *TTestSession::untouchedStartTest() const
{
    TTest *test = ActTest();
    return test && test->MainStepCount() < 2 && test->Filename().isEmpty() && !test->Modified() ? test : nullptr;
}

TTest *TTestSession::NewTestForPerson(const T_TestHeader &Person, double Date)
{
    const QString name = Person.Sportler;
    TTest *test = NewEmptyTest(name);
    T_TestHeader header = NewTestHeaderForPerson(Person, Date);
    header.Sportler = test->Header().Sportler; // an empty name became the default one
    test->SetHeader(header);
    StartPlanAt(test->TrainingPlan(), Date);
    // Set last, after the header and plan setters have run, so a fresh test never asks to be
    // saved.
    test->SetModified(false);
    return test;
}

TTest *TTestSession::NewEmptyTest(const QString &Name)
{
    if (TTest *start = untouchedStartTest()) {
        // The open edit is dropped before the test goes, so EndEdit never records onto a removed
        // test. FActive is reset because its index is stale.
        if (FOpenEdit && FOpenEdit->Test == start)
            FOpenEdit.reset();
        forgetStack(start);
        FTests.Remove(start);
        FActive = -1;
    }
    TTest *test = FTests.Add();
    // Stacks are keyed by the test's address, and a new test may get the address of a deleted one.
    // Its old stack must not carry over.
    forgetStack(test);
    test->ResetHeader();
    T_TestHeader header = test->Header();
    header.Sportler =
        Name.isEmpty() ? Translate(QStringLiteral("Sportlername"), QStringLiteral("FMain_Sportlername")) : Name;
    test->SetHeader(header);
    StartPlanAt(test->TrainingPlan(), test->Header().Testdatum);
    // Watts, as a file without a load unit reads; a new test holds nothing to save yet.
    test->SetLoadUnit(mgu_ActWatt);
    test->SetModel(FNewTestModel);
    test->SetModified(false);
    // Makes the new test active, and ends any pending edit first.
    activateLast();
    return test;
}

int TTestSession::OpenTests(const QStringList &Files, QStringList *Errors, TProgressSink *Progress)
{
    if (Files.isEmpty())
        return 0;
    // An untouched start test gives way, but only to a test that could be read.
    TTest *replaced = ActTest();
    // Only a test with fewer than 2 main steps gives way here; unlike untouchedStartTest, its file
    // name and modified flag are not checked.
    if (replaced && replaced->MainStepCount() >= 2)
        replaced = nullptr;
    int opened = 0;
    for (int i = 0; i < Files.size(); ++i) {
        const QString &file = Files.at(i);
        // Each file is its share of one progress; a cancel stops the files after it too.
        TPartProgress part(Progress, i, int(Files.size()));
        // The test is added before loading so it has its owner. A failed load removes it again
        // from the end, which is where it stands.
        TTest *test = FTests.Add();
        forgetStack(test);
        test->SetFilename(file);
        QString error;
        if (test->Load(false, Progress ? &part : nullptr, &error)) {
            ++opened;
            lockTest(*test);
        } else {
            FTests.Delete(FTests.Count() - 1);
            if (Errors)
                *Errors << (error.isEmpty() ? QDir::toNativeSeparators(file) : error);
        }
        // Cancel is checked after the file, so a file that finished loading stays open.
        if (part.Cancelled())
            break;
    }
    // Example: 3 files, 2 failing, gives opened 1, and the start test is removed. With 0 opened,
    // it stays.
    if (replaced && opened > 0) {
        forgetStack(replaced);
        FTests.Remove(replaced);
    }
    activateLast();
    return opened;
}

int TTestSession::RestoreTests(const std::vector<TRecoveredTest> &Entries, QStringList *Errors)
{
    TTest *replaced = ActTest();
    // Unlike OpenTests, a modified test with few steps is kept here too.
    if (replaced && (replaced->MainStepCount() >= 2 || replaced->Modified()))
        replaced = nullptr;
    int restored = 0;
    for (const TRecoveredTest &entry : Entries) {
        TTest *test = FTests.Add();
        QString error;
        if (TRecovery::Restore(entry, *test, &error)) {
            ++restored;
            // A recovered test that was never saved has no file to lock.
            if (!test->Filename().isEmpty())
                lockTest(*test);
        } else {
            FTests.Delete(FTests.Count() - 1);
            if (Errors)
                *Errors << error;
        }
    }
    if (replaced && restored > 0)
        FTests.Remove(replaced);
    activateLast();
    return restored;
}

// A saved test keeps its path. Otherwise the name is "<person>_<yyyy_MM_dd>.itf" in
// DatabaseFolder. Example: athlete "A/B", day 2.0 gives "A_B_1900_01_01.itf"; an empty safe name
// becomes "Test".
QString TTestSession::ProposedSaveName(const QString &DatabaseFolder) const
{
    const TTest *test = ActTest();
    if (!test)
        return QString();
    if (!test->Filename().isEmpty())
        return test->Filename();
    QString person = SafeFileNamePart(test->Header().Sportler);
    if (person.isEmpty())
        person = QStringLiteral("Test");
    const QString name = person + QLatin1Char('_') +
                         dateOfDayNumber(test->Header().Testdatum).toString(QStringLiteral("yyyy_MM_dd")) +
                         QStringLiteral(".itf");
    return QDir(DatabaseFolder).filePath(name);
}

void TTestSession::SetActiveFileName(const QString &FileName)
{
    if (TTest *test = ActTest())
        test->SetFilename(FileName);
}

bool TTestSession::SaveActiveTest(TProgressSink *Progress, QString *Error)
{
    TTest *test = ActTest();
    if (!test || !lockForSave(*test, Error))
        return false;
    // The working plan is saved with the test.
    test->TrainingPlan().Assign(FPlan);
    if (!test->Save(QString(), Progress, Error))
        return false;
    FChangedElsewhere.removeAll(test->Filename());
    // The changes stay undoable; undoing them makes the test differ from its file again.
    stackOf(test).SetClean();
    syncMark(*test);
    return true;
}

bool TTestSession::ActiveReadOnly() const
{
    const TTest *test = ActTest();
    const TTestLock *lock = test ? test->Lock() : nullptr;
    // A lock left from an earlier file name does not make the current file read-only.
    return lock && !lock->IsLocked() && lock->HeldByOther() && SameFilePath(lock->TestFile(), test->Filename());
}

QString TTestSession::LockHolderText() const
{
    return ActiveReadOnly() ? ActTest()->Lock()->HolderText() : QString();
}

bool TTestSession::LockBreakable() const
{
    // Only a foreign host's lock is offered for breaking; one of this host is taken over by
    // TryLock when its process is gone.
    return ActiveReadOnly() && ActTest()->Lock()->Holder().OtherHost;
}

bool TTestSession::BreakActiveLock()
{
    return LockBreakable() && ActTest()->Lock()->BreakAndLock();
}

bool TTestSession::ActiveChangedOnDisk() const
{
    const TTest *test = ActTest();
    return test && TestFileChangedOnDisk(*test);
}

void TTestSession::OverwriteActiveChanges()
{
    if (TTest *test = ActTest())
        test->ForgetDiskState();
}

bool TTestSession::ReloadActiveTest(QString *Error)
{
    TTest *test = ActTest();
    return test && !test->Filename().isEmpty() && reload(*test, Error);
}

// Example: a truncated file makes the probe fail, and the open test with its edits stays as it
// was.
bool TTestSession::reload(TTest &Test, QString *Error)
{
    {
        // Read it once aside so a damaged file cannot spoil the open test.
        TTest probe;
        probe.SetFilename(Test.Filename());
        if (!probe.Load(false, nullptr, Error))
            return false;
    }
    if (!Test.Load(false, nullptr, Error))
        return false;
    FChangedElsewhere.removeAll(Test.Filename());
    // The old states describe the content before the reload, so they cannot be undone into;
    // Modified then follows the emptied stack.
    stackOf(&Test).Clear();
    syncMark(Test);
    return true;
}

TDiskRefresh TTestSession::TakeDiskChanges(int Busy)
{
    TDiskRefresh result;
    // Rebuilt on every call: a test is listed only while it is still skipped.
    FChangedElsewhere.clear();
    for (int i = 0; i < FTests.Count(); ++i) {
        TTest *test = FTests.Items(i);
        if (!TestFileChangedOnDisk(*test))
            continue;
        // Busy, modified or mid-edit tests are not overwritten; they are remembered for
        // ChangedElsewhere.
        if (i == Busy || test->Modified() || (FOpenEdit && FOpenEdit->Test == test)) {
            FChangedElsewhere << test->Filename();
            continue;
        }
        QString error;
        if (!reload(*test, &error)) {
            result.Errors << error;
            continue;
        }
        result.Reloaded << i;
        if (i == FActive && FPlanFromTest)
            UsePlanFromTest();
    }
    // A reloaded active test needs every view refreshed; otherwise the lists only hear that files
    // changed.
    if (result.Reloaded.contains(FActive))
        announce(ea_Steps | ea_Header | ea_Plan);
    else
        emit FNotifier.TestFilesChanged();
    return result;
}

QList<int> TTestSession::ChangedElsewhere() const
{
    QList<int> kept;
    // Only modified tests are reported; one skipped merely as busy or mid-edit is not.
    for (int i = 0; i < FTests.Count(); ++i) {
        const TTest *test = FTests.Items(i);
        if (test->Modified() && FChangedElsewhere.contains(test->Filename()))
            kept << i;
    }
    return kept;
}

QList<int> TTestSession::ComparedTests() const
{
    // Every open test whose file still exists, in list order.
    const QList<int> gone = GoneFromDisk();
    QList<int> compared;
    for (int i = 0; i < FTests.Count(); ++i)
        if (!gone.contains(i))
            compared << i;
    return compared;
}

QList<int> TTestSession::GoneFromDisk() const
{
    QList<int> gone;
    for (int i = 0; i < FTests.Count(); ++i)
        if (TestFileGone(*FTests.Items(i)))
            gone << i;
    return gone;
}

void TTestSession::CloseActiveTest()
{
    if (TTest *test = ActTest()) {
        if (FOpenEdit && FOpenEdit->Test == test)
            FOpenEdit.reset();
        forgetStack(test);
        // Delete returns the remaining count, which is ignored. Afterwards the last remaining test
        // becomes active, or none.
        FTests.Delete(FActive);
    }
    activateLast();
}

bool TTestSession::NeedsSaveQuestion() const
{
    const TTest *test = ActTest();
    return test && test->Modified();
}

QList<int> TTestSession::ChangedTests() const
{
    QList<int> changed;
    // The active test comes first, then the others in list order.
    if (NeedsSaveQuestion())
        changed << FActive;
    for (int i = 0; i < FTests.Count(); ++i)
        if (i != FActive && FTests.Items(i)->Modified())
            changed << i;
    return changed;
}

QString TTestSession::Caption() const
{
    const TTest *test = ActTest();
    return ProductCaption() + (test && test->Modified() ? QStringLiteral(" *") : QString());
}

TLeaveAction TTestSession::LeaveAfterAnswer(TSaveAnswer Answer)
{
    switch (Answer) {
    case sa_No:
        return la_Proceed;
    case sa_Yes:
        return la_SaveAndStop;
    case sa_Cancel:
        break;
    }
    // sa_Cancel, and any value outside the enum, stops leaving.
    return la_Stop;
}

// ---------------------------------------------------------------- the edit path

void TTestSession::SetActiveIndex(int Index)
{
    // A pending edit is recorded against the test it began on before the active test changes. The
    // same index emits nothing.
    if (FOpenEdit)
        EndEdit();
    if (Index == FActive)
        return;
    FActive = Index;
    emit FNotifier.ActiveTestChanged();
    emit FNotifier.EditStateChanged();
}

void TTestSession::activateLast()
{
    SetActiveIndex(FTests.Count() - 1);
}

TEditStack &TTestSession::stackOf(const TTest *Test)
{
    // Creates an empty stack on first use, keyed by address.
    return FStacks[Test];
}

const TEditStack *TTestSession::EditStack() const
{
    // Unlike stackOf, creates nothing: nullptr until the active test has a stack.
    const auto it = FStacks.find(ActTest());
    return it == FStacks.end() ? nullptr : &it->second;
}

void TTestSession::syncMark(TTest &Test)
{
    // Modified is derived from the stack, not from the setters.
    Test.SetModified(!stackOf(&Test).IsClean());
    emit FNotifier.EditStateChanged();
}

TTestState TTestSession::captureActive() const
{
    return CaptureTestState(*ActTest(), FPlan, FPlanFromTest);
}

void TTestSession::announce(unsigned Aspects)
{
    // Steps imply the thresholds: a view refreshing on steps evaluates again.
    if (Aspects & ea_Steps)
        emit FNotifier.StepsChanged();
    else if (Aspects & ea_Thresholds)
        emit FNotifier.ThresholdsChanged();
    if (Aspects & ea_Header)
        emit FNotifier.HeaderChanged();
    if (Aspects & ea_Plan)
        emit FNotifier.PlanChanged();
}

bool TTestSession::Edit(TEditKind Kind, const std::function<void(TTest &Test)> &Change)
{
    TTest *test = ActTest();
    if (!test)
        return false;
    // The edit is recorded only if the change left a different state; EndEdit's result says
    // whether it did.
    BeginEdit(Kind);
    Change(*test);
    return EndEdit();
}

void TTestSession::BeginEdit(TEditKind Kind)
{
    if (FOpenEdit)
        EndEdit();
    TTest *test = ActTest();
    if (!test)
        return;
    TEditStack &stack = stackOf(test);
    // Changed outside the edit path: no state of the stack is the saved one any more.
    if (test->Modified() && stack.IsClean())
        stack.SetCleanUnreachable();
    // The state before the change is captured here; EndEdit compares against it.
    FOpenEdit = std::make_unique<TOpenEdit>(TOpenEdit{Kind, test, captureActive()});
}

bool TTestSession::EndEdit()
{
    if (!FOpenEdit)
        return false;
    // Moved out first, so no edit stays open even on the early returns below.
    const std::unique_ptr<TOpenEdit> open = std::move(FOpenEdit);
    TTest *test = open->Test;
    // A test closed or deactivated meanwhile gets no entry.
    if (FTests.IndexOf(test) < 0 || test != ActTest())
        return false;
    TTestState after = captureActive();
    if (SameTestState(open->Before, after)) {
        // Nothing changed, whatever a setter on the way may have marked.
        syncMark(*test);
        return false;
    }
    // Announced only after the push and the mark, so listeners already see the new undo state.
    stackOf(test).Push(std::make_unique<TTestEdit>(open->Kind, std::move(open->Before), std::move(after)));
    syncMark(*test);
    announce(EditKindAspects(open->Kind));
    return true;
}

bool TTestSession::CanUndo() const
{
    const TEditStack *stack = EditStack();
    return stack && stack->CanUndo();
}

bool TTestSession::CanRedo() const
{
    const TEditStack *stack = EditStack();
    return stack && stack->CanRedo();
}

QString TTestSession::UndoText() const
{
    const TEditStack *stack = EditStack();
    return stack && stack->CanUndo() ? stack->UndoEdit()->Text() : QString();
}

QString TTestSession::RedoText() const
{
    const TEditStack *stack = EditStack();
    return stack && stack->CanRedo() ? stack->RedoEdit()->Text() : QString();
}

bool TTestSession::Undo()
{
    return step(true);
}

bool TTestSession::Redo()
{
    return step(false);
}

bool TTestSession::step(bool Back)
{
    // A pending edit is pushed first, so undo takes it back rather than an older one.
    if (FOpenEdit)
        EndEdit();
    TTest *test = ActTest();
    if (!test)
        return false;
    TEditStack &stack = stackOf(test);
    const TTestEdit *edit = Back ? stack.UndoEdit() : stack.RedoEdit();
    if (!edit)
        return false;
    const TTestState &target = Back ? edit->Before() : edit->After();
    // If the state cannot be restored, the stack position stays unchanged.
    if (!RestoreTestState(*test, target))
        return false;
    // The working plan goes back only with a change that made it: a template chosen since
    // stays chosen.
    if (!SamePlan(edit->Before().Plan, edit->After().Plan) ||
        edit->Before().PlanFromTest != edit->After().PlanFromTest) {
        FPlan = target.Plan;
        FPlanFromTest = target.PlanFromTest;
    }
    // The aspects come from the edit being undone or redone, and are sent once the stack has
    // moved.
    const unsigned aspects = EditKindAspects(edit->Kind());
    if (Back)
        stack.Undo();
    else
        stack.Redo();
    syncMark(*test);
    announce(aspects);
    return true;
}
