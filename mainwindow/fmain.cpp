// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/fmain.h"

#include "diagrams/piechart.h"
#include "evaluation/evaluate.h"
#include "evaluation/modelcaption.h"
#include "evaluation/thresholdedit.h"
#include "evaluation/vo2max.h"
#include "frame/displayformats.h"
#include "frame/folders.h"
#include "frame/inifile.h"
#include "frame/language.h"
#include "frame/lcid.h"
#include "frame/numbers.h"
#include "frame/options.h"
#include "frame/translate.h"
#include "frame/ui/baseform.h"
#include "frame/ui/dialogs.h"
#include "frame/ui/progressform.h"
#include "mainwindow/comparisonview.h"
#include "mainwindow/diagrams.h"
#include "mainwindow/diskwatch.h"
#include "mainwindow/personpages.h"
#include "mainwindow/readonlybar.h"
#include "mainwindow/resultgrid.h"
#include "mainwindow/saveconflict.h"
#include "mainwindow/schedulegrid.h"
#include "mainwindow/stepgrid.h"
#include "mainwindow/testbox.h"
#include "mainwindow/zonegrid.h"
#include "model/sportcategories.h"
#include "model/test.h"
#include "model/trainingplantemplates.h"
#include "model/unitcaptions.h"
#include "report/ui/chartpreview.h"
#include "report/ui/printform.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

namespace {

// Reads the language fresh on each call. If there is no language object, or its language is zero,
// it falls back to NativeLanguage. Every header and grid fill in this file passes this value.
quint32 currentLanguage()
{
    TAppLanguage *language = TAppLanguage::Instance();
    return language && language->Language() ? language->Language() : NativeLanguage;
}

// The report window for the active test ("Drucken", "Trainingsplan drucken", ma_Print).
void printComparison(TFMain &Main)
{
    Main.CommitGrid();
    // Only the tests whose indices the session lists as compared go into the report, in that
    // order. The chart choice comes from the comparison view, or is a default one when there is no
    // view.
    QList<TTest *> tests;
    const TTests &loaded = Main.Session().Tests();
    for (int i : Main.Session().ComparedTests())
        tests << loaded.Items(i);
    ShowComparisonReport(&Main, tests, Main.Options(), Main.ActTest(),
                         Main.Comparison() ? Main.Comparison()->Choice() : TComparisonChartChoice());
    // As after the single report, the window's texts are rebuilt and the test is shown again,
    // since the report may have switched the language.
    Main.InitLangComponents();
    Main.ShowTest();
}

void printReport(TFMain &Main)
{
    // The report shows what was typed, also a cell still being edited.
    Main.CommitGrid();
    // The report gets the session's working training plan. This can be a template chosen in the
    // plan box rather than the test's own plan.
    ShowSingleReport(&Main, Main.ActTest(), Main.Session().TrainingPlan(), Main.Options());
    // The report may have spoken another language: the window's texts follow the program's.
    Main.InitLangComponents();
    Main.ShowTest();
}

// The print preview of the lactate diagram (ma_PrintChart).
void printChartPreview(TFMain &Main)
{
    // Does nothing while the diagrams do not exist, as when the constructor stopped at the
    // installation check.
    if (Main.Diagrams())
        PreviewChartPrint(Main.Diagrams()->LactateChart(),
                          QStringLiteral("Tervalo ") +
                              Translate(QStringLiteral("Grafikausdruck"), QStringLiteral("General_Grafikausdruck")),
                          &Main);
}

const QList<TMeasUnit> &loadUnits()
{
    // Built on the first call and shared afterwards; these are the only units the load-unit quick
    // box is filled from.
    static const QList<TMeasUnit> units = {mgu_ActWatt, mgu_kpm_min, mgu_Actkmh, mgu_ms, mgu_mph, mgu_Neigung};
    return units;
}

} // namespace

// The order matters. The options must exist before the first ShowTest, which reads the weight and
// height units from them. The diagrams, comparison view and disk watch must exist before the
// signals and the first refresh use them.
TFMain::TFMain(QWidget *Parent) : QMainWindow(Parent)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Tervalo"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setMinimumSize(1000, 700);
    resize(1009, 708);

    // Without the profiles folder, the window stops here. No widgets, diagrams or options are
    // made, and FInstalled is left false.
    if (!QDir(ProfilesFolder()).exists()) {
        Dialogs().MessageDlg(Translate(QStringLiteral("Das Programm wurde unvollständig installiert!"),
                                       QStringLiteral("FMain_SWnotInstalled")),
                             mtError, mbOK, QString());
        FInstalled = false;
        return;
    }

    createWidgets();
    FReadOnlyBar = new TReadOnlyBar(FSession, this);
    addToolBar(Qt::TopToolBarArea, FReadOnlyBar);
    connect(FReadOnlyBar, &TReadOnlyBar::LockBroken, this, &TFMain::ShowVersion);
    // The zone grid is handed over as well, so its clicks reach the zone quick settings.
    FDiagrams =
        new TDiagrams(*this, TDiagramPages{FDiagramTabs, FLactatePage, FCpetPage, FLoadPage, FAssessmentPage, FTBGrid});
    FComparison = new TComparisonView(*this, FComparisonSheet, FComparisonGrid);
    FComparison->SetPrintComparison([this] { printComparison(*this); });
    // The disk watch installs itself as an event filter on this window and starts following the
    // folders of whatever tests are open at this moment.
    FDiskWatch = new TDiskWatch(*this);
    FMainPages->setCurrentIndex(0);
    FDiagramTabs->setCurrentIndex(0);
    // Options are created and read from disk here, after the views but before connectSignals and
    // ShowTest, which use them.
    FOptions = std::make_unique<TOptions>();
    FOptions->Load();

    // Buttons of windows that plug in from other libraries stay hidden until they do.
    FVentThresholdsBox->hide();
    FApplyRawDataButton->hide();
    FRecalculateButton->hide();
    FImportButton->hide();

    ApplyDisplayFormats(ProgramLocale());
    connectSignals();
    LangChanged();
    InitTBList();
    ShowTest();
    // The first ShowTest above runs with whatever the session holds. This call adds an empty start
    // test and switches to it, which shows it again.
    NewEmptyTest();
    FormCreated(this);
    createFrontWindows();
}

