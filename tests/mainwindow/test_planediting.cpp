// SPDX-License-Identifier: GPL-3.0-or-later
// The training-plan editor from the main window (a zone dropped onto a day, "Zwischenspeichern",
// "Wiederherstellen", saving as a template), the template box, and the speed converter behind
// the data-entry grid. Windows shown modally are driven through the scripted dialogs. With
// TERVALO_SCREENSHOT_DIR set the editor and the converter are saved as pictures.
#include "mainwindowfixture.h"
#include "testhome.h"

#include "frame/folders.h"
#include "frame/options.h"
#include "frame/ui/numinp.h"
#include "frame/ui/scripteddialogs.h"
#include "frame/ui/timeinp.h"
#include "mainwindow/fmain.h"
#include "mainwindow/schedulegrid.h"
#include "mainwindow/stepgrid.h"
#include "mainwindow/zonegrid.h"
#include "model/test.h"
#include "model/trainingplan.h"
#include "model/trainingplancalendar.h"
#include "model/unitcaptions.h"
#include "protocols/ui/plancalendargrid.h"
#include "protocols/ui/speedconverter.h"
#include "protocols/ui/tbeditor.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Returns the day count from 30 December 1899 for a calendar date, the scale the test header and
// the plan calendar use; day(1899, 12, 31) is 1.
double day(int Year, int Month, int Day)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(Year, Month, Day)));
}

QByteArray fileBytes(const QString &File)
{
    QFile f(File);
    // An unreadable file gives empty bytes, which then fail the comparison with the expected
    // content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Drops zone Zone onto the zone cell of calendar row Row as the mouse does.
bool dropZone(TFTBEditor &Editor, int Row, int Zone)
{
    // The drop point is the centre of the zone cell in the given calendar row.
    TCalendarGrid *grid = Editor.CalendarGrid;
    const QPoint at = grid->visualRect(grid->model()->index(Row, CalendarZoneColumn)).center();
    QMimeData data;
    // The zone is carried as its number in text, under the mime type the calendar accepts.
    data.setData(QString::fromLatin1(ZoneMimeType), QByteArray::number(Zone));
    // The application delivers moves and drops only to the widget that accepted the enter.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &enter);
    // Each step stops the drop as soon as the grid declines it, and the result tells the caller
    // whether the drop went through.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &drop);
    // Reports whether the grid accepted the drop.
    return drop.isAccepted();
}

} // namespace

// Each test starts from a fresh home folder, scripted dialogs and a main window whose active test
// the fixture fills; the session uses the plan of the test, and questions asked during setup are
// cleared so that Asked() only lists those of the test.
class TestPlanEditing : public QObject
{
    Q_OBJECT

    std::unique_ptr<TTestHome> home;
    std::unique_ptr<TScriptedDialogs> dialogs;
    std::unique_ptr<TFMain> window;
    // The box of plan templates, with "aus Test" first.
    QComboBox *planBox() const { return Find<QComboBox>(window.get(), "CBTBBox"); }

    QString templateFolder() const { return TrainingPlansLangFolder(); }

private slots:
    void init()
    {
        home = std::make_unique<TTestHome>();
        dialogs = std::make_unique<TScriptedDialogs>();
        window = std::make_unique<TFMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        FillRealisticTest(*window->ActTest());
        // Makes the plan of the test the working plan before it is shown, so the tests start from
        // "aus Test".
        window->Session().UsePlanFromTest();
        window->ShowTest();
        // Drops what was asked during setup, so that the indexes into Asked() in the tests count
        // from the test's first question.
        dialogs->Clear();
    }
    void cleanup()
    {
        window.reset();
        dialogs.reset();
        // Tears down in the reverse order of creation.
        home.reset();
    }

