// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the loaded tests with the person pages and the data-entry grid on the left,
// the evaluation (diagrams, result and zone grids), the training calendar and the comparison on
// the right. It holds widgets and wiring; the test session and every rule live in the core.
#include "evaluation/resulttable.h"
#include "frame/compsettings.h"
#include "mainwindow/menuaction.h"
#include "model/testsession.h"

#include <QMainWindow>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
struct TOptions;
class TComparisonView;
class TDiagrams;
class TDiskWatch;
class TFMenue;
class TFOptionen;
class TFPersonSelection;
class TFProgressform;
class TFProtokoll;
class TFTBEditor;
class TFTestSelection;
class TPersonPages;
class TReadOnlyBar;
struct TRecoveredTest;
class TPieChart;
class TResultGrid;
class TScheduleGrid;
class TStepGrid;
class TTableGrid;
class TTestBox;
class TZoneGrid;

class TMethodsPage;

class TFMain : public QMainWindow
{
    Q_OBJECT
public:
    // FormCreate. Without the "Profiles" folder it reports an incomplete installation and
    // Installed() is false: the program ends.
    explicit TFMain(QWidget *Parent = nullptr);
    ~TFMain() override;
    bool Installed() const { return FInstalled; }

    TTestSession &Session() { return FSession; }
    TTest *ActTest() const { return FSession.ActTest(); }
    TOptions &Options();

    // The one refresh after every change of the active test.
    void ShowTest();
    void ShowVersion();
    void InitTBList();
    void InitLangComponents();
    void LangChanged();
    void LoadAndSaveComps(bool Load);
    void HeaderMainGrid(quint32 ForceLang);
    void HeaderResultGrid(quint32 ForceLang);
    void HeaderTBGrid(quint32 ForceLang);
    // Axis titles and the assessment bars of the diagrams (the report calls them in its language).
    void HeaderDiagrams(quint32 ForceLang);
    void DrawSetValues(quint32 Lang);
    // The result and zone grids alone, as a threshold drag needs them live.
    void FillResultAndZoneGrids();
    // Language switch requested by the menu: refills every language-dependent text.
    void LanguageSwitched();

    // Actions of the menu, the test box popup and the buttons.
    void NewEmptyTest(const QString &Name = QString());
    void OpenTests();
    void SaveTest();
    // The question before leaving the active test, asked when it has unsaved changes: true
    // when the caller may go on.
    bool SaveQuestion();
    // Before the window closes: one question for each test with unsaved changes, each shown
    // while it is asked about. True when the window may close.
    bool SaveChangedTests();
    // Puts what is being typed in the data-entry grid into the active test. Every action that
    // reads or changes the test runs it first. True when the test changed.
    bool CommitGrid();
    void CloseTest();
    // Ctrl+Z / Ctrl+Shift+Z (Ctrl+Y): takes back or does again the active test's last change.
    void Undo();
    void Redo();
    // Takes the test at Index out of the list after the save question about it, as the
    // comparison's popup does; the last test is active afterwards in every case.
    void RemoveTest(int Index);
    void ReloadTest();
    // Takes in the open tests' files changed elsewhere (diskwatch.cpp): tests without unsaved
    // changes are read again and shown, the comparison names what was kept or is gone. True
    // when the active test is to be looked at again once the user stops typing.
    bool TakeDiskChanges();
    // The files that changed elsewhere but could not be read again, at the last look.
    const QStringList &DiskErrors() const { return FDiskErrors; }
    void Help();
    // A command of the menu window.
    void RunMenuAction(TMenuAction Action);
    // Opens Files (a test named on the command line).
    void OpenTestFiles(const QStringList &Files);
    // Brings back the tests a crashed program left (crashrecovery.cpp asks first).
    void RestoreTests(const std::vector<TRecoveredTest> &Entries);
    // The menu window, modal: the command chosen, ma_None for none.
    TMenuAction ShowMenu();
    // "Neuer Test": the person selection, a new test with that person's header, its profile.
    void NewTestForPerson();
    // "Profil": the step-profile window lays out the steps of the active test.
    void ProfileAction();
    void ShowOptions();
    void ShowUpdateInfo();
    // The program shows the menu window a second after the main window first appears.
    void SetMenuAtStart(bool On) { FMenuAtStart = On; }

    // "Trainingsplan bearbeiten" / "Bearbeiten": the plan editor on the working plan, then the
    // offer to keep the plan as a template (planediting.cpp).
    void EditPlan();
    void SavePlanAsTemplate();
    TFTBEditor *TBEditor();

    // The command line given to the program (without the program name and --home).
    void SetCommandLine(const QStringList &Arguments) { FArguments = Arguments; }

    // Windows from other libraries plug in here; while a hook is empty its button stays hidden.
    // The views follow the session's notifier (Session().Notifier()) instead.
    std::function<TMenuAction()> MenuWindow;                                  // modal, returns the command chosen
    std::function<bool(TTest &, const QString &, QString *Error)> CpetImport; // command-line CPET import

