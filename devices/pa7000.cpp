// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/pa7000.h"

#include "devices/pa7000_reader.h"
#include "devices/rawimport_text.h"
#include "frame/inputfile.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "model/testheader.h"

#include <QFileInfo>

#include "frame/timeunits.h"
#include <algorithm>
#include <cmath>

namespace {
// Also true when there are no lines at all; it tells an empty file from a file in an unknown
// format.
bool allBlank(const TDeviceLines &Lines)
{
    for (int i = 0; i < Lines.size(); ++i)
        if (!Lines.view(i).trimmed().isEmpty())
            return false;
    return true;
}
} // namespace

// The header is created before Clear, because ResetHeader writes through FPHeader.
TPA7000::TPA7000() : FPHeader(std::make_unique<T_PA7000Header>())
{
    Clear();
}

TPA7000::~TPA7000() = default;

void TPA7000::Clear()
{
    StepList.clear();
    HFList.clear();
    // The second values belong to the samples; a stale list would be written by Save.
    SPEEDList.clear();
    RRList.clear();
    FWarnings.clear();
    // -1 means no phase end is known; Step(-1) returns null, so CalcAverageHR leaves RuhePuls
    // alone.
    FLastPreLoadIndex = -1;
    FLastMainLoadIndex = -1;
    ResetHeader();
    FFilename.clear();
}

// Every field returns to its default except PolarMode and PolarSMode, which survive the reset.
// Startzeit is the fraction of now: a day number of 45000.75 gives 0.75.
void TPA7000::ResetHeader()
{
    T_PA7000Header &h = *FPHeader;
    const double now = NowAsDayNumber();
    const T_PolarMode mode = h.PolarMode;
    const T_PolarSModeSet smode = h.PolarSMode;
    h = T_PA7000Header();
    h.Testdatum = now;
    h.GebDat = now;
    h.Startzeit = now - std::floor(now);
    h.PolarMode = mode;
    h.PolarSMode = smode;
}

void TPA7000::SetCountHFValues(int Count)
{
    // A negative count becomes 0. HFList and SPEEDList always get HFCount entries, with new
    // entries set to 0.
    Count = std::max(Count, 0);
    FPHeader->HFCount = Count;
    HFList.resize(Count, 0);
    SPEEDList.resize(Count, 0.0);
}

int TPA7000::HFValue(int Index) const
{
    // Out-of-range indexes read as 0, which CalcAverageHR treats as no sample.
    return (Index >= 0 && Index < static_cast<int>(HFList.size())) ? HFList[Index] : 0;
}

double TPA7000::SpeedValue(int Index) const
{
    return (Index >= 0 && Index < static_cast<int>(SPEEDList.size())) ? SPEEDList[Index] : 0.0;
}

P_PA7000Step TPA7000::Step(int Index) const
{
    return (Index >= 0 && Index < StepCount()) ? StepList[Index].get() : nullptr;
}

P_PA7000Step TPA7000::AddNewStep()
{
    StepList.push_back(std::make_unique<T_PA7000Step>());
    return StepList.back().get();
}

void TPA7000::AddStep(const T_PA7000Step &Step)
{
    *AddNewStep() = Step;
}

int TPA7000::DeleteStep(int Index)
{
    // The phase end indexes are reset even when Index is out of range and nothing is deleted.
    if (Index >= 0 && Index < StepCount())
        StepList.erase(StepList.begin() + Index);
    FLastPreLoadIndex = -1;
    FLastMainLoadIndex = -1;
    return StepCount();
}

void TPA7000::SortbyTime()
{
    // stable_sort keeps steps with equal Zeitpunkt in their file order.
    std::stable_sort(StepList.begin(), StepList.end(),
                     [](const auto &a, const auto &b) { return a->Zeitpunkt < b->Zeitpunkt; });
}

double TPA7000::TotalLength() const
{
    // The differences add up to the last step's Zeitpunkt: 0, 180, 360 gives 360 seconds, which is
    // divided by SecondsPerDay to give days.
    double seconds = 0;
    for (int i = 0; i < StepCount(); ++i)
        seconds += double(StepList[i]->Zeitpunkt) - (i > 0 ? StepList[i - 1]->Zeitpunkt : 0);
    return seconds / SecondsPerDay;
}

