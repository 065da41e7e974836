// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's changes go through the session's edit path, driven as a user would: each
// marks the test (so closing asks), Ctrl+Z takes it back, and the views follow. With
// TERVALO_SCREENSHOT_DIR set the grid's popup with its undo entries is saved as a picture.
#include "mainwindowfixture.h"
#include "testhome.h"

#include "charts/chartview.h"
#include "charts/pointseries.h"
#include "evaluation/literaturemethods.h"
#include "frame/language.h"
#include "frame/options.h"
#include "frame/ui/languagewindows.h"
#include "frame/ui/numinp.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/fmain.h"
#include "mainwindow/selectiongrid.h"
#include "mainwindow/stepgrid.h"
#include "mainwindow/tablegrid.h"
#include "model/stepgridrules.h"
#include "model/test.h"
#include "model/testfile.h"
#include "model/testsession.h"
#include "model/trainingplancalendar.h"
#include "protocols/speedconversion.h"
#include "protocols/ui/plancalendargrid.h"
#include "protocols/ui/speedconverter.h"
#include "protocols/ui/tbeditor.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>
#include <memory>

namespace {

QByteArray bytesOf(const TTest &Test)
{
    bool cancelled = false;
    return TestFileBytes(Test, nullptr, cancelled);
}

} // namespace

class TestEditPath : public QObject
{
    Q_OBJECT

    std::unique_ptr<TTestHome> home;
    std::unique_ptr<TScriptedDialogs> dialogs;
    std::unique_ptr<TFMain> window;
    QString file;

    TStepGrid *grid() const { return Find<TStepGrid>(window.get(), "MainGrid"); }

    // The window's action bound to Keys, triggered as the keys do (the offscreen platform does
    // not keep the window active across the windows a case opens, so the keys themselves would
    // not reach the shortcut).
    void press(const char *Action, const QKeySequence &Keys)
    {
        QAction *action = window->findChild<QAction *>(QString::fromLatin1(Action));
        QVERIFY(action);
        QVERIFY(action->shortcuts().contains(Keys));
        action->trigger();
    }
    void undoKeys() { press("UndoAction", QKeySequence(Qt::CTRL | Qt::Key_Z)); }

    // Closing the window: true when it asked to save the test (answered "Abbrechen", so the
    // window stays).
    bool closeAsks()
    {
        dialogs->Clear();
        dialogs->AnswerMessage(mrCancel);
        window->close();
        const bool asked = !dialogs->Asked().isEmpty() &&
                           dialogs->Asked().at(0).Text.startsWith(QStringLiteral("Aktuellen Test vor dem Verlassen"));
        dialogs->Clear();
        return asked && window->isVisible();
    }

private slots:
    void init()
    {
        home = std::make_unique<TTestHome>();
        dialogs = std::make_unique<TScriptedDialogs>();
        file = home->File(QStringLiteral("Data/meier.itf"));
        QVERIFY(WriteRealisticTest(file, QStringLiteral("Meier, Anna")));
        window = std::make_unique<TFMain>();
        window->show();
        window->activateWindow(); // no window manager activates it in the screenshot run
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->OpenTestFiles({file});
        QVERIFY(window->ActTest());
        QVERIFY(!window->ActTest()->Modified());
        dialogs->Clear();
    }
    void cleanup()
    {
        // Whatever a case left unsaved: the window may close.
        if (window && window->ActTest())
            for (int i = 0; i < window->Session().Tests().Count(); ++i)
                window->Session().Tests().Items(i)->SetModified(false);
        window.reset();
        dialogs.reset();
        home.reset();
    }