TFMain::~TFMain()
{
    // The widgets are torn down after the tests: nothing they announce on the way (a field or
    // the grid losing the focus) may reach the tests any more.
    if (FMainGrid)
        FMainGrid->SetTest(nullptr);
    // Nothing the file system reports on the way may reach a window being torn down.
    delete FDiskWatch;
    FDiskWatch = nullptr;
    // findChildren searches recursively by default. Every descendant is silenced, so nothing Qt
    // deletes after this body can call slots of the half-destroyed window.
    for (QObject *child : findChildren<QObject *>())
        child->blockSignals(true);
}

// Valid only after the constructor got past the installation check; before that, FOptions has not
// been made.
TOptions &TFMain::Options()
{
    return *FOptions;
}

void TFMain::connectSignals()
{
    connect(FTestBox, &QComboBox::currentIndexChanged, this, &TFMain::switchTest);
    connect(FTestBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &Pos) { FTestBoxPopup->popup(FTestBox->mapToGlobal(Pos)); });
    // The popup's actions are bound by position: entry 0 makes a new test, entry 1 opens tests and
    // entry 2 closes the test. Reordering the popup rebinds them.
    const QList<QAction *> testActions = FTestBoxPopup->actions();
    connect(testActions.at(0), &QAction::triggered, this, &TFMain::NewTestForPerson);
    connect(testActions.at(1), &QAction::triggered, this, &TFMain::OpenTests);
    connect(testActions.at(2), &QAction::triggered, this, &TFMain::CloseTest);

    // The program's keyboard shortcuts run the menu window's commands by their numbers; the
    // actions belong to the window, so the keys work without any menu open.
    const struct
    {
        TMenuAction Action;
        const char *Ident;
        const char *Default;
        QKeySequence Keys;
    } entries[] = {
        {ma_NewTest, "FMain_MenuNewTest", "Test neu anlegen", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {ma_OpenTests, "FMain_MenuOpenTests", "Test laden", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {ma_SaveTest, "FMain_MenuSave", "Test speichern", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {ma_CloseTest, "FMain_MenuCloseTest", "Test schliessen", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {ma_Print, "FMain_MenuPrint", "Drucken", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {ma_Help, "FMain_MenuHelp", "Hilfe", QKeySequence(Qt::Key_F1)},
    };
    // Each action is named "MenuAction" plus the command number. setHints looks the action up by
    // that exact name to add its shortcut to the button tooltips, so both places must agree.
    for (const auto &e : entries) {
        auto *a = new QAction(Translate(QString::fromUtf8(e.Default), QString::fromLatin1(e.Ident)), this);
        a->setObjectName(QStringLiteral("MenuAction%1").arg(int(e.Action)));
        a->setShortcut(e.Keys);
        addAction(a);
        // The command is copied out of the local table, so the lambda keeps a value and not a
        // reference into an array that ends with this function.
        const TMenuAction action = e.Action;
        connect(a, &QAction::triggered, this, [this, action] { RunMenuAction(action); });
    }
    // MenuWindow is a replaceable callable that returns the chosen command. The menu button and
    // the start timer both check that it is set, so clearing it disables both.
    MenuWindow = [this] { return ShowMenu(); };
    connect(FMenuButton, &QPushButton::clicked, this, [this] {
        if (MenuWindow)
            RunMenuAction(MenuWindow());
    });
    connect(FProfileButton, &QPushButton::clicked, this, &TFMain::ProfileAction);

    // Every change of a test comes through the session's edit path; the views follow it here.
    FMainGrid->SetSession(&FSession);
    TChangeNotifier &changes = FSession.Notifier();
    // Changes to steps and thresholds take the full refresh, with a new evaluation.
    connect(&changes, &TChangeNotifier::StepsChanged, this, &TFMain::ShowTest);
    connect(&changes, &TChangeNotifier::ThresholdsChanged, this, &TFMain::ShowTest);
    // A header change can alter the test's entry text in the box, so the box is rebuilt on the
    // active index before the refresh.
    connect(&changes, &TChangeNotifier::HeaderChanged, this, [this] {
        rebuildTestBox(FSession.ActiveIndex());
        ShowTest();
    });
    // A plan change takes the lighter path that only resyncs the plan box and refills the zone
    // displays, without evaluating again.
    connect(&changes, &TChangeNotifier::PlanChanged, this, &TFMain::planShown);
    connect(&changes, &TChangeNotifier::EditStateChanged, this, &TFMain::ShowVersion);
    const struct
    {
        const char *Name;
        QList<QKeySequence> Keys;
        bool Undo;
    } undoEntries[] = {
        {"UndoAction", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, true},
        {"RedoAction", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}, false},
    };
    // Undo and redo are text-less actions that live only for their shortcuts. Redo answers to both
    // Ctrl+Shift+Z and Ctrl+Y.
    for (const auto &e : undoEntries) {
        auto *a = new QAction(this);
        a->setObjectName(QString::fromLatin1(e.Name));
        a->setShortcuts(e.Keys);
        addAction(a);
        const bool undo = e.Undo;
        // The direction is copied into the lambda for the same reason as the menu command above.
        connect(a, &QAction::triggered, this, [this, undo] { undo ? Undo() : Redo(); });
    }

    connect(FPersonPages, &TPersonPages::fieldLeft, this, &TFMain::personFieldsLeft);
    connect(FPersonPages, &TPersonPages::sportLeft, this, &TFMain::sportLeft);
    connect(FPersonPages, &TPersonPages::unitsChanged, this, &TFMain::unitsChanged);
    connect(FMainGrid, &TStepGrid::testChanged, this, &TFMain::ShowTest);
    connect(FVentThresholdsBox, &QCheckBox::toggled, this, [this](bool Checked) {
        FVentThresholdsShown = Checked;
        ShowTest();
    });
    connect(FModelBox, &QComboBox::currentIndexChanged, this, &TFMain::modelComboChanged);
    // Recalculating reruns the model change with the current row. Because the model is unchanged,
    // Edit does nothing, and the refresh in modelComboChanged evaluates again.
    connect(FRecalculateButton, &QPushButton::clicked, this, [this] { modelComboChanged(FModelBox->currentIndex()); });
    connect(FLoadUnitBox, &QComboBox::currentIndexChanged, this, &TFMain::loadUnitComboChanged);
    connect(FPlanBox, &QComboBox::currentIndexChanged, this, &TFMain::planComboChanged);
    connect(FSaveButton, &QPushButton::clicked, this, &TFMain::SaveTest);
    connect(FEditPlanButton, &QPushButton::clicked, this, &TFMain::EditPlan);
    connect(FEditCalendarButton, &QPushButton::clicked, this, &TFMain::EditPlan);
    connect(FHelpButton, &QPushButton::clicked, this, &TFMain::Help);
    // Both print buttons open the single-test report.
    connect(FPrintButton, &QPushButton::clicked, this, [this] { printReport(*this); });
    connect(FPrintPlanButton, &QPushButton::clicked, this, [this] { printReport(*this); });
    connect(FMenuTimer, &QTimer::timeout, this, [this] {
        if (MenuWindow)
            RunMenuAction(MenuWindow());
    });
}

// ---------------------------------------------------------------- showing

void TFMain::showEvent(QShowEvent *Event)
{
    QMainWindow::showEvent(Event);
    // formShow runs only on the first show, so a later show does not open the command-line file or
    // the start menu again.
    if (!FShown) {
        FShown = true;
        formShow();
    }
}

void TFMain::formShow()
{
    // The command line names one file; several arguments are one path with blanks.
    const QString file = FArguments.join(QLatin1Char(' ')).trimmed();

    {
        // No template chosen yet (the first start) or one that is gone: the test's own plan.
        const QSignalBlocker block(FPlanBox);
        // findData gives -1 when no row carries the saved template file name, and max turns that
        // into row 0. The box is silenced so that the plan is applied exactly once, by the
        // explicit call below.
        FPlanBox->setCurrentIndex(std::max(0, FPlanBox->findData(FOptions->LastTrainPlan)));
    }
    planComboChanged();

    FormBeforeShow(this);
    InitLangComponents();
    FPersonPages->SetSportCategories(LoadSportCategories(SportCategoriesFile(CurrentLanguageExt())));
    ShowVersion();
    setHints();
    LoadAndSaveComps(true);
    if (FDiagrams)
        FDiagrams->ApplySeriesColors();

    // Only an existing regular file is used. The extension is compared case-insensitively, so
    // "A.ITF" opens as a test. Any other file goes to CpetImport, when that is set, and is
    // imported into the active test.
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        if (file.endsWith(QStringLiteral(".itf"), Qt::CaseInsensitive)) {
            // A test file given to the program (a double click on it) is opened.
            OpenTestFiles({file});
        } else if (QString reason; CpetImport && CpetImport(*ActTest(), file, &reason)) {
            // After a successful import, the test box is rebuilt with the last test selected and
            // the test is shown. The return below also skips the start menu.
            FProfileButton->hide();
            rebuildTestBox(FSession.Tests().Count() - 1);
            ShowTest();
        } else {
            // The importer says why; the window shows it.
            const QString failed =
                Translate(QStringLiteral("Testimport gescheitert!"), QStringLiteral("ViaSysImport_ImportInvalid"));
            Dialogs().MessageDlg(reason.isEmpty() ? failed : failed + QLatin1Char('\n') + reason, mtError, mbOK,
                                 QString());
        }
        return;
    }
    // The menu opens at start only when no file argument was handled above.
    if (FMenuAtStart)
        FMenuTimer->start();
}

void TFMain::ShowVersion()
{
    setWindowTitle(FSession.Caption());
    if (FReadOnlyBar)
        FReadOnlyBar->Refresh();
}

void TFMain::setHints()
{
    FModelBox->setToolTip(
        Translate(QStringLiteral("Einstellen der Berechnungsgrundlage"), QStringLiteral("SetYourThresholdModel")));
    FTestBox->setToolTip(
        Translate(QStringLiteral("Umschalten zwischen geladenen Tests"), QStringLiteral("SwitchBetweenLoadedTests")));
    FPlanBox->setToolTip(
        Translate(QStringLiteral("Einstellen des Trainingsplans"), QStringLiteral("SelectYourTrainingplan")));
    FLoadUnitBox->setToolTip(
        Translate(QStringLiteral("Schnellwahl der Lasteinheit"), QStringLiteral("SelectYourLoadUnit")));
    FMenuButton->setToolTip(Translate(QStringLiteral("Programmfunktionen öffnen"), QStringLiteral("FMain_MenuHint")));
    FProfileButton->setToolTip(Translate(QStringLiteral("Wählen der Laststufen"), QStringLiteral("FMain_ProfileHint")));
    FImportButton->setToolTip(
        Translate(QStringLiteral("Daten aus externen Geräten holen"), QStringLiteral("FMain_ImportHint")));
    FApplyRawDataButton->setToolTip(Translate(QStringLiteral("Rohdaten (HF) auf das Lastprotokoll anwenden"),
                                              QStringLiteral("FMain_ApplyRawHint")));
    FRecalculateButton->setToolTip(
        Translate(QStringLiteral("Trainingsplan bearbeiten"), QStringLiteral("FMain_EditPlanHint")));
    // Appends the shortcut in the platform's notation when the action is found, for example "Test
    // speichern (Ctrl+S)". Without the action, the hint stays as it is.
    const auto withKeys = [this](const QString &Hint, TMenuAction Action) {
        const QAction *a = findChild<QAction *>(QStringLiteral("MenuAction%1").arg(int(Action)));
        return a ? Hint + QStringLiteral(" (") + a->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')')
                 : Hint;
    };
    FSaveButton->setToolTip(
        withKeys(Translate(QStringLiteral("Test speichern"), QStringLiteral("FMain_MenuSave")), ma_SaveTest));
    FHelpButton->setToolTip(withKeys(Translate(QStringLiteral("Hilfe"), QStringLiteral("FMain_MenuHelp")), ma_Help));
    FPrintButton->setToolTip(
        withKeys(Translate(QStringLiteral("Drucken"), QStringLiteral("FMain_MenuPrint")), ma_Print));
}

void TFMain::InitLangComponents()
{
    // Both boxes show the active test's choice, also when they are filled for the first time.
    const TTest *test = ActTest();
    {
        // Refilling is silenced, since a signal would reach modelComboChanged and record a model
        // edit on the test.
        const QSignalBlocker block(FModelBox);
        FModelBox->clear();
        FModelBox->addItems(ModellCaptions());
        // The model's integer value is used as the row, so the captions must be listed in model
        // order. With no test, -1 leaves the box empty.
        FModelBox->setCurrentIndex(test ? static_cast<int>(test->Model()) : -1);
    }
    {
        const QSignalBlocker block(FLoadUnitBox);
        // Each row carries its unit as integer data. The test's unit is found by that data, and a
        // unit not in the list gives -1, an empty box.
        QList<TUnitListEntry> entries;
        FillUnitList(loadUnits(), 1, entries);
        FLoadUnitBox->clear();
        for (const TUnitListEntry &e : entries)
            FLoadUnitBox->addItem(e.Text, static_cast<int>(e.Unit));
        FLoadUnitBox->setCurrentIndex(test ? FLoadUnitBox->findData(static_cast<int>(test->LoadUnit())) : -1);
    }
    FMainGrid->InitLangComponents();
    if (FDiagrams)
        FDiagrams->InitLangComponents();
    if (FComparison)
        FComparison->InitLangComponents();
}

void TFMain::LangChanged()
{
    FPersonPages->LangChanged();
}

void TFMain::InitTBList()
{
    // Row 0, "aus Test", carries no data. Each template row carries its file name, which
    // switchTest, planShown and planComboChanged look up with findData.
    MigrateTemplateLanguageFolders(TrainingPlansFolder());
    const QSignalBlocker block(FPlanBox);
    FPlanBox->clear();
    FPlanBox->addItem(Translate(QStringLiteral("aus Test"), QStringLiteral("FMain_FromTest")));
    // The templates by name; the file name travels with each entry.
    for (const QString &file : TemplateNames(TrainingPlansLangFolder()))
        FPlanBox->addItem(TemplateDisplayName(file), file);
    // Ends on "aus Test" without a signal, so the session's working plan is not changed here.
    FPlanBox->setCurrentIndex(0);
}

void TFMain::LoadAndSaveComps(bool Load)
{
    // Forwarded only when the diagrams exist; the same guard applies to the two header calls
    // below.
    if (FDiagrams)
        FDiagrams->LoadAndSaveComps(Load);
}

void TFMain::HeaderDiagrams(quint32 ForceLang)
{
    if (FDiagrams)
        FDiagrams->HeaderDiagrams(ForceLang);
}

void TFMain::DrawSetValues(quint32 Lang)
{
    if (FDiagrams)
        FDiagrams->DrawSetValues(Lang);
}

void TFMain::LanguageSwitched()
{
    InitLangComponents();
    LoadAndSaveComps(true);
    ShowVersion();
    InitTBList();
    ShowTest();
}

void TFMain::HeaderMainGrid(quint32 ForceLang)
{
    FMainGrid->HeaderMainGrid(ForceLang);
}

// The language argument is ignored; the grid is filled from the active test and the framed column.
void TFMain::HeaderResultGrid(quint32)
{
    FResultGrid->Fill(ActTest(), FFramedResultColumn);
}

void TFMain::HeaderTBGrid(quint32)
{
    FTBGrid->Fill(ActTest(), FSession.TrainingPlan(), FOptions->RoundTBHRValue);
}

// ---------------------------------------------------------------- the one refresh

void TFMain::ShowTest()
{
    // The single full refresh of the window. The numbered steps run in order, and each later step
    // relies on the test already being set on the grid and evaluated.
    TTest *test = ActTest();
    const bool active = test != nullptr;

    // 1. What can be used without a test.
    for (QWidget *w : {static_cast<QWidget *>(FMainGrid), static_cast<QWidget *>(FTestBox),
                       static_cast<QWidget *>(FModelBox), static_cast<QWidget *>(FPlanBox),
                       static_cast<QWidget *>(FLoadUnitBox), static_cast<QWidget *>(FProfileButton)})
        w->setEnabled(active);
    for (QWidget *w : {static_cast<QWidget *>(FPersonPages), static_cast<QWidget *>(FResultGrid),
                       static_cast<QWidget *>(FComparisonGrid), static_cast<QWidget *>(FTBGrid),
                       static_cast<QWidget *>(FMainGrid), static_cast<QWidget *>(FTPGrid)})
        w->setVisible(active);

    // 2. Person fields, headers, load unit.
    FPersonPages->ShowHeader(test ? &test->Header() : nullptr, FOptions->WeightUnit, FOptions->HeightUnit);
    FPlanAthleteLabel->setText(test ? test->Header().Sportler : QString());
    // The grid must hold the test before its headers and its Fill below run.
    FMainGrid->SetTest(test);
    {
        // Silenced so that showing the test's unit does not start an ek_LoadUnit edit.
        const QSignalBlocker block(FLoadUnitBox);
        FLoadUnitBox->setCurrentIndex(test ? FLoadUnitBox->findData(static_cast<int>(test->LoadUnit())) : -1);
    }
    HeaderMainGrid(currentLanguage());

    // 3. The data-entry grid.
    FMainGrid->Fill();

    // 4.-5. Curves and, for a test with more than two main steps, the evaluation.
    if (test) {
        // Evaluation runs before the model box and the VO2max labels are set. The labels change
        // only for a test that TestIsEvaluable accepts.
        EvaluateTest(*test);
        {
            const QSignalBlocker block(FModelBox);
            FModelBox->setCurrentIndex(static_cast<int>(test->Model()));
        }
        if (TestIsEvaluable(*test)) {
            FVO2MaxLabel->setText(VO2max(*test, false));
            FVO2maxRelLabel->setText(VO2max(*test, true));
        }
    }

    // 6. Grids and diagrams.
    FillResultAndZoneGrids();
    FillCalendarGrid();
    FPlanPie->SetSlices(PlanPieSlices(FSession.TrainingPlan()));
    // Listeners of the session's notifier redraw only after the grids, calendar and pie are
    // filled.
    emit FSession.Notifier().ActiveTestShown();
    showMethods();

    ShowVersion();
}

// Returns whatever the grid's CommitEdits reports; most callers in this file ignore it.
bool TFMain::CommitGrid()
{
    return FMainGrid->CommitEdits();
}

void TFMain::detachGrid()
{
    // Tests are about to be deleted: nothing the grid does later (losing the focus while it
    // hides) may reach a test that is gone.
    CommitGrid();
    FMainGrid->SetTest(nullptr);
}

void TFMain::FillResultAndZoneGrids()
{
    HeaderResultGrid(currentLanguage());
    HeaderTBGrid(currentLanguage());
    // Each grid is fixed to its content height, so it is exactly as tall as its rows.
    FResultGrid->setFixedHeight(FResultGrid->ContentHeight());
    FTBGrid->setFixedHeight(FTBGrid->ContentHeight());
}

void TFMain::FillCalendarGrid()
{
    FTPGrid->Fill(ActTest(), FSession.TrainingPlan());
}

// The part of ShowTest that depends on the plan: the zone grid, calendar, pie and notification,
// with no evaluation of the test.
void TFMain::fillZoneDisplays()
{
    HeaderTBGrid(currentLanguage());
    FTBGrid->setFixedHeight(FTBGrid->ContentHeight());
    FillCalendarGrid();
    FPlanPie->SetSlices(PlanPieSlices(FSession.TrainingPlan()));
    emit FSession.Notifier().ActiveTestShown();
}

// ---------------------------------------------------------------- tests

void TFMain::rebuildTestBox(int Select)
{
    // The active index is set before the box is filled. Passing Count minus one selects the newest
    // test, and with no tests that is -1.
    FSession.SetActiveIndex(Select);
    FTestBox->SetItems(FSession.ItemTexts(), Select);
}

void TFMain::switchTest(int Index)
{
    // What is typed belongs to the test shown so far.
    CommitGrid();
    FSession.SetActiveIndex(Index);
    // A test without a plan of its own (a new one) shows the template last chosen.
    const TTest *test = ActTest();
    // Row 0 is "aus Test", so a template counts only from row 1. For example, a test with zero
    // zones and a saved template found at row 3 shows row 3 and loads that template, while a test
    // with its own zones shows row 0.
    const int last = FOptions->LastTrainPlan.isEmpty() ? -1 : FPlanBox->findData(FOptions->LastTrainPlan);
    const bool useTemplate = test && test->TrainingPlan().CountTB() == 0 && last > 0;
    {
        const QSignalBlocker block(FPlanBox);
        FPlanBox->setCurrentIndex(useTemplate ? last : 0);
    }
    // The template is read from the language folder of training plans, under the file name saved
    // in the options.
    if (useTemplate)
        FSession.UseTemplatePlan(TrainingPlansLangFolder() + FOptions->LastTrainPlan);
    else
        FSession.UsePlanFromTest();
    ShowTest();
}

void TFMain::NewEmptyTest(const QString &Name)
{
    CommitGrid();
    // detachGrid commits again and releases the test before the session may drop the untouched
    // start test.
    detachGrid(); // an untouched start test gives way
    FSession.NewEmptyTest(Name);
    rebuildTestBox(FSession.Tests().Count() - 1);
    switchTest(FSession.ActiveIndex());
}

QString TFMain::databaseFolder()
{
    // An empty database path falls back to the data folder. mkpath makes the folder, so the file
    // dialogs can start inside it.
    QString folder = FOptions->Databasepath;
    if (folder.isEmpty())
        folder = DataFolder();
    QDir().mkpath(folder);
    return folder;
}

void TFMain::showError(const QString &Message)
{
    Dialogs().MessageDlg(Message, mtError, mbOK, QString());
}

void TFMain::OpenTests()
{
    CommitGrid();
    OpenTestFiles(chooseTestFiles(databaseFolder()));
}

void TFMain::OpenTestFiles(const QStringList &Files)
{
    QStringList errors;
    // An empty list, as from a cancelled dialog, opens nothing. The box is still rebuilt and the
    // last test selected.
    if (!Files.isEmpty()) {
        detachGrid(); // an untouched start test gives way
        FSession.OpenTests(Files, &errors, progress());
        progress()->Finish();
    }
    // The newest test becomes active, and switchTest applies its plan choice and shows it.
    rebuildTestBox(FSession.Tests().Count() - 1);
    switchTest(FSession.ActiveIndex());
    if (!errors.isEmpty())
        showError(errors.join(QLatin1Char('\n')));
}

void TFMain::RestoreTests(const std::vector<TRecoveredTest> &Entries)
{
    QStringList errors;
    detachGrid(); // an untouched start test gives way
    FSession.RestoreTests(Entries, &errors);
    rebuildTestBox(FSession.Tests().Count() - 1);
    switchTest(FSession.ActiveIndex());
    if (!errors.isEmpty())
        showError(errors.join(QLatin1Char('\n')));
}

void TFMain::SaveTest()
{
    CommitGrid();
    if (!ActTest())
        return;
    const QString folder = QDir::cleanPath(databaseFolder());
    // The program asks before overwriting (below), so the dialog does not ask as well.
    QString name = Dialogs().SaveFileName(
        this, Translate(QStringLiteral("Test speichern"), QStringLiteral("FMain_SaveTest")),
        FSession.ProposedSaveName(folder),
        Translate(QStringLiteral("Testdaten"), QStringLiteral("FMain_TestData")) + QStringLiteral(" (*.itf)|*.itf"),
        false);
    if (name.isEmpty())
        return;
    // The extension is added only when there is none: "Mueller" becomes "Mueller.itf", while
    // "Mueller.v2" stays as it is because its suffix is "v2".
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".itf");
    // The name is set and the box rebuilt before any question, so the entry already shows the new
    // file name.
    FSession.SetActiveFileName(name);
    rebuildTestBox(FSession.ActiveIndex());
    // A file changed elsewhere since it was read gets its own question instead of the usual one.
    if (FSession.ActiveChangedOnDisk()) {
        // Reload reads the file again and shows it, then returns. Any choice other than Overwrite
        // returns without saving. Overwrite marks the changes elsewhere as overwritten and saves
        // without the usual question.
        const TConflictChoice choice = AskAboutChangedFile(name);
        if (choice == cc_Reload) {
            QString error;
            if (!FSession.ReloadActiveTest(&error))
                showError(error);
            ShowTest();
        }
        if (choice != cc_Overwrite)
            return;
        FSession.OverwriteActiveChanges();
    } else if (QFileInfo::exists(name) &&
               Dialogs().MessageDlg(Translate(QStringLiteral("Die Datei ist bereits vorhanden. Wollen Sie den Test "
                                                             "wirklich überschreiben ?"),
                                              QStringLiteral("FMain_OverwriteTest")),
                                    mtWarning, mbYesNo, QString()) != mrYes)
        return;
    // A failed save without an error text shows at least the file path in native separators.
    QString error;
    const bool saved = FSession.SaveActiveTest(progress(), &error);
    progress()->Finish();
    if (!saved)
        showError(error.isEmpty() ? QDir::toNativeSeparators(name) : error);
    ShowVersion();
}

