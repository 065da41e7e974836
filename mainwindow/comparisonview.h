// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page "Testvergleiche": the comparison chart of the diagrams (every loaded test's lactate
// and heart rate over load in its colour, one load axis per load unit, a threshold mark per
// test, the 2-4 mmol/l band), and the grid of the values at 2, 4, 6 mmol/l, IAS, IANS and the maximum
// with the popup that adds and removes tests. The values come from the core
// comparison of the evaluated tests; nothing is computed here. A test whose file was removed
// elsewhere is left out, and a line above the grid names it, as it names a test kept with
// its unsaved changes over a version saved elsewhere.
#include "evaluation/comparison.h"
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QCPAbstractLegendItem;
class QCPLegend;
class QCheckBox;
class QComboBox;
class QCPAxis;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class TChartView;
class TComparisonDiagram;
class TFMain;
class TTableGrid;

class TComparisonView : public QObject
{
    Q_OBJECT
public:
    // Builds the chart into ChartSheet and the option panel beside it on the page of Main, fills
    // Grid and plugs into the window's refresh.
    TComparisonView(TFMain &Main, QWidget *ChartSheet, TTableGrid *Grid);
    ~TComparisonView() override;

    // The page index of "Testvergleiche" in the main window's page control.
    static constexpr int PageIndex = 2;

    TChartView *Chart() const { return FChart; }
    TTableGrid *Grid() const { return FGrid; }
    const TComparison &Comparison() const { return FComparison; }
    // The load axes of the last build in the order they were created, with their load units.
    const QList<QCPAxis *> &LoadAxes() const;
    QCPAxis *LactateAxis() const;
    QCPAxis *HeartRateAxis() const;

    // The grid headers, the grid and the chart; the report calls them too.
    void HeaderQuer(quint32 ForceLang);
    void ShowQuerschnitt();
    void DrawQuerschnitt();
    // Evaluates and compares the loaded tests, then fills the grid and builds the chart.
    void Refresh();
    // Refresh when the page is the one showing (after every refresh of the window).
    void RefreshIfShowing();
    // The threshold combo in the current language.
    void InitLangComponents();
    // What the options say the chart shows besides the curves; the report prints the same.
    TComparisonChartChoice Choice() const;

    // "Drucken": opens the report window in comparison mode; without it the button stays
    // hidden.
    void SetPrintComparison(std::function<void()> Print);
    void PrintComparison();

    // Widgets, by their component names.
    QFrame *OptionsPanel = nullptr;
    QComboBox *sQuerSchwellenBox = nullptr;
    QCheckBox *cbShowOptions = nullptr;    // "Optionen anzeigen"
    QCheckBox *cbShowTransition = nullptr; // "Übergangsbereich anzeigen"
    QCheckBox *cbShortLegend = nullptr;    // "ausführliche Legende"
    QCheckBox *cbShowPoint = nullptr;      // "Messpunkte zeigen"
    QPushButton *btnPrint = nullptr;       // "Drucken"
    QMenu *GridPopup = nullptr;
    QLabel *Notice = nullptr; // tests gone or kept over a change elsewhere

private:
    void showNotice();
    void buildPanel(QWidget *Page);
    void buildPopup();
    void compute();
    void drawThresholdMarks();
    void drawBand();
    void popupRequested(const QPoint &Pos);
    void removeSelectedTest();
    void legendClicked(QCPLegend *Legend, QCPAbstractLegendItem *Item);

    TFMain &FMain;
    TChartView *FChart = nullptr;
    TTableGrid *FGrid = nullptr;
    TComparison FComparison;
    std::vector<int> FRowTests; // the session's test of each comparison row
    std::unique_ptr<TComparisonDiagram> FDiagram;
    std::function<void()> FPrint;
};