    // What the views attached to the window (diagrams, comparison, device windows) work with.
    // Everything else is found by its objectName.
    TDiagrams *Diagrams() const { return FDiagrams; }
    TComparisonView *Comparison() const { return FComparison; }
    TCompSettings &CompSettings() { return FCompSettings; }
    TStepGrid *MainGrid() const { return FMainGrid; }
    QTabWidget *MainPages() const { return FMainPages; }
    QPushButton *ImportButton() const { return FImportButton; }
    QPushButton *ApplyRawDataButton() const { return FApplyRawDataButton; }
    // The load diagram draws the ventilatory thresholds while the hidden "vent. Schwellen" box
    // is checked.
    bool VentThresholdsShown() const { return FVentThresholdsShown; }
    // The result-grid column framed while a threshold line is dragged (ThresholdResultColumn),
    // rc_None for none.
    int FramedResultColumn() const { return FFramedResultColumn; }
    void SetFramedResultColumn(int Column) { FFramedResultColumn = Column; }
    // The training calendar of the active test and the plan.
    void FillCalendarGrid();

protected:
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    bool eventFilter(QObject *Object, QEvent *Event) override;

private:
    void createWidgets();
    QWidget *createLeftColumn();
    QWidget *createEvaluationPage();
    QWidget *createCalendarPage();
    QWidget *createComparisonPage();
    // The page of the literature methods (fmainmethods.cpp).
    QWidget *createMethodsPage();
    void showMethods();
    void showIANSInterval(); // the band of the IANS interval on the lactate diagram
    void takeOverMethodAsIANS(const QString &Method, double Load);
    void connectSignals();
    void formShow();
    void setHints();

    void rebuildTestBox(int Select);
    void detachGrid();
    bool askToSaveActive();
    void switchTest(int Index);
    void personFieldsLeft();
    void sportLeft();
    void unitsChanged();
    void planComboChanged();
    // The working plan changed (an edit, its undo): the box and the plan's views follow.
    void planShown();
    void modelComboChanged(int Index);
    void loadUnitComboChanged(int Index);
    void fillZoneDisplays();
    void fillMainGrid();
    QString databaseFolder();
    void showError(const QString &Message);
    // The windows behind the menu, the selections and the profile button (fmainfront.cpp).
    void createFrontWindows();
    QStringList chooseTestFiles(const QString &Folder);
    TFProgressform *progress();

    bool FMenuAtStart = false;
    bool FVentThresholdsShown = false;
    int FFramedResultColumn = rc_None;
    TCompSettings FCompSettings;
    TDiagrams *FDiagrams = nullptr;
    TMethodsPage *FMethodsPage = nullptr;
    TComparisonView *FComparison = nullptr;

    // Widgets. The objectName of each is its component name (set where it is made): the
    // translation files and the tests find it by that name.
    QWidget *FBackpanel = nullptr;
    TTestBox *FTestBox = nullptr;
    TReadOnlyBar *FReadOnlyBar = nullptr;
    QMenu *FTestBoxPopup = nullptr;
    QPushButton *FMenuButton = nullptr;
    TPersonPages *FPersonPages = nullptr;
    QTabWidget *FEntryPages = nullptr;
    QComboBox *FLoadUnitBox = nullptr;
    QPushButton *FProfileButton = nullptr;
    QPushButton *FImportButton = nullptr;
    QPushButton *FApplyRawDataButton = nullptr;
    TStepGrid *FMainGrid = nullptr;
    QLabel *FVO2MaxLabel = nullptr;
    QLabel *FVO2maxRelLabel = nullptr;
    QPushButton *FSaveButton = nullptr;
    QPushButton *FHelpButton = nullptr;
    QPushButton *FPrintButton = nullptr;
    QSplitter *FMainSplitter = nullptr;
    QTabWidget *FMainPages = nullptr;
    // The diagram pages; the diagrams build their charts into them.
    QTabWidget *FDiagramTabs = nullptr;
    QWidget *FLactatePage = nullptr;
    QWidget *FCpetPage = nullptr;
    QWidget *FLoadPage = nullptr;
    QWidget *FAssessmentPage = nullptr;
    QComboBox *FModelBox = nullptr;
    QPushButton *FRecalculateButton = nullptr;
    QCheckBox *FVentThresholdsBox = nullptr;
    TResultGrid *FResultGrid = nullptr;
    QComboBox *FPlanBox = nullptr;
    QPushButton *FEditPlanButton = nullptr;
    TZoneGrid *FTBGrid = nullptr;
    QLabel *FPlanAthleteLabel = nullptr;
    QPushButton *FEditCalendarButton = nullptr;
    QPushButton *FPrintPlanButton = nullptr;
    TScheduleGrid *FTPGrid = nullptr;
    TPieChart *FPlanPie = nullptr;
    // The comparison page's chart sheet and grid, filled by the comparison view.
    QWidget *FComparisonSheet = nullptr;
    TTableGrid *FComparisonGrid = nullptr;
    QTimer *FMenuTimer = nullptr;

    TTestSession FSession;
    std::unique_ptr<TOptions> FOptions;
    TFTBEditor *FTBEditor = nullptr;
    QString FOpenDialogDir;
    QStringList FArguments;
    bool FInstalled = true;
    bool FShown = false;
    TFMenue *FMenue = nullptr;
    TFTestSelection *FTestSelection = nullptr;
    TFPersonSelection *FPersonSelection = nullptr;
    TFProtokoll *FProtokoll = nullptr;
    TFOptionen *FOptionen = nullptr;
    TFProgressform *FProgress = nullptr;
    TDiskWatch *FDiskWatch = nullptr;
    QStringList FDiskErrors;
};