double TPA7000::TimePointAtStep(int Step) const
{
    // Equals Zeitpunkt[Step] - Zeitpunkt[0]; a Step past the end gives the time of the last step.
    double seconds = 0;
    for (int i = 1; i <= Step && i < StepCount(); ++i)
        seconds += double(StepList[i]->Zeitpunkt) - StepList[i - 1]->Zeitpunkt;
    return seconds;
}

double TPA7000::HFTimeLength() const
{
    // The number of samples times the sampling interval.
    return static_cast<double>(FPHeader->HFCount) * FPHeader->Abtastrate;
}

void TPA7000::CalcAverageHR()
{
    const T_PA7000Header &h = *FPHeader;
    if (h.Abtastrate != 0) {
        for (const auto &step : StepList) {
            const double t = step->Zeitpunkt;
            // With Abtastrate 5, HFMeantime 30 and Zeitpunkt 180, last is 36 and first is 30, so
            // samples 30-36 (seven of them) are averaged and zeros are skipped.
            const double last = std::trunc(t / h.Abtastrate);
            const double first = std::trunc((t - h.HFMeantime) / h.Abtastrate);
            // Steps whose window starts before the first sample, reaches past the recorded samples
            // or is empty keep their HF unchanged.
            if (first < 0 || last >= h.HFCount || last - first <= 0)
                continue;
            double sum = 0;
            int count = 0;
            for (int k = static_cast<int>(first); k <= static_cast<int>(last); ++k) {
                if (HFValue(k) > 0) {
                    sum += HFValue(k);
                    ++count;
                }
            }
            step->HF = count > 0 ? static_cast<int>(std::lround(sum / count)) : 0;
        }
    }
    // The resting pulse is taken from the step at the end of the pre-load phase, when that index
    // is known.
    if (const P_PA7000Step pre = Step(FLastPreLoadIndex))
        FPHeader->RuhePuls = pre->HF;
}

QStringList TPA7000::FreitextLines() const
{
    QStringList block;
    if (FPA7000ImportType == it_PolarHRM)
        return block;
    // Walks backwards from the second-to-last line and collects lines until it meets an empty line
    // or one starting with a space. The block keeps file order, and HRM files have none.
    for (int i = ST.size() - 2; i >= 0; --i) {
        const QString line = ST.at(i);
        if (line.isEmpty() || line.startsWith(QLatin1Char(' ')))
            break;
        block.prepend(line);
    }
    return block;
}

QString TPA7000::Freitext() const
{
    QString text;
    const QStringList block = FreitextLines();
    // The lines are joined last line first, each preceded by CRLF: the block A, B gives
    // "\r\nB\r\nA".
    for (int i = block.size() - 1; i >= 0; --i)
        text += QLatin1String("\r\n") + block.at(i);
    return text;
}

T_PA7000ImportType TPA7000::RecogniseKind(const QString &FirstLine)
{
    // Every tag is checked, and a later match overrides an earlier one: a line with both "PA7000"
    // and "[Params]" is read as Polar HRM.
    T_PA7000ImportType kind = it_unknown;
    if (FirstLine.contains(QLatin1String("PA7000")))
        kind = it_pa7000DOS;
    if (FirstLine.contains(QLatin1String("PA7001")))
        kind = it_7001Transfer;
    if (FirstLine.contains(QLatin1String("PA70B3")))
        kind = it_70B3Polar;
    if (FirstLine.contains(QLatin1String("PA70D3")))
        kind = it_70D3Polar;
    if (FirstLine.contains(QLatin1String("PA70A3")))
        kind = it_70A3;
    if (FirstLine.contains(QLatin1String("PA7003")))
        kind = it_7003Diagnostik;
    if (FirstLine.contains(QLatin1String("[Params]")))
        kind = it_PolarHRM;
    return kind;
}

