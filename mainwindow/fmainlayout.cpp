// SPDX-License-Identifier: GPL-3.0-or-later
// The widgets of the main window and where they sit. Behaviour is in fmain.cpp.
#include "mainwindow/fmain.h"

#include "diagrams/piechart.h"
#include "frame/chartids.h"
#include "frame/ui/named.h"
#include "mainwindow/personpages.h"
#include "mainwindow/resultgrid.h"
#include "mainwindow/schedulegrid.h"
#include "mainwindow/stepgrid.h"
#include "mainwindow/tablegrid.h"
#include "mainwindow/testbox.h"
#include "mainwindow/zonegrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Makes a push button whose objectName is Name. SP_CustomBase is the default Icon and means "no
// icon": "Profil" gets none, the recalculate button gets SP_BrowserReload. Auto-default is
// switched off, so the button never becomes the default button that Enter presses.
QPushButton *button(QWidget *Parent, const char *Name, const QString &Caption,
                    QStyle::StandardPixmap Icon = QStyle::SP_CustomBase)
{
    auto *b = Named(new QPushButton(Caption, Parent), Name);
    if (Icon != QStyle::SP_CustomBase)
        b->setIcon(Parent->style()->standardIcon(Icon));
    b->setAutoDefault(false);
    return b;
}

// A title bar above a grid: a bold caption and the controls that belong to it.
QFrame *sectionHeader(QWidget *Parent, const char *Name, const char *LabelName, const QString &Title, QHBoxLayout *&Row)
{
    // Row is an out parameter. The caller appends its own controls to it after the stretch, so
    // they sit at the right end of the bar and the caption stays at the left. The "section" and
    // "sectionTitle" properties are what the style sheet's [section="true"] and
    // [sectionTitle="true"] selectors match.
    auto *frame = Named(new QFrame(Parent), Name);
    frame->setProperty("section", true);
    Row = new QHBoxLayout(frame);
    Row->setContentsMargins(8, 3, 6, 3);
    Row->setSpacing(6);
    auto *title = Named(new QLabel(Title, frame), LabelName);
    title->setProperty("sectionTitle", true);
    Row->addWidget(title);
    Row->addStretch(1);
    return frame;
}

// An empty page for a diagram that plugs in later.
QWidget *chartPlaceholder(QWidget *Parent, QLatin1String Name)
{
    // The zero margins let a chart added later fill the whole page. The "chartArea" property gives
    // it the white background from the style sheet. The placeholder stays empty until a diagram
    // puts its chart into this layout.
    auto *w = Named(new QWidget(Parent), Name.data());
    w->setProperty("chartArea", true);
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    return w;
}

