// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The import window: raw device data laid onto the active test. It works on a copy of the
// test (heart-rate file, an analyser test, a CPET export), shows the raw values over time with
// the two phase lines the user drags, and only OK hands the copy back with the raw values
// assigned to the steps. Cancel leaves the caller's test as it was.
#include "devices/rawimport.h"
#include "frame/ui/quellixform.h"

class QPushButton;
class TChartLine;
class TChartView;
class TFLactateScoutForm;
class TPointSeries;
class QCPAxis;
class QCPGraph;

class TFImport : public TQuellixForm
{
    Q_OBJECT
public:
    explicit TFImport(QWidget *Parent = nullptr);

    // The caller's test; the window works on a copy of it until OK. Set before showing.
    void SetTest(TTest *Test);
    TTest *Test() const { return FImport.Test(); }
    TRawImport &Import() { return FImport; }
    // The reader window "Lactate Scout auslesen" shows (not owned).
    void SetScoutForm(TFLactateScoutForm *Form) { FScoutForm = Form; }

    // A CPET export: with a file name it is read without a window and the caller's test takes
    // the result at once; with an empty name the reader window asks for the file. False with
    // LastError when nothing was imported; the test is then unchanged.
    bool ImportViaSysFile(const QString &FileName);
    QString LastError() const { return FLastError; }

    // What the buttons do after their dialogs.
    bool LoadHeartRateFile(const QString &FileName);
    void TakeScoutTest();
    void DrawChart();
    // Places a phase line as an import does (day fractions).
    void PlacePreLoadLine(double DayFraction);
    void PlaceMainLoadLine(double DayFraction);

    TChartView *RawChart = nullptr;
    TPointSeries *SeriesHF = nullptr;
    TPointSeries *SeriesLactat = nullptr;
    QCPGraph *SeriesLactatInterpol = nullptr;
    TPointSeries *SeriesO2 = nullptr;
    TChartLine *ChartToolVBEnde = nullptr;
    TChartLine *ChartToolHBEnde = nullptr;
    QPushButton *btnLoadHrm = nullptr;   // POLAR hrm Datei laden
    QPushButton *btnReadScout = nullptr; // Lactate Scout auslesen
    QPushButton *btnOK = nullptr;        // OK
    QPushButton *btnCancel = nullptr;    // Abbrechen

protected:
    void FormShow() override;
    void done(int Result) override;

private:
    void createChart();
    void heartRateButton();
    void decorateBands();
    void showWarnings();

    TRawImport FImport;
    TFLactateScoutForm *FScoutForm = nullptr;
    QCPAxis *FTime = nullptr;
    QCPAxis *FLactateAxis = nullptr;
    QCPAxis *FHeartRateAxis = nullptr;
    QCPAxis *FO2Axis = nullptr;
    QString FLastError;
};
