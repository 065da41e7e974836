// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's settings and their file "Setup.ini" in the program folder.
#include "frame/measunit.h"

#include <QString>

struct TOptions
{
    QString LogoPath; // logo picture for reports; empty = none
    QString Institut;
    QString Abteilung;
    QString Strasse;
    QString PLZOrt;
    QString FonFax;
    QString Databasepath; // folder of the test files, always with a trailing separator
    QString LastTrainPlan;
    QString ReportFolder; // where "PDF erzeugen" proposes to save; empty: ProgramFolder() + "PDF/"
    bool Assess3D = true;
    TMeasUnit WeightUnit = mgu_kg;
    TMeasUnit HeightUnit = mgu_cm;
    TMeasUnit ImportPerfUnit = mgu_ActWatt;
    TMeasUnit ImportSpeedUnit = mgu_Actkmh;
    // A step's heart rate from a recording: the mean over this many seconds before it (R-R
    // recordings always, others only with ImportHRMeanAll).
    int ImportHRMeanTime = 30;
    bool ImportHRMeanAll = false;
    bool UseFileDialogForLoad = false;
    int RoundTBHRValue = 1; // heart-rate limits of zones round to multiples of it
    // Precision of the lactate analyser for the intervals of the thresholds: standard
    // deviation max(LactateErrorAbs mmol/l, LactateErrorPercent % of the value). Read from
    // the file only (a lab enters its analyser there); saving keeps what is in the file.
    double LactateErrorAbs = 0.1;
    double LactateErrorPercent = 3;

    static QString FileName(); // ProgramFolder() + "Setup.ini"
    // ReportFolder, or its default, with a trailing separator.
    QString ReportFolderOrDefault() const;

    // Missing keys take their defaults; a database folder that does not exist becomes the
    // data folder, which is created. Never fails: a damaged file gives defaults.
    void Load(const QString &File = FileName());
    // False with the reason in Error when the file could not be written.
    bool Save(const QString &File = FileName(), QString *Error = nullptr) const;
};