// Styles by dynamic property (section, sectionTitle, chartArea) as well as by objectName. A
// property selector only matches widgets that have the property set at the time the style is
// applied.
const char *kStyleSheet = R"(
QMainWindow, QWidget#FBackpanel { background: #f3f5f8; }
QFrame[section="true"] { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3e9f0, stop:1 #d5dde7);
    border: 1px solid #c3ccd7; border-radius: 3px; }
QLabel[sectionTitle="true"] { font-weight: bold; color: #24415f; }
QWidget[chartArea="true"] { background: white; }
QTabWidget::pane { border: 1px solid #c3ccd7; background: white; top: -1px; }
QTabBar::tab { background: #e6ebf1; border: 1px solid #c3ccd7; padding: 4px 8px; margin-right: 1px;
    border-top-left-radius: 3px; border-top-right-radius: 3px; }
QTabBar::tab:selected { background: white; border-bottom-color: white; }
QTabBar::tab:!selected { margin-top: 2px; }
QWidget#Panel6, QWidget#sPanel1, QWidget#sPanel2 { background: transparent; }
QPushButton { padding: 3px 10px; }
QTabWidget#FPersonPages QTabBar::tab { padding: 4px 5px; }
)";

} // namespace

void TFMain::createWidgets()
{
    // Set on the main window, so it cascades to every child widget made below and to any widget
    // added under the window later.
    setStyleSheet(QString::fromLatin1(kStyleSheet));
    // Non-collapsible children mean neither the left column nor the pages can be dragged down to
    // zero width. The installed filter routes the splitter's events through this window's
    // eventFilter.
    FMainSplitter = Named(new QSplitter(Qt::Horizontal, this), "sSplitter1");
    FMainSplitter->setChildrenCollapsible(false);
    FMainSplitter->setHandleWidth(5);
    FMainSplitter->installEventFilter(this);
    FMainSplitter->addWidget(createLeftColumn());

    // The tab indexes follow the order of these addTab calls: 0 evaluation, 1 calendar, 2
    // comparison, 3 methods.
    FMainPages = Named(new QTabWidget(FMainSplitter), "PageControl1");
    FMainPages->addTab(createEvaluationPage(), QStringLiteral("Einzelauswertung"));
    FMainPages->addTab(createCalendarPage(), QStringLiteral("Trainingskalender"));
    FMainPages->addTab(createComparisonPage(), QStringLiteral("Testvergleiche"));
    FMainPages->addTab(createMethodsPage(), QStringLiteral("Weitere Methoden"));
    FMainPages->setMinimumWidth(400);
    FMainSplitter->addWidget(FMainPages);
    // Index 1 is FMainPages. When the window grows, the extra width goes to the pages and the left
    // column keeps its size.
    FMainSplitter->setStretchFactor(1, 1);
    setCentralWidget(FMainSplitter);

    setStatusBar(Named(new QStatusBar(this), "StatusBar1"));
    // Single shot with a 1000 ms interval: each start() fires once, a second later, which matches
    // the menu shown a second after the window first appears.
    FMenuTimer = Named(new QTimer(this), "Timer3");
    FMenuTimer->setInterval(1000);
    FMenuTimer->setSingleShot(true);
}

QWidget *TFMain::createLeftColumn()
{
    FBackpanel = Named(new QWidget(this), "Backpanel");
    auto *column = new QVBoxLayout(FBackpanel);
    column->setContentsMargins(6, 6, 2, 6);
    column->setSpacing(6);

    // The loaded tests and the menu.
    auto *panel6 = Named(new QWidget(FBackpanel), "Panel6");
    auto *top = new QHBoxLayout(panel6);
    top->setContentsMargins(0, 0, 0, 0);
    FTestBox = Named(new TTestBox(panel6), "cbTestSelect");
    // The tag 777 is the same mark Label18 carries in createCalendarPage, where the code says it
    // is never translated. The box shows test names rather than fixed captions.
    FTestBox->setProperty("tag", 777);
    // With CustomContextMenu, a right click only emits customContextMenuRequested, so the popup
    // made next must be opened by a connected slot. The popup is a child of the test box and is
    // destroyed with it.
    FTestBox->setContextMenuPolicy(Qt::CustomContextMenu);
    FTestBoxPopup = Named(new QMenu(FTestBox), "PopupMenu2");
    // The popup's actions are only named here; whoever wires them finds them by these objectNames.
    Named(FTestBoxPopup->addAction(QStringLiteral("Test neu anlegen")), "Testneuanlegen1");
    Named(FTestBoxPopup->addAction(QStringLiteral("Test laden")), "Testladen1");
    Named(FTestBoxPopup->addAction(QStringLiteral("Test schliessen")), "Testschliessen1");
    FMenuButton = button(panel6, "sBitBtn1", QStringLiteral("Menü"), QStyle::SP_FileDialogListView);
    top->addWidget(FTestBox, 1);
    top->addWidget(FMenuButton);
    column->addWidget(panel6);

    FPersonPages = new TPersonPages(FBackpanel);
    // The fixed height leaves all the remaining height to the entry pages, which are added with
    // stretch 1.
    FPersonPages->setFixedHeight(200);
    column->addWidget(FPersonPages);

    // Data entry.
    FEntryPages = Named(new QTabWidget(FBackpanel), "PageControl4");
    auto *entry = Named(new QWidget(FEntryPages), "TabSheet5");
    auto *entryLayout = new QVBoxLayout(entry);
    entryLayout->setContentsMargins(4, 4, 4, 4);
    entryLayout->setSpacing(4);
    auto *sPanel1 = Named(new QWidget(entry), "sPanel1");
    auto *tools = new QHBoxLayout(sPanel1);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(4);
    tools->addWidget(Named(new QLabel(QStringLiteral("Lasteinheit"), sPanel1), "Label11"));
    FLoadUnitBox = Named(new QComboBox(sPanel1), "cbLoadUnit");
    FLoadUnitBox->setMinimumWidth(80);
    tools->addWidget(FLoadUnitBox);
    tools->addStretch(1);
    FProfileButton = button(sPanel1, "BitBtn7", QStringLiteral("Profil"));
    FImportButton = button(sPanel1, "bnGetExtData", QStringLiteral("Importieren"));
    FApplyRawDataButton = button(sPanel1, "sBitBtn3", QStringLiteral("auf Stufen anwenden"));
    tools->addWidget(FProfileButton);
    tools->addWidget(FImportButton);
    tools->addWidget(FApplyRawDataButton);
    entryLayout->addWidget(sPanel1);
    FMainGrid = new TStepGrid(entry);
    entryLayout->addWidget(FMainGrid, 1);
    FEntryPages->addTab(entry, QStringLiteral("Dateneingabe"));
    column->addWidget(FEntryPages, 1);

    // Bottom bar.
    auto *sPanel2 = Named(new QWidget(FBackpanel), "sPanel2");
    auto *bottom = new QHBoxLayout(sPanel2);
    bottom->setContentsMargins(0, 0, 0, 0);
    FVO2MaxLabel = Named(new QLabel(sPanel2), "VO2MaxLabel");
    FVO2maxRelLabel = Named(new QLabel(sPanel2), "VO2maxRelLabel");
    // Both VO2max labels start hidden, so they take no room in the bottom bar until something
    // shows them.
    FVO2MaxLabel->hide();
    FVO2maxRelLabel->hide();
    FSaveButton = button(sPanel2, "btnSave", QStringLiteral("Speichern"), QStyle::SP_DialogSaveButton);
    FHelpButton = button(sPanel2, "btnHelp", QStringLiteral("Hilfe"), QStyle::SP_DialogHelpButton);
    FPrintButton = button(sPanel2, "btnPrint", QStringLiteral("Drucken"));
    bottom->addWidget(FVO2MaxLabel);
    bottom->addWidget(FVO2maxRelLabel);
    // The stretch pushes the buttons to the right edge. They are laid out as save, print, help,
    // which is not the order they are created in.
    bottom->addStretch(1);
    bottom->addWidget(FSaveButton);
    bottom->addWidget(FPrintButton);
    bottom->addWidget(FHelpButton);
    column->addWidget(sPanel2);
    return FBackpanel;
}

QWidget *TFMain::createEvaluationPage()
{
    auto *page = Named(new QWidget(this), "TabSheet6");
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(5);

    FDiagramTabs = Named(new QTabWidget(page), "FTBControl");
    FLactatePage = chartPlaceholder(FDiagramTabs, ChartIdLactate);
    FCpetPage = chartPlaceholder(FDiagramTabs, ChartIdCpet);
    FLoadPage = chartPlaceholder(FDiagramTabs, ChartIdLoad);
    FAssessmentPage = chartPlaceholder(FDiagramTabs, ChartIdAssessment);
    FDiagramTabs->addTab(FLactatePage, QStringLiteral("Laktatdiagnostik"));
    FDiagramTabs->addTab(FCpetPage, QStringLiteral("CPET-Diagnostik"));
    FDiagramTabs->addTab(FLoadPage, QStringLiteral("Lastdarstellung"));
    FDiagramTabs->addTab(FAssessmentPage, QStringLiteral("Bewertung"));
    // Hides index 1, the CPET page, but keeps it in the tab widget, so FCpetPage still exists for
    // the diagrams to build into.
    FDiagramTabs->setTabVisible(1, false);
    // The pages' panels (also of the hidden CPET page) must not dictate the column split.
    FDiagramTabs->setMinimumWidth(300);
    layout->addWidget(FDiagramTabs, 1);

    // One row pointer serves both section headers: each sectionHeader call points it at the new
    // header's layout before the controls are added.
    QHBoxLayout *row = nullptr;
    layout->addWidget(sectionHeader(page, "sPanel8", "Label21", QStringLiteral("Schwellenwerte"), row));
    row->addWidget(Named(new QLabel(QStringLiteral("IANS Modell:"), page), "Label22"));
    FModelBox = Named(new QComboBox(page), "ComboBox3");
    FModelBox->setMinimumWidth(190);
    row->addWidget(FModelBox);
    // An empty caption makes this an icon-only button.
    FRecalculateButton = button(page, "sBitBtn7", QString(), QStyle::SP_BrowserReload);
    row->addWidget(FRecalculateButton);
    FVentThresholdsBox = Named(new QCheckBox(QStringLiteral("vent. Schwellen"), page), "cbShowthresh");
    row->addWidget(FVentThresholdsBox);
    FResultGrid = new TResultGrid(page);
    layout->addWidget(FResultGrid);

    layout->addWidget(sectionHeader(page, "sPanel9", "Label23", QStringLiteral("Trainingsbereiche"), row));
    row->addWidget(Named(new QLabel(QStringLiteral("Vorlage:"), page), "Label24"));
    FPlanBox = Named(new QComboBox(page), "CBTBBox");
    FPlanBox->setMinimumWidth(190);
    row->addWidget(FPlanBox);
    FEditPlanButton = button(page, "BitBtn2", QStringLiteral("Trainingsplan bearbeiten"));
    row->addWidget(FEditPlanButton);
    FTBGrid = new TZoneGrid(page);
    layout->addWidget(FTBGrid);
    return page;
}

QWidget *TFMain::createCalendarPage()
{
    auto *page = Named(new QWidget(this), "TabSheet7");
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(5);
    QHBoxLayout *row = nullptr;
    // The title is left empty and its label is fetched back by the name "Label18". findChild
    // searches the frame's children recursively, and sectionHeader parents the label to the frame,
    // so the lookup finds it.
    QFrame *header = sectionHeader(page, "sPanel10", "Label18", QString(), row);
    FPlanAthleteLabel = header->findChild<QLabel *>(QStringLiteral("Label18"));
    FPlanAthleteLabel->setProperty("tag", 777); // shows the athlete's name: never translated
    FEditCalendarButton = button(page, "BitBtn3", QStringLiteral("Bearbeiten"));
    FPrintPlanButton = button(page, "sBitBtn5", QStringLiteral("Trainingsplan drucken"));
    row->addWidget(FEditCalendarButton);
    row->addWidget(FPrintPlanButton);
    layout->addWidget(header);
    auto *split = Named(new QSplitter(Qt::Vertical, page), "sSplitter2");
    // With stretch factors 3 and 2, extra height is shared roughly 3:2: of 100 spare pixels the
    // schedule grid gets about 60 and the pie chart about 40.
    FTPGrid = new TScheduleGrid(split);
    FPlanPie = new TPieChart(split);
    split->addWidget(FTPGrid);
    split->addWidget(FPlanPie);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    return page;
}

QWidget *TFMain::createComparisonPage()
{
    auto *page = Named(new QWidget(this), "TabSheet8");
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    FComparisonSheet = chartPlaceholder(page, ChartIdComparison);
    // The chart sheet and the grid share the page's height roughly 3:1 through the stretch factors
    // given to addWidget below.
    FComparisonGrid = Named(new TTableGrid(TTableGrid::cs_ColorBar, page), "QuerGrid");
    layout->addWidget(FComparisonSheet, 3);
    layout->addWidget(FComparisonGrid, 1);
    return page;
}
