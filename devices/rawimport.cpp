// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/rawimport.h"

#include "devices/lactatescouttest.h"
#include "devices/rrintervals.h"
#include "frame/translate.h"

#include <QFile>
#include <QFileInfo>

#include "frame/timeunits.h"
#include <algorithm>

TRawImport::TRawImport() : FWorking(std::make_unique<TTest>())
{
}

TRawImport::~TRawImport() = default;

void TRawImport::SetTest(TTest *Test)
{
    FTest = Test;
    if (Test)
        FWorking->Assign(*Test);
}

namespace {
// The head of a file, enough to see which kind of heart-rate file it is.
QByteArray fileHead(const QString &FileName)
{
    QFile file(FileName);
    if (!QFileInfo(FileName).isFile() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(64 * 1024);
}
} // namespace

bool TRawImport::ImportHeartRateFile(const QString &FileName)
{
    Warnings.clear();
    FHeartRateFormat.clear();
    FHeartRatesTaken = 0;
    if (THeartRateTrack::Recognise(fileHead(FileName)) != hf_unknown) {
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

bool TRawImport::TakeHeartRates(const TPA7000 &Reader)
{
    Warnings = Reader.Warnings();
    std::vector<THeartRateSample> samples;
    const QString file = QFileInfo(Reader.Filename()).fileName();
    if (Reader.IsRRRecording()) {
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
        const int interval = Reader.Header().Abtastrate;
        samples.reserve(size_t(std::max(Reader.CountHFValues(), 0)));
        for (int k = 0; k < Reader.CountHFValues(); ++k)
            samples.push_back({static_cast<double>(k) * interval, double(Reader.HFValue(k))});
    }
    return TakeHeartRateSamples(samples, file);
}

bool TRawImport::TakeHeartRateSamples(const std::vector<THeartRateSample> &Samples, const QString &FileName)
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
    FWorking->RemoveRawValues(DeviceHeartRateFile);
    for (const THeartRateSample &sample : Samples) {
        PSchwelle raw = FWorking->AddRawValue();
        raw->Device = DeviceHeartRateFile;
        raw->Zeit = sample.Seconds;
        raw->HF = sample.HF;
    }
    FWorking->CalcMaxRohHFTime();
    FHeartRatesTaken = int(Samples.size());
    return true;
}

void TRawImport::TakeScoutTest(const TLactateScoutTest *ScoutTest)
{
    FWorking->RemoveRawValues(DeviceLactateScout);
    if (!ScoutTest)
        return;
    double s = 0, preLoadEnd = 0, mainLoadEnd = 0;
    int mainLoadIndex = -1;
    for (int n = 0; n < ScoutTest->CountMeasurements(); ++n) {
        const TLactateScoutMeasurement *m = ScoutTest->Measurement(n);
        // Pre-load samples are all taken at the start; each later one ends its step.
        s = m->Typ == 1 ? 0 : s + m->steplength;
        PSchwelle raw = FWorking->AddRawValue();
        raw->Device = DeviceLactateScout;
        raw->Zeit = s;
        raw->Lactat = m->value;
        if (m->Typ == 1)
            preLoadEnd = s;
        else if (m->Typ == 2) {
            mainLoadIndex = n;
            mainLoadEnd = s;
        }
    }
    SetPreLoadEnd(preLoadEnd / SecondsPerDay);
    if (mainLoadIndex >= 0) {
        SetMainLoadEnd(mainLoadEnd / SecondsPerDay);
        // Replaced by AssignRawDatatoSteps on confirmation.
        FWorking->SetHBEndIndex(mainLoadIndex);
    }
}

void TRawImport::PlaceUnsetMainLoadLine()
{
    if (FWorking->RawDataHBEndTime > 0)
        return;
    if (const P_Step last = FWorking->Steps().Items(FWorking->LastMainIndex()))
        SetMainLoadEnd(last->Zeit / SecondsPerDay);
}

TRawPhase TRawImport::PhaseAt(double DayFraction) const
{
    TRawPhase phase = rp_mainLoad;
    if (!(DayFraction > FWorking->RawDataVBEndTime))
        phase = rp_preLoad;
    if (DayFraction > FWorking->RawDataHBEndTime)
        phase = rp_recovery;
    return phase;
}

int RawPhaseColor(TRawPhase Phase)
{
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
    FWorking->AssignRawDatatoSteps();
    if (FTest)
        FTest->Assign(*FWorking);
}
