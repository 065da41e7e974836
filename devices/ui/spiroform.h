// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The V-slope control window: one gas quantity of the test's raw values over another, the
// points coloured by the ventilatory thresholds, the three threshold points, the local slope
// and the identity line. The main window hands it the active test and asks it to redraw; the
// two quantity boxes are kept in Components.ini with the diagram choices.
#include "frame/ui/baseform.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QCPAxis;
class QCPGraph;
class TChartView;
class TPointSeries;
class TTest;

class TFSpiroForm : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFSpiroForm(QWidget *Parent = nullptr);

    void SetTest(TTest *Test) { FTest = Test; }
    TTest *Test() const { return FTest; }
    void DrawData();
    // Refills the boxes in the current language, keeping their quantities.
    void InitLangComponents();

    TChartView *SlopeChart = nullptr;
    QComboBox *SpiroRightMiniBox = nullptr; // x
    QComboBox *SpiroTopMiniBox = nullptr;   // y
    QCheckBox *cbIgnoreFalling = nullptr;   // fallende Werte ignorieren
    QLabel *lblTop = nullptr;               // y-Achse
    QLabel *lblRight = nullptr;             // x-Achse
    QList<QCheckBox *> LegendBoxes;         // points, thresholds, slope, identity line
    TPointSeries *SpiroO2CO2 = nullptr;
    TPointSeries *SpiroO2CO2Thresh = nullptr;
    QCPGraph *SeriesSteig = nullptr;
    QCPGraph *SeriesMirror = nullptr;

protected:
    void FormShow() override;

private:
    TTest *FTest = nullptr;
    QCPAxis *FX = nullptr;
    QCPAxis *FY = nullptr;
    QCPAxis *FSlope = nullptr;
};