    void templateBoxShowsNamesOnly()
    {
        QComboBox *box = planBox();
        // A fresh home folder has "aus Test" and the two bundled templates, shown without ".tpr".
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(0), QStringLiteral("aus Test"));
        QCOMPARE(box->itemText(1), QStringLiteral("Laufen 5 Zonen Herzfrequenz"));
        QCOMPARE(box->itemText(2), QStringLiteral("Radsport 5 Zonen IAS-IANS"));
        box->setCurrentIndex(2);
        QCOMPARE(window->Session().TrainingPlan().CountTB(), 5);
        // The setting keeps the file name of the chosen template with its extension.
        QCOMPARE(window->Options().LastTrainPlan, QStringLiteral("Radsport 5 Zonen IAS-IANS.tpr"));
    }

    // The template's own date (1 January 2025) gives way to the test date.
    void templateCalendarStartsAtTheTestDate()
    {
        T_TestHeader header = window->ActTest()->Header();
        header.Testdatum = day(2026, 12, 13);
        window->ActTest()->SetHeader(header);
        planBox()->setCurrentIndex(2);
        auto *schedule = Find<TScheduleGrid>(window.get(), "TPGrid");
        // The first date row shows the test date and the next row the day after it, rather than
        // the template's own start.
        QCOMPARE(schedule->Cell(0, 1), FormatUnitValue(mgu_Datetime, day(2026, 12, 13)));
        QCOMPARE(schedule->Cell(0, 2), FormatUnitValue(mgu_Datetime, day(2026, 12, 14)));
    }

    void editPlanDropZoneKeepAndSaveAsTemplate()
    {
        // The edit button must be visible in the window before it is clicked.
        QVERIFY(Find<QPushButton>(window.get(), "BitBtn2")->isVisibleTo(window.get()));
        const QString target = templateFolder() + QStringLiteral("Aufbau Sommer.tpr");
        int restoredTB = -2;
        int savedTB = -2;
        bool dropped = false;
        bool exposed = false;
        // The editor is shown modally; this answer drives it while it is open and returns its
        // result as the dialog's result.
        dialogs->AnswerModal([&](QDialog &Dialog) {
            auto &editor = static_cast<TFTBEditor &>(Dialog);
            editor.show();
            exposed = QTest::qWaitForWindowExposed(&editor);
            // Day 4 (calendar row 4) gets zone "EB" dragged from the zone list.
            dropped = dropZone(editor, 4, 3);
            // "Zwischenspeichern" hands the plan to the main window.
            editor.btnSave->click();
            // Right after "Zwischenspeichern" the session already holds the dropped zone.
            savedTB = window->Session().TrainingPlan().DayAt(3)->TB;
            // A further change is undone by "Wiederherstellen".
            dropZone(editor, 4, 0);
            // "Wiederherstellen" goes back to the plan kept by "Zwischenspeichern", not to the
            // plan the editor opened with, so day 3 shows zone 3 again after zone 0 was dropped.
            editor.btnRestore->click();
            restoredTB = editor.WorkingCopy.DayAt(3)->TB;
            editor.btnOK->click();
            return editor.result();
        });
        // The answers are queued in the order the questions come: restoring, keeping the plan as a
        // template, then the file dialog for saving it.
        dialogs->AnswerMessage(mrYes); // restore?
        dialogs->AnswerMessage(mrYes); // keep as template?
        dialogs->AnswerFile(target);   // save dialog
        Find<QPushButton>(window.get(), "BitBtn2")->click();
        QVERIFY(exposed);
        QVERIFY(dropped);
        QCOMPARE(savedTB, 3);
        QCOMPARE(restoredTB, 3);
        // Every queued answer must have been used; otherwise the text of the first unused one is
        // printed.
        QVERIFY2(dialogs->Unanswered().isEmpty(), qPrintable(dialogs->Unanswered().value(0).Text));
        // Asked() lists every question in order, the modal editor included: index 1 is the restore
        // confirmation and index 3 is the save dialog.
        QCOMPARE(dialogs->Asked().at(1).Text,
                 QStringLiteral("Sind Sie sicher, dass Sie den Trainingsplan wiederherstellen möchten ?"));
        QCOMPARE(dialogs->Asked().at(3).Caption, QStringLiteral("Trainingsplan als Vorlage speichern"));
        // The save dialog opens in the template folder with "Plan.tpr" as its suggested name.
        QCOMPARE(dialogs->Asked().at(3).Dir, templateFolder() + QStringLiteral("Plan.tpr"));

        // "aus Test": the test holds the edited plan.
        QCOMPARE(window->ActTest()->TrainingPlan().DayAt(3)->TB, 3);
        // The template exists and is the box's selected entry, shown without ".tpr".
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(planBox()->currentText(), QStringLiteral("Aufbau Sommer"));
        QCOMPARE(planBox()->currentData().toString(), QStringLiteral("Aufbau Sommer.tpr"));
        TTrainingPlan stored;
        QVERIFY(stored.Load(target));
        QCOMPARE(stored.CountTB(), 5);
        QCOMPARE(stored.DayAt(3)->TB, 3);
        // The schedule grid shows the name of the zone dropped onto that day.
        QCOMPARE(Find<TScheduleGrid>(window.get(), "TPGrid")->Cell(1, 4), QStringLiteral("EB"));
    }

    void templateNameLeavingTheFolderIsRefused()
    {
        const QString outside = home->File(QStringLiteral("Data/fremd.tpr"));
        dialogs->AnswerModal(
            [](QDialog &Dialog) { return static_cast<TFTBEditor &>(Dialog).btnOK->click(), Dialog.result(); });
        dialogs->AnswerMessage(mrYes);
        dialogs->AnswerFile(outside);
        dialogs->AnswerMessage(mrOk);
        window->EditPlan();
        // A file name outside the template folder is refused: no file is written, an error names
        // the template folder, and the box keeps its three entries.
        QVERIFY(!QFileInfo::exists(outside));
        QCOMPARE(dialogs->Asked().last().Type, mtError);
        QVERIFY(dialogs->Asked().last().Text.contains(QStringLiteral("Vorlagenordner")));
        QCOMPARE(planBox()->count(), 3);
    }

    // Cancel leaves the plan as it was; nothing is asked afterwards.
    void cancelKeepsThePlan()
    {
        const int before = window->Session().TrainingPlan().DayAt(0)->TB;
        dialogs->AnswerModal([](QDialog &Dialog) {
            auto &editor = static_cast<TFTBEditor &>(Dialog);
            // The drop is made straight on the calendar grid, without mouse events.
            editor.CalendarGrid->DropZone(1, 4);
            editor.btnCancel->click();
            return editor.result();
        });
        window->EditPlan();
        QCOMPARE(window->Session().TrainingPlan().DayAt(0)->TB, before);
        // Only the editor itself is in Asked(): cancelling raises no further question.
        QCOMPARE(dialogs->Asked().size(), 1);
    }

    // A damaged template: the reader's message, an empty plan to fill, the file left alone.
    void damagedTemplateGivesAnEmptyPlanToFill()
    {
        const QString file = templateFolder() + QStringLiteral("Kaputt.tpr");
        // "viel" is not a number, so the reader must fail on this file.
        const QByteArray bytes = "[General]\r\nCountTZ=1\r\n[TZ0]\r\nName=GA1\r\nMax=viel\r\n";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        window->InitTBList();
        // The reader's error message gets its answer in advance.
        dialogs->AnswerMessage(mrOk);
        planBox()->setCurrentIndex(planBox()->findText(QStringLiteral("Kaputt")));
        QCOMPARE(dialogs->Asked().size(), 1);
        QCOMPARE(dialogs->Asked().at(0).Type, mtError);
        QVERIFY(dialogs->Asked().at(0).Text.contains(QStringLiteral("Kaputt.tpr")));
        // The failed template leaves an empty working plan to fill in the editor.
        QCOMPARE(window->Session().TrainingPlan().CountTB(), 0);

        dialogs->AnswerModal([](QDialog &Dialog) {
            auto &editor = static_cast<TFTBEditor &>(Dialog);
            editor.AddZoneClicked();
            editor.EdTBName->setText(QStringLiteral("GA1"));
            // The name field takes its text on editingFinished, which is emitted by hand since
            // there is no focus change here.
            emit editor.EdTBName->editingFinished();
            editor.btnOK->click();
            return editor.result();
        });
        dialogs->AnswerMessage(mrNo); // no template
        window->EditPlan();
        QCOMPARE(window->Session().TrainingPlan().CountTB(), 1);
        QCOMPARE(window->Session().TrainingPlan().ZoneAt(0)->Name, QStringLiteral("GA1"));
        // The damaged file is left byte for byte as it was.
        QCOMPARE(fileBytes(file), bytes);
    }

    void dayCountThatIsNoNumberKeepsTheDays()
    {
        dialogs->AnswerModal([](QDialog &Dialog) {
            auto &editor = static_cast<TFTBEditor &>(Dialog);
            editor.edDays->setText(QStringLiteral("zwei"));
            emit editor.edDays->editingFinished();
            // The editor is closed with Rejected right after the refusal.
            return int(QDialog::Rejected);
        });
        dialogs->AnswerMessage(mrOk);
        window->EditPlan();
        // Index 0 is the editor, index 1 the error, which quotes the refused text.
        QCOMPARE(dialogs->Asked().at(1).Type, mtError);
        QVERIFY(dialogs->Asked().at(1).Text.contains(QStringLiteral("\"zwei\"")));
        // The editor stays reachable through the window after it closed; its plan keeps 14 days
        // and the field shows them again.
        QCOMPARE(TBEditor(window.get())->WorkingCopy.CountTE(), 14);
        QCOMPARE(TBEditor(window.get())->edDays->text(), QStringLiteral("14"));
    }

    void speedConverterConversions()
    {
        TFSpeedConverter converter;
        // 10 km/h is 10 / 3.6 = 2.7778 m/s and 10 / 1.609344 = 6.21 mph; 1000 m take 6 minutes, 10
        // km one hour, and the marathon of 42.195 km 4.2195 hours, shown as 04:13:10.
        converter.Presetkmh(10);
        QCOMPARE(converter.SourceUnit(), ts_kmh);
        QCOMPARE(converter.msInp->text(), QStringLiteral("2,7778"));
        QCOMPARE(converter.mhInp->text(), QStringLiteral("6,21"));
        QCOMPARE(converter.RaceTimes[0]->text(), QStringLiteral("00:06:00")); // 1000 m
        QCOMPARE(converter.RaceTimes[1]->text(), QStringLiteral("01:00:00")); // 10 km
        QCOMPARE(converter.RaceTimes[2]->text(), QStringLiteral("04:13:10")); // marathon
        // The source field is tinted in this colour, while the fields computed from it are not.
        QCOMPARE(converter.kmhInp->palette().color(QPalette::Base), QColor(255, 128, 0));

        // A time is the source: another distance for its row recomputes every speed.
        converter.RaceTimes[0]->SetTimeAsSeconds(60);
        converter.Focused = converter.RaceTimes[0];
        converter.Convert();
        // 1000 m in 60 seconds give 60 km/h.
        QCOMPARE(converter.kmhInp->text(), QStringLiteral("60,00"));
        // The distance box starts with ts_25, so the index of a distance is its offset from ts_25;
        // 400 m in the same 60 seconds then give 24 km/h.
        converter.RaceDistances[0]->setCurrentIndex(ts_400 - ts_25);
        QCOMPARE(converter.kmhInp->text(), QStringLiteral("24,00"));
        // The time marked as the source is tinted green.
        QCOMPARE(converter.RaceTimes[0]->palette().color(QPalette::Base), QColor(0, 255, 0));

        // A source of 0 changes nothing.
        converter.Presetms(0);
        QCOMPARE(converter.kmhInp->text(), QStringLiteral("24,00"));
    }

    // "Speed Converter" in the grid's popup writes the converted speed into a treadmill step.
    void speedConverterWritesTheStep()
    {
        TTest *test = window->ActTest();
        // Steps 1 up to HBEndIndex get the loads 8, 9, 10 and so on, so step 3 has 10.
        for (int i = 1; i <= test->HBEndIndex(); ++i)
            test->Steps().Items(i)->Last = 7 + i;
        test->SetLoadUnit(mgu_Actkmh);
        window->ShowTest();
        auto *grid = Find<TStepGrid>(window.get(), "MainGrid");
        QAction *action = grid->Popup()->findChild<QAction *>(QStringLiteral("SpeedConverter2"));
        grid->setCurrentCell(3, 0);
        // The popup decides on aboutToShow whether the converter entry is visible for the current
        // cell and load unit.
        emit grid->Popup()->aboutToShow();
        QVERIFY(action->isVisible());

        QString preset;
        dialogs->AnswerModal([&preset](QDialog &Dialog) {
            auto &converter = static_cast<TFSpeedConverter &>(Dialog);
            preset = converter.kmhInp->text();
            // 10 km in 40 minutes.
            converter.RaceTimes[1]->SetTimeAsSeconds(2400);
            converter.Focused = converter.RaceTimes[1];
            converter.btnOK->click();
            return converter.result();
        });
        action->trigger();
        // The converter opens with the step's 10 km/h already filled in.
        QCOMPARE(preset, QStringLiteral("10,00"));
        // 10 km in 2400 seconds give 15 km/h, which OK writes into step 3.
        QCOMPARE(test->Steps().Items(3)->Last, 15.0);
        QCOMPARE(grid->Cell(0, 4), QStringLiteral("15,0"));
        // Opened from the grid, the converter shows its button panel.
        QVERIFY(!grid->SpeedConverter()->ButtonPanel->isHidden());

        // Cancel writes nothing.
        dialogs->AnswerModal([](QDialog &Dialog) {
            auto &converter = static_cast<TFSpeedConverter &>(Dialog);
            converter.Presetkmh(20);
            converter.btnCancel->click();
            return converter.result();
        });
        action->trigger();
        // After Cancel the step keeps the 15 km/h from before.
        QCOMPARE(test->Steps().Items(3)->Last, 15.0);
    }

    void speedConverterOnlyForSpeedLoads()
    {
        auto *grid = Find<TStepGrid>(window.get(), "MainGrid");
        QAction *action = grid->Popup()->findChild<QAction *>(QStringLiteral("SpeedConverter2"));
        grid->setCurrentCell(3, 0);
        emit grid->Popup()->aboutToShow();
        // The fixture's load unit is watts, for which no speed can be converted.
        QVERIFY(!action->isVisible()); // watts
        grid->setCurrentCell(3, 1);
        window->ActTest()->SetLoadUnit(mgu_Actkmh);
        emit grid->Popup()->aboutToShow();
        // Even in km/h the entry only appears over the load column 0.
        QVERIFY(!action->isVisible()); // not over the load column

        // kpm/min: no preset, and OK writes nothing.
        window->ActTest()->SetLoadUnit(mgu_kpm_min);
        window->ShowTest();
        grid->setCurrentCell(3, 0);
        const double before = window->ActTest()->Steps().Items(3)->Last;
        QString preset = QStringLiteral("?");
        dialogs->AnswerModal([&preset](QDialog &Dialog) {
            auto &converter = static_cast<TFSpeedConverter &>(Dialog);
            preset = converter.kmhInp->text();
            converter.Presetkmh(12);
            converter.btnOK->click();
            return converter.result();
        });
        action->trigger();
        QCOMPARE(window->ActTest()->Steps().Items(3)->Last, before);
        // With kpm/min no speed is preset, so the field is empty or shows zero, and OK writes
        // nothing into the step.
        QVERIFY(preset.isEmpty() || preset == QStringLiteral("0,00"));
    }

    void screenshots()
    {
        const QString dir = qEnvironmentVariable("TERVALO_SCREENSHOT_DIR");
        // Without the variable the test is skipped instead of writing pictures.
        if (dir.isEmpty())
            QSKIP("TERVALO_SCREENSHOT_DIR not set");
        bool exposed = false;
        dialogs->AnswerModal([&dir, &exposed](QDialog &Dialog) {
            auto &editor = static_cast<TFTBEditor &>(Dialog);
            editor.show();
            exposed = QTest::qWaitForWindowExposed(&editor);
            editor.ZoneList->setCurrentRow(2);
            // The short wait lets the selected zone be painted before the grab.
            QTest::qWait(200);
            editor.grab().save(dir + QStringLiteral("/tbeditor_DEU.png"));
            return int(QDialog::Rejected);
        });
        window->EditPlan();
        QVERIFY(exposed);
        TFSpeedConverter converter;
        // Not staying on top, so the window is painted like any other for the picture.
        converter.SetStayOnTop(false);
        converter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&converter));
        converter.Presetkmh(12.5);
        QTest::qWait(200);
        QVERIFY(converter.grab().save(dir + QStringLiteral("/speedconverter_DEU.png")));
    }

private:
    // Gives the tests the editor that the window keeps after its dialog has closed.
    static TFTBEditor *TBEditor(TFMain *Window) { return Window->TBEditor(); }
};

QTEST_MAIN(TestPlanEditing)
#include "test_planediting.moc"