bool TFMain::SaveQuestion()
{
    CommitGrid();
    // True means the caller may go on: either no question was needed or the answer allows it.
    if (!FSession.NeedsSaveQuestion())
        return true;
    return askToSaveActive();
}

bool TFMain::SaveChangedTests()
{
    CommitGrid();
    // One question per changed test, each shown while it is asked about.
    for (const int index : FSession.ChangedTests()) {
        if (index != FSession.ActiveIndex()) {
            rebuildTestBox(index);
            switchTest(index);
        }
        // A stop from any test returns false, so closing the window is cancelled.
        if (!askToSaveActive())
            return false;
    }
    return true;
}

bool TFMain::askToSaveActive()
{
    const QString name = FSession.ItemTexts().value(FSession.ActiveIndex());
    const int result =
        Dialogs().MessageDlg(Translate(QStringLiteral("Aktuellen Test vor dem Verlassen noch speichern?"),
                                       QStringLiteral("FMain_SaveTestQuestion")) +
                                 QStringLiteral("\n\n") + name,
                             mtWarning, mbYesNoCancel, TTestSession::ProductCaption());
    // Yes and No map directly; any other result, such as Cancel or closing the dialog, counts as
    // sa_Cancel.
    const TSaveAnswer answer = result == mrYes ? sa_Yes : result == mrNo ? sa_No : sa_Cancel;
    // The session decides how an answer continues. In the la_SaveAndStop case, SaveTest runs,
    // including its file dialog, and the caller is still told to stop.
    switch (TTestSession::LeaveAfterAnswer(answer)) {
    case la_Proceed:
        return true;
    case la_SaveAndStop:
        SaveTest();
        return false;
    case la_Stop:
        break;
    }
    return false;
}

