// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ventilatory controls of the diagrams: the hidden "CPET-Diagnostik" page (Chart2 with its
// quantity combos, scaling check boxes, colour buttons and "Slope control"), the hidden panel of
// the load diagram, and the hidden SpiroGrid with its row labels. Their selections are the
// diagram component settings that Components.ini keeps.
#include "frame/compsettings.h"
#include <QObject>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;
class QWidget;
class QCPAxis;
class QCPGraph;
class TChartView;
class TLoadDiagram;
class TTest;

class TCpetControls : public QObject
{
    Q_OBJECT
public:
    // Page: the CPET page to fill; LoadPage: the load diagram's page, which gets the hidden panel.
    TCpetControls(QWidget *Page, QWidget *LoadPage, TLoadDiagram &Load);

    TChartView *Chart = nullptr;
    QComboBox *CBSpiroLeftBox = nullptr;
    QComboBox *CBSpiroRightBox = nullptr;
    QCheckBox *cbEqualVentAxes = nullptr; // "vent. Achsen gleich skalieren" (CPET)
    QCheckBox *cbAutoScaleRQ = nullptr;   // "RQ autom. skalieren"
    QPushButton *btnLeftColor = nullptr;
    QPushButton *btnRightColor = nullptr;
    QPushButton *btnSlopeControl = nullptr; // "Slope control"
    QWidget *LoadCpetPanel = nullptr;       // hidden panel of the load diagram
    QComboBox *LeftLoadSpiroBox = nullptr;
    QComboBox *RightLoadSpiroBox = nullptr;
    QCheckBox *cbEqualLoadVentAxes = nullptr; // "vent. Achsen gleich skalieren" (load)
    QPushButton *btnLoadLeftColor = nullptr;
    QPushButton *btnLoadRightColor = nullptr;
    QTableWidget *SpiroGrid = nullptr;

    QCPAxis *SpiroLeftAxis() const { return FLeft; }
    QCPAxis *SpiroRightAxis() const { return FRight; }

    // The V-slope control window, when it exists: shown by "Slope control".
    std::function<void()> ShowSlopeControl;

    // Refills the four quantity combos in the current language, keeping their selections.
    void InitLangComponents();
    // The settings into the controls (check boxes without their click action) and back.
    void ApplySettings(const TCompSettings &Settings);
    void ReadSettings(TCompSettings &Settings) const;
    // Axis titles of the CPET chart from the quantities chosen in the two combos.
    void SetAxisTitles(const TTest *Test);
    // The two chosen quantities of the respiratory raw values over time, the steps' load below
    // them and the draggable lines AE, AT and RCP; empty for a test without gas values.
    void Fill(const TTest *Test);
    void HeaderSpiroGrid(const TTest *Test);
    // Colours of the ventilatory axes from the four colour buttons.
    void ApplySeriesColors();

    static QColor ButtonColor(const QPushButton *Button);
    static void SetButtonColor(QPushButton *Button, const QColor &Color);

private:
    void equalScaleChart(bool Checked);
    void equalScaleLoad(bool Checked);
    void chooseColor(QPushButton *Button);
    void fillSpiroGrid(const TTest *Test);

    TLoadDiagram &FLoad;
    QCPAxis *FLeft = nullptr;
    QCPAxis *FRight = nullptr;
    QCPGraph *FLeftSeries = nullptr;
    QCPGraph *FRightSeries = nullptr;
    QCPGraph *FLoadSeries = nullptr;
    const TTest *FTest = nullptr;
};

// The quantities the four ventilatory combos offer, in their order.
const QList<TMeasUnit> &SpiroComboUnits();
// Fills Combo with "-" and the long captions of SpiroComboUnits(), each carrying its unit.
void FillSpiroCombo(QComboBox *Combo);
// Selects the item carrying Unit; a unit the combo does not offer selects Fallback.
void SelectUnit(QComboBox *Combo, TMeasUnit Unit, TMeasUnit Fallback);
TMeasUnit SelectedUnit(const QComboBox *Combo);
