// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/lactatescouttest.h"

#include "frame/displayformats.h"
#include "frame/numbers.h"
#include "frame/translate.h"

#include "frame/timeunits.h"
#include <cmath>

namespace {
}

// Covers the analyser states 0-7 and ScoutInvalidRecordState; every other state gives an empty
// text.
QString ScoutStatusText(int Status)
{
    switch (Status) {
    case 0:
        return Translate(QStringLiteral("unbenutzt"), QStringLiteral("LactateScout_Value_unused"));
    case 1:
        return Translate(QStringLiteral("Normal"), QStringLiteral("LactateScout_Value_normal"));
    case 2:
        return Translate(QStringLiteral("Normal, Abbruch oder gestoppte Dauer"),
                         QStringLiteral("LactateScout_Value_normal_or_break"));
    case 3:
        return Translate(QStringLiteral("Diagnose: Hardware"),
                         QStringLiteral("LactateScout_Value_Diagnostis_Hardware"));
    case 4:
        return Translate(QStringLiteral("Diagnose: Steckverbindung"),
                         QStringLiteral("LactateScout_Value_Diagnosic_Plug"));
    case 5:
        return Translate(QStringLiteral("Diagnose: Sensortest"),
                         QStringLiteral("LactateScout_Value_Diagnosis_Sensortest"));
    case 6:
        return Translate(QStringLiteral("Messwert zu hoch"),
                         QStringLiteral("LactateScout_Value_Measurement_Value_too_high"));
    case 7:
        return Translate(QStringLiteral("Messwert zu niedrig"),
                         QStringLiteral("LactateScout_Value_Measurment_Value_too_low"));
    case ScoutInvalidRecordState:
        return Translate(QStringLiteral("ungültiger Datensatz"), QStringLiteral("LactateScout_Value_invalid"));
    default:
        return QString();
    }
}

QString ScoutPhaseText(int Typ)
{
    switch (Typ) {
    case 0:
        return Translate(QStringLiteral("Einzelmessung"), QStringLiteral("LactateScout_Phasis_SingleMeas"));
    case 1:
        return Translate(QStringLiteral("Vorbelastung"), QStringLiteral("LactateScout_Phasis_Preload"));
    case 2:
        return Translate(QStringLiteral("Hauptbelastung"), QStringLiteral("LactateScout_Phasis_MainLoad"));
    case 3:
        return Translate(QStringLiteral("Erholung"), QStringLiteral("LactateScout_Phasis_Recovery"));
    default:
        return QString();
    }
}

int ScoutPhaseColor(int Typ)
{
    // Blue-green-red: light red, light green, light red, light blue.
    static const int Colors[4] = {0x8282FF, 0xB8FFB8, 0x8282FF, 0xFF8282};
    // Any Typ outside 0-3 gets 0.
    return Typ >= 0 && Typ < 4 ? Colors[Typ] : 0;
}

// Only states 1 and 2 carry a lactate value. DescriptionMeasurement, RemoveInvalidMeasurements and
// ScoutValuesLeftOut all decide by this test.
bool ScoutStatusIsValue(int Status)
{
    return Status == 1 || Status == 2;
}

double ScoutDayNumber(const QDateTime &DateTime)
{
    // Whole days since DayZero plus the time of day as a fraction of a day: 06:00 adds 0.25.
    return double(DayZero().daysTo(DateTime.date())) + DateTime.time().msecsSinceStartOfDay() / MillisecondsPerDay;
}

QDateTime ScoutDateTimeOf(double DayNumber)
{
    // NaN, infinities and values more than 3e6 days from day zero all fall back to midnight of day
    // zero.
    if (!std::isfinite(DayNumber) || std::fabs(DayNumber) > 3e6)
        return QDateTime(DayZero(), QTime(0, 0));
    // floor keeps the time of day positive for negative numbers: -1.25 gives day -2 plus 0.75,
    // which is 18:00.
    const double days = std::floor(DayNumber);
    // When rounding yields a full day of milliseconds, addMSecs carries it over into the next day.
    const int msecs = int(std::lround((DayNumber - days) * MillisecondsPerDay));
    return QDateTime(DayZero().addDays(qint64(days)), QTime(0, 0)).addMSecs(msecs);
}

QString ScoutDateTimeText(double DayNumber)
{
    // In the program's language, as every other date it shows; the analyser keeps seconds.
    const QDateTime dt = ScoutDateTimeOf(DayNumber);
    return dt.date().toString(DisplayDatePattern()) + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
}

