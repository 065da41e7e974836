// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The device and import windows plugged into the main window: "Importieren" opens the import
// window on the active test, "Lactatwert holen" in the grid's popup takes one value from the
// analyser into the current row, "Slope control" shows the V-slope window (which follows every
// refresh while visible), "auf Stufen anwenden" lays the raw values onto the steps, and a CPET
// export named on the command line is imported through the import window.
#include <QObject>

class TFImport;
class TFLactateScoutForm;
class TFMain;
class TFSpiroForm;

class TDeviceWindows : public QObject
{
    Q_OBJECT
public:
    // Creates the windows in start-up order (import, V-slope, analyser) and wires them in.
    explicit TDeviceWindows(TFMain &Main);

    TFImport *Import() const { return FImport; }
    TFSpiroForm *Spiro() const { return FSpiro; }
    TFLactateScoutForm *Scout() const { return FScout; }

    // The actions, as the buttons and menu entries run them.
    void OpenImport();
    void FetchLactateValue();
    void ShowSlopeControl();
    void ApplyRawData();

private:
    TFMain &FMain;
    TFImport *FImport = nullptr;
    TFSpiroForm *FSpiro = nullptr;
    TFLactateScoutForm *FScout = nullptr;
};
