// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/rawimport.h"

#include "devices/cpetreader.h"
#include "devices/fitactivity.h"
#include "devices/lactatescouttest.h"
#include "devices/rawimport_text.h"
#include "devices/rrintervals.h"
#include "frame/numbers.h"
#include "frame/translate.h"

#include <QFile>
#include <QFileInfo>

#include "frame/timeunits.h"
#include <algorithm>
#include <cmath>

// Every edit works on this copy. Only Confirm writes it back into the test.
TRawImport::TRawImport() : FWorking(std::make_unique<TTest>())
{
}

TRawImport::~TRawImport() = default;

void TRawImport::SetTest(TTest *Test)
{
    // When Test is null, the working copy keeps its previous content.
    FTest = Test;
    FMainLoadLinePlaced = false;
    FHeartRateOffset = 0;
    FHeartRateIsRR = false;
    if (Test)
        FWorking->Assign(*Test);
    // A recording the test already holds can be moved like a new one.
    FHeartRateRecords.clear();
    // Records of an earlier import become the base that SetHeartRateOffset shifts.
    for (int i = 0; i < FWorking->CountRawData(); ++i)
        if (const TSchwelle *raw = FWorking->RawValue(i); raw->Device == DeviceHeartRateFile)
            FHeartRateRecords.push_back(*raw);
}