void TFMain::CloseTest()
{
    if (!SaveQuestion())
        return;
    // The grid lets go of the test before the session deletes it.
    detachGrid();
    FSession.CloseActiveTest();
    rebuildTestBox(FSession.Tests().Count() - 1);
    switchTest(FSession.ActiveIndex());
}

void TFMain::RemoveTest(int Index)
{
    // The test is made active only when Items gives one. The question, and any save it leads to,
    // then concern that test; if the answer stops, the test stays open.
    if (FSession.Tests().Items(Index)) {
        // The question, and a save it leads to, concern the test taken out.
        FSession.SetActiveIndex(Index);
        if (SaveQuestion())
            FSession.CloseActiveTest();
    }
    // Whatever happened, the newest test becomes active and is shown.
    rebuildTestBox(FSession.Tests().Count() - 1);
    switchTest(FSession.ActiveIndex());
}

void TFMain::ReloadTest()
{
    CommitGrid();
    TTest *test = ActTest();
    // The question comes only for a test that has a file and is modified. An unsaved new test is
    // only shown again.
    if (test && !test->Filename().isEmpty() && test->Modified() &&
        Dialogs().MessageDlg(Translate(QStringLiteral("Die Änderungen an diesem Test sind noch nicht gespeichert. "
                                                      "Test trotzdem neu laden und die Änderungen verwerfen?"),
                                       QStringLiteral("FMain_ReloadDropsChanges")),
                             mtWarning, mbYesNo, TTestSession::ProductCaption()) != mrYes)
        return;
    QString error;
    // Reloading needs a file name; without one, only the refresh below runs.
    if (test && !test->Filename().isEmpty() && !FSession.ReloadActiveTest(&error))
        showError(error);
    ShowTest();
}

