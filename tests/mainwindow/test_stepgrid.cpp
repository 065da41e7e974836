// The data-entry grid driven by keys as a tester uses it: typed steps reach the test and the
// result grid follows; rows are appended, inserted and deleted; the end of load moves.
#include "mainwindowfixture.h"
#include "testhome.h"

#include "frame/numbers.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/borgcombo.h"
#include "mainwindow/fmain.h"
#include "mainwindow/resultgrid.h"
#include "mainwindow/stepgrid.h"
#include "model/stepgridrules.h"
#include "model/test.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QtTest>
#include <memory>

class TestStepGrid : public QObject
{
    Q_OBJECT

    std::unique_ptr<TTestHome> home;
    std::unique_ptr<TScriptedDialogs> dialogs;
    std::unique_ptr<TFMain> window;
    TStepGrid *grid = nullptr;

    TTest &test() { return *window->ActTest(); }

    // Types Text into a cell the way a user does: the first key opens the editor.
    void typeCell(int Col, int Row, const QString &Text, Qt::Key Commit = Qt::Key_Return)
    {
        if (Col == 0 && grid->FirstColumnFixed()) {
            // The fixed load column is released by a click on it, as a user does.
            const QRect cell = grid->visualRect(grid->model()->index(Row - 1, 0));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        }
        grid->SetCurrentGridCell(Col, Row);
        grid->setFocus();
        QTest::keyClicks(grid, Text.left(1));
        QWidget *editor = QApplication::focusWidget();
        QVERIFY2(editor && editor != grid, qPrintable(QStringLiteral("no editor in column %1, row %2").arg(Col).arg(Row)));
        QTest::keyClicks(editor, Text.mid(1));
        QTest::keyClick(editor, Commit);
    }

    void selectLoadUnit(TMeasUnit Unit)
    {
        auto *combo = Find<QComboBox>(window.get(), "cbLoadUnit");
        combo->setCurrentIndex(combo->findData(static_cast<int>(Unit)));
    }

private slots:
    void init()
    {
        home = std::make_unique<TTestHome>();
        dialogs = std::make_unique<TScriptedDialogs>();
        window = std::make_unique<TFMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        grid = Find<TStepGrid>(window.get(), "MainGrid");
        QVERIFY(grid);
    }
    void cleanup()
    {
        window.reset();
        dialogs.reset();
        home.reset();
    }

    void typedStepsReachTestAndResultGrid()
    {
        selectLoadUnit(mgu_ActWatt);
        QCOMPARE(test().LoadUnit(), mgu_ActWatt);
        QCOMPARE(grid->Cell(0, 0), QStringLiteral("[Watt]"));

        // Rest row and seven load steps; Arrow Down in the last row opens the next one.
        struct TRow { const char *Load, *Time, *HR, *Lactate; };
        const TRow rows[] = {{"0", "0000", "70", "1,0"},    {"100", "0300", "120", "1,1"},
                             {"150", "0600", "135", "1,4"}, {"200", "0900", "150", "2,1"},
                             {"250", "1200", "163", "3,2"}, {"300", "1500", "175", "5,0"},
                             {"350", "1800", "186", "7,8"}};
        for (int i = 0; i < 7; ++i) {
            if (i >= grid->GridRowCount() - 1) {
                grid->SetCurrentGridCell(0, grid->GridRowCount() - 1);
                QTest::keyClick(grid, Qt::Key_Down);
            }
            typeCell(0, i + 1, QString::fromLatin1(rows[i].Load));
            typeCell(1, i + 1, QString::fromLatin1(rows[i].Time));
            typeCell(2, i + 1, QString::fromLatin1(rows[i].HR));
            typeCell(3, i + 1, QString::fromLatin1(rows[i].Lactate));
        }
        test().SetHBEndIndex(6);
        window->ShowTest();

        QCOMPARE(test().Steps().Count(), 7);
        QCOMPARE(test().Steps().Items(3)->Last, 200.0);
        QCOMPARE(test().Steps().Items(3)->Zeit, 540.0);
        QCOMPARE(test().Steps().Items(3)->HF, 150.0);
        QCOMPARE(test().Steps().Items(3)->Lactat, 2.1);
        QCOMPARE(grid->Cell(1, 4), QStringLiteral("09:00"));

        // The result grid shows the evaluation of what was typed.
        auto *result = Find<TResultGrid>(window.get(), "ResultGrid");
        QCOMPARE(result->Cell(rc_MAX, 1), QStringLiteral("350"));
        QCOMPARE(result->Cell(rc_MAX, 3), QStringLiteral("186"));
        QVERIFY(test().AnaerobeSchwelle.Last > 250 && test().AnaerobeSchwelle.Last < 300);
        QCOMPARE(result->Cell(rc_4mmol, 1), FormatFloat(QStringLiteral("0"), test().AnaerobeSchwelle.Last));

        // One more value changes the evaluation at once.
        const QString before = result->Cell(rc_4mmol, 1);
        typeCell(3, 6, QStringLiteral("3,9"));
        QVERIFY(result->Cell(rc_4mmol, 1) != before);
        QCOMPARE(result->Cell(rc_4mmol, 1), FormatFloat(QStringLiteral("0"), test().AnaerobeSchwelle.Last));
    }

