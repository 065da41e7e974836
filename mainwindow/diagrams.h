// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The single-test diagrams of the main window and the windows that serve them: builds the
// charts into the diagram pages, fills them from the active test on every refresh, turns drags
// of threshold lines and points into changes of the test, and runs the diagram popup, the
// enlarged chart, the zone quick settings and the diagram component settings.
#include "diagrams/diagram_assessment.h"
#include "diagrams/diagram_lactate.h"
#include "diagrams/diagram_load.h"
#include "evaluation/thresholdedit.h"
#include "model/testedit.h"
#include <QObject>
#include <QPointer>
#include <functional>

class QComboBox;
class QTabWidget;
class QMenu;
class QPrinter;
class TCpetControls;
class TFBigChart;
class TFMain;
class TFTBController;
class TTest;
class TZoneGrid;
struct TSchwelle;

// The places of the main window the diagrams fill: the tabs with their four pages, and the zone
// grid whose clicks open the zone quick settings.
struct TDiagramPages
{
    QTabWidget *Tabs = nullptr;
    QWidget *Lactate = nullptr;
    QWidget *Cpet = nullptr;
    QWidget *Load = nullptr;
    QWidget *Assessment = nullptr;
    TZoneGrid *Zones = nullptr;
};

class TDiagrams : public QObject
{
    Q_OBJECT
public:
    // Builds the charts into the pages of Main and plugs into its refresh.
    TDiagrams(TFMain &Main, const TDiagramPages &Pages);
    ~TDiagrams() override;

    TChartView *LactateChart() const { return FLactate->Chart(); }
    TChartView *CpetChart() const;
    TChartView *LoadChart() const { return FLoad->Chart(); }
    TChartView *AssessmentChart() const { return FAssessment->Chart(); }
    TLactateDiagram &Lactate() { return *FLactate; }
    TLoadDiagram &Load() { return *FLoad; }
    TCpetControls &Cpet() { return *FCpet; }
    TFBigChart *BigChart() const { return FBigChart; }
    TFTBController *TBController() const { return FTBController; }
    QMenu *ChartPopup() const { return FChartPopup; }
    // Gives another chart of the window (the comparison) the same popup.
    void LendPopup(TChartView *Chart);

    // Fills every diagram from the active test (run at the end of the window's refresh).
    void Refresh();
    void HeaderDiagrams(quint32 ForceLang);
    void DrawSetValues(quint32 Lang);
    void InitLangComponents();
    // Components.ini: Load reads and applies it; both read the controls back and write it.
    void LoadAndSaveComps(bool Load);
    void ApplySeriesColors();
    // The combos of the V-slope control window once it exists.
    void SetSlopeControlCombos(QComboBox *Top, QComboBox *Right);

    // The popup's chart actions.
    void PrintChart(TChartView *Chart);
    QString ExportChart(TChartView *Chart);
    void ShowSingle(TChartView *Chart);

private:
    void wireDrags();
    void redecorate();
    void liveThresholdMoved(TThresholdKind Kind, double Days);
    void finishLineDrag();
    // A drag opens one change of the test at its first move and makes it at its release.
    void beginDrag(TEditKind Kind);
    bool endDrag();
    void pointMoved(TPointSeries *Series, int Index);
    void pointReleased(TPointSeries *Series, int Index);
    void crossLinePointsMoved();
    void zoneClicked(int ZoneIndex);
    void zonesEdited();
    QString pageCaption(TChartView *Chart) const;

    TFMain &FMain;
    QTabWidget *FTabs;
    std::unique_ptr<TLactateDiagram> FLactate;
    std::unique_ptr<TLoadDiagram> FLoad;
    std::unique_ptr<TAssessmentDiagram> FAssessment;
    TCpetControls *FCpet = nullptr;
    TFBigChart *FBigChart = nullptr;
    TFTBController *FTBController = nullptr;
    QMenu *FChartPopup = nullptr;
    QPointer<TChartView> FPopupChart;
    QPointer<QComboBox> FSlopeTop;
    QPointer<QComboBox> FSlopeRight;
};
