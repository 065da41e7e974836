// SPDX-License-Identifier: GPL-3.0-or-later
// The session rules of the main window without the window: which tests are open and active,
// which have unsaved changes, what a failed open or reload leaves, where a save is proposed,
// what the open tests take in of files changed or removed elsewhere.
#include "testhome.h"

#include "frame/folders.h"
#include "model/test.h"
#include "model/testsession.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>
#include <cmath>

namespace {

QString example(const QString &Name)
{
    return DataFolder() + Name;
}
const QString Max = QStringLiteral("Mustermann, Max_2024_03_12.itf");
const QString Erika = QStringLiteral("Musterfrau, Erika_2024_04_18.itf");

} // namespace

class TestTestSession : public QObject
{
    Q_OBJECT

private slots:
    // The untouched start test gives way to the first test read; a file that cannot be read
    // is left out with its reason, and then the start test stays.
    void openReplacesOnlyAnUntouchedStartTest()
    {
        TTestHome home;
        TTestSession session;
        session.NewEmptyTest();
        QCOMPARE(session.Tests().Count(), 1);

        QStringList errors;
        const QString missing = home.Path() + QStringLiteral("Data/nicht da.itf");
        QCOMPARE(session.OpenTests({missing}, &errors), 0);
        QCOMPARE(session.Tests().Count(), 1);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(QStringLiteral("nicht da.itf")), qPrintable(errors[0]));

        errors.clear();
        QCOMPARE(session.OpenTests({example(Max), missing, example(Erika)}, &errors), 2);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(session.Tests().Count(), 2);
        QCOMPARE(session.ActiveIndex(), 1);
        QCOMPARE(QFileInfo(session.ActTest()->Filename()).fileName(), Erika);
        QVERIFY(!session.ActTest()->Modified());