void TFMain::Help()
{
    // A PDF manual when one was put there, else the HTML manual that ships with the program.
    const QString base = ProgramFolder() + QStringLiteral("DOCS/Tervalo manual_") + CurrentLanguageExt();
    // The PDF is preferred. If neither file exists, the message names the HTML path, since that
    // was tried last.
    QString manual = base + QStringLiteral(".pdf");
    if (!QFileInfo::exists(manual))
        manual = base + QStringLiteral(".html");
    if (QFileInfo::exists(manual)) {
        OpenWithDesktopOrSay(manual);
        return;
    }
    Dialogs().MessageDlg(
        Translate(QStringLiteral("Das Handbuch wurde nicht gefunden:"), QStringLiteral("FMain_ManualMissing")) +
            QLatin1Char('\n') + QDir::toNativeSeparators(manual),
        mtInformation, mbOK, QString());
}

void TFMain::RunMenuAction(TMenuAction Action)
{
    CommitGrid();
    // ma_None, as from a menu closed without a choice, does nothing here; the views are still told
    // to redraw afterwards.
    switch (Action) {
    case ma_OpenTests:
        OpenTests();
        break;
    case ma_SaveTest:
        SaveTest();
        break;
    case ma_ReloadTest:
        ReloadTest();
        break;
    case ma_Print:
        printReport(*this);
        break;
    case ma_Options:
        ShowOptions();
        break;
    case ma_Help:
        Help();
        break;
    case ma_NewTest:
        NewTestForPerson();
        break;
    case ma_CloseTest:
        CloseTest();
        break;
    case ma_PrintChart:
        printChartPreview(*this);
        break;
    case ma_Update:
        ShowUpdateInfo();
        break;
    case ma_None:
        break;
    }
    // Whatever the command changed, the views draw again.
    emit FSession.Notifier().ActiveTestShown();
}

