// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One test as read from the Lactate Scout analyser: its measurements in memory order.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <vector>

struct TLactateScoutMeasurement
{
    quint16 ID = 0;
    quint16 steplength = 0; // seconds of the load step that ended with this sample
    quint8 Status = 0;      // 0-15; only 1 and 2 are valid lactate values
    quint8 StartFlag = 0;
    quint8 Typ = 0; // phase 0-3
    quint8 EndFlag = 0;
    double value = 0;       // lactate, mmol/l
    quint16 Temperatur = 0; // degrees Celsius
    double Date = 0;        // day number, day 0 = 1899-12-30
};
using PLactateScoutMeasurement = TLactateScoutMeasurement *;

// A record the analyser cannot have written (see DecodeScoutRecord).
constexpr int ScoutInvalidRecordState = 15;
// Text of a value state (empty for 8-14), of a phase, and the phase colour (blue-green-red).
QString ScoutStatusText(int Status);
QString ScoutPhaseText(int Typ);
int ScoutPhaseColor(int Typ);
bool ScoutStatusIsValue(int Status);

// Day numbers (day 0 = 1899-12-30) and the date-time text shown for a test or measurement.
double ScoutDayNumber(const QDateTime &DateTime);
QDateTime ScoutDateTimeOf(double DayNumber);
QString ScoutDateTimeText(double DayNumber);

class TLactateScoutTest
{
public:
    TLactateScoutTest() = default;
    TLactateScoutTest(const TLactateScoutTest &) = delete;
    TLactateScoutTest &operator=(const TLactateScoutTest &) = delete;

    PLactateScoutMeasurement AddMeasurement();
    // Returns the new count; 0 without change when Index is out of range.
    int DeleteMeasurement(int Index);
    void Clear();
    int CountMeasurements() const { return int(FSteps.size()); }
    PLactateScoutMeasurement Measurement(int Index) const;

    double DateTime() const;
    QString Description() const;
    QString DescriptionMeasurement(int Index) const;
    int IndexOfLastPhase(int Phase) const;
    int CountMeasurementsPhase(int Phase) const;
    double MeanTemperature() const;
    void RemoveInvalidMeasurements();
    // Copies the measurements of Source (not its title); a null Source leaves this test empty.
    void Assign(const TLactateScoutTest *Source);

    QString Title() const { return FTitle; }
    void SetTitle(const QString &Title) { FTitle = Title; }

private:
    std::vector<std::unique_ptr<TLactateScoutMeasurement>> FSteps;
    QString FTitle;
};

// The measurements without a valid value (flagged by the analyser or switched off by the
// user) that an import leaves out: "Messung 3 (Diagnose: Sensortest, 1,90)".
QStringList ScoutValuesLeftOut(const TLactateScoutTest &Test);

using TLactateScoutTestList = std::vector<std::unique_ptr<TLactateScoutTest>>;
