// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests a user has open in the main window, which one is active, and the training plan
// shown for it. Everything the window does with whole tests (new, open, save, reload, close,
// switch, the question before leaving) is decided here; the window only asks the user.
#include "model/changenotifier.h"
#include "model/testedit.h"
#include "model/testheader.h"
#include "model/tests.h"
#include "model/testtypes.h"
#include "model/trainingplan.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

class TTest;
class TProgressSink;
struct TRecoveredTest;

// What the open tests took in of their files changed elsewhere (TTestSession::TakeDiskChanges).
struct TDiskRefresh
{
    QList<int> Reloaded; // read again: they had no unsaved changes
    QStringList Errors;  // changed files that cannot be read; their tests stay as they were
};

// What the save question before leaving a test (or the program) leads to.
enum TSaveAnswer { sa_Yes, sa_No, sa_Cancel };
enum TLeaveAction {
    la_Proceed,    // go on with the close
    la_Stop,       // stay
    la_SaveAndStop // save the test, then stay: the user repeats the close
};

class TTestSession
{
public:
    TTestSession() = default;
    TTestSession(const TTestSession &) = delete;
    TTestSession &operator=(const TTestSession &) = delete;

    TTests &Tests() { return FTests; }
    const TTests &Tests() const { return FTests; }
    // The active test: the list entry at the active index, nullptr when there is none.
    TTest *ActTest() const { return FTests.Items(FActive); }
    int ActiveIndex() const { return FActive; }
    void SetActiveIndex(int Index);
    // One text per test for the test box, in list order.
    QStringList ItemTexts() const;

    // The plan shown in the zone grid and the calendar. It is the active test's own plan
    // ("aus Test") or a template; it goes into the test only when the test is saved.
    TTrainingPlan &TrainingPlan() { return FPlan; }
    bool PlanFromTest() const { return FPlanFromTest; }
    void UsePlanFromTest();
    // Loads the template File as the working plan, its calendar starting at the active test's
    // date; a file that cannot be read gives a plan without zones and false with the reason.
    bool UseTemplatePlan(const QString &File, QString *Error = nullptr);
    // The working plan was edited into Plan: it becomes the active test's plan (a save would
    // put it there anyway), as one change of the test.
    bool EditPlan(const TTrainingPlan &Plan);
    // The working plan was saved as a template and is shown as that template from now on.
    void PlanSavedAsTemplate() { FPlanFromTest = false; }
    // After the active test's date was changed from OldDate: a plan whose calendar started at
    // the old date (a new plan) now starts at the new one.
    void FollowTestDate(double OldDate);

    // Appends a new test with a fresh header named Name (the translated default athlete name
    // when empty), the load in watts and no unsaved changes, and makes it active; its plan's
    // calendar starts at the test date.
    // An untouched start test (fewer than two main steps, no file, no changes) gives way to it.
    // Its model is the model of new tests (SetNewTestModel).
    TTest *NewEmptyTest(const QString &Name = QString());
    // A new test for the person of Person (the header of their last test), dated Date: see
    // NewTestHeaderForPerson for what comes along and what starts fresh.
    TTest *NewTestForPerson(const T_TestHeader &Person, double Date);
    // The model a new test starts with (the last one chosen; the file default at first).
    TModell NewTestModel() const { return FNewTestModel; }
    void SetNewTestModel(TModell Model) { FNewTestModel = Model; }
    // Appends the tests of Files in their order; the last one becomes active. An active test
    // with fewer than two main steps (an untouched start test) is replaced. A file that cannot
    // be read is left out and its reason added to Errors. Progress sees all files as one
    // operation; a cancel stops before the next file. Returns the number opened. Each test takes
    // the lock of its file; a test whose lock another holds opens read-only (ActiveReadOnly).
    int OpenTests(const QStringList &Files, QStringList *Errors = nullptr, TProgressSink *Progress = nullptr);
    // Appends the tests a crashed program left, with their unsaved changes, as OpenTests does.
    int RestoreTests(const std::vector<TRecoveredTest> &Entries, QStringList *Errors = nullptr);

    // The file name proposed in the save dialog: the test's own, else name + "_" + test date
    // (yyyy_mm_dd) + ".itf" in DatabaseFolder. Characters a file name cannot hold are replaced,
    // so the proposal always lies in DatabaseFolder.
    QString ProposedSaveName(const QString &DatabaseFolder) const;
    // Gives the active test its new file name (before the overwrite question is asked).
    void SetActiveFileName(const QString &FileName);
    // Puts the working plan into the active test and writes it to its file name. A file whose
    // lock another holds is not written (the message names the holder); a new name takes its lock.
    bool SaveActiveTest(TProgressSink *Progress = nullptr, QString *Error = nullptr);