// ---------------------------------------------------------------- person fields and choices

void TFMain::personFieldsLeft()
{
    if (!ActTest())
        return;
    // The texts are read from the pages before the edit, so the lambda works on a fixed copy.
    const TPersonTexts texts = FPersonPages->Texts();
    FSession.Edit(ek_Person, [this, &texts](TTest &Test) {
        // The old test date is kept so that FollowTestDate can compare it with the date the texts
        // set.
        const double oldDate = Test.Header().Testdatum;
        ApplyPersonTexts(texts, Test, FOptions->WeightUnit, FOptions->HeightUnit);
        FSession.FollowTestDate(oldDate);
    });
}

void TFMain::Undo()
{
    // A pending cell is committed first, so it reaches the test before the undo step is taken.
    CommitGrid();
    FSession.Undo();
}

void TFMain::Redo()
{
    CommitGrid();
    FSession.Redo();
}

void TFMain::planShown()
{
    {
        // The box shows where the working plan comes from, also after an undo.
        const QSignalBlocker block(FPlanBox);
        // Row 0 when the working plan comes from the test; otherwise the row whose data equals the
        // plan file's bare name.
        const int index =
            FSession.PlanFromTest() ? 0 : FPlanBox->findData(QFileInfo(FSession.TrainingPlan().Filename()).fileName());
        // A plan file that is not in the list gives -1 and leaves the box unchanged.
        if (index >= 0)
            FPlanBox->setCurrentIndex(index);
    }
    fillZoneDisplays();
}

