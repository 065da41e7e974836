// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/diagrams.h"
#include "charts/chartexport.h"
#include "devices/cpetchart.h"
#include "diagrams/diagram_style.h"
#include "frame/folders.h"
#include "frame/inifile.h"
#include "frame/options.h"
#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "mainwindow/bigchart.h"
#include "mainwindow/diagram_cpet.h"
#include "mainwindow/fmain.h"
#include "mainwindow/schedulegrid.h"
#include "mainwindow/tbcontroller.h"
#include "mainwindow/zonegrid.h"
#include "model/test.h"
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPrinter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Diagram;

namespace {
// The page keeps its place in the tab control; the chart inside it carries the name.
TChartView *chartOnPage(QWidget *Page, const char *PageName)
{
    // Names the page rather than the chart, so the tab control keeps finding the page by its name
    // while the chart is added inside it.
    Page->setObjectName(QString::fromLatin1(PageName));
    // A page with no vertical box layout gets a new one; a page that already has one keeps it, and
    // the chart goes below whatever it already holds.
    auto *layout = qobject_cast<QVBoxLayout *>(Page->layout());
    if (!layout)
        layout = new QVBoxLayout(Page);
    auto *chart = new TChartView(Page);
    // Stretch factor 1 gives the chart all the spare height of the page.
    layout->addWidget(chart, 1);
    return chart;
}
} // namespace

TDiagrams::TDiagrams(TFMain &Main, const TDiagramPages &Pages) : QObject(&Main), FMain(Main), FTabs(Pages.Tabs)
{
    // The lactate, load and assessment diagrams each get a fresh chart on their page; the CPET
    // page is only named here, because TCpetControls builds its chart.
    FLactate = std::make_unique<TLactateDiagram>(chartOnPage(Pages.Lactate, "ChartSheet1"));
    Pages.Cpet->setObjectName(QStringLiteral("ChartSheet2"));
    FLoad = std::make_unique<TLoadDiagram>(chartOnPage(Pages.Load, "ChartSheet3"));
    FAssessment = std::make_unique<TAssessmentDiagram>(chartOnPage(Pages.Assessment, "ChartSheet4"));
    // Must come after FLoad is made, since the controls keep a reference to the load diagram and
    // fill its page with the hidden panel.
    FCpet = new TCpetControls(Pages.Cpet, Pages.Load, *FLoad);

    FChartPopup = new QMenu(&Main);
    FChartPopup->setObjectName(QStringLiteral("PopupMenu3"));
    QAction *print =
        FChartPopup->addAction(Translate(QStringLiteral("Grafik drucken"), QStringLiteral("FMain_Drucken1")));
    print->setObjectName(QStringLiteral("Drucken1"));
    QAction *exportChart =
        FChartPopup->addAction(Translate(QStringLiteral("Exportieren"), QStringLiteral("FMain_Exportieren1")));
    exportChart->setObjectName(QStringLiteral("Exportieren1"));
    QAction *single =
        FChartPopup->addAction(Translate(QStringLiteral("Einzeln anzeigen"), QStringLiteral("FMain_Einzelnanzeigen1")));
    single->setObjectName(QStringLiteral("Einzelnanzeigen1"));
    // All three actions work on FPopupChart, which LendPopup sets when a chart opens the menu, so
    // one menu serves all four charts.
    connect(print, &QAction::triggered, this, [this] { PrintChart(FPopupChart); });
    connect(exportChart, &QAction::triggered, this, [this] { ExportChart(FPopupChart); });
    connect(single, &QAction::triggered, this, [this] { ShowSingle(FPopupChart); });
    for (TChartView *chart : {LactateChart(), CpetChart(), LoadChart(), AssessmentChart()})
        LendPopup(chart);

    FBigChart = new TFBigChart(&Main);
    FTBController = new TFTBController(&Main);
    // An edit of the training blocks refreshes the grids and the diagrams through zonesEdited.
    FTBController->OnChange = [this](QObject *) { zonesEdited(); };
    connect(Pages.Zones, &TZoneGrid::zoneClicked, this, &TDiagrams::zoneClicked);

    // Wired last, because the drag handlers look up lines and series on charts that the diagram
    // objects above have just built.
    wireDrags();
    connect(&Main.Session().Notifier(), &TChangeNotifier::ActiveTestShown, this, &TDiagrams::Refresh);
}