namespace {
// The head of a file, enough to see which kind of heart-rate file it is.
QByteArray fileHead(const QString &FileName)
{
    // Gives an empty array for a missing or unopenable file, and otherwise at most the first 64
    // KiB.
    QFile file(FileName);
    if (!QFileInfo(FileName).isFile() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(64 * 1024);
}

// A bike computer's power, or a watch's speed, in the load unit of the test; 0 when the
// recording has no value in that unit.
double recordedLoad(const THeartRateSample &Sample, TMeasUnit LoadUnit)
{
    // Power is taken for watt units and Speed × 3.6 for km/h units, so 2.5 gives 9.
    switch (LoadUnit) {
    case mgu_ActWatt:
    case mgu_SetWatt:
        return Sample.Power;
    case mgu_Actkmh:
    case mgu_Setkmh:
        return Sample.Speed * 3.6;
    default:
        return 0;
    }
}
} // namespace

bool TRawImport::ImportHeartRateFile(const QString &FileName)
{
    // Only the HRM path fills Warnings; the FIT and track paths leave them empty.
    Warnings.clear();
    FHeartRateFormat.clear();
    FHeartRatesTaken = 0;
    const QByteArray head = fileHead(FileName);
    // The order is FIT first, then the other recognised tracks, then the PA7000 reader, which also
    // refuses files of unknown kind.
    if (TFitActivity::Recognise(head)) {
        TFitActivity fit;
        if (!fit.Load(FileName)) {
            FLastError = fit.LastError();
            return false;
        }
        FHeartRateFormat = QStringLiteral("fit");
        return TakeHeartRateSamples(fit.Samples(), QFileInfo(FileName).fileName());
    }
    if (THeartRateTrack::Recognise(head) != hf_unknown) {
        THeartRateTrack track;
        if (!track.Load(FileName)) {
            FLastError = track.LastError();
            return false;
        }
        FHeartRateFormat = HrTrackFormatKey(track.Format());
        return TakeHeartRateSamples(track.Samples(), QFileInfo(FileName).fileName());
    }
    if (!FPA7000.Load(FileName)) {
        FLastError = FPA7000.LastError();
        return false;
    }
    FHeartRateFormat = QStringLiteral("hrm");
    return TakeHeartRates(FPA7000);
}

namespace {
bool isHeartRateFile(const QByteArray &Head)
{
    // Only the first 4096 bytes are split into lines to test the first line.
    if (TFitActivity::Recognise(Head) || THeartRateTrack::Recognise(Head) != hf_unknown)
        return true;
    const QStringList lines = DeviceTextLines(Head.left(4096));
    return !lines.isEmpty() && TPA7000::RecogniseKind(lines.first()) != it_unknown;
}
} // namespace

TRawImport::TFileKind TRawImport::ImportFile(const QString &FileName)
{
    if (!QFileInfo(FileName).isFile()) {
        FLastError = FileMissingText(FileName);
        return fk_none;
    }
    // A recognised heart-rate file that fails to import is not tried as a CPET export.
    if (isHeartRateFile(fileHead(FileName)))
        return ImportHeartRateFile(FileName) ? fk_heartRate : fk_none;
    TCpetReader reader;
    reader.SetFilename(FileName);
    if (!reader.DoImport()) {
        FLastError = reader.LastError();
        // A file that is no CPET export either: say both.
        if (reader.Format() == cf_unknown)
            FLastError = Translate(QStringLiteral("%1 ist weder eine Herzfrequenzdatei (HRM, FIT, TCX, GPX) noch ein "
                                                  "CPET-Export."),
                                   QStringLiteral("Import_UnknownFile"))
                             .arg(QFileInfo(FileName).fileName());
        return fk_none;
    }
    return TakeCpetExport(reader) ? fk_cpet : fk_none;
}

QString TRawImport::OpenFilter()
{
    // Qt filter syntax: each entry is a label with patterns in brackets, and ";;" separates
    // entries. Both letter cases are listed for case-sensitive file systems.
    return Translate(QStringLiteral("Alle unterstützten Dateien"), QStringLiteral("Import_FilterAll")) +
           QStringLiteral(" (*.hrm *.fit *.tcx *.gpx *.txt *.xml *.xlsx *.dat *.HRM *.FIT *.TCX *.GPX *.TXT *.XML "
                          "*.XLSX *.DAT);;") +
           Translate(QStringLiteral("Herzfrequenzdateien"), QStringLiteral("Import_FilterHeartRate")) +
           QStringLiteral(" (*.hrm *.fit *.tcx *.gpx *.HRM *.FIT *.TCX *.GPX);;") +
           Translate(QStringLiteral("CPET-Exporte"), QStringLiteral("Import_FilterCpet")) +
           QStringLiteral(" (*.txt *.xml *.xlsx *.dat);;") +
           Translate(QStringLiteral("Alle Dateien"), QStringLiteral("Import_FilterAnyFile")) + QStringLiteral(" (*)");
}

bool TRawImport::TakeHeartRates(const TPA7000 &Reader)
{
    Warnings = Reader.Warnings();
    std::vector<THeartRateSample> samples;
    const QString file = QFileInfo(Reader.Filename()).fileName();
    if (Reader.IsRRRecording()) {
        // The converted samples replace the intervals; intervals outside the accepted range are
        // only counted here.
        TRRHeartRates converted = HeartRatesFromRR(Reader.RRIntervals());
        samples = std::move(converted.Samples);
        if (converted.Dropped > 0)
            Warnings << Translate(QStringLiteral("%1: %2 von %3 R-R-Intervallen lagen außerhalb von %4 bis %5 ms und "
                                                 "wurden als Artefakte verworfen."),
                                  QStringLiteral("Import_RRDropped"))
                            .arg(file)
                            .arg(converted.Dropped)
                            .arg(Reader.RRIntervals().size())
                            .arg(MinRRInterval)
                            .arg(MaxRRInterval);
    } else {
        // Sample k gets the time k × interval: with interval 5, sample 3 lies at 15 s.
        const int interval = Reader.Header().Abtastrate;
        // std::max keeps reserve from receiving a negative count.
        samples.reserve(size_t(std::max(Reader.CountHFValues(), 0)));
        for (int k = 0; k < Reader.CountHFValues(); ++k)
            samples.push_back({static_cast<double>(k) * interval, double(Reader.HFValue(k))});
    }
    return takeSamples(samples, file, Reader.IsRRRecording());
}

bool TRawImport::TakeHeartRateSamples(const std::vector<THeartRateSample> &Samples, const QString &FileName)
{
    return takeSamples(Samples, FileName, false);
}

bool TRawImport::takeSamples(const std::vector<THeartRateSample> &Samples, const QString &FileName, bool RR)
{
    FHeartRatesTaken = 0;
    // A file without samples must not take the heart rates the test already has.
    if (Samples.empty()) {
        FLastError = Translate(QStringLiteral("%1 enthält keine Herzfrequenzwerte; am Test wurde nichts geändert."),
                               QStringLiteral("Import_NoHeartRates"))
                         .arg(FileName);
        return false;
    }
    FLastError.clear();
    // A new file replaces the records of any earlier one rather than adding to them.
    FHeartRateRecords.clear();
    FHeartRateRecords.reserve(Samples.size());
    for (const THeartRateSample &sample : Samples) {
        TSchwelle raw;
        raw.Device = DeviceHeartRateFile;
        raw.Zeit = sample.Seconds;
        raw.HF = RoundHeartRate(sample.HF);
        // The load follows the working test's load unit at the time of the import.
        raw.Last = recordedLoad(sample, FWorking->LoadUnit());
        raw.Last2 = sample.Cadence;
        FHeartRateRecords.push_back(raw);
    }
    FHeartRateIsRR = RR;
    layHeartRates();
    FHeartRatesTaken = int(Samples.size());
    return true;
}

void TRawImport::layHeartRates()
{
    // The file's raw values are removed and re-laid from the records, so repeated offsets do not
    // pile up.
    FWorking->RemoveRawValues(DeviceHeartRateFile);
    for (const TSchwelle &recorded : FHeartRateRecords) {
        const double t = recorded.Zeit + FHeartRateOffset;
        // A sample shifted before 0 is not placed, but it stays in the records: with offset -30
        // the sample at 20 s is hidden, and an offset of 0 brings it back.
        if (t < 0)
            continue;
        PSchwelle raw = FWorking->AddRawValue();
        *raw = recorded;
        raw->Zeit = t;
    }
    FWorking->CalcMaxRohHFTime();
}

void TRawImport::SetHeartRateOffset(double Seconds)
{
    // The offset is kept even without records and applies to the next import.
    FHeartRateOffset = Seconds;
    if (!FHeartRateRecords.empty())
        layHeartRates();
}

std::vector<THeartRateSample> TRawImport::recordedHeartRates() const
{
    // Reads the placed values, so the offset is already applied. They are sorted by time, stably,
    // and only time and heart rate are filled in.
    std::vector<THeartRateSample> samples;
    for (int i = 0; i < FWorking->CountRawData(); ++i)
        if (const TSchwelle *raw = FWorking->RawValue(i); raw->Device == DeviceHeartRateFile)
            samples.push_back({raw->Zeit, raw->HF, 0, 0, 0});
    std::stable_sort(samples.begin(), samples.end(),
                     [](const THeartRateSample &A, const THeartRateSample &B) { return A.Seconds < B.Seconds; });
    return samples;
}

std::vector<int> TRawImport::StepsWithoutHeartRate() const
{
    std::vector<int> steps;
    const std::vector<THeartRateSample> samples = recordedHeartRates();
    // Without recorded samples no step is reported.
    if (samples.empty())
        return steps;
    for (int i = 0; i < FWorking->Steps().Count(); ++i) {
        double hf = 0;
        if (!HeartRateForStep(samples, FWorking->Steps()[i]->Zeit, meanFor(), HeartRateRule.MeanSeconds, hf))
            steps.push_back(i);
    }
    return steps;
}

QString TRawImport::StepsWithoutHeartRateText() const
{
    const std::vector<int> steps = StepsWithoutHeartRate();
    if (steps.empty())
        return QString();
    QStringList numbers;
    // The numbers are the step indices as StepsWithoutHeartRate gives them.
    for (int i : steps)
        numbers << QString::number(i);
    return Translate(QStringLiteral("Keine Herzfrequenz aus der Aufzeichnung für Stufe %1; "
                                    "diese Stufen behalten ihre Werte."),
                     QStringLiteral("Import_StepsWithoutHR"))
        .arg(numbers.join(QLatin1String(", ")));
}

void TRawImport::TakeScoutTest(const TLactateScoutTest *ScoutTest)
{
    Warnings.clear();
    // Earlier analyser values go even when ScoutTest is null.
    FWorking->RemoveRawValues(DeviceLactateScout);
    if (!ScoutTest)
        return;
    const QStringList left = ScoutValuesLeftOut(*ScoutTest);
    if (!left.isEmpty())
        Warnings << Translate(QStringLiteral("Nicht übernommen (vom Analysegerät markiert oder ausgeschaltet; im "
                                             "Lesefenster mit Doppelklick einschalten): %1"),
                              QStringLiteral("Import_ScoutLeftOut"))
                        .arg(left.join(QLatin1String(", ")));
    double s = 0, preLoadEnd = 0, mainLoadEnd = 0;
    int mainLoadIndex = -1;
    for (int n = 0; n < ScoutTest->CountMeasurements(); ++n) {
        const TLactateScoutMeasurement *m = ScoutTest->Measurement(n);
        // Pre-load samples are all taken at the start; each later one ends its step.
        s = m->Typ == 1 ? 0 : s + m->steplength;
        PSchwelle raw = FWorking->AddRawValue();
        raw->Device = DeviceLactateScout;
        raw->Zeit = s;
        // A value the analyser flags (error, diagnosis, out of range) or the user switched off
        // is no lactate: the record stays at its time with 0, so its step keeps what it has
        // instead of the value of the step before.
        raw->Lactat = ScoutStatusIsValue(m->Status) ? m->value : 0;
        if (m->Typ == 1)
            preLoadEnd = s;
        else if (m->Typ == 2) {
            mainLoadIndex = n;
            mainLoadEnd = s;
        }
    }
    // The phase ends are held as day fractions.
    SetPreLoadEnd(preLoadEnd / SecondsPerDay);
    if (mainLoadIndex >= 0) {
        SetMainLoadEnd(mainLoadEnd / SecondsPerDay);
        // Replaced by AssignRawDatatoSteps on confirmation.
        FWorking->SetHBEndIndex(mainLoadIndex);
    }
}

void TRawImport::SetMainLoadEnd(double DayFraction)
{
    FWorking->SetRawDataHBEndTime(DayFraction);
    // Marks the line as placed so that Confirm does not move it.
    FMainLoadLinePlaced = true;
}

void TRawImport::PlaceUnsetMainLoadLine()
{
    if (FMainLoadLinePlaced)
        return;
    // Puts the line at the time of the last main step, and only when that step exists.
    if (const P_Step last = FWorking->Steps().Items(FWorking->LastMainIndex()))
        FWorking->SetRawDataHBEndTime(SecondsToDays(last->Zeit));
}

double TRawImport::SnapToStep(double DayFraction, double Tolerance) const
{
    // Returns the step time nearest to DayFraction within Tolerance inclusive, with the later step
    // winning a tie. Without such a step, DayFraction is returned unchanged.
    double best = DayFraction;
    double distance = Tolerance;
    for (int i = 0; i < FWorking->Steps().Count(); ++i) {
        const double t = SecondsToDays(FWorking->Steps()[i]->Zeit);
        if (std::abs(t - DayFraction) <= distance) {
            distance = std::abs(t - DayFraction);
            best = t;
        }
    }
    return best;
}

TRawPhase TRawImport::PhaseAt(double DayFraction) const
{
    TRawPhase phase = rp_mainLoad;
    const double seconds = DaysToSeconds(DayFraction);
    // Recovery is tested last, so it wins when the main end lies before the pre-load end.
    if (TTest::AtOrBeforeLine(seconds, FWorking->RawDataVBEndTime()))
        phase = rp_preLoad;
    if (!TTest::AtOrBeforeLine(seconds, FWorking->RawDataHBEndTime()))
        phase = rp_recovery;
    return phase;
}

int RawPhaseColor(TRawPhase Phase)
{
    // 0xRRGGBB: green for the pre-load, red for recovery and blue for the main load.
    switch (Phase) {
    case rp_preLoad:
        return 0x008000;
    case rp_recovery:
        return 0xFF0000;
    case rp_mainLoad:
        break;
    }
    return 0x0000FF;
}

TRawChartSeries TRawImport::ChartSeries() const
{
    TRawChartSeries series;
    for (int i = 0; i < FWorking->CountRawData(); ++i) {
        const TSchwelle *raw = FWorking->RawValue(i);
        const double t = raw->Zeit / SecondsPerDay;
        const int color = RawPhaseColor(PhaseAt(t));
        // One record may appear in up to three series, one for each positive value.
        if (raw->HF > 0)
            series.HF.push_back({t, raw->HF, color});
        if (raw->Lactat > 0)
            series.Lactat.push_back({t, raw->Lactat, color});
        if (raw->VO2 > 0)
            series.O2.push_back({t, raw->VO2, color});
    }
    return series;
}

void TRawImport::Confirm()
{
    // Both are taken before PlaceUnsetMainLoadLine changes the line.
    const bool keepMainPhase = !FMainLoadLinePlaced;
    const int mainEnd = FWorking->HBEndIndex();
    PlaceUnsetMainLoadLine();
    std::vector<double> typed;
    // The step heart rates as they stand before AssignRawDatatoSteps overwrites them.
    for (int i = 0; i < FWorking->Steps().Count(); ++i)
        typed.push_back(FWorking->Steps()[i]->HF);
    FWorking->AssignRawDatatoSteps();
    // The heart rate of the recording by its own rule: the model takes the sample in force and
    // even one from the far end of the recording for a step before its first sample.
    const std::vector<THeartRateSample> samples = recordedHeartRates();
    if (!samples.empty()) {
        for (int i = 0; i < FWorking->Steps().Count(); ++i) {
            TSchwelle &step = *FWorking->Steps()[i];
            double hf = 0;
            if (HeartRateForStep(samples, step.Zeit, meanFor(), HeartRateRule.MeanSeconds, hf)) {
                step.HF = hf;
                continue;
            }
            // Where the own rule finds no rate but the model took a recorded one, the value from
            // before the assignment returns.
            if (const PSchwelle fromRecording = FWorking->FindNearRawValue(DeviceHeartRateFile, step.Zeit);
                fromRecording && fromRecording->HF > 0 && size_t(i) < typed.size())
                step.HF = typed[size_t(i)];
        }
    }
    // Steps without times (typed by hand) all sit at 0 s; the line cannot tell them apart.
    if (keepMainPhase)
        FWorking->SetHBEndIndex(mainEnd);
    // Only here does the edited copy reach the test.
    if (FTest)
        FTest->Assign(*FWorking);
}