void TFMain::sportLeft()
{
    // The categories file depends on the current language extension.
    const QString file = SportCategoriesFile(CurrentLanguageExt());
    QStringList categories = LoadSportCategories(file);
    QString error;
    // The combo gets the new list only when AddSportCategory returns true. An error text can still
    // come with that and is shown after the file path.
    if (AddSportCategory(file, categories, FPersonPages->SportText(), &error)) {
        FPersonPages->SetSportCategories(categories);
        if (!error.isEmpty())
            showError(QDir::toNativeSeparators(file) + QStringLiteral(": ") + error);
    }
}

void TFMain::unitsChanged()
{
    // The units are program options, not test data, so no edit is made; the refresh shows the
    // values in the new units.
    FOptions->WeightUnit = FPersonPages->WeightUnit();
    FOptions->HeightUnit = FPersonPages->HeightUnit();
    ShowTest();
}

void TFMain::planComboChanged()
{
    CommitGrid();
    // Row 0 takes the test's own plan. Any other row reads its template from the language folder.
    if (FPlanBox->currentIndex() == 0) {
        FSession.UsePlanFromTest();
    } else {
        const QString file = FPlanBox->currentData().toString();
        QString error;
        const bool read = FSession.UseTemplatePlan(TrainingPlansLangFolder() + file, &error);
        // The choice is remembered even when reading fails, so switchTest offers it to the next
        // test without a plan.
        FOptions->LastTrainPlan = file;
        // The error is shown only for a non-empty file name.
        if (!read && !file.isEmpty())
            showError(error);
    }
    fillZoneDisplays();
}

