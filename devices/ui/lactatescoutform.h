// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Lactate Scout reader window: connects to the analyser (or the simulation), downloads
// its memory with progress, shows the tests and measurements, lets the user correct and title
// them, stores them in a file, and hands back one test (import window) or one lactate value
// (data-entry grid). Created once and reused; it owns the link for its whole life.
#include "frame/ui/baseform.h"

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TChartView;
class TFProgressform;
class TLEDLabelTimer;
class TLactateScout;
class TLactateScoutTest;
class TPointSeries;
struct TLactateScoutMeasurement;

enum TValueMode { v_singlevalue = 0, v_test = 1 };

class TFLactateScoutForm : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFLactateScoutForm(QWidget *Parent = nullptr);
    ~TFLactateScoutForm() override;

    void SetValueMode(TValueMode Mode);
    // Lactate (mmol/l) of the measurement shown last; 0 while a test node is shown.
    double SingleValue() const { return FSingleValue; }
    // The test of the selected node (the node's own test, or the parent of a measurement).
    TLactateScoutTest *SelectedTest() const;
    TLactateScoutMeasurement *SelectedMeasurement() const;
    TLactateScout &LactateScout() const { return *FLactateScout; }
    // The port number chosen (0 = simulation) and the explicit device, as the settings keep them.
    // Rebuilds the tree from the link's tests.
    void DrawData();
    // Selects the box entry of a device path, adding it when the port list lacks it.
    void SelectDevice(const QString &Device);

    QMenuBar *MenuBar = nullptr;
    QPushButton *btnConnect = nullptr;  // Verbinden / Unterbrechen
    QPushButton *btnDownload = nullptr; // Daten auslesen
    QTreeWidget *TestTree = nullptr;
    QLabel *lblVersion = nullptr;          // Version
    QLabel *lblSerialNumber = nullptr;     // Nummer
    QLabel *lblFreeMemory = nullptr;       // Freier Speicher
    QLabel *DeviceImage = nullptr;         // the analyser
    QComboBox *cbPort = nullptr;           // ports
    QPushButton *btnLog = nullptr;         // Log
    QPushButton *btnFindPorts = nullptr;   // COM suchen (hidden)
    QGroupBox *TestGroup = nullptr;        // Test
    QLineEdit *edTestTitle = nullptr;      // title
    QLabel *lblTestDate = nullptr;         // test date and time
    QLabel *lblMeasurementCount = nullptr; // number of measurements
    TLEDLabelTimer *TestLamp = nullptr;
    QGroupBox *StepGroup = nullptr;   // Stufe
    QLabel *lblStepDate = nullptr;    // date and time
    QLabel *lblPhase = nullptr;       // phase
    QLabel *lblLactate = nullptr;     // lactate
    QLabel *lblTemperature = nullptr; // temperature
    QLabel *lblStepLength = nullptr;  // step length
    QLabel *lblState = nullptr;       // state
    QLabel *lblLeftOut = nullptr;     // values OK would not take, and why
    QLabel *lblLinkState = nullptr;   // searching, connected, downloading, failed, unplugged

    enum TLinkState { ls_idle, ls_searching, ls_connected, ls_downloading, ls_failed, ls_unplugged };
    TLinkState LinkState() const { return FLinkState; }
    QPushButton *btnStepHelp = nullptr; // "?": toggles the measurement
    TChartView *ScoutChart = nullptr;
    TPointSeries *MeasurementPoints = nullptr;
    QPushButton *btnPrint = nullptr;  // Drucken
    QPushButton *btnOK = nullptr;     // OK
    QPushButton *btnCancel = nullptr; // Abbrechen

    // Where the menu entries lead; the window's own actions, public for the tests.
    void LoadStore();
    void SaveStore();
    void ToggleMeasurement();
    void WriteLog();
    void SearchPorts();

protected:
    void FormShow() override;
    bool eventFilter(QObject *Object, QEvent *Event) override;

private:
    void createWidgets();
    void fillPortBox(bool Search);
    void connectClicked();
    void downloadClicked();
    void portStateChanged();
    void productInfoComplete();
    void comError();
    void showComError();
    void showLinkState(TLinkState State, const QString &Detail = QString());
    void clearAnalyserFields();
    void clearTests();
    void progress(double Percent);
    void dataComplete();
    void newValue(bool Detected);
    void askForNewData();
    void nodeSelected();
    void showTest(const TLactateScoutTest *Test);
    void showMeasurement(const TLactateScoutMeasurement *Measurement);
    void clearMeasurementFields();
    void titleEdited();
    void refreshTopNodes();
    void refreshOk();
    void closeProgress();
    QTreeWidgetItem *selectedNode() const;

    TLactateScout *FLactateScout = nullptr;
    TFProgressform *FProgress = nullptr;
    int FComPort = 0;
    TLinkState FLinkState = ls_idle;
    TLactateScoutTest *TempTest = nullptr;
    TValueMode FValueMode = v_test;
    double FSingleValue = 0;
    bool FErrorPending = false;
    bool FAskPending = false;
};