TDiagrams::~TDiagrams()
{
    // Tells the big-chart window to let go of any chart handed to it by Setchart before the
    // diagrams are destroyed.
    if (FBigChart)
        FBigChart->UnSetChart();
}

void TDiagrams::LendPopup(TChartView *Chart)
{
    Chart->setPopupMenu(FChartPopup);
    // Records which chart is opening the menu, so the menu's actions know their target.
    connect(Chart, &TChartView::popupOpening, this, [this](TChartView *Opening) { FPopupChart = Opening; });
}

TChartView *TDiagrams::CpetChart() const
{
    return FCpet->Chart;
}

// ---------------------------------------------------------------- filling

void TDiagrams::Refresh()
{
    // A null test still runs every step, so each diagram clears itself or hides its parts when no
    // test is active.
    TTest *test = FMain.ActTest();
    TTrainingPlan *plan = &FMain.Session().TrainingPlan();
    FLactate->Fill(test);
    FLoad->Fill(test);
    FCpet->SetAxisTitles(test);
    FCpet->HeaderSpiroGrid(test);
    // The CPET page belongs to a test with gas values.
    FTabs->setTabVisible(FTabs->indexOf(FCpet->Chart->parentWidget()), test && HasGasValues(*test));
    FCpet->Fill(test);
    FLactate->SetThresholdLines(test);
    FLoad->SetThresholdLines(test, FMain.VentThresholdsShown());
    // False without a test; the IAS and IANS lines of the CPET chart then stay inactive, because
    // those thresholds come from lactate.
    const bool hasLactate = test && test->HasMeasType(mgu_Lactate);
    CpetChart()->line(QStringLiteral("IANSSpiro"))->setActive(hasLactate);
    CpetChart()->line(QStringLiteral("IASSpiro"))->setActive(hasLactate);
    if (test) {
        // Days turns a threshold's time into the chart's x value; the drag handlers convert a
        // released value back with Seconds.
        CpetChart()->line(QStringLiteral("IANSSpiro"))->setValue(Days(test->IANS().Zeit));
        CpetChart()->line(QStringLiteral("IASSpiro"))->setValue(Days(test->IAS().Zeit));
        CpetChart()->line(QStringLiteral("AE"))->setValue(Days(test->AE().Zeit));
        CpetChart()->line(QStringLiteral("AT"))->setValue(Days(test->AT().Zeit));
        CpetChart()->line(QStringLiteral("RCP"))->setValue(Days(test->RCP().Zeit));
    }
    FLactate->SetCrossLinePoints(test);
    // Decoration follows the threshold lines, so it is drawn from the positions just set.
    redecorate();
    FAssessment->DrawSetValues(test);
    // The controller gets the current plan before ResyncTP, which works on that plan.
    FTBController->TrainingPlan = plan;
    FTBController->ResyncTP();
    for (TChartView *chart : {LactateChart(), CpetChart(), LoadChart(), AssessmentChart()})
        chart->replot(QCustomPlot::rpQueuedReplot);
}

// Uses only the active test and plan, so the drag and zone handlers can call it on their own
// without a full Refresh.
void TDiagrams::redecorate()
{
    TTest *test = FMain.ActTest();
    TTrainingPlan *plan = &FMain.Session().TrainingPlan();
    FLactate->Decorate(test, plan);
    FLoad->Decorate(test, plan, FMain.VentThresholdsShown());
}

// The argument is not used; with no active test the titles keep their old text.
void TDiagrams::HeaderDiagrams(quint32)
{
    TTest *test = FMain.ActTest();
    if (!test)
        return;
    FLactate->SetAxisTitles(test);
    FLoad->SetAxisTitles(test);
    FCpet->SetAxisTitles(test);
    FAssessment->SetTitles();
}

void TDiagrams::DrawSetValues(quint32)
{
    FAssessment->SetTitles();
    FAssessment->DrawSetValues(FMain.ActTest());
}

void TDiagrams::InitLangComponents()
{
    FCpet->InitLangComponents();
    FCpet->HeaderSpiroGrid(FMain.ActTest());
}

void TDiagrams::ApplySeriesColors()
{
    Diagram::ColorAxis(FLactate->LactateAxis(), Qt::blue);
    Diagram::ColorAxis(FLactate->HeartRateAxis(), Qt::red);
    LactateChart()->points(QStringLiteral("SeriesLactat"))->setBrush(Qt::blue);
    LactateChart()->points(QStringLiteral("SeriesPuls"))->setBrush(Qt::red);
    FCpet->ApplySeriesColors();
}