void TFMain::modelComboChanged(int Index)
{
    CommitGrid();
    if (ActTest() && Index >= 0) {
        // The next new test starts with the model chosen last.
        FSession.SetNewTestModel(ModellFromInt(Index));
        // The row is the model's integer value. Edit returning false takes the branch that
        // refreshes and evaluates again.
        if (!FSession.Edit(ek_Model, [Index](TTest &Test) { ChooseModel(Test, ModellFromInt(Index)); }))
            ShowTest(); // the same model: evaluated again all the same
    }
}

void TFMain::loadUnitComboChanged(int Index)
{
    CommitGrid();
    if (ActTest() && Index >= 0) {
        // The row's data holds the unit as an integer, as filled by InitLangComponents.
        const TMeasUnit unit = MeasUnitFromInt(FLoadUnitBox->itemData(Index).toInt());
        FSession.Edit(ek_LoadUnit, [unit](TTest &Test) { Test.SetLoadUnit(unit); });
    }
}

// ---------------------------------------------------------------- closing and geometry

void TFMain::closeEvent(QCloseEvent *Event)
{
    // A stop from any save question ignores the close event, so the window stays open with all
    // tests.
    if (!SaveChangedTests()) {
        Event->ignore();
        return;
    }
    // Only after every question passed are the diagram components written, the options saved and
    // the form handed to FormWriteBack.
    LoadAndSaveComps(false);
    FOptions->Save();
    FormWriteBack(this);
    Event->accept();
}

bool TFMain::eventFilter(QObject *Object, QEvent *Event)
{
    // Only resizes of the main splitter are handled; every event still continues to the base
    // class.
    if (Object == FMainSplitter && Event->type() == QEvent::Resize) {
        // The left column keeps a third of the window on every resize; applied after the
        // splitter has distributed the new width itself.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The left width is a third of the window, not of the splitter.
                const int left = width() / 3;
                // For example, with the window at 1200, the splitter at 1190 and a 5-pixel handle,
                // the left pane gets 400 and the right 785. max keeps the right pane at no less
                // than 1.
                FMainSplitter->setSizes(
                    {left, std::max(1, FMainSplitter->width() - left - FMainSplitter->handleWidth())});
            },
            Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(Object, Event);
}