        // A test with steps typed in is no start test: it stays beside the next one opened.
        TTestSession typed;
        TTest *own = typed.NewEmptyTest();
        own->Steps().Add()->Zeit = 360;
        own->SetHBEndIndex(2);
        QCOMPARE(typed.OpenTests({example(Max)}), 1);
        QCOMPARE(typed.Tests().Count(), 2);
    }

    // Every changed test is found, the active one first; the caption marks only the active one.
    void changedTestsAndCaption()
    {
        TTestHome home;
        TTestSession session;
        QCOMPARE(session.OpenTests({example(Max), example(Erika)}), 2);
        QVERIFY(session.ChangedTests().isEmpty());
        QCOMPARE(session.Caption(), QStringLiteral("Tervalo"));

        session.Tests().Items(0)->Steps().Items(1)->HF += 1;
        session.Tests().Items(0)->SetModified();
        QCOMPARE(session.ChangedTests(), QList<int>{0});
        QVERIFY(!session.NeedsSaveQuestion());
        QCOMPARE(session.Caption(), QStringLiteral("Tervalo"));

        session.ActTest()->SetHBEndIndex(session.ActTest()->HBEndIndex() - 1);
        QCOMPARE(session.ChangedTests(), (QList<int>{1, 0}));
        QVERIFY(session.NeedsSaveQuestion());
        QCOMPARE(session.Caption(), QStringLiteral("Tervalo *"));

        session.CloseActiveTest();
        QCOMPARE(session.ActiveIndex(), 0);
        QCOMPARE(session.ChangedTests(), QList<int>{0});
    }

    void leaveAfterAnswer()
    {
        QCOMPARE(TTestSession::LeaveAfterAnswer(sa_No), la_Proceed);
        QCOMPARE(TTestSession::LeaveAfterAnswer(sa_Yes), la_SaveAndStop);
        QCOMPARE(TTestSession::LeaveAfterAnswer(sa_Cancel), la_Stop);
    }

    // Reloading drops the edits; a file that cannot be read any more leaves the test as it is.
    void reloadDropsEditsButNeverSpoilsTheTest()
    {
        TTestHome home;
        TTestSession session;
        QCOMPARE(session.OpenTests({example(Max)}), 1);
        TTest *test = session.ActTest();
        const double hr = test->Steps().Items(2)->HF;
        test->Steps().Items(2)->HF = hr + 7;
        test->SetModified();
        QVERIFY(session.ReloadActiveTest());
        QCOMPARE(test->Steps().Items(2)->HF, hr);
        QVERIFY(!test->Modified());

        test->Steps().Items(2)->HF = hr + 7;
        test->SetModified();
        QVERIFY(QFile::resize(test->Filename(), 40)); // the file damaged behind our back
        QString error;
        QVERIFY(!session.ReloadActiveTest(&error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(test->Steps().Items(2)->HF, hr + 7);
        QVERIFY(test->Modified());
    }

    // Files saved elsewhere: a test without unsaved changes is read again, one with them (or
    // the one being typed into) keeps them, a damaged file spoils nothing; a removed file
    // leaves the comparison and the test stays open.
    void takesInWhatWasSavedElsewhere()
    {
        TTestHome home;
        TTestSession session;
        QCOMPARE(session.OpenTests({example(Max), example(Erika), example("Sample, John_2024_05_06.itf")}), 3);
        const TTests &tests = session.Tests();
        QVERIFY(session.TakeDiskChanges().Reloaded.isEmpty());
        const auto saveElsewhere = [](const QString &File, double Gain) {
            TTest other;
            other.SetFilename(File);
            if (!other.Load(false))
                return false;
            other.Steps().Items(2)->Last += Gain;
            return other.Save();
        };
        const double maxLoad = tests.Items(0)->Steps().Items(2)->Last;
        const double erikaLoad = tests.Items(1)->Steps().Items(2)->Last;
        const double johnLoad = tests.Items(2)->Steps().Items(2)->Last;
        // Erika has unsaved changes, John is being typed into (the active test).
        QVERIFY(session.ActiveIndex() == 2);
        session.SetActiveIndex(1);
        QVERIFY(session.Edit(ek_Cells, [](TTest &T) { T.Steps().Items(3)->HF += 1; }));
        session.SetActiveIndex(2);
        QVERIFY(saveElsewhere(example(Max), 10) && saveElsewhere(example(Erika), 10) &&
                saveElsewhere(example("Sample, John_2024_05_06.itf"), 10));

        TDiskRefresh refresh = session.TakeDiskChanges(2);
        QCOMPARE(refresh.Reloaded, QList<int>{0});
        QVERIFY(refresh.Errors.isEmpty());
        QCOMPARE(tests.Items(0)->Steps().Items(2)->Last, maxLoad + 10);
        QVERIFY(!tests.Items(0)->Modified());
        QCOMPARE(tests.Items(1)->Steps().Items(2)->Last, erikaLoad);
        QCOMPARE(tests.Items(2)->Steps().Items(2)->Last, johnLoad);
        QCOMPARE(session.ChangedElsewhere(), QList<int>{1});
        // Done typing: John is read again.
        refresh = session.TakeDiskChanges();
        QCOMPARE(refresh.Reloaded, QList<int>{2});
        QCOMPARE(tests.Items(2)->Steps().Items(2)->Last, johnLoad + 10);
        // Erika's save writes over the other version only when the user says so.
        session.SetActiveIndex(1);
        QVERIFY(session.ActiveChangedOnDisk());
        session.OverwriteActiveChanges();
        QVERIFY(session.SaveActiveTest());
        QVERIFY(session.ChangedElsewhere().isEmpty());
        QVERIFY(session.TakeDiskChanges().Reloaded.isEmpty());

        // Max's file damaged elsewhere: the test stays as it was and the reason is said.
        QVERIFY(QFile::resize(example(Max), 40));
        refresh = session.TakeDiskChanges();
        QVERIFY(refresh.Reloaded.isEmpty());
        QCOMPARE(refresh.Errors.size(), 1);
        QVERIFY2(refresh.Errors[0].contains("Mustermann, Max"), qPrintable(refresh.Errors[0]));
        QCOMPARE(tests.Items(0)->Steps().Items(2)->Last, maxLoad + 10);

        // Max's file removed: gone from the comparison, still open.
        QVERIFY(QFile::remove(example(Max)));
        QVERIFY(session.TakeDiskChanges().Errors.isEmpty());
        QCOMPARE(session.GoneFromDisk(), QList<int>{0});
        QCOMPARE(session.ComparedTests(), (QList<int>{1, 2}));
        QCOMPARE(tests.Count(), 3);
    }

    // The proposal always lies in the data folder, whatever the athlete's name holds.
    void proposedSaveName_data()
    {
        QTest::addColumn<QString>("athlete");
        QTest::addColumn<QString>("file");
        QTest::newRow("name") << "Muster, Max"
                              << "Muster, Max_2026_12_13.itf";
        QTest::newRow("separators") << "../../etc/passwd"
                                    << "_.._etc_passwd_2026_12_13.itf";
        QTest::newRow("empty") << ""
                               << "Test_2026_12_13.itf";
        QTest::newRow("only dots") << " .. "
                                   << "Test_2026_12_13.itf";
    }

    void proposedSaveName()
    {
        QFETCH(QString, athlete);
        QFETCH(QString, file);
        TTestHome home;
        TTestSession session;
        QVERIFY(session.ProposedSaveName(home.Path()).isEmpty()); // no test, no proposal
        TTest *test = session.NewEmptyTest();
        T_TestHeader header = test->Header();
        header.Sportler = athlete;
        header.Testdatum = 46369; // 13.12.2026
        test->SetHeader(header);
        const QString proposed = session.ProposedSaveName(home.Path() + QStringLiteral("Data"));
        QCOMPARE(QFileInfo(proposed).fileName(), file);
        QCOMPARE(QFileInfo(proposed).absolutePath(), QDir(home.Path() + QStringLiteral("Data")).absolutePath());

        test->SetFilename(home.Path() + QStringLiteral("own.itf"));
        QCOMPARE(session.ProposedSaveName(home.Path()), home.Path() + QStringLiteral("own.itf"));
    }

    // A save puts the working plan into the test and clears its changed mark.
    void saveClearsTheChangedMark()
    {
        TTestHome home;
        TTestSession session;
        QCOMPARE(session.OpenTests({example(Max)}), 1);
        session.ActTest()->SetModified();
        const QString copy = home.Path() + QStringLiteral("Data/copy.itf");
        session.SetActiveFileName(copy);
        QVERIFY(session.SaveActiveTest());
        QVERIFY(!session.ActTest()->Modified());
        QVERIFY(QFileInfo::exists(copy));
        QCOMPARE(session.OpenTests({copy}), 1);
        QCOMPARE(session.ActTest()->Steps().Count(), session.Tests().Items(0)->Steps().Count());
    }

    // A new test for a known person: the person's data come along, the test's own remarks and
    // date start fresh, weight and body fat are proposed from the last test.
    void newTestForAKnownPerson()
    {
        TTestSession session;
        T_TestHeader last;
        InitTestHeader(last);
        last.Sportler = QStringLiteral("Läufer, Lena");
        last.GebDat = 33000;
        last.Testdatum = 45000;
        last.Maennlich = false;
        last.Groesse = 171;
        last.Gewicht = 58.5;
        last.FAT = 17;
        last.Anschrift2 = QStringLiteral("Weg 1");
        last.Bemerkung = QStringLiteral("8 km/h + 2 km/h alle 3 min, 30 s Pause");
        last.BemAnamnese = QStringLiteral("Asthma");
        last.BemTrainAnamnese = QStringLiteral("Marathon 3:10");
        TTest *test = session.NewTestForPerson(last, 46000.25);
        QCOMPARE(test->Header().Bemerkung, QString());
        QCOMPARE(test->Header().Testdatum, 46000.25);
        QCOMPARE(test->Header().Sportler, last.Sportler);
        QCOMPARE(test->Header().GebDat, last.GebDat);
        QCOMPARE(test->Header().Maennlich, false);
        QCOMPARE(test->Header().Groesse, 171.0);
        QCOMPARE(test->Header().Gewicht, 58.5);
        QCOMPARE(test->Header().FAT, 17.0);
        QCOMPARE(test->Header().Anschrift2, last.Anschrift2);
        QCOMPARE(test->Header().BemAnamnese, last.BemAnamnese);
        QCOMPARE(test->Header().BemTrainAnamnese, last.BemTrainAnamnese);
        QVERIFY(!test->Modified());
        QCOMPARE(std::floor(test->TrainingPlan().DayDate(0)), 46000.0);
    }

    // A new test starts with the model chosen last; the untouched start test gives way to it,
    // a start test with something typed in stays.
    void newTestTakesTheModelAndReplacesTheStartTest()
    {
        TTestSession session;
        TTest *start = session.NewEmptyTest();
        QCOMPARE(start->Model(), tm_dickhuthBike);
        session.SetNewTestModel(tm_mader);
        TTest *made = session.NewEmptyTest(QStringLiteral("Neu"));
        QCOMPARE(session.Tests().Count(), 1);
        QCOMPARE(session.ActTest(), made);
        QCOMPARE(made->Model(), tm_mader);
        QVERIFY(!made->Modified());

        session.Edit(ek_Person, [](TTest &T) {
            T_TestHeader header = T.Header();
            header.Bemerkung = QStringLiteral("x");
            T.SetHeader(header);
        });
        session.NewEmptyTest();
        QCOMPARE(session.Tests().Count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestTestSession)
#include "test_testsession.moc"
