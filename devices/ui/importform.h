// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The import window: raw device data laid onto the active test. It works on a copy of the
// test (heart-rate file, an analyser test, a CPET export), shows the raw values over time with
// the two phase lines the user drags, and only OK hands the copy back with the raw values
// assigned to the steps. Cancel leaves the caller's test as it was.
#include "devices/rawimport.h"
#include "frame/ui/baseform.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class QPushButton;
class TChartLine;
class TChartView;
class TFLactateScoutForm;
class TPointSeries;
class QCPAxis;
class QCPGraph;

class TFImport : public TBaseForm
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

    // What the buttons do after their dialogs: any file the import reads (heart rate or CPET
    // export, by content), or a heart-rate file only.
    bool LoadFile(const QString &FileName);
    bool LoadHeartRateFile(const QString &FileName);
    void TakeScoutTest();
    void DrawChart();
    // Places a phase line as an import does (day fractions).
    void PlacePreLoadLine(double DayFraction);
    void PlaceMainLoadLine(double DayFraction);

    TChartView *RawChart = nullptr;
    TPointSeries *SeriesHF = nullptr;
    TPointSeries *SeriesLactate = nullptr;
    QCPGraph *SeriesLactateInterpol = nullptr;
    TPointSeries *SeriesO2 = nullptr;
    TChartLine *ChartToolVBEnde = nullptr;
    TChartLine *ChartToolHBEnde = nullptr;
    QPushButton *btnLoadHrm = nullptr;   // Datei laden: heart rate or CPET export
    QPushButton *btnReadScout = nullptr; // Lactate Scout auslesen
    QLabel *LineTimeLabel = nullptr;     // the time of a line while it is dragged
    QLabel *lblSource = nullptr;         // the file last read and what it held
    QLabel *lblOffset = nullptr;
    QSpinBox *edOffset = nullptr; // the recording against the test, seconds
    QLabel *lblMean = nullptr;
    QSpinBox *edMeanSeconds = nullptr;
    QCheckBox *cbMeanAll = nullptr;
    QLabel *lblNoHeartRate = nullptr; // the steps the recording gives no heart rate
    QPushButton *btnOK = nullptr;     // OK
    QPushButton *btnCancel = nullptr; // Abbrechen

protected:
    void FormShow() override;
    void done(int Result) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void createChart();
    void dragLine(TChartLine *Line, double Value, bool Released);
    double snapTolerance() const;
    void heartRateButton();
    void decorateBands();
    void showWarnings();
    void showRecordingState();

    TRawImport FImport;
    TFLactateScoutForm *FScoutForm = nullptr;
    QCPAxis *FTime = nullptr;
    QCPAxis *FLactateAxis = nullptr;
    QCPAxis *FHeartRateAxis = nullptr;
    QCPAxis *FO2Axis = nullptr;
    QString FLastError;
    QString FSource;
    bool FRecordingDrag = false;
    double FDragStartX = 0;
    double FDragStartOffset = 0;
};