// Both combos must be non-null before LoadAndSaveComps reads or writes the slope control settings.
void TDiagrams::SetSlopeControlCombos(QComboBox *Top, QComboBox *Right)
{
    FSlopeTop = Top;
    FSlopeRight = Right;
}

void TDiagrams::LoadAndSaveComps(bool Load)
{
    TIniFile ini(CompSettingsFileName());
    TCompSettings &settings = FMain.CompSettings();
    const bool slopeWindow = FSlopeTop && FSlopeRight;
    // Loading reads the file into the controls first; both paths then read the controls back and
    // write the file.
    if (Load) {
        settings = ReadCompSettings(ini);
        FCpet->ApplySettings(settings);
        if (slopeWindow) {
            // A default-constructed TCompSettings supplies the fallback units, so a stored unit
            // the combo lacks is replaced by the default and that default is saved.
            const TCompSettings defaults;
            SelectUnit(FSlopeTop, settings.SlopeControlTop, defaults.SlopeControlTop);
            SelectUnit(FSlopeRight, settings.SlopeControlRight, defaults.SlopeControlRight);
        }
    }
    // What the controls accepted is what the file keeps.
    FCpet->ReadSettings(settings);
    if (slopeWindow) {
        settings.SlopeControlTop = SelectedUnit(FSlopeTop);
        settings.SlopeControlRight = SelectedUnit(FSlopeRight);
    }
    WriteCompSettings(ini, settings);
    // The ini object collects the values in memory; this call writes them to the file.
    ini.UpdateFile();
}

// ---------------------------------------------------------------- popup

QString TDiagrams::pageCaption(TChartView *Chart) const
{
    // Gives an empty caption for a null chart or for a chart whose parent page is not a tab, where
    // indexOf returns -1.
    QWidget *page = Chart ? Chart->parentWidget() : nullptr;
    const int index = page ? FTabs->indexOf(page) : -1;
    return index >= 0 ? FTabs->tabText(index) : QString();
}

void TDiagrams::PrintChart(TChartView *Chart)
{
    if (!Chart)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // Printing stops if the print dialog is cancelled.
    if (!Dialogs().PrintDialog(&FMain, printer))
        return;
    // The assessment chart gets its own translated title instead of its tab's caption.
    const QString title = Chart == AssessmentChart()
                              ? Translate(QStringLiteral("Leistungsbewertung"), QStringLiteral("Assesschart_Title"))
                              : pageCaption(Chart);
    FBigChart->Setchart(Chart, title);
    // A window narrower than ChartExportWidth is resized to the full export size; a wider one
    // keeps its size.
    if (FBigChart->width() < ChartExportWidth)
        FBigChart->resize(ChartExportWidth, ChartExportHeight);
    // The chart is printed while shown in the big window, and the window closes again afterwards.
    FBigChart->show();
    ::PrintChart(Chart, printer, title);
    FBigChart->close();
}

QString TDiagrams::ExportChart(TChartView *Chart)
{
    if (!Chart)
        return QString();
    // Every export writes the same file name in the temp folder, so a new export overwrites the
    // last one.
    const QString file = TempFolder() + QStringLiteral("TV_Chart.bmp");
    if (!SaveChartBitmap(Chart, file))
        return QString();
    OpenWithDesktopOrSay(file);
    // The path is returned on success; a failed save returns an empty string and opens nothing.
    return file;
}

void TDiagrams::ShowSingle(TChartView *Chart)
{
    if (!Chart)
        return;
    const QString title = pageCaption(Chart);
    FBigChart->Setchart(Chart, title);
    // The single chart window stays above the main window.
    FBigChart->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    FBigChart->show();
    FBigChart->raise();
}

// ---------------------------------------------------------------- zones

void TDiagrams::zoneClicked(int ZoneIndex)
{
    FTBController->TrainingPlan = &FMain.Session().TrainingPlan();
    FTBController->show();
    // A negative zone index selects the first block.
    FTBController->SetTBIndex(std::max(0, ZoneIndex));
}

void TDiagrams::zonesEdited()
{
    FMain.FillResultAndZoneGrids();
    FMain.FillCalendarGrid();
    redecorate();
    // The assessment chart is not replotted here, since zone edits only touch the other three.
    for (TChartView *chart : {LactateChart(), CpetChart(), LoadChart()})
        chart->replot(QCustomPlot::rpQueuedReplot);
}