    // "Als IANS übernehmen" on a test whose model is already user-defined: the title gets its
    // asterisk, closing asks, Ctrl+Z gives back the IANS, and a save keeps the new one.
    void takeOverAsIANSIsAChange()
    {
        TTest &test = *window->ActTest();
        window->Session().Edit(ek_Model, [](TTest &T) { T.SetModel(tm_user); });
        QVERIFY(window->Session().SaveActiveTest());
        window->ShowTest();
        const double before = test.IANS().Last;
        const QByteArray saved = bytesOf(test);

        auto *methods = Find<TTableGrid>(window.get(), "MethodsGrid");
        auto *button = Find<QPushButton>(window.get(), "btnMethodAsIANS");
        const std::vector<TMethodResult> results = CalcLiteratureMethods(test);
        int pick = -1;
        for (int i = 0; i < int(results.size()) && pick < 0; ++i)
            if (results[size_t(i)].Valid && std::fabs(results[size_t(i)].Load - before) > 5)
                pick = i;
        QVERIFY(pick >= 0);
        methods->selectRow(pick + 1);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(std::fabs(test.IANS().Last - results[size_t(pick)].Load) < 0.5);
        QVERIFY(test.Modified());
        QVERIFY(window->windowTitle().endsWith(QStringLiteral(" *")));
        QVERIFY(closeAsks());

        undoKeys();
        QCOMPARE(bytesOf(test), saved);
        QVERIFY(!test.Modified());
        QCOMPARE(window->windowTitle(), QStringLiteral("Tervalo"));
        press("RedoAction", QKeySequence(Qt::CTRL | Qt::Key_Y));
        QVERIFY(std::fabs(test.IANS().Last - results[size_t(pick)].Load) < 0.5);
        QVERIFY(window->Session().SaveActiveTest());
        TTest stored;
        stored.SetFilename(file);
        QVERIFY(stored.Load(false));
        QCOMPARE(stored.IANS().Zeit, test.IANS().Zeit);
    }

