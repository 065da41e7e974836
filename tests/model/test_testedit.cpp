// SPDX-License-Identifier: GPL-3.0-or-later
// The edit path of the session without a window: every kind of change marks the test, undo
// gives back the exact test before it (its file bytes), redo the changed one; the mark follows
// the saved state; each test has its own changes; the views hear of each change.
#include "testbuilders.h"
#include "testhome.h"

#include "evaluation/evaluate.h"
#include "evaluation/literaturemethods.h"
#include "evaluation/thresholdedit.h"
#include "model/stepgridrules.h"
#include "model/test.h"
#include "model/testfile.h"
#include "model/testsession.h"
#include "protocols/profile.h"
#include "protocols/profilelayout.h"

#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

QByteArray bytesOf(const TTest &Test)
{
    bool cancelled = false;
    return TestFileBytes(Test, nullptr, cancelled);
}

// A saved cycling test with raw heart rates and a five-zone plan, opened in Session and
// evaluated as the window shows it.
void openSavedTest(TTestSession &Session, const TTestHome &Home, const QString &Name = QStringLiteral("A.itf"))
{
    TTest test;
    FillLargeTest(test, 12, 300);
    test.SetHBEndIndex(9);
    AddFiveZonePlan(test);
    const QString file = Home.Path() + Name;
    QVERIFY(test.Save(file));
    QCOMPARE(Session.OpenTests({file}), 1);
    Session.UsePlanFromTest();
    EvaluateTest(*Session.ActTest());
}

using TChange = std::function<void(TTestSession &)>;

// One real change per kind, as the window makes it. A kind without an entry fails the test.
const std::map<TEditKind, TChange> &changes()
{
    static const std::map<TEditKind, TChange> table = {
        {ek_Cells,
         [](TTestSession &S) {
             S.Edit(ek_Cells, [](TTest &T) {
                 std::vector<TStepRow> rows = StepRows(T);
                 rows[3][sc_HR] = QStringLiteral("131");
                 rows[3][sc_Lactate] = QStringLiteral("2,45");
                 WriteBackStepRows(rows, T);
             });
         }},
        {ek_InsertStep, [](TTestSession &S) { S.Edit(ek_InsertStep, [](TTest &T) { InsertStepRow(T, 4); }); }},
        {ek_DeleteStep, [](TTestSession &S) { S.Edit(ek_DeleteStep, [](TTest &T) { DeleteStep(T, 5); }); }},
        {ek_LoadEnd, [](TTestSession &S) { S.Edit(ek_LoadEnd, [](TTest &T) { SetLoadEndAtRow(T, 7); }); }},
        {ek_LoadUnit, [](TTestSession &S) { S.Edit(ek_LoadUnit, [](TTest &T) { T.SetLoadUnit(mgu_Actkmh); }); }},
        {ek_Person,
         [](TTestSession &S) {
             S.Edit(ek_Person, [](TTest &T) {
                 T_TestHeader header = T.Header();
                 header.Bemerkung = QStringLiteral("nüchtern");
                 header.Gewicht = 71.5;
                 T.SetHeader(header);
             });
         }},
        {ek_Model, [](TTestSession &S) { S.Edit(ek_Model, [](TTest &T) { ChooseModel(T, tm_mader); }); }},
        {ek_Threshold,
         [](TTestSession &S) {
             // A drag: many moves, one change.
             S.BeginEdit(ek_Threshold);
             for (double t = 900; t <= 1200; t += 60)
                 MoveThreshold(*S.ActTest(), tk_IANS, t);
             EndThresholdDrag(*S.ActTest(), tk_IANS, 1230);
             S.EndEdit();
         }},
        {ek_StepPoint, [](TTestSession &S) { S.Edit(ek_StepPoint, [](TTest &T) { MoveStepLactate(T, 6, 3.3); }); }},
        {ek_TakeOver,
         [](TTestSession &S) {
             // Already user-defined: the take-over changes the IANS time only.
             S.ActTest()->SetModel(tm_user);
             S.ActTest()->SetModified(false);
             S.Edit(ek_TakeOver, [](TTest &T) { TakeOverAsIANS(T, QStringLiteral("OBLA4.0"), 200); });
         }},
        {ek_Plan,
         [](TTestSession &S) {
             TTrainingPlan plan = S.TrainingPlan();
             plan.SetCountTE(10);
             plan.DayAt(9)->TB = 2;
             plan.DayAt(9)->DauerSec = 75 * 60;
             plan.DayAt(9)->Inhalt = QStringLiteral("GA1 locker");
             S.EditPlan(plan);
         }},
        {ek_RawImport, [](TTestSession &S) { S.Edit(ek_RawImport, [](TTest &T) { AddHeartRateRecording(T, 120); }); }},
        {ek_ApplyRaw,
         [](TTestSession &S) {
             S.Edit(ek_ApplyRaw, [](TTest &T) {
                 T.SetRawDataHBEndTime(T.Steps().Items(8)->Zeit / 86400.0);
                 T.AssignRawDatatoSteps();
             });
         }},
        {ek_Profile,
         [](TTestSession &S) {
             TProfile profile;
             profile.SetLoadUnit(mgu_ActWatt);
             profile.SetStartLoad(50);
             profile.SetIncrement(50);
             profile.SetStepCount(6);
             profile.SetSteplength(180);
             S.Edit(ek_Profile, [&profile](TTest &T) { LayOutSteps(T, profile); });
         }},
    };
    return table;
}

} // namespace

