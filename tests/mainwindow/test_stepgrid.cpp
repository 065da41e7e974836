// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <QLineEdit>
#include <QMenu>
#include <QtTest>
#include <memory>

// The grid pointer is owned by the window and set again by each init; it is valid only while that
// window lives.
class TestStepGrid : public QObject
{
    Q_OBJECT

    std::unique_ptr<TTestHome> home;
    std::unique_ptr<TScriptedDialogs> dialogs;
    std::unique_ptr<TFMain> window;
    TStepGrid *grid = nullptr;

    // The window always has an active test here, since init leaves the start test in place.
    TTest &test() { return *window->ActTest(); }

    // Types Text into a cell the way a user does: the first key opens the editor.
    void typeCell(int Col, int Row, const QString &Text, Qt::Key Commit = Qt::Key_Return)
    {
        // Grid row 0 is the header, so grid row Row is model row Row - 1; clicking the fixed load
        // column releases it before the cell is selected.
        if (Col == 0 && grid->FirstColumnFixed()) {
            // The fixed load column is released by a click on it, as a user does.
            const QRect cell = grid->visualRect(grid->model()->index(Row - 1, 0));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        }
        grid->SetCurrentGridCell(Col, Row);
        grid->setFocus();
        // The first key typed into the grid opens the editor with that character; the rest goes to
        // the editor, which then has the focus.
        QTest::keyClicks(grid, Text.left(1));
        QWidget *editor = QApplication::focusWidget();
        QVERIFY2(editor && editor != grid,
                 qPrintable(QStringLiteral("no editor in column %1, row %2").arg(Col).arg(Row)));
        QTest::keyClicks(editor, Text.mid(1));
        // Qt::Key_unknown leaves the editor open, as a user who goes on with the mouse does.
        if (Commit != Qt::Key_unknown)
            QTest::keyClick(editor, Commit);
    }

