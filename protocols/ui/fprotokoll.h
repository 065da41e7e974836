// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The step-profile window: pick a profile of the profiles folder, change its values in a
// sentence of fields, see the steps it lays out, store it as a new template, or open the
// profiles folder. "Profil speichern" writes the chosen profile's file; on OK the caller lays
// out the chosen one as shown, and no file changes.
#include "frame/ui/baseform.h"
#include "protocols/profiles.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TNumInp;

class TFProtokoll : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFProtokoll(QWidget *Parent = nullptr);

    // The profile chosen in the selection list; nullptr when the list is empty.
    TProfile *Profile() const;
    void SetShowRestOption(bool Show) { FShowRestOption = Show; }

    // The chosen profile into the fields and the preview.
    void ShowData();
    // The fields into the chosen profile.
    void AssignData();
    // Reads the list from the profiles folder again and selects Name (the first when empty).
    void ReloadProfiles(const QString &Name = QString());

    // "Profil speichern": the values shown go into the chosen profile's file.
    void SaveProfile();
    // OK: the values shown are the chosen profile's for laying out the test; no file changes.
    void accept() override;

    QComboBox *cbProfile = nullptr; // the profiles
    QPushButton *btnExplore = nullptr;
    TNumInp *edStartLoad = nullptr;      // start load
    QComboBox *cbLoadUnit = nullptr;     // load unit
    QSpinBox *seStepMinutes = nullptr;   // minutes of a step
    TNumInp *edIncrement = nullptr;      // increment
    QLabel *lblIncrementUnit = nullptr;  // unit of the increment
    QSpinBox *seStepCount = nullptr;     // number of steps
    QLabel *lblEndLoad = nullptr;        // end load and duration
    QSpinBox *seRecoveryCount = nullptr; // number of recovery measurements
    QTableWidget *ErholGrid = nullptr;
    QLabel *lblRecoveryNote = nullptr;
    QCheckBox *cbRest = nullptr;
    QTableWidget *PreviewGrid = nullptr; // preview
    QPushButton *btnSaveTemplate = nullptr;
    QPushButton *btnSaveProfile = nullptr;

protected:
    void FormShow() override;

private:
    void buildSentence(QGridLayout *Layout);
    void edited();
    void saveAsTemplate();
    void exploreFolder();
    // The profiles the last reading of the folder left out, with their reasons.
    void showLoadErrors();
    void fillSelection(const QString &Select);
    TProfile *target();

    TProfiles FProfiles;
    // Where the fields write while no profile exists at all, so nothing typed is lost and a
    // first template can be stored from it.
    TProfile FScratch;
    QStringList FLoadErrors;
    bool FShowRestOption = false;
    bool FUpdating = false;
};