    void editingKeepsValuesTheGridDoesNotShow()
    {
        FillRealisticTest(test());
        P_Step step = test().Steps().Items(2);
        step->Pause = 30;
        step->VO2 = 2.6;
        step->PSys = 135;
        step->FAT = 21;
        window->ShowTest();

        typeCell(2, 3, QStringLiteral("131"));
        QCOMPARE(test().Steps().Items(2)->HF, 131.0);
        QCOMPARE(test().Steps().Items(2)->Pause, 30);
        QCOMPARE(test().Steps().Items(2)->VO2, 2.6);
        QCOMPARE(test().Steps().Items(2)->PSys, 135.0);
        QCOMPARE(test().Steps().Items(2)->FAT, 21.0);

        // An appended row starts from the initial record.
        grid->SetCurrentGridCell(2, grid->GridRowCount() - 1);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Up);
        QCOMPARE(test().Steps().Count(), 12);
        QCOMPARE(test().Steps().Items(11)->VO2, 0.0);
        QCOMPARE(test().Steps().Items(11)->Pause, 0);
    }

    void arrowDownInLastRowProposesNextStep()
    {
        FillRealisticTest(test());
        window->ShowTest();
        const int last = grid->GridRowCount() - 1; // row 11 shows step 10
        grid->SetCurrentGridCell(1, last);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->GridRowCount(), last + 2);
        QCOMPARE(grid->CurrentGridRow(), last + 1);
        // First step's load x row, second step's time x (row - 1): 0 W and 180 s x 10.
        QCOMPARE(grid->Cell(0, last + 1), QStringLiteral("0"));
        QCOMPARE(grid->Cell(1, last + 1), QStringLiteral("30:00"));
        QCOMPARE(grid->Cell(2, last + 1), QStringLiteral("0"));
        // Not in the steps before it is written back.
        QCOMPARE(test().Steps().Count(), 11);
    }

    void deleteKeyRemovesStepOfRow()
    {
        FillRealisticTest(test());
        test().SetHBEndIndex(5);
        window->ShowTest();
        grid->SetCurrentGridCell(2, 3);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(test().Steps().Count(), 10);
        QCOMPARE(test().HBEndIndex(), 4);
        QCOMPARE(test().Steps().Items(2)->Last, 180.0); // step 2 (140 W) is gone
        QCOMPARE(grid->GridRowCount(), 11);
    }

    void popupRowActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("hbEnd");
        QTest::newRow("insert in row 2") << "Zeileeinfgen1" << 2 << 12 << 6;
        QTest::newRow("insert after end of load") << "Zeileeinfgen1" << 9 << 12 << 5;
        QTest::newRow("delete row 3") << "Zeile1" << 3 << 10 << 4;
        QTest::newRow("delete row 1 does nothing") << "Zeile1" << 1 << 11 << 5;
        QTest::newRow("insert row 1 does nothing") << "Zeileeinfgen1" << 1 << 11 << 5;
        QTest::newRow("end of load at row 8") << "HBEnde1" << 8 << 11 << 7;
    }
    void popupRowActions()
    {
        QFETCH(QString, action);
        QFETCH(int, row);
        FillRealisticTest(test());
        test().SetHBEndIndex(5);
        window->ShowTest();
        grid->SetCurrentGridCell(2, row);
        QAction *a = grid->Popup()->findChild<QAction *>(action);
        QVERIFY(a && a->isVisible());
        a->trigger();
        QTEST(test().Steps().Count(), "steps");
        QTEST(test().HBEndIndex(), "hbEnd");
        QCOMPARE(grid->GridRowCount(), test().Steps().Count() + 1);
    }

    void insertedRowCopiesTheStepBelow()
    {
        FillRealisticTest(test());
        window->ShowTest();
        grid->SetCurrentGridCell(0, 4);
        grid->Popup()->findChild<QAction *>(QStringLiteral("Zeileeinfgen1"))->trigger();
        QCOMPARE(test().Steps().Items(3)->Last, 180.0);
        QCOMPARE(test().Steps().Items(4)->Last, 180.0);
        QCOMPARE(grid->Cell(0, 5), QStringLiteral("180"));
    }

    void laterWindowsStayOutOfThePopup()
    {
        QAction *a = grid->Popup()->findChild<QAction *>(QStringLiteral("Lactatwertholen1"));
        QVERIFY(a && !a->isVisible());
    }

    void borgComboRatesTheRow()
    {
        FillRealisticTest(test());
        window->ShowTest();
        grid->SetCurrentGridCell(4, 3);
        auto *borg = Find<TBorgCombo>(window.get(), "cbBorg");
        QVERIFY(borg->isVisible());
        QCOMPARE(borg->currentIndex(), 9 - 6);
        QCOMPARE(borg->itemText(7), QStringLiteral("13 mittelschwer"));
        borg->setCurrentIndex(14 - 6);
        QTest::keyClick(borg, Qt::Key_Return);
        QCOMPARE(grid->Cell(4, 3), QStringLiteral("14"));
        QCOMPARE(grid->CurrentGridRow(), 4);
        QVERIFY(window->MainGridEditing);
        // Leaving the grid writes the rating into the step.
        Find<QComboBox>(window.get(), "ComboBox3")->setFocus();
        QCOMPARE(test().Steps().Items(2)->Borg, 14);
    }

    void firstColumnBecomesFixedAndClickReleasesIt()
    {
        FillRealisticTest(test());
        window->ShowTest();
        grid->SetCurrentGridCell(0, 2);
        QVERIFY(!grid->FirstColumnFixed());
        grid->SetCurrentGridCell(2, 2);
        QVERIFY(grid->FirstColumnFixed());
        const QRect cell = grid->visualRect(grid->model()->index(4, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!grid->FirstColumnFixed());
        QCOMPARE(grid->CurrentGridRow(), 5);
        QCOMPARE(grid->currentColumn(), 0);
    }

    // The texts a user types and what the steps get from them.
    void writeBackNormalisesTexts_data()
    {
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("lactate");
        QTest::addColumn<QString>("shownTime");
        QTest::addColumn<double>("zeit");
        QTest::addColumn<QString>("shownLoad");
        QTest::addColumn<double>("storedLactate");
        QTest::newRow("blanks for leading zeros") << "120" << " 7: 5" << "2,5" << "07:05" << 425.0 << "120,00" << 2.5;
        QTest::newRow("short time") << "120" << "7:5" << "2.5" << "00:00" << 0.0 << "120,00" << 2.5;
        QTest::newRow("seconds beyond 59") << "1.5" << "02:75" << "1" << "02:75" << 195.0 << "1,50" << 1.0;
        QTest::newRow("unreadable load") << "12a" << "03:00" << "x" << "03:00" << 180.0 << "0,00" << 0.0;
    }
    void writeBackNormalisesTexts()
    {
        QFETCH(QString, load);
        QFETCH(QString, time);
        QFETCH(QString, lactate);
        T_Steps steps;
        std::vector<TStepRow> rows(1);
        rows[0] = {load, time, QStringLiteral("150"), lactate, QStringLiteral("13")};
        WriteBackStepRows(rows, steps);
        QTEST(rows[0][sc_Time], "shownTime");
        QTEST(rows[0][sc_Load], "shownLoad");
        QTEST(steps.Items(0)->Zeit, "zeit");
        QTEST(steps.Items(0)->Lactat, "storedLactate");
        QCOMPARE(steps.Items(0)->Borg, 13);
    }

    void smallLactateShowsAsZero()
    {
        FillRealisticTest(test());
        test().Steps().Items(1)->Lactat = 0.05;
        window->ShowTest();
        QCOMPARE(grid->Cell(3, 2), QStringLiteral("0,00"));
        QCOMPARE(test().Steps().Items(1)->Lactat, 0.0);
    }
};

QTEST_MAIN(TestStepGrid)
#include "test_stepgrid.moc"