    // Rows 3 to 7 of a new test typed as a user types them: cells left with Tab (which writes
    // nothing back), new rows opened with Arrow Down, the last cell still in its editor.
    void typeRowsWithoutWritingBack()
    {
        // The new test has rows 1 and 2; each Arrow Down in the last row appends one more, so
        // after row 3 the grid has four rows counting the header.
        selectLoadUnit(mgu_ActWatt);
        for (int row = 3; row <= 7; ++row) {
            grid->SetCurrentGridCell(1, grid->GridRowCount() - 1);
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Down);
            QCOMPARE(grid->GridRowCount(), row + 1);
            typeCell(0, row, QString::number(50 * row), Qt::Key_Tab);
            // The time is typed as minutes and seconds without a colon: for row 3, 3 * 2 = 6 gives
            // "0600", which is 06:00 or 360 seconds.
            typeCell(1, row, QStringLiteral("%1").arg(3 * (row - 1), 2, 10, QLatin1Char('0')) + QStringLiteral("00"),
                     Qt::Key_Tab);
            typeCell(2, row, QString::number(100 + 10 * row), Qt::Key_Tab);
            // Row 7's lactate is left open in its editor with no commit key.
            typeCell(3, row, QStringLiteral("%1,5").arg(row - 2), row == 7 ? Qt::Key_unknown : Qt::Key_Tab);
        }
        // The lactate of row 7 is still in its cell editor.
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit *>(editor) && grid->isAncestorOf(editor));
        QCOMPARE(test().Steps().Count(), 2); // nothing written back yet
    }

    // The steps of rows 3 to 7 as typed above.
    void verifyTypedRows(int FirstStep = 2)
    {
        // Grid row 3 is step FirstStep, so with the default row 3 expects step 2 with 150 W, 360
        // s, 130 beats and 1.5 mmol/l.
        for (int row = 3; row <= 7; ++row) {
            const P_Step step = test().Steps().Items(row - 3 + FirstStep);
            QVERIFY2(step, qPrintable(QStringLiteral("row %1 is missing").arg(row)));
            QCOMPARE(step->Last, 50.0 * row);
            QCOMPARE(step->Zeit, 180.0 * (row - 1));
            QCOMPARE(step->HF, 100.0 + 10 * row);
            QCOMPARE(step->Lactat, row - 2 + 0.5);
        }
    }

    // The unit is found by the int stored as item data; a unit with no item gives index -1 and
    // clears the combo.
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
        // The grid is looked up once per slot and reused by the helpers.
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
        // Row 0 of the load column is the header and shows the unit chosen.
        QCOMPARE(grid->Cell(0, 0), QStringLiteral("[Watt]"));

        // Rest row and seven load steps; Arrow Down in the last row opens the next one.
        struct TRow
        {
            const char *Load, *Time, *HR, *Lactate;
        };
        const TRow rows[] = {{"0", "0000", "70", "1,0"},    {"100", "0300", "120", "1,1"},
                             {"150", "0600", "135", "1,4"}, {"200", "0900", "150", "2,1"},
                             {"250", "1200", "163", "3,2"}, {"300", "1500", "175", "5,0"},
                             {"350", "1800", "186", "7,8"}};
        for (int i = 0; i < 7; ++i) {
            // Rows 0 and 1 exist from the start; from the third step on, Arrow Down in the last
            // row appends the row typed next.
            if (i >= grid->GridRowCount() - 1) {
                grid->SetCurrentGridCell(0, grid->GridRowCount() - 1);
                QTest::keyClick(grid, Qt::Key_Down);
            }
            typeCell(0, i + 1, QString::fromLatin1(rows[i].Load));
            typeCell(1, i + 1, QString::fromLatin1(rows[i].Time));
            typeCell(2, i + 1, QString::fromLatin1(rows[i].HR));
            typeCell(3, i + 1, QString::fromLatin1(rows[i].Lactate));
        }
        // The end of load is set on the test directly; ShowTest redraws grid and results from it.
        test().SetHBEndIndex(6);
        window->ShowTest();

        QCOMPARE(test().Steps().Count(), 7);
        QCOMPARE(test().Steps().Items(3)->Last, 200.0);
        // "0900" typed for step 3 is stored as 540 seconds and shown again as "09:00".
        QCOMPARE(test().Steps().Items(3)->Zeit, 540.0);
        QCOMPARE(test().Steps().Items(3)->HF, 150.0);
        QCOMPARE(test().Steps().Items(3)->Lactat, 2.1);
        QCOMPARE(grid->Cell(1, 4), QStringLiteral("09:00"));

        // The result grid shows the evaluation of what was typed.
        auto *result = Find<TResultGrid>(window.get(), "ResultGrid");
        QCOMPARE(result->Cell(rc_MAX, 1), QStringLiteral("350"));
        QCOMPARE(result->Cell(rc_MAX, 3), QStringLiteral("186"));
        // The 4 mmol/l threshold lies between the 250 W step with 3.2 and the 300 W step with 5.0,
        // and the result grid shows it with no decimals.
        QVERIFY(test().Result().AnaerobeSchwelle.Last > 250 && test().Result().AnaerobeSchwelle.Last < 300);
        QCOMPARE(result->Cell(rc_4mmol, 1), FormatFloat(QStringLiteral("0"), test().Result().AnaerobeSchwelle.Last));

        // One more value changes the evaluation at once.
        const QString before = result->Cell(rc_4mmol, 1);
        // Lowering row 6's lactate from 5,0 to 3,9 moves the threshold, and the result grid
        // follows as soon as the cell is committed.
        typeCell(3, 6, QStringLiteral("3,9"));
        QVERIFY(result->Cell(rc_4mmol, 1) != before);
        QCOMPARE(result->Cell(rc_4mmol, 1), FormatFloat(QStringLiteral("0"), test().Result().AnaerobeSchwelle.Last));
    }

    // Every action that reads or changes the test takes what is typed first, also rows not
    // yet written back and a cell still in its editor.
    void actionsTakeTypedRowsFirst_data()
    {
        // Popup actions are named by their object names; the other rows name a command of the
        // window.
        QTest::addColumn<QString>("action");
        QTest::newRow("end of load from the popup") << "HBEnde1";
        QTest::newRow("delete row from the popup") << "Zeile1";
        QTest::newRow("insert row from the popup") << "Zeileeinfgen1";
        QTest::newRow("save") << "save";
        QTest::newRow("switch to another test and back") << "switch";
        QTest::newRow("model combo") << "model";
    }
    void actionsTakeTypedRowsFirst()
    {
        QFETCH(QString, action);
        typeRowsWithoutWritingBack();
        // The saved file holds all seven steps, including row 7's lactate still in its editor.
        if (action == QLatin1String("save")) {
            const QString file = home->File(QStringLiteral("Data/typed.itf"));
            dialogs->AnswerFile(file);
            window->SaveTest();
            TTest read;
            read.SetFilename(file);
            QVERIFY(read.Load(false));
            QCOMPARE(read.Steps().Count(), 7);
            QCOMPARE(read.Steps().Items(6)->Lactat, 5.5);
        } else if (action == QLatin1String("switch")) {
            // Creating a second test and switching back must keep the typed test as the active
            // one.
            TTest *typed = window->ActTest();
            window->NewEmptyTest(QStringLiteral("Zweiter"));
            auto *box = Find<QComboBox>(window.get(), "cbTestSelect");
            box->setCurrentIndex(0);
            QCOMPARE(window->ActTest(), typed);
        } else if (action == QLatin1String("model")) {
            Find<QComboBox>(window.get(), "ComboBox3")->setCurrentIndex(tm_mader);
            QCOMPARE(test().Model(), tm_mader);
        } else {
            // The popup works on the row of the cell being typed in (row 7).
            QAction *a = grid->Popup()->findChild<QAction *>(action);
            QVERIFY(a);
            a->trigger();
        }
        // Deleting row 7 removes step 6, the step being typed, leaving six steps with the 300 W
        // step last.
        if (action == QLatin1String("Zeile1")) {
            QCOMPARE(test().Steps().Count(), 6);
            QCOMPARE(test().Steps().Items(5)->Last, 300.0); // row 7 itself is gone
            QCOMPARE(test().Steps().Items(2)->Last, 150.0);
            return;
        }
        // Inserting at row 7 gives eight steps and moves the typed step to index 7.
        if (action == QLatin1String("Zeileeinfgen1")) {
            QCOMPARE(test().Steps().Count(), 8);
            QCOMPARE(test().Steps().Items(7)->Lactat, 5.5);
            return;
        }
        QCOMPARE(test().Steps().Count(), 7);
        verifyTypedRows();
        if (action == QLatin1String("HBEnde1"))
            QCOMPARE(test().HBEndIndex(), 6);
        QCOMPARE(grid->Cell(3, 7), QStringLiteral("5,50"));
        // Taking the typed rows marks the test changed, except after a save, which clears the
        // mark.
        QVERIFY(test().Modified() || action == QLatin1String("save"));
    }

    // Leaving the grid after clicking through cells changes nothing that was not typed: the
    // grid shows values rounded, and writing those back would change the stored ones.
    void leavingTheGridKeepsUntypedValues()
    {
        // Values the grid rounds for display; if the shown text were written back they would
        // change.
        FillRealisticTest(test());
        test().Steps().Items(2)->Lactat = 1.234;
        test().Steps().Items(3)->Last = 180.4;
        test().SetModified(false);
        window->ShowTest();
        // Moving through cells and leaving the grid for another widget types nothing, so the steps
        // keep their values and the test stays unchanged.
        grid->SetCurrentGridCell(0, 4);
        grid->setFocus();
        grid->SetCurrentGridCell(3, 3);
        Find<QComboBox>(window.get(), "ComboBox3")->setFocus();
        QCOMPARE(test().Steps().Items(2)->Lactat, 1.234);
        QCOMPARE(test().Steps().Items(3)->Last, 180.4);
        QVERIFY(!test().Modified());

        // A typed value is taken, and the load keeps the format of its unit.
        typeCell(0, 3, QStringLiteral("145"));
        QCOMPARE(test().Steps().Items(2)->Last, 145.0);
        QCOMPARE(grid->Cell(0, 3), QStringLiteral("145"));
        QVERIFY(test().Modified());
    }

    // The grid refuses implausible values as they are typed and names the cell; the step and
    // the cell keep what they had.
    void typedImplausibleValuesAreRefused_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        // An empty message means the value is taken without a dialog.
        QTest::addColumn<QString>("message"); // empty: taken
        QTest::newRow("02:00 between 09:00 and 15:00") << int(sc_Time) << 5 << "0200"
                                                       << "Zeile 5, Spalte \"Zeitpunkt\": 02:00 liegt nicht nach";
        QTest::newRow("lactate 99999") << int(sc_Lactate) << 3 << "99999"
                                       << "Zeile 3, Spalte \"Lak [mmol/l]\"";
        QTest::newRow("load 99999999 W") << int(sc_Load) << 2 << "99999999"
                                         << "Zeile 2, Spalte \"[Watt]\"";
        QTest::newRow("heart rate 300") << int(sc_HR) << 6 << "300"
                                        << "Zeile 6";
        QTest::newRow("13:00 in order") << int(sc_Time) << 5 << "1300"
                                        << "";
        QTest::newRow("lactate 29,5") << int(sc_Lactate) << 3 << "29,5"
                                      << "";
    }
    void typedImplausibleValuesAreRefused()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, message);
        FillRealisticTest(test());
        window->ShowTest();
        // Grid row N shows step N - 1; its step and its shown text are kept to compare after the
        // refusal.
        const TSchwelle before = *test().Steps().Items(row - 1);
        const QString shown = grid->Cell(col, row);
        // The Ok is queued only when a message is expected.
        if (!message.isEmpty())
            dialogs->AnswerMessage(mrOk);
        typeCell(col, row, text);
        if (message.isEmpty()) {
            QVERIFY(dialogs->Asked().isEmpty());
            // An accepted value must change the step.
            QVERIFY(!(*test().Steps().Items(row - 1) == before));
            return;
        }
        QCOMPARE(dialogs->Asked().size(), 1);
        QVERIFY2(dialogs->Asked().at(0).Text.contains(message), qPrintable(dialogs->Asked().at(0).Text));
        // A refused value leaves both the step and the cell text as they were.
        QCOMPARE(*test().Steps().Items(row - 1), before);
        QCOMPARE(grid->Cell(col, row), shown);
    }

    void editingKeepsValuesTheGridDoesNotShow()
    {
        FillRealisticTest(test());
        P_Step step = test().Steps().Items(2);
        // Fields the grid has no column for must survive an edit of another cell of the step.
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

    // The realistic test has 11 steps, so the grid has 12 rows and row 11 is the last.
    void arrowDownInLastRowProposesNextStep()
    {
        FillRealisticTest(test());
        window->ShowTest();
        const int last = grid->GridRowCount() - 1; // row 11 shows step 10
        grid->SetCurrentGridCell(1, last);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->GridRowCount(), last + 2);
        QCOMPARE(grid->CurrentGridRow(), last + 1);
        // First step's load x row (0 W); the last time plus the last step length (32:00 + 5 min).
        QCOMPARE(grid->Cell(0, last + 1), QStringLiteral("0"));
        // The proposed time is the last time plus the last step length, 32:00 + 5:00 = 37:00.
        QCOMPARE(grid->Cell(1, last + 1), QStringLiteral("37:00"));
        QCOMPARE(grid->Cell(2, last + 1), QStringLiteral("0"));
        QCOMPARE(grid->Cell(sc_Borg, last + 1), QString()); // not rated: no value that looks measured
        // Not in the steps before it is written back.
        QCOMPARE(test().Steps().Count(), 11);
    }

    // With the end of load at step 5, deleting row 3 (step 2) moves it to 4; the Yes answers the
    // question about measured values.
    void deleteKeyRemovesStepOfRow()
    {
        FillRealisticTest(test());
        test().SetHBEndIndex(5);
        window->ShowTest();
        grid->SetCurrentGridCell(2, 3);
        dialogs->AnswerMessage(mrYes); // the step holds measured values
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(dialogs->Asked().size(), 1);
        QCOMPARE(test().Steps().Count(), 10);
        QCOMPARE(test().HBEndIndex(), 4);
        QCOMPARE(test().Steps().Items(2)->Last, 180.0); // step 2 (140 W) is gone
        QCOMPARE(grid->GridRowCount(), 11);
    }

    // Columns: the popup action, the grid row it works on, the expected step count and end of
    // load, starting from 11 steps and an end at 5.
    void popupRowActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("hbEnd");
        QTest::newRow("insert in row 2") << "Zeileeinfgen1" << 2 << 12 << 6;
        // Row 9 is step 8, after the end of load, so inserting there leaves the end at 5, while
        // inserting in row 2 moves it to 6.
        QTest::newRow("insert after end of load") << "Zeileeinfgen1" << 9 << 12 << 5;
        QTest::newRow("delete row 3") << "Zeile1" << 3 << 10 << 4;
        // Row 1 holds the first step, which the popup neither deletes nor inserts before.
        QTest::newRow("delete row 1 does nothing") << "Zeile1" << 1 << 11 << 5;
        QTest::newRow("insert row 1 does nothing") << "Zeileeinfgen1" << 1 << 11 << 5;
        // Setting the end of load at grid row 8 gives step 7.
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
        // Each action used must be visible for the row.
        QVERIFY(a && a->isVisible());
        a->trigger();
        QTEST(test().Steps().Count(), "steps");
        QTEST(test().HBEndIndex(), "hbEnd");
        // The grid keeps one header row more than the test has steps.
        QCOMPARE(grid->GridRowCount(), test().Steps().Count() + 1);
    }

    void insertedRowCopiesTheStepBelow()
    {
        FillRealisticTest(test());
        window->ShowTest();
        // Inserting at row 4 (step 3, 180 W) copies that step, so steps 3 and 4 both hold 180 W.
        grid->SetCurrentGridCell(0, 4);
        grid->Popup()->findChild<QAction *>(QStringLiteral("Zeileeinfgen1"))->trigger();
        QCOMPARE(test().Steps().Items(3)->Last, 180.0);
        QCOMPARE(test().Steps().Items(4)->Last, 180.0);
        QCOMPARE(grid->Cell(0, 5), QStringLiteral("180"));
    }

    void laterWindowsStayOutOfThePopup()
    {
        // The action exists in the popup but stays hidden.
        QAction *a = grid->Popup()->findChild<QAction *>(QStringLiteral("Lactatwertholen1"));
        QVERIFY(a && !a->isVisible());
    }

    void borgComboRatesTheRow()
    {
        FillRealisticTest(test());
        window->ShowTest();
        // Column 4 is the rating; row 3 is step 2, rated 9.
        grid->SetCurrentGridCell(4, 3);
        auto *borg = Find<TBorgCombo>(window.get(), "cbBorg");
        QVERIFY(borg->isVisible());
        // Combo index is rating minus 6: 9 gives 3, 14 gives 8, and item 7 is 13.
        QCOMPARE(borg->currentIndex(), 9 - 6);
        QCOMPARE(borg->itemText(7), QStringLiteral("13 mittelschwer"));
        borg->setCurrentIndex(14 - 6);
        // Return puts the rating in the cell and moves to the next row, but the step gets it only
        // when the grid is left.
        QTest::keyClick(borg, Qt::Key_Return);
        QCOMPARE(grid->Cell(4, 3), QStringLiteral("14"));
        QCOMPARE(grid->CurrentGridRow(), 4);
        // Leaving the grid writes the rating into the step.
        Find<QComboBox>(window.get(), "ComboBox3")->setFocus();
        QCOMPARE(test().Steps().Items(2)->Borg, 14);
    }

    void firstColumnBecomesFixedAndClickReleasesIt()
    {
        FillRealisticTest(test());
        window->ShowTest();
        // Selecting the load column leaves it free; moving to another column fixes it.
        grid->SetCurrentGridCell(0, 2);
        QVERIFY(!grid->FirstColumnFixed());
        grid->SetCurrentGridCell(2, 2);
        QVERIFY(grid->FirstColumnFixed());
        // Model row 4 is grid row 5, which becomes current in column 0 when the click releases the
        // column.
        const QRect cell = grid->visualRect(grid->model()->index(4, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!grid->FirstColumnFixed());
        QCOMPARE(grid->CurrentGridRow(), 5);
        QCOMPARE(grid->currentColumn(), 0);
    }

    // The texts a user types and what the steps get from them.
    void writeBackNormalisesTexts_data()
    {
        // Columns: the typed load, time and lactate, then the shown time, stored seconds, shown
        // load, stored load and stored lactate.
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("lactate");
        QTest::addColumn<QString>("shownTime");
        QTest::addColumn<double>("zeit");
        QTest::addColumn<QString>("shownLoad");
        QTest::addColumn<double>("storedLoad");
        QTest::addColumn<double>("storedLactate");
        // Blanks count as leading zeros: " 7: 5" becomes 07:05, 7 * 60 + 5 = 425 seconds.
        QTest::newRow("blanks for leading zeros") << "120"
                                                  << " 7: 5"
                                                  << "2,5"
                                                  << "07:05" << 425.0 << "120,0" << 120.0 << 2.5;
        // "7:5" is too short to read and becomes 00:00 and 0 seconds.
        QTest::newRow("short time") << "120"
                                    << "7:5"
                                    << "2.5"
                                    << "00:00" << 0.0 << "120,0" << 120.0 << 2.5;
        // Seconds above 59 are kept: 02:75 is 2 * 60 + 75 = 195; the km/h load shows one decimal,
        // 1,6, yet stores the typed 1.55.
        QTest::newRow("seconds beyond 59") << "1.55"
                                           << "02:75"
                                           << "1"
                                           << "02:75" << 195.0 << "1,6" << 1.55 << 1.0;
        // Unreadable load and lactate are stored as 0 and the load is shown as "0,0".
        QTest::newRow("unreadable load") << "12a"
                                         << "03:00"
                                         << "x"
                                         << "03:00" << 180.0 << "0,0" << 0.0 << 0.0;
    }
    // WriteBackStepRows runs with no window; it rewrites the row texts in place and fills the
    // steps, here with km/h as the load unit.
    void writeBackNormalisesTexts()
    {
        QFETCH(QString, load);
        QFETCH(QString, time);
        QFETCH(QString, lactate);
        T_Steps steps;
        std::vector<TStepRow> rows(1);
        // A row holds load, time, heart rate, lactate and rating, in that order.
        rows[0] = {load, time, QStringLiteral("150"), lactate, QStringLiteral("13")};
        QVERIFY(WriteBackStepRows(rows, steps, mgu_Actkmh));
        QTEST(rows[0][sc_Time], "shownTime");
        QTEST(rows[0][sc_Load], "shownLoad");
        QTEST(steps.Items(0)->Zeit, "zeit");
        QTEST(steps.Items(0)->Last, "storedLoad");
        QTEST(steps.Items(0)->Lactat, "storedLactate");
        QCOMPARE(steps.Items(0)->Borg, 13);
    }

    void smallLactateShowsAsZero()
    {
        FillRealisticTest(test());
        // Showing the test displays the small lactate as zero and also stores it as 0.
        test().Steps().Items(1)->Lactat = 0.05;
        window->ShowTest();
        QCOMPARE(grid->Cell(3, 2), QStringLiteral("0,00"));
        QCOMPARE(test().Steps().Items(1)->Lactat, 0.0);
    }
};

QTEST_MAIN(TestStepGrid)
#include "test_stepgrid.moc"
