// SPDX-License-Identifier: GPL-3.0-or-later
// The widgets of the main window and where they sit. Behaviour is in fmain.cpp.
#include "mainwindow/fmain.h"

#include "mainwindow/personpages.h"
#include "mainwindow/piechart.h"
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

template <typename T> T *named(T *Widget, const char *Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

QPushButton *button(QWidget *Parent, const char *Name, const QString &Caption,
                    QStyle::StandardPixmap Icon = QStyle::SP_CustomBase)
{
    auto *b = named(new QPushButton(Caption, Parent), Name);
    if (Icon != QStyle::SP_CustomBase)
        b->setIcon(Parent->style()->standardIcon(Icon));
    b->setAutoDefault(false);
    return b;
}

// A title bar above a grid: a bold caption and the controls that belong to it.
QFrame *sectionHeader(QWidget *Parent, const char *Name, const char *LabelName, const QString &Title, QHBoxLayout *&Row)
{
    auto *frame = named(new QFrame(Parent), Name);
    frame->setProperty("section", true);
    Row = new QHBoxLayout(frame);
    Row->setContentsMargins(8, 3, 6, 3);
    Row->setSpacing(6);
    auto *title = named(new QLabel(Title, frame), LabelName);
    title->setProperty("sectionTitle", true);
    Row->addWidget(title);
    Row->addStretch(1);
    return frame;
}

// An empty page for a diagram that plugs in later.
QWidget *chartPlaceholder(QWidget *Parent, const char *Name)
{
    auto *w = named(new QWidget(Parent), Name);
    w->setProperty("chartArea", true);
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    return w;
}

const char *kStyleSheet = R"(
QMainWindow, QWidget#Backpanel { background: #f3f5f8; }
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
QTabWidget#PersonPages QTabBar::tab { padding: 4px 5px; }
)";

} // namespace

void TFMain::createWidgets()
{
    setStyleSheet(QString::fromLatin1(kStyleSheet));
    MainSplitter = named(new QSplitter(Qt::Horizontal, this), "sSplitter1");
    MainSplitter->setChildrenCollapsible(false);
    MainSplitter->setHandleWidth(5);
    MainSplitter->installEventFilter(this);
    MainSplitter->addWidget(createLeftColumn());

    MainPages = named(new QTabWidget(MainSplitter), "PageControl1");
    MainPages->addTab(createEvaluationPage(), QStringLiteral("Einzelauswertung"));
    MainPages->addTab(createCalendarPage(), QStringLiteral("Trainingskalender"));
    MainPages->addTab(createComparisonPage(), QStringLiteral("Testvergleiche"));
    MainPages->addTab(createMethodsPage(), QStringLiteral("Weitere Methoden"));
    MainPages->setMinimumWidth(400);
    MainSplitter->addWidget(MainPages);
    MainSplitter->setStretchFactor(1, 1);
    setCentralWidget(MainSplitter);

    setStatusBar(named(new QStatusBar(this), "StatusBar1"));
    MenuTimer = named(new QTimer(this), "Timer3");
    MenuTimer->setInterval(1000);
    MenuTimer->setSingleShot(true);
}

QWidget *TFMain::createLeftColumn()
{
    Backpanel = named(new QWidget(this), "Backpanel");
    auto *column = new QVBoxLayout(Backpanel);
    column->setContentsMargins(6, 6, 2, 6);
    column->setSpacing(6);

    // The loaded tests and the menu.
    auto *panel6 = named(new QWidget(Backpanel), "Panel6");
    auto *top = new QHBoxLayout(panel6);
    top->setContentsMargins(0, 0, 0, 0);
    cbTestSelect = named(new TTestBox(panel6), "cbTestSelect");
    cbTestSelect->setProperty("tag", 777);
    cbTestSelect->setContextMenuPolicy(Qt::CustomContextMenu);
    TestBoxPopup = named(new QMenu(cbTestSelect), "PopupMenu2");
    named(TestBoxPopup->addAction(QStringLiteral("Test neu anlegen")), "Testneuanlegen1");
    named(TestBoxPopup->addAction(QStringLiteral("Test laden")), "Testladen1");
    named(TestBoxPopup->addAction(QStringLiteral("Test schliessen")), "Testschliessen1");
    btnMenu = button(panel6, "sBitBtn1", QStringLiteral("Menü"), QStyle::SP_FileDialogListView);
    top->addWidget(cbTestSelect, 1);
    top->addWidget(btnMenu);
    column->addWidget(panel6);

    PersonPages = new TPersonPages(Backpanel);
    PersonPages->setFixedHeight(200);
    column->addWidget(PersonPages);

    // Data entry.
    EntryPages = named(new QTabWidget(Backpanel), "PageControl4");
    auto *entry = named(new QWidget(EntryPages), "TabSheet5");
    auto *entryLayout = new QVBoxLayout(entry);
    entryLayout->setContentsMargins(4, 4, 4, 4);
    entryLayout->setSpacing(4);
    auto *sPanel1 = named(new QWidget(entry), "sPanel1");
    auto *tools = new QHBoxLayout(sPanel1);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(4);
    tools->addWidget(named(new QLabel(QStringLiteral("Lasteinheit"), sPanel1), "Label11"));
    cbLoadUnit = named(new QComboBox(sPanel1), "cbLoadUnit");
    cbLoadUnit->setMinimumWidth(80);
    tools->addWidget(cbLoadUnit);
    tools->addStretch(1);
    btnProfile = button(sPanel1, "BitBtn7", QStringLiteral("Profil"));
    bnGetExtData = button(sPanel1, "bnGetExtData", QStringLiteral("Importieren"));
    btnApplyRawData = button(sPanel1, "sBitBtn3", QStringLiteral("auf Stufen anwenden"));
    tools->addWidget(btnProfile);
    tools->addWidget(bnGetExtData);
    tools->addWidget(btnApplyRawData);
    entryLayout->addWidget(sPanel1);
    MainGrid = new TStepGrid(entry);
    entryLayout->addWidget(MainGrid, 1);
    EntryPages->addTab(entry, QStringLiteral("Dateneingabe"));
    column->addWidget(EntryPages, 1);

    // Bottom bar.
    auto *sPanel2 = named(new QWidget(Backpanel), "sPanel2");
    auto *bottom = new QHBoxLayout(sPanel2);
    bottom->setContentsMargins(0, 0, 0, 0);
    VO2MaxLabel = named(new QLabel(sPanel2), "VO2MaxLabel");
    VO2maxRelLabel = named(new QLabel(sPanel2), "VO2maxRelLabel");
    VO2MaxLabel->hide();
    VO2maxRelLabel->hide();
    btnSave = button(sPanel2, "btnSave", QStringLiteral("Speichern"), QStyle::SP_DialogSaveButton);
    btnHelp = button(sPanel2, "btnHelp", QStringLiteral("Hilfe"), QStyle::SP_DialogHelpButton);
    btnPrint = button(sPanel2, "btnPrint", QStringLiteral("Drucken"));
    bottom->addWidget(VO2MaxLabel);
    bottom->addWidget(VO2maxRelLabel);
    bottom->addStretch(1);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnPrint);
    bottom->addWidget(btnHelp);
    column->addWidget(sPanel2);
    return Backpanel;
}

