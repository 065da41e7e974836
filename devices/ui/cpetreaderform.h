// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The CPET export window: the athlete and test data, the value table with the phase colours,
// the values at the step ends, and a chart of up to three columns over time with an AT line.
// The import window reads a named file through it without showing it, or shows it so that the
// user picks and checks a file.
#include "devices/cpetreader.h"
#include "frame/ui/baseform.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class QCPAxis;
class QCPGraph;
class TChartLine;
class TChartView;
class TCpetTableModel;

class TFViaSysReaderMain : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFViaSysReaderMain(QWidget *Parent = nullptr);

    QString Filename() const { return FReader.Filename(); }
    // Also the window's caption.
    void SetFilename(const QString &Filename);
    // Reads the file, detects the steps, fills both tables and the chart. False with the
    // reader's message (Reader().LastError()); the window then shows nothing of the file.
    bool DoImport();
    const TCpetReader &Reader() const { return FReader; }
    int CountRawValues() const { return FReader.CountRawValues(); }
    int CountSteps() const { return FReader.CountSteps(); }

    // "Datei laden" after its dialog.
    bool LoadFile(const QString &FileName);
    // Redraws the chart from the three boxes.
    void DrawChart();

    QTabWidget *Pages = nullptr;
    QLabel *lblAthlete = nullptr;
    QLabel *lblErgometer = nullptr;
    QLabel *lblStepCount = nullptr;
    QLabel *lblLoadUnit = nullptr;
    QLineEdit *edStartLoad = nullptr; // hidden
    QLineEdit *edIncrement = nullptr; // hidden
    QTableView *ValueGrid = nullptr;
    QTableView *StepTable = nullptr;
    QListWidget *StepChecks = nullptr;
    QComboBox *cbLeftAxis = nullptr;   // left axis
    QComboBox *cbRightAxis = nullptr;  // right axis
    QComboBox *cbAreaBelow = nullptr;  // area below
    QCheckBox *cbEqualScale = nullptr; // Achsen gleich skalieren
    TChartView *TimeChart = nullptr;
    TChartLine *ATLine = nullptr;
    QPushButton *btnLoad = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnOK = nullptr;     // OK
    QPushButton *btnCancel = nullptr; // Abbrechen

protected:
    void FormShow() override;

private:
    void createPages();
    void fillPages();
    void fillBoxes();
    void loadClicked();
    void equalScale(bool Checked);

    TCpetReader FReader;
    TCpetTableModel *FValues = nullptr;
    TCpetTableModel *FSteps = nullptr;
    QCPAxis *FTime = nullptr;
    QCPAxis *FLeft = nullptr;
    QCPAxis *FRight = nullptr;
    QCPAxis *FLower = nullptr;
    QCPGraph *FSeries[3] = {};
    bool FFilled = false;
};