class TestTestEdit : public QObject
{
    Q_OBJECT

private slots:
    void everyKindUndoesToTheSavedBytes_data()
    {
        QTest::addColumn<int>("kind");
        for (int k = 0; k < ek_KindCount; ++k)
            QTest::newRow(qPrintable(EditKindText(TEditKind(k)))) << k;
    }

    // Each kind marks the test and names itself for undo; undo gives back the bytes of the
    // saved test and clears the mark, redo the changed bytes and the mark again.
    void everyKindUndoesToTheSavedBytes()
    {
        QFETCH(int, kind);
        const auto entry = changes().find(TEditKind(kind));
        if (entry == changes().end())
            QFAIL(qPrintable(
                QStringLiteral("no change for edit kind %1 (%2)").arg(kind).arg(EditKindText(TEditKind(kind)))));
        QVERIFY(!EditKindText(TEditKind(kind)).isEmpty());
        QVERIFY(EditKindAspects(TEditKind(kind)) != 0);

        TTestHome home;
        TTestSession session;
        openSavedTest(session, home);
        TTest &test = *session.ActTest();
        const QByteArray before = bytesOf(test);
        const TTrainingPlan planBefore = session.TrainingPlan();
        QVERIFY(!test.Modified());

        entry->second(session);
        QVERIFY(test.Modified());
        QVERIFY(session.Caption().endsWith(QStringLiteral(" *")));
        QVERIFY(session.CanUndo());
        QCOMPARE(session.UndoText(), EditKindText(TEditKind(kind)));
        QCOMPARE(session.EditStack()->Count(), 1);
        const QByteArray after = bytesOf(test);
        QVERIFY(after != before);

        QVERIFY(session.Undo());
        QCOMPARE(bytesOf(test), before);
        QVERIFY(SamePlan(session.TrainingPlan(), planBefore));
        QVERIFY(!test.Modified());
        QVERIFY(!session.CanUndo());
        QCOMPARE(session.RedoText(), EditKindText(TEditKind(kind)));

        QVERIFY(session.Redo());
        QCOMPARE(bytesOf(test), after);
        QVERIFY(test.Modified());
        QVERIFY(!session.CanRedo());
    }

