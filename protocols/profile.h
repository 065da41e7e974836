// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A step profile: the template of a graded exercise protocol (first load, increment, step
// length, number of steps, recovery measurements), stored one per ".pro" file in the profiles
// folder.
#include "frame/measunit.h"

#include <QByteArray>
#include <QString>
#include <vector>

class TProfile
{
public:
    TMeasUnit LoadUnit() const { return FLoadUnit; }
    void SetLoadUnit(TMeasUnit Value) { FLoadUnit = Value; }
    // The file name with its extension ".pro"; also the text of the selection list.
    QString Name() const { return FName; }
    void SetName(const QString &Value) { FName = Value; }
    double Increment() const { return FIncrement; }
    void SetIncrement(double Value) { FIncrement = Value; }
    int StepCount() const { return FStepCount; }
    void SetStepCount(int Value) { FStepCount = Value; }
    double StartLoad() const { return FStartLoad; }
    void SetStartLoad(double Value) { FStartLoad = Value; }
    // Seconds of every load step.
    int Steplength() const { return FSteplength; }
    void SetSteplength(int Value) { FSteplength = Value; }
    // Seconds after the end of the last load step, one per recovery measurement.
    std::vector<int> &RecoverySteps_Sec() { return FRecoverySteps_Sec; }
    const std::vector<int> &RecoverySteps_Sec() const { return FRecoverySteps_Sec; }
    void SetRecoverySteps_Sec(const std::vector<int> &Value) { FRecoverySteps_Sec = Value; }
    bool Reststep() const { return FReststep; }
    void SetReststep(bool Value) { FReststep = Value; }
    int CountRecoverySteps() const { return int(FRecoverySteps_Sec.size()); }

    // Copies every field, the name included.
    void Assign(const TProfile &Source);

    // The file Load and Save use: Filename, or when it is empty the profiles folder joined
    // with Name. Empty when Name would lead out of the profiles folder.
    QString FilePath(const QString &Filename = QString()) const;
    // Reads the profile. A file that does not exist or cannot be read leaves every field as
    // it was and gives false with the reason in Error.
    bool Load(const QString &Filename = QString(), QString *Error = nullptr);
    // Writes the profile (through a temporary file that replaces the old one).
    bool Save(const QString &Filename = QString(), QString *Error = nullptr) const;

    bool operator==(const TProfile &o) const;
    bool operator!=(const TProfile &o) const { return !(*this == o); }

private:
    TMeasUnit FLoadUnit = mgu_none;
    QString FName;
    double FIncrement = 0;
    int FStepCount = 0;
    double FStartLoad = 0;
    int FSteplength = 0;
    std::vector<int> FRecoverySteps_Sec;
    bool FReststep = false;
};

// The content of a ".pro" file as Save writes it (UTF-16 LE with byte-order mark).
QByteArray ProfileBytes(const TProfile &Profile);
// Fills Profile (all but its name) from the bytes of a ".pro" file. Keys that are missing take
// their defaults; a value that is no number or out of range, or a file that is no profile at
// all, leaves Profile unchanged and gives false with a message naming file, key and text.
bool ReadProfileBytes(TProfile &Profile, const QByteArray &Bytes, const QString &FileName, QString *Error = nullptr);

// The load units a profile can be given, in the order the profile window lists them.
const std::vector<TMeasUnit> &ProfileLoadUnits();

// Limits of what a profile file may hold: beyond them a file is taken as damaged.
constexpr int MaxProfileSteps = 999;
constexpr int MaxRecoverySteps = 99;
constexpr int MaxProfileSeconds = 24 * 3600;