    // The active test was opened while another program holds its file: it can be read and
    // saved under another name, not over its file. LockHolderText says who holds it.
    bool ActiveReadOnly() const;
    QString LockHolderText() const;
    // Only a lock of another host can be broken (after asking): a process of this host that
    // holds it is alive, a dead one's lock is taken over without asking.
    bool LockBreakable() const;
    bool BreakActiveLock();
    // Whether the active test's file was changed elsewhere since the test was read or written.
    bool ActiveChangedOnDisk() const;
    // The user chose to overwrite that change: the next save writes over it, and the other
    // version stays in the backup folder under a numbered name.
    void OverwriteActiveChanges();
    // Reads the active test again from its file, dropping edits. A file that cannot be read
    // leaves the test as it was.
    bool ReloadActiveTest(QString *Error = nullptr);
    // The tests whose files another workstation or program changed since they were read or
    // saved: a test without unsaved changes is read again (the active one brings its plan when
    // the plan shown is its own). A test with unsaved changes, or Busy (the one the user is
    // typing into), keeps what it holds; its save asks then. A removed file changes nothing.
    TDiskRefresh TakeDiskChanges(int Busy = -1);
    // The tests whose unsaved changes were kept over a file changed elsewhere, at the last
    // TakeDiskChanges, while they still have such changes.
    QList<int> ChangedElsewhere() const;
    // The tests whose files were removed or moved away since they were read or saved.
    QList<int> GoneFromDisk() const;
    // The tests a comparison shows: every open test but those whose file is gone, whose
    // curves would be those of a test that is no more.
    QList<int> ComparedTests() const;
    // Removes the active test; the last test becomes active.
    void CloseActiveTest();

    // The question before leaving is asked for an active test with unsaved changes.
    bool NeedsSaveQuestion() const;
    // The list positions of the tests with unsaved changes, the active test first.
    QList<int> ChangedTests() const;
    // The window caption: the product name, with " *" while the active test has unsaved changes.
    QString Caption() const;
    static QString ProductCaption() { return QStringLiteral("Tervalo"); }
    static TLeaveAction LeaveAfterAnswer(TSaveAnswer Answer);

    // --- the edit path: every change of a test goes through here ---
    // The views connect to it to learn what changed.
    TChangeNotifier &Notifier() { return FNotifier; }
    // Runs Change on the active test as one change of Kind: the test counts as changed, the
    // change can be undone and the views are told. A change that leaves the test and the
    // working plan as they were is none. True when something changed.
    bool Edit(TEditKind Kind, const std::function<void(TTest &Test)> &Change);
    // A change that runs over a while (a drag): BeginEdit keeps the state before it, the
    // caller changes the test, EndEdit makes it one change (as Edit). A second BeginEdit
    // first ends the open one.
    void BeginEdit(TEditKind Kind);
    bool EndEdit();
    bool EditOpen() const { return FOpenEdit != nullptr; }
    // Undo and redo of the active test's changes; the mark follows the saved state.
    bool CanUndo() const;
    bool CanRedo() const;
    // The name of the change undo / redo would take back or do again, empty when none.
    QString UndoText() const;
    QString RedoText() const;
    bool Undo();
    bool Redo();
    // The active test's changes (for tests and the views' entries).
    const TEditStack *EditStack() const;

private:
    void activateLast();
    // Reads Test again from its file, dropping its edits; a file that cannot be read leaves it.
    bool reload(TTest &Test, QString *Error);
    // The active test when it is an untouched start test, else nullptr.
    TTest *untouchedStartTest() const;
    TEditStack &stackOf(const TTest *Test);
    void forgetStack(const TTest *Test) { FStacks.erase(Test); }
    // The changed mark of Test from its stack, and the views told.
    void syncMark(TTest &Test);
    TTestState captureActive() const;
    void announce(unsigned Aspects);
    bool step(bool Back);

    struct TOpenEdit
    {
        TEditKind Kind;
        TTest *Test;
        TTestState Before;
    };

    TTests FTests;
    int FActive = -1;
    TTrainingPlan FPlan;
    bool FPlanFromTest = true;
    TModell FNewTestModel = tm_dickhuthBike;
    TChangeNotifier FNotifier;
    std::map<const TTest *, TEditStack> FStacks;
    std::unique_ptr<TOpenEdit> FOpenEdit;
    QStringList FChangedElsewhere; // files of tests kept over a change elsewhere
};

// Sets the plan's date so that its first day falls on the day of Date, whichever end the
// plan is anchored at.
void StartPlanAt(TTrainingPlan &Plan, double Date);

// The text a file name may hold in place of Text: path separators, reserved and control
// characters become '_', leading and trailing dots and blanks are dropped.
QString SafeFileNamePart(const QString &Text);