    // The method taken over as IANS comes and goes with the change that made it; a drag that
    // ends it is undone back to the method.
    void takeOverIsUndoneWithItsMethod()
    {
        TTestHome home;
        TTestSession session;
        openSavedTest(session, home);
        TTest &test = *session.ActTest();
        const auto results = CalcLiteratureMethods(test);
        const auto dmax = std::find_if(results.begin(), results.end(),
                                       [](const TMethodResult &r) { return r.Method == QLatin1String("Dmax"); });
        QVERIFY(dmax != results.end() && dmax->Valid);
        const double load = dmax->Load;
        QVERIFY(session.Edit(ek_TakeOver, [load](TTest &T) { TakeOverAsIANS(T, QStringLiteral("Dmax"), load); }));
        EvaluateTest(test);
        QCOMPARE(test.IANSMethod(), QStringLiteral("Dmax"));
        QVERIFY(session.Edit(ek_Threshold, [](TTest &T) { EndThresholdDrag(T, tk_IANS, T.IANS().Zeit - 60); }));
        EvaluateTest(test);
        QVERIFY(test.IANSMethod().isEmpty());

        QVERIFY(session.Undo());
        EvaluateTest(test);
        QCOMPARE(test.IANSMethod(), QStringLiteral("Dmax"));
        QVERIFY(std::fabs(test.IANS().Last - load) < 1e-6);
        QVERIFY(session.Undo());
        EvaluateTest(test);
        QVERIFY(test.IANSMethod().isEmpty());
        QVERIFY(session.Redo());
        EvaluateTest(test);
        QCOMPARE(test.IANSMethod(), QStringLiteral("Dmax"));
        QVERIFY(session.Redo());
        EvaluateTest(test);
        QVERIFY(test.IANSMethod().isEmpty());
    }

    // A save keeps the changes undoable and makes the saved state the clean one; undoing past
    // it marks the test again, redoing to it clears the mark. A load forgets the changes.
    void saveKeepsTheStackLoadClearsIt()
    {
        TTestHome home;
        TTestSession session;
        openSavedTest(session, home);
        TTest &test = *session.ActTest();
        changes().at(ek_Cells)(session);
        changes().at(ek_LoadEnd)(session);
        QVERIFY(session.SaveActiveTest());
        QVERIFY(!test.Modified());
        QCOMPARE(session.EditStack()->Count(), 2);
        const QByteArray saved = FileBytes(test.Filename());

        QVERIFY(session.Undo());
        QVERIFY(test.Modified());
        QVERIFY(session.Redo());
        QVERIFY(!test.Modified());
        QCOMPARE(bytesOf(test), saved);

        // A new change after undoing behind the save: the saved state cannot come back by redo.
        QVERIFY(session.Undo());
        changes().at(ek_Person)(session);
        QVERIFY(test.Modified());
        QVERIFY(!session.CanRedo());
        QVERIFY(session.Undo());
        QVERIFY(test.Modified()); // one change before the save, not the saved state

        QVERIFY(session.ReloadActiveTest());
        QVERIFY(!session.CanUndo());
        QVERIFY(!session.CanRedo());
        QVERIFY(!test.Modified());
        QCOMPARE(bytesOf(test), saved);
    }

    // A change that leaves the test as it was is none: no mark, no entry. A setter that marks
    // on the way (the model set to what it already was, a threshold put where it stood) does
    // not count either.
    void changeWithoutEffectIsNone()
    {
        TTestHome home;
        TTestSession session;
        openSavedTest(session, home);
        TTest &test = *session.ActTest();
        QVERIFY(!session.Edit(ek_Cells, [](TTest &T) {
            std::vector<TStepRow> rows = StepRows(T);
            WriteBackStepRows(rows, T);
        }));
        const double ians = test.IANS().Zeit;
        QVERIFY(!session.Edit(ek_Threshold, [ians](TTest &T) { MoveThreshold(T, tk_IANS, ians); }));
        QVERIFY(!test.Modified());
        QVERIFY(!session.CanUndo());
        QVERIFY(!session.EditPlan(session.TrainingPlan()));
        QVERIFY(!test.Modified());
    }