QWidget *TFMain::createEvaluationPage()
{
    auto *page = named(new QWidget(this), "TabSheet6");
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(5);

    FTBControl = named(new QTabWidget(page), "FTBControl");
    Chart1 = chartPlaceholder(FTBControl, "Chart1");
    Chart2 = chartPlaceholder(FTBControl, "Chart2");
    Chart3 = chartPlaceholder(FTBControl, "Chart3");
    Chart4 = chartPlaceholder(FTBControl, "Chart4");
    FTBControl->addTab(Chart1, QStringLiteral("Laktatdiagnostik"));
    FTBControl->addTab(Chart2, QStringLiteral("CPET-Diagnostik"));
    FTBControl->addTab(Chart3, QStringLiteral("Lastdarstellung"));
    FTBControl->addTab(Chart4, QStringLiteral("Bewertung"));
    FTBControl->setTabVisible(1, false);
    // The pages' panels (also of the hidden CPET page) must not dictate the column split.
    FTBControl->setMinimumWidth(300);
    layout->addWidget(FTBControl, 1);

    QHBoxLayout *row = nullptr;
    layout->addWidget(sectionHeader(page, "sPanel8", "Label21", QStringLiteral("Schwellenwerte"), row));
    row->addWidget(named(new QLabel(QStringLiteral("IANS Modell:"), page), "Label22"));
    cbModel = named(new QComboBox(page), "ComboBox3");
    cbModel->setMinimumWidth(190);
    row->addWidget(cbModel);
    btnRecalculate = button(page, "sBitBtn7", QString(), QStyle::SP_BrowserReload);
    row->addWidget(btnRecalculate);
    cbShowthresh = named(new QCheckBox(QStringLiteral("vent. Schwellen"), page), "cbShowthresh");
    row->addWidget(cbShowthresh);
    ResultGrid = new TResultGrid(page);
    layout->addWidget(ResultGrid);

    layout->addWidget(sectionHeader(page, "sPanel9", "Label23", QStringLiteral("Trainingsbereiche"), row));
    row->addWidget(named(new QLabel(QStringLiteral("Vorlage:"), page), "Label24"));
    CBTBBox = named(new QComboBox(page), "CBTBBox");
    CBTBBox->setMinimumWidth(190);
    row->addWidget(CBTBBox);
    btnEditPlan = button(page, "BitBtn2", QStringLiteral("Trainingsplan bearbeiten"));
    row->addWidget(btnEditPlan);
    TBGrid = new TZoneGrid(page);
    layout->addWidget(TBGrid);
    return page;
}

QWidget *TFMain::createCalendarPage()
{
    auto *page = named(new QWidget(this), "TabSheet7");
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(5);
    QHBoxLayout *row = nullptr;
    QFrame *header = sectionHeader(page, "sPanel10", "Label18", QString(), row);
    PlanAthleteLabel = header->findChild<QLabel *>(QStringLiteral("Label18"));
    PlanAthleteLabel->setProperty("tag", 777); // shows the athlete's name: never translated
    btnEditCalendar = button(page, "BitBtn3", QStringLiteral("Bearbeiten"));
    btnPrintPlan = button(page, "sBitBtn5", QStringLiteral("Trainingsplan drucken"));
    row->addWidget(btnEditCalendar);
    row->addWidget(btnPrintPlan);
    layout->addWidget(header);
    auto *split = named(new QSplitter(Qt::Vertical, page), "sSplitter2");
    TPGrid = new TScheduleGrid(split);
    Chart5 = new TPieChart(split);
    split->addWidget(TPGrid);
    split->addWidget(Chart5);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    return page;
}

QWidget *TFMain::createComparisonPage()
{
    auto *page = named(new QWidget(this), "TabSheet8");
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    QuerChart1 = chartPlaceholder(page, "QuerChart1");
    QuerGrid = named(new TTableGrid(TTableGrid::cs_ColorBar, page), "QuerGrid");
    layout->addWidget(QuerChart1, 3);
    layout->addWidget(QuerGrid, 1);
    return page;
}