    void planEditIsAChange_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::newRow("aus Test") << QString();
        QTest::newRow("template") << QStringLiteral("Radsport 5 Zonen IAS-IANS.tpr");
    }

    // The plan editor: 10 days, a zone dropped onto day 10, 01:15 and a content, OK, "Nein" to
    // the template question. The total time follows the typed duration; the test is marked,
    // closing asks, a save stores the ten days, Ctrl+Z gives the plan before back.
    void planEditIsAChange()
    {
        QFETCH(QString, plan);
        auto *planBox = Find<QComboBox>(window.get(), "CBTBBox");
        if (!plan.isEmpty()) {
            planBox->setCurrentIndex(planBox->findData(plan));
            QVERIFY(!window->Session().PlanFromTest());
        }
        TTest &test = *window->ActTest();
        QVERIFY(!test.Modified());
        const QByteArray before = bytesOf(test);
        const int daysBefore = window->Session().TrainingPlan().CountTE();
        QString totalBefore, totalAfter;
        dialogs->AnswerModal([&](QDialog &Dialog) {
            auto &editor = static_cast<TFTBEditor &>(Dialog);
            editor.edDays->setText(QStringLiteral("10"));
            emit editor.edDays->editingFinished();
            editor.CalendarGrid->DropZone(10, 1);
            totalBefore = Find<QLabel>(&editor, "lblTotalTime")->text();
            editor.CalendarGrid->item(10, CalendarDurationColumn)->setText(QStringLiteral("01:15"));
            editor.CalendarGrid->item(10, CalendarContentColumn)->setText(QStringLiteral("GA1 locker"));
            totalAfter = Find<QLabel>(&editor, "lblTotalTime")->text();
            editor.btnOK->click();
            return editor.result();
        });
        dialogs->AnswerMessage(mrNo); // no template
        Find<QPushButton>(window.get(), "BitBtn2")->click();
        QVERIFY2(dialogs->Unanswered().isEmpty(), qPrintable(dialogs->Unanswered().value(0).Text));
        QVERIFY(totalAfter != totalBefore);
        QCOMPARE(window->Session().TrainingPlan().CountTE(), 10);
        QVERIFY(test.Modified());
        QVERIFY(window->windowTitle().endsWith(QStringLiteral(" *")));
        QVERIFY(closeAsks());

        undoKeys();
        QCOMPARE(bytesOf(test), before);
        QCOMPARE(window->Session().TrainingPlan().CountTE(), daysBefore);
        QCOMPARE(planBox->currentData().toString(), plan);
        QVERIFY(!test.Modified());
        press("RedoAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QVERIFY(window->Session().SaveActiveTest());
        const QByteArray stored = FileBytes(file);
        QVERIFY(QString::fromUtf16(reinterpret_cast<const char16_t *>(stored.constData() + 2), stored.size() / 2 - 1)
                    .contains(QStringLiteral("CountDays=10")));
    }

    // Delete on a step with measured values asks, naming the row and its values; "Nein" keeps
    // it, "Ja" deletes it, Ctrl+Z brings it back exactly. A step without values goes at once.
    void deleteMeasuredStepAsksAndUndoBringsItBack()
    {
        TTest &test = *window->ActTest();
        const QByteArray before = bytesOf(test);
        const int steps = test.Steps().Count();
        TStepGrid *g = grid();
        g->setFocus();
        g->setCurrentCell(4, sc_HR);
        const QString time = g->Cell(sc_Time, 5);
        const QString hr = g->Cell(sc_HR, 5);

        dialogs->AnswerMessage(mrNo);
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(dialogs->Asked().size(), 1);
        const QString question = dialogs->Asked().at(0).Text;
        QVERIFY2(question.contains(QStringLiteral("Zeile 5")) && question.contains(time) && question.contains(hr),
                 qPrintable(question));
        QCOMPARE(test.Steps().Count(), steps);
        QVERIFY(!test.Modified());

        dialogs->AnswerMessage(mrYes);
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(test.Steps().Count(), steps - 1);
        QVERIFY(test.Modified());

        undoKeys();
        QCOMPARE(test.Steps().Count(), steps);
        QCOMPARE(bytesOf(test), before);
        QCOMPARE(g->Cell(sc_HR, 5), hr);
        QVERIFY(!test.Modified());

        // A row without measured values: no question.
        window->Session().Edit(ek_InsertStep, [](TTest &T) { InsertStepRow(T, 3); });
        QVERIFY(StepDeleteQuestion(test, 2).isEmpty());
        dialogs->Clear();
        g->setCurrentCell(2, sc_HR);
        QTest::keyClick(g, Qt::Key_Delete);
        QVERIFY(dialogs->Asked().isEmpty());
        QCOMPARE(test.Steps().Count(), steps);
    }

    // A new test's rows typed with Tab reach the test and the lactate chart cell by cell,
    // without Return and without the grid losing the focus.
    void chartsFollowTab()
    {
        window->NewEmptyTest();
        TStepGrid *g = grid();
        g->setFocus();
        auto *chart = Find<TChartView>(window.get(), "Chart1");
        QVERIFY(chart && chart->points(QStringLiteral("SeriesLactat")));
        const int pointsBefore = chart->points(QStringLiteral("SeriesLactat"))->count();
        const double lactateBefore = window->ActTest()->Steps().Items(1)->Lactat;
        g->setCurrentCell(1, sc_Lactate);
        // The first key opens the cell's editor, the others go to it, Tab leaves the cell.
        QTest::keyClick(g, Qt::Key_3);
        auto *editor = g->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor && editor->isVisible());
        QTest::keyClicks(editor, QStringLiteral(",4"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QTest::qWait(50);
        QCOMPARE(g->currentColumn(), int(sc_Borg));
        QCOMPARE(window->ActTest()->Steps().Items(1)->Lactat, 3.4);
        QVERIFY(lactateBefore != 3.4);
        const TPointSeries *lactate = chart->points(QStringLiteral("SeriesLactat"));
        QVERIFY(lactate->count() >= pointsBefore);
        bool shown = false;
        for (int i = 0; i < lactate->count(); ++i)
            shown = shown || std::fabs(lactate->point(i).Y - 3.4) < 1e-9;
        QVERIFY2(shown, "the lactate chart does not show the value typed");
        QVERIFY(window->ActTest()->Modified());
    }

    void speedConverterWithoutInputLeavesTheStep_data()
    {
        QTest::addColumn<QString>("example");
        QTest::addColumn<int>("unit");
        QTest::newRow("mph") << QStringLiteral("Sample, John_2024_05_06.itf") << int(mgu_mph);
        QTest::newRow("m/s") << QString() << int(mgu_ms);
    }

    // The speed converter from the popup over the load of row 2, shown as a user sees it (the
    // focus where the window puts it): OK without typing leaves the step and the test
    // unchanged; a speed typed into the km/h field is converted into the step.
    void speedConverterWithoutInputLeavesTheStep()
    {
        QFETCH(QString, example);
        QFETCH(int, unit);
        if (!example.isEmpty()) {
            window->OpenTestFiles({home->File(QStringLiteral("Data/") + example)});
        } else {
            window->Session().Edit(ek_LoadUnit, [unit](TTest &T) {
                T.SetLoadUnit(TMeasUnit(unit));
                for (int i = 1; i < T.Steps().Count(); ++i)
                    T.Steps().Items(i)->Last = 1.8 + 0.3337 * i;
            });
            QVERIFY(window->Session().SaveActiveTest());
        }
        TTest &test = *window->ActTest();
        QCOMPARE(int(test.LoadUnit()), unit);
        QVERIFY(!test.Modified());
        const QByteArray before = bytesOf(test);
        const double load = test.Steps().Items(1)->Last;
        TStepGrid *g = grid();
        QAction *action = g->Popup()->findChild<QAction *>(QStringLiteral("SpeedConverter2"));
        g->setCurrentCell(1, sc_Load);
        emit g->Popup()->aboutToShow();
        QVERIFY(action->isVisible());

        dialogs->AnswerModal([](QDialog &Dialog) {
            Dialog.show();
            (void)QTest::qWaitForWindowExposed(&Dialog);
            QTest::qWait(50);
            static_cast<TFSpeedConverter &>(Dialog).btnOK->click();
            return Dialog.result();
        });
        action->trigger();
        QCOMPARE(test.Steps().Items(1)->Last, load);
        QCOMPARE(bytesOf(test), before);
        QVERIFY(!test.Modified());

        // A typed speed is taken, as one change.
        dialogs->AnswerModal([](QDialog &Dialog) {
            auto &converter = static_cast<TFSpeedConverter &>(Dialog);
            Dialog.show();
            (void)QTest::qWaitForWindowExposed(&Dialog);
            converter.kmhInp->setFocus();
            converter.kmhInp->selectAll();
            QTest::keyClicks(converter.kmhInp, QStringLiteral("12"));
            converter.btnOK->click();
            return Dialog.result();
        });
        action->trigger();
        QCOMPARE(test.Steps().Items(1)->Last,
                 std::round(GetSpeed(ts_kmh, SpeedUnitOfLoad(test.LoadUnit()), 12) * 1e6) / 1e6);
        QVERIFY(test.Modified());
        window->Undo();
        QCOMPARE(bytesOf(test), before);
    }

    // The profile window: fewer steps for this one test, OK. The test is laid out from the
    // changed values (one change, undoable); the profile's file keeps its bytes.
    void profileOkLeavesTheProfileFile()
    {
        const QString profile = home->File(QStringLiteral("Profiles/Fahrrad 50W + 50W 3min.pro"));
        const QByteArray before = FileBytes(profile);
        QVERIFY(!before.isEmpty());
        window->NewEmptyTest();
        dialogs->AnswerModal([](QDialog &Dialog) {
            auto *profiles = Find<QComboBox>(&Dialog, "ComboBox2");
            profiles->setCurrentIndex(profiles->findText(QStringLiteral("Fahrrad 50W + 50W 3min.pro")));
            Find<QSpinBox>(&Dialog, "SpinEdit2")->setValue(6);
            Find<QPushButton>(&Dialog, "btnOK")->click();
            return Dialog.result();
        });
        Find<QPushButton>(window.get(), "BitBtn7")->click();
        QCOMPARE(FileBytes(profile), before);
        QCOMPARE(window->ActTest()->HBEndIndex(), 6);
        QVERIFY(window->ActTest()->Modified());
        QCOMPARE(window->Session().UndoText(), EditKindText(ek_Profile));

        // The next time the window shows the profile as its file holds it.
        int count = -1;
        dialogs->AnswerModal([&count](QDialog &Dialog) {
            auto *profiles = Find<QComboBox>(&Dialog, "ComboBox2");
            profiles->setCurrentIndex(profiles->findText(QStringLiteral("Fahrrad 50W + 50W 3min.pro")));
            count = Find<QSpinBox>(&Dialog, "SpinEdit2")->value();
            return int(QDialog::Rejected);
        });
        Find<QPushButton>(window.get(), "BitBtn7")->click();
        QCOMPARE(count, 8);
        QCOMPARE(FileBytes(profile), before);
    }

    // "Neuer Test" for a known person: the remarks of the last test stay with it.
    void newTestForAKnownPersonStartsWithoutRemarks()
    {
        dialogs->AnswerModal([](QDialog &Dialog) {
            auto *list = Find<TSelectionGrid>(&Dialog, "Grid");
            for (int r = 0; r < list->rowCount(); ++r)
                if (list->Cell(r, 1) == QStringLiteral("Musterfrau, Erika"))
                    list->SelectRow(r);
            Find<QPushButton>(&Dialog, "btnOK")->click();
            return Dialog.result();
        });
        dialogs->AnswerModal([](QDialog &Dialog) { return Dialog.reject(), int(QDialog::Rejected); });
        window->NewTestForPerson();
        TTest &test = *window->ActTest();
        QCOMPARE(test.Header().Sportler, QStringLiteral("Musterfrau, Erika"));
        QCOMPARE(test.Header().Bemerkung, QString());
        QCOMPARE(Find<QPlainTextEdit>(window.get(), "Memo1")->toPlainText(), QString());
        QCOMPARE(test.Header().FAT, 19.5);
        QVERIFY(!test.Modified());
    }

    // A new test starts with the model chosen last and the template of the settings, so it
    // has an IANS model and zones from the start; the untouched start test is gone.
    void newTestStartsWithModelAndTemplate()
    {
        auto *model = Find<QComboBox>(window.get(), "ComboBox3");
        model->setCurrentIndex(tm_mader);
        window->Options().LastTrainPlan = QStringLiteral("Radsport 5 Zonen IAS-IANS.tpr");
        dialogs->AnswerMessage(mrNo); // the model changed the test: not saved
        window->CloseTest();
        window->NewEmptyTest();
        QCOMPARE(window->Session().Tests().Count(), 1);
        QCOMPARE(window->Session().UndoText(), QString());
        QVERIFY(!window->ActTest()->Modified());
        QCOMPARE(window->ActTest()->Model(), tm_mader);
        QCOMPARE(model->currentIndex(), int(tm_mader));
        auto *planBox = Find<QComboBox>(window.get(), "CBTBBox");
        QCOMPARE(planBox->currentData().toString(), window->Options().LastTrainPlan);
        QCOMPARE(window->Session().TrainingPlan().CountTB(), 5);
        // A real test made next replaces the untouched one.
        window->NewEmptyTest(QStringLiteral("Zweiter"));
        QCOMPARE(window->Session().Tests().Count(), 1);
        QCOMPARE(window->ActTest()->Header().Sportler, QStringLiteral("Zweiter"));
    }

    // The grid's popup names the change undo and redo concern, in German and English.
    void popupUndoEntries()
    {
        TStepGrid *g = grid();
        QMenu *popup = g->Popup();
        QAction *undo = popup->findChild<QAction *>(QStringLiteral("Rueckgaengig1"));
        QAction *redo = popup->findChild<QAction *>(QStringLiteral("Wiederherstellen1"));
        QVERIFY(undo && redo);
        emit popup->aboutToShow();
        QVERIFY(!undo->isEnabled());
        g->setCurrentCell(3, sc_HR);
        dialogs->AnswerMessage(mrYes);
        QTest::keyClick(g, Qt::Key_Delete);
        emit popup->aboutToShow();
        QCOMPARE(undo->text(), QStringLiteral("Rückgängig: Zeile löschen"));
        QVERIFY(!redo->isEnabled());
        undo->trigger();
        emit popup->aboutToShow();
        QCOMPARE(redo->text(), QStringLiteral("Wiederherstellen: Zeile löschen"));
        QVERIFY(!undo->isEnabled());
        redo->trigger();
        QCOMPARE(window->Session().UndoText(), EditKindText(ek_DeleteStep));
    }

    // Pictures of the grid's popup with both undo entries in use, in German and English.
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("TERVALO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("TERVALO_SCREENSHOT_DIR not set");
        TStepGrid *g = grid();
        QMenu *popup = g->Popup();
        g->setCurrentCell(3, sc_HR);
        dialogs->AnswerMessage(mrYes);
        QTest::keyClick(g, Qt::Key_Delete);
        window->Session().Edit(ek_LoadEnd, [](TTest &T) { SetLoadEndAtRow(T, 7); });
        window->Undo();
        TAppLanguage language;
        TLanguageWindows windows(language);
        language.Start();
        for (const QString &lang : {QStringLiteral("DEU"), QStringLiteral("ENG")}) {
            if (lang == QStringLiteral("ENG")) {
                language.SetLanguage(1033);
                window->LanguageSwitched();
            }
            const QRect cell = g->visualRect(g->model()->index(3, sc_HR));
            popup->popup(g->viewport()->mapToGlobal(cell.center()));
            QVERIFY(QTest::qWaitForWindowExposed(popup));
            QTest::qWait(300);
            QPixmap shot = window->grab();
            QPainter painter(&shot);
            painter.drawPixmap(window->mapFromGlobal(popup->pos()), popup->grab());
            painter.end();
            QVERIFY(shot.save(dir + QStringLiteral("/grid_popup_undo_%1.png").arg(lang)));
            popup->hide();
        }
    }
};

QTEST_MAIN(TestEditPath)
#include "test_editpath.moc"