    // Each test has its own changes: switching tests switches what undo takes back, and the
    // mark of each follows its own stack.
    void eachTestHasItsOwnChanges()
    {
        TTestHome home;
        TTestSession session;
        openSavedTest(session, home, QStringLiteral("A.itf"));
        openSavedTest(session, home, QStringLiteral("B.itf"));
        QCOMPARE(session.Tests().Count(), 2);
        TTest &a = *session.Tests().Items(0);
        TTest &b = *session.Tests().Items(1);
        changes().at(ek_DeleteStep)(session);
        QVERIFY(b.Modified());

        session.SetActiveIndex(0);
        QVERIFY(!session.CanUndo());
        changes().at(ek_LoadUnit)(session);
        QCOMPARE(session.UndoText(), EditKindText(ek_LoadUnit));
        QVERIFY(session.Undo());
        QVERIFY(!a.Modified());
        QVERIFY(b.Modified());
        QCOMPARE(session.ChangedTests(), QList<int>{1});

        session.SetActiveIndex(1);
        QCOMPARE(session.UndoText(), EditKindText(ek_DeleteStep));
        QVERIFY(session.Undo());
        QVERIFY(session.ChangedTests().isEmpty());
    }

    // The views hear of each change, its undo and redo by what it touched; a plan change on a
    // template puts the plan into the test, and its undo gives the template back.
    void notifierAndPlan()
    {
        TTestHome home;
        TTestSession session;
        openSavedTest(session, home);
        TChangeNotifier &n = session.Notifier();
        QSignalSpy steps(&n, &TChangeNotifier::StepsChanged);
        QSignalSpy thresholds(&n, &TChangeNotifier::ThresholdsChanged);
        QSignalSpy plan(&n, &TChangeNotifier::PlanChanged);
        QSignalSpy state(&n, &TChangeNotifier::EditStateChanged);

        changes().at(ek_Cells)(session);
        QCOMPARE(steps.count(), 1);
        QVERIFY(state.count() >= 1);
        changes().at(ek_Model)(session);
        QCOMPARE(thresholds.count(), 1);
        session.Undo();
        QCOMPARE(thresholds.count(), 2);
        QCOMPARE(steps.count(), 1);

        // A template as working plan: the edit reaches the test, undo restores both.
        const QString templ = home.Path() + QStringLiteral("T.tpr");
        TTrainingPlan t;
        t.AddTB()->Name = QStringLiteral("Z1");
        t.SetCountTE(7);
        QVERIFY(t.Save(templ));
        QVERIFY(session.UseTemplatePlan(templ));
        QVERIFY(!session.PlanFromTest());
        const QByteArray before = bytesOf(*session.ActTest());
        TTrainingPlan edited = session.TrainingPlan();
        edited.SetCountTE(10);
        QVERIFY(session.EditPlan(edited));
        QCOMPARE(plan.count(), 1);
        QCOMPARE(session.ActTest()->TrainingPlan().CountTE(), 10);
        QVERIFY(session.Undo());
        QCOMPARE(plan.count(), 2);
        QCOMPARE(session.TrainingPlan().CountTE(), 7);
        QVERIFY(!session.PlanFromTest());
        QCOMPARE(bytesOf(*session.ActTest()), before);
    }

    // The stack keeps its last changes; a saved state that fell off is out of reach.
    void stackLimit()
    {
        TEditStack stack;
        for (int i = 0; i < TEditStack::Limit + 5; ++i)
            stack.Push(std::make_unique<TTestEdit>(ek_Cells, TTestState{}, TTestState{}));
        QCOMPARE(stack.Count(), TEditStack::Limit);
        QCOMPARE(stack.Index(), TEditStack::Limit);
        while (stack.CanUndo())
            stack.Undo();
        QVERIFY(!stack.IsClean());
    }
};

QTEST_GUILESS_MAIN(TestTestEdit)
#include "test_testedit.moc"