PLactateScoutMeasurement TLactateScoutTest::AddMeasurement()
{
    // The test owns the new measurement; the returned pointer stays valid until that measurement
    // is deleted or the test is cleared.
    FSteps.push_back(std::make_unique<TLactateScoutMeasurement>());
    return FSteps.back().get();
}

int TLactateScoutTest::DeleteMeasurement(int Index)
{
    if (Index < 0 || Index >= CountMeasurements())
        return 0;
    FSteps.erase(FSteps.begin() + Index);
    return CountMeasurements();
}

void TLactateScoutTest::Clear()
{
    FSteps.clear();
}

PLactateScoutMeasurement TLactateScoutTest::Measurement(int Index) const
{
    return Index >= 0 && Index < CountMeasurements() ? FSteps[size_t(Index)].get() : nullptr;
}

double TLactateScoutTest::DateTime() const
{
    // A test takes the date of its first measurement; an empty test gets 0, which is day zero.
    return FSteps.empty() ? 0 : FSteps.front()->Date;
}

QString TLactateScoutTest::Description() const
{
    // The title, the first measurement's date-time text and the number of measurements in
    // brackets.
    return FTitle + QLatin1Char(' ') + ScoutDateTimeText(DateTime()) + QStringLiteral(" (") +
           QString::number(CountMeasurements()) + QLatin1Char(')');
}

QString TLactateScoutTest::DescriptionMeasurement(int Index) const
{
    const PLactateScoutMeasurement m = Measurement(Index);
    if (!m)
        return QString();
    if (ScoutStatusIsValue(m->Status))
        return FloatToStrFixed(m->value, 2) + QStringLiteral(" mmol/l");
    return ScoutStatusText(m->Status);
}

// Scans forward, keeping the last index whose Typ equals Phase, and stops at the first place where
// Phase+1 directly follows Phase. With Typs 1,2,1,1,2 and Phase 1 the result is 0, and the later
// phase-1 records are ignored. The result is -1 when the phase never occurs.
int TLactateScoutTest::IndexOfLastPhase(int Phase) const
{
    int found = -1;
    for (int i = 0; i < CountMeasurements(); ++i) {
        const int typ = FSteps[size_t(i)]->Typ;
        if (typ == Phase + 1 && i > 0 && FSteps[size_t(i - 1)]->Typ == Phase)
            break;
        if (typ == Phase)
            found = i;
    }
    return found;
}

// Counts from the phase end indexes. With Typs 1,1,2,2,2,3,3 the ends are 1 and 4, giving 2, 3 and
// 7-4-1 = 2 measurements for phases 1, 2 and 3.
int TLactateScoutTest::CountMeasurementsPhase(int Phase) const
{
    switch (Phase) {
    case 1:
        return IndexOfLastPhase(1) + 1;
    case 2:
        return IndexOfLastPhase(2) - IndexOfLastPhase(1);
    case 3:
        return CountMeasurements() - IndexOfLastPhase(2) - 1;
    default:
        return 0;
    }
}

double TLactateScoutTest::MeanTemperature() const
{
    if (FSteps.empty())
        return 0;
    double sum = 0;
    for (const auto &m : FSteps)
        sum += m->Temperatur;
    // The temperature is averaged over every measurement, invalid ones included.
    return sum / double(FSteps.size());
}

void TLactateScoutTest::RemoveInvalidMeasurements()
{
    // Runs backwards so each deletion shifts only indexes that have already been visited.
    for (int i = CountMeasurements() - 1; i >= 0; --i)
        if (!ScoutStatusIsValue(FSteps[size_t(i)]->Status))
            DeleteMeasurement(i);
}

void TLactateScoutTest::Assign(const TLactateScoutTest *Source)
{
    // Without this check, Clear would empty the source before its measurements could be copied.
    if (Source == this)
        return;
    Clear();
    if (!Source)
        return;
    for (const auto &m : Source->FSteps)
        *AddMeasurement() = *m;
}

// Measurements are numbered from 1. The stored value is shown even though it is not a valid
// lactate.
QStringList ScoutValuesLeftOut(const TLactateScoutTest &Test)
{
    QStringList left;
    for (int n = 0; n < Test.CountMeasurements(); ++n) {
        const TLactateScoutMeasurement *m = Test.Measurement(n);
        if (!ScoutStatusIsValue(m->Status))
            left << Translate(QStringLiteral("Messung %1 (%2, %3)"), QStringLiteral("Import_ScoutMeasurement"))
                        .arg(n + 1)
                        .arg(ScoutStatusText(m->Status), FloatToStrFixed(m->value, 2));
    }
    return left;
}
