// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Raw device data attached to a test: heart-rate samples of a recording (device 30), lactate
// values of an analyser test (device 10) and a complete CPET export (device 5). The import
// works on a copy of the caller's test and hands it back only when the user confirms (or, for a
// CPET export named by file, at once). The import window and tervalo-cli share this core; the
// window only shows the copy and moves the two phase lines.
#include "devices/cpetformat.h"
#include "devices/hrassign.h"
#include "devices/hrtrack.h"
#include "devices/pa7000.h"
#include "frame/measunit.h"
#include "model/rawsource.h"
#include "model/test.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TCpetReader;
class TLactateScoutTest;

// The load units a CPET test gets (settings ImportPerfUnit and ImportSpeedUnit).
struct TCpetImportUnits
{
    TMeasUnit ImportPerfUnit = mgu_ActWatt;
    TMeasUnit ImportSpeedUnit = mgu_Actkmh;
};

// Phase of a raw value on the time axis, with the colour its chart point gets.
enum TRawPhase { rp_preLoad, rp_mainLoad, rp_recovery };
int RawPhaseColor(TRawPhase Phase); // blue-green-red: green, red, blue

struct TRawChartPoint
{
    double X = 0; // day fraction
    double Y = 0;
    int Color = 0;
};

// The three value series the import chart draws from a test's raw values.
struct TRawChartSeries
{
    std::vector<TRawChartPoint> HF;
    std::vector<TRawChartPoint> Lactat;
    std::vector<TRawChartPoint> O2;
};

class TRawImport
{
public:
    TRawImport();
    ~TRawImport();
    TRawImport(const TRawImport &) = delete;
    TRawImport &operator=(const TRawImport &) = delete;

    // The caller's test (not owned); the working copy becomes a copy of it.
    void SetTest(TTest *Test);
    TTest *Test() const { return FTest; }
    TTest &WorkingTest() { return *FWorking; }
    const TTest &WorkingTest() const { return *FWorking; }
    TPA7000 &HeartRateReader() { return FPA7000; }

    // Loads a heart-rate file and replaces the device-30 raw values of the copy by its samples:
    // a watch's FIT, TCX or GPX file (recognised by its content) at the times of its records (a
    // FIT file's power or speed becomes the raw load where the test's load unit is W or km/h,
    // its cadence Last2), a
    // Polar HRM or PA7000-family file every sampling interval, an R-R recording as heart rates
    // at the beats (artefacts dropped and counted in Warnings). False with LastError, and the
    // copy unchanged, when the file cannot be read whole or holds no sample.
    bool ImportHeartRateFile(const QString &FileName);
    // Any file the import reads, recognised by its content: a heart-rate file as above, or a
    // CPET export, which replaces the copy (TakeCpetExport) and waits for Confirm like the rest.
    enum TFileKind { fk_none, fk_heartRate, fk_cpet };
    TFileKind ImportFile(const QString &FileName);
    // The file dialog's filters: all supported files first, then each kind, then all files.
    static QString OpenFilter();
    bool TakeHeartRates(const TPA7000 &Reader);
    bool TakeHeartRateSamples(const std::vector<THeartRateSample> &Samples, const QString &FileName);
    // The heart-rate recording's time against the test, seconds added to its times (a watch
    // started two minutes before the ergometer: -120). It moves the recording before its
    // values are laid onto the steps; values that fall before the test's start are left out.
    void SetHeartRateOffset(double Seconds);
    double HeartRateOffset() const { return FHeartRateOffset; }
    bool HeartRateIsRR() const { return FHeartRateIsRR; }
    // Steps the recording gives no heart rate (outside it, or no beat in the mean's window);
    // they keep their values. Valid for the copy as it stands.
    std::vector<int> StepsWithoutHeartRate() const;
    // The same as a sentence for the user; empty when every step gets a value or there is no
    // recording.
    QString StepsWithoutHeartRateText() const;
    // What the last heart-rate import read: "hrm" (Polar HRM or PA7000 family), "fit", "tcx" or "gpx",
    // and how many raw values it laid into the copy.
    QString HeartRateFormat() const { return FHeartRateFormat; }
    int HeartRatesTaken() const { return FHeartRatesTaken; }
    // Replaces the device-10 raw values by the measurements of an analyser test and places the
    // phase lines; measurements without a valid value (flagged by the analyser or switched off
    // by the user) are left out and named in Warnings. Null (the user cancelled) only removes
    // the old values.
    void TakeScoutTest(const TLactateScoutTest *ScoutTest);
    // Reads a CPET export named by file and imports it; on success the caller's test receives
    // the result at once (raw values laid onto the steps). False with LastError when the file
    // is missing or cannot be read or converted; then neither test changes.
    bool ImportViaSysFile(const QString &FileName);
    // Fills the copy from an export already read (the reader window's path). All or nothing.
    bool TakeCpetExport(const TCpetReader &Reader);
    // The format of the CPET export last taken.
    TCpetFormat CpetFormat() const { return FCpetFormat; }
    // The export named no sex: the test holds "female" (its file has no "unknown") until the
    // user says otherwise; the window asks.
    bool SexUnknown() const { return FSexUnknown; }

    // The phase lines, day fractions on the raw-data time axis. Setting the main-load line
    // (a drag, an analyser test, a CPET export) makes it decide the main phase on confirmation.
    void SetPreLoadEnd(double DayFraction) { FWorking->SetRawDataVBEndTime(DayFraction); }
    void SetMainLoadEnd(double DayFraction);
    // A main-load line nobody placed in this import would end the main phase wherever an old
    // (or no) line stands, turning load steps into recovery; this puts it at the time of the
    // copy's last main step, and Confirm keeps that step's index.
    void PlaceUnsetMainLoadLine();
    // A line dropped within Tolerance (day fraction) of a step's time lands on that time.
    double SnapToStep(double DayFraction, double Tolerance) const;
    TRawPhase PhaseAt(double DayFraction) const;
    TRawChartSeries ChartSeries() const;

    // OK: lays the raw values onto the steps of the copy and makes the caller's test a copy of it.
    // Unless the main-load line was placed, the main phase stays as it was.
    void Confirm();

    TCpetImportUnits Units;
    THeartRateRule HeartRateRule;
    // Messages for the user from the last import that did not stop it (invalid dates in a CPET
    // export, artefacts dropped from an R-R recording).
    QStringList Warnings;
    QString LastError() const { return FLastError; }

private:
    bool takeSamples(const std::vector<THeartRateSample> &Samples, const QString &FileName, bool RR);
    void layHeartRates();
    std::vector<THeartRateSample> recordedHeartRates() const;
    bool meanFor() const { return FHeartRateIsRR || HeartRateRule.MeanForAllRecordings; }

    TTest *FTest = nullptr;
    std::vector<TSchwelle> FHeartRateRecords; // the recording's raw values before the offset
    bool FHeartRateIsRR = false;
    double FHeartRateOffset = 0;
    std::unique_ptr<TTest> FWorking;
    TPA7000 FPA7000;
    QString FLastError;
    QString FHeartRateFormat;
    TCpetFormat FCpetFormat = cf_unknown;
    int FHeartRatesTaken = 0;
    bool FMainLoadLinePlaced = false;
    bool FSexUnknown = false;
};