bool TPA7000::Load(const QString &LFilename)
{
    // An empty argument reloads the current file. The name is saved first because Clear empties
    // FFilename.
    const QString name = LFilename.isEmpty() ? FFilename : LFilename;
    Clear();
    FFilename = name;
    FLastError.clear();
    if (name.isEmpty())
        return false;
    if (!QFileInfo::exists(name)) {
        // The window shows nothing for a missing file; the batch import says why.
        FLastError = FileMissingText(name);
        return false;
    }
    QByteArray bytes;
    QString error;
    if (!ReadInputFile(name, bytes, &error, MaxFileSize)) {
        fail(error);
        return false;
    }
    return LoadFromBytes(bytes, name);
}

bool TPA7000::LoadFromBytes(const QByteArray &Bytes, const QString &Name)
{
    Clear();
    FFilename = Name;
    FLastError.clear();
    ST = TDeviceLines(Bytes);
    FPHeader->PA7000Version = ST.value(0);
    FPA7000ImportType = RecogniseKind(FPHeader->PA7000Version);
    // The readers report faults by throwing TPA7000ReadError, which the catch below turns into
    // FLastError.
    TPA7000Reader reader{*this, ST, DeviceTextEndsWithLineBreak(Bytes)};
    bool ok = true;
    try {
        switch (FPA7000ImportType) {
        case it_PolarHRM:
            reader.readHrm();
            break;
        case it_7001Transfer:
            reader.readTransfer7001();
            break;
        case it_pa7000DOS:
        case it_70B3Polar:
        case it_70A3:
        case it_70D3Polar:
        case it_7003Diagnostik:
            reader.readOldFormat();
            break;
        case it_unknown:
            // Only the tag is known of such a file; it holds nothing to import.
            if (allBlank(ST))
                reader.error(-1, Translate(QStringLiteral("Die Datei ist leer."), QStringLiteral("Import_FileEmpty")));
            reader.error(0,
                         Translate(QStringLiteral("Das ist keine Herzfrequenzdatei (Polar HRM oder PA7000): die erste "
                                                  "Zeile \"%1\" passt zu keinem dieser Formate."),
                                   QStringLiteral("Import_NotAHeartRateFile"))
                             .arg(QuotedText(ST.at(0))));
        }
    } catch (const TPA7000ReadError &e) {
        fail(e.Message);
        ok = false;
    }
    // Steps are sorted even after a failed read, so whatever was read before the fault is kept in
    // time order.
    if (FPA7000ImportType != it_7003Diagnostik)
        SortbyTime();
    return ok;
}

void TPA7000::fail(const QString &Message)
{
    // The window shows this; the text of the first line is what users know from earlier versions.
    const QString file = FFilename.isEmpty() ? QString() : QFileInfo(FFilename).fileName() + QLatin1String(", ");
    // The file name, when known, comes before the reader's message.
    FLastError = QStringLiteral("Fehler beim Import.\n") + file + Message;
}

// ---- helpers shared by the format readers --------------------------------------------------

QString TPA7000Reader::line(int Index) const
{
    // error throws, so Lines.at is never reached with a bad index.
    if (Index < 0 || Index >= Lines.size())
        error(Index, LineMissingText(Index));
    return Lines.at(Index);
}

int TPA7000Reader::toInt(int Index, const QString &Text) const
{
    int value = 0;
    if (!TryStrToInt(Text.trimmed(), value))
        error(Index, NotANumberText(Index, Text));
    return value;
}

double TPA7000Reader::toFloat(int Index, const QString &Text) const
{
    QString text = Text.trimmed();
    // Both '.' and ',' become the locale's separator, so "1.5" and "1,5" read the same.
    text.replace(QLatin1Char('.'), DecimalSeparator());
    text.replace(QLatin1Char(','), DecimalSeparator());
    double value = 0;
    if (!TryStrToFloat(text, value) || !std::isfinite(value))
        error(Index, NotANumberText(Index, Text));
    return value;
}

void TPA7000Reader::error(int Index, const QString &Message) const
{
    // Never returns; every caller depends on control leaving through the exception.
    throw TPA7000ReadError{Index, Message};
}

void TPA7000Reader::progress(int LineIndex) const
{
    // The percentage counts the line as done: index 49 of 200 lines gives 25.
    if (File.OnReadData && !Lines.isEmpty())
        File.OnReadData(&File, static_cast<int>((LineIndex + 1) * 100.0 / Lines.size()));
}
