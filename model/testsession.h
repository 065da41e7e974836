// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests a user has open in the main window, which one is active, and the training plan
// shown for it. Everything the window does with whole tests (new, open, save, reload, close,
// switch, the question before leaving) is decided here; the window only asks the user.
#include "model/tests.h"
#include "model/trainingprofile.h"
#include <QString>
#include <QStringList>
#include <vector>

class TTest;
class TProgressSink;
struct TRecoveredTest;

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
    void SetActiveIndex(int Index) { FActive = Index; }
    // One text per test for the test box, in list order.
    QStringList ItemTexts() const;

    // The plan shown in the zone grid and the calendar. It is the active test's own plan
    // ("aus Test") or a template; it goes into the test only when the test is saved.
    TTrainingprofile &Trainingsprofile() { return FPlan; }
    bool PlanFromTest() const { return FPlanFromTest; }
    void UsePlanFromTest();
    // Loads the template File as the working plan, its calendar starting at the active test's
    // date; a file that cannot be read gives a plan without zones and false with the reason.
    bool UseTemplatePlan(const QString &File, QString *Error = nullptr);
    // The working plan was edited: standing on "aus Test" it becomes the active test's plan.
    void PlanEdited();
    // The working plan was saved as a template and is shown as that template from now on.
    void PlanSavedAsTemplate() { FPlanFromTest = false; }
    // After the active test's date was changed from OldDate: a plan whose calendar started at
    // the old date (a new plan) now starts at the new one.
    void FollowTestDate(double OldDate);

    // Appends a new test with a fresh header named Name (the translated default athlete name
    // when empty), the load in watts and no unsaved changes, and makes it active; its plan's
    // calendar starts at the test date.
    TTest *NewEmptyTest(const QString &Name = QString());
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

private:
    void activateLast() { FActive = FTests.Count() - 1; }

    TTests FTests;
    int FActive = -1;
    TTrainingprofile FPlan;
    bool FPlanFromTest = true;
};

// Sets the plan's date so that its first day falls on the day of Date, whichever end the
// plan is anchored at.
void StartPlanAt(TTrainingprofile &Plan, double Date);

// The text a file name may hold in place of Text: path separators, reserved and control
// characters become '_', leading and trailing dots and blanks are dropped.
QString SafeFileNamePart(const QString &Text);
