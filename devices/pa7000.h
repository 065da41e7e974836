// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Heart-rate recordings: Polar HRM files (read and written) and the older line-based PA7000
// family of heart-rate analysis files (read). A recording is a header, heart-rate samples every
// Abtastrate seconds with an optional second value (speed or power) each, and a list of steps.
#include "devices/devicelines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum T_PA7000ImportType {
    it_unknown,
    it_pa7000DOS,
    it_70B3Polar,
    it_70A3,
    it_7001Transfer,
    it_7003Diagnostik,
    it_PolarHRM,
    it_70D3Polar
};

enum T_PA7000TestType { ttunknown, ttErgometer, ttFeldtest, ttLaufband };

// Recording-mode flags of an HRM file, in the bit order of its "SMode" digits.
enum T_PolarSMode {
    pm_speed,
    pm_cadence,
    pm_altidute,
    pm_Power,
    pm_PowerLeftRight,
    pm_Power_Pedalling,
    pm_HRCC,
    pm_USUnits,
    pm_Airpressure
};
using T_PolarSModeSet = std::bitset<9>;

struct T_PolarMode
{
    std::int32_t CadAlt = 0;
    std::int32_t CCData = 0;
    std::int32_t USEuroMode = 0;
};

struct T_PA7000Header
{
    QString PA7000Version;
    QString Vorname;
    QString Name;
    bool Maennlich = true;
    QString Testart;
    double Testdatum = 0; // day number
    QString Strasse;
    QString Ort;
    double GebDat = 0;
    std::int32_t Groesse = 0;
    double Gewicht = 0;
    QString SportlerBem;
    double Startzeit = 0; // time of day as day fraction
    T_PA7000TestType TestTyp = ttunknown;
    std::int32_t RuhePuls = 50;
    QString TrainingStundenWoche = QStringLiteral("0");
    std::int32_t Abtastrate = 0;
    std::int32_t HFCount = 0;
    std::int32_t HFMeantime = 20;
    std::int32_t LastHFPosition = 0;
    std::int32_t Sollstufen = 0;
    T_PolarMode PolarMode;
    T_PolarSModeSet PolarSMode;
    QString TestBem1;
    QString TestBem2;
};
using P_PA7000Header = T_PA7000Header *;

struct T_PA7000Step
{
    std::int32_t Zeitpunkt = 0; // seconds from the start of the recording
    double Leistung = 0;
    double Laktat = 0;
    std::int32_t HF = 0;
};
using P_PA7000Step = T_PA7000Step *;

class TPA7000
{
public:
    // Percent of the samples read so far.
    using TReadDataEvent = std::function<void(TPA7000 *Sender, int Percent)>;

    TPA7000();
    ~TPA7000();
    TPA7000(const TPA7000 &) = delete;
    TPA7000 &operator=(const TPA7000 &) = delete;

    void Clear();
    void ResetHeader();

    // Reads the file (LFilename, or Filename() when empty). A missing file, a file of no known
    // kind (also an empty one) or unreadable content gives false and LastError naming the file,
    // the line and the text. What was read before a fault stays in the reader.
    bool Load(const QString &LFilename = QString());
    // The same from bytes already in memory (Name is used in messages).
    bool LoadFromBytes(const QByteArray &Bytes, const QString &Name = QString());
    // Writes an HRM file (steps sorted first). An empty name writes nothing and gives false.
    bool Save(const QString &Filename);
    // The HRM text Save writes, lines joined with CR LF.
    QByteArray ToHrmBytes();
    // Why the last Load or Save failed, for the window to show; empty after success.
    QString LastError() const { return FLastError; }
    // What the last Load read but did not take as it stood: a recording shorter than its header
    // says, a line cut off at the end, values no heart can beat at. Empty when all was read.
    const QStringList &Warnings() const { return FWarnings; }

    T_PA7000Header Header() const { return *FPHeader; }
    P_PA7000Header PHeader() { return FPHeader.get(); }
    T_PA7000ImportType PA7000ImportType() const { return FPA7000ImportType; }
    QString Filename() const { return FFilename; }
    void SetFilename(const QString &Filename) { FFilename = Filename; }
    int CountHFValues() const { return FPHeader->HFCount; }
    void SetCountHFValues(int Count);
    int LastPreLoadIndex() const { return FLastPreLoadIndex; }
    void SetLastPreLoadIndex(int Index) { FLastPreLoadIndex = Index; }
    int LastMainLoadIndex() const { return FLastMainLoadIndex; }
    void SetLastMainLoadIndex(int Index) { FLastMainLoadIndex = Index; }
    TReadDataEvent OnReadData;
    const TDeviceLines &Lines() const { return ST; }

    // 0 outside the sample lists.
    int HFValue(int Index) const;
    double SpeedValue(int Index) const;
    const std::vector<std::int32_t> &HFValues() const { return HFList; }
    // An HRM file with "Interval=238" holds beat-to-beat intervals in milliseconds, not heart
    // rates: they are kept here, and the heart-rate samples stay empty.
    static constexpr int RRIntervalMark = 238;
    bool IsRRRecording() const { return FPA7000ImportType == it_PolarHRM && FPHeader->Abtastrate == RRIntervalMark; }
    const std::vector<std::int32_t> &RRIntervals() const { return RRList; }
    const std::vector<double> &SpeedValues() const { return SPEEDList; }

    int StepCount() const { return static_cast<int>(StepList.size()); }
    P_PA7000Step Step(int Index) const; // nullptr outside the list
    P_PA7000Step AddNewStep();
    void AddStep(const T_PA7000Step &Step);
    // Removes the step when the index is valid; always forgets the phase indices.
    int DeleteStep(int Index);
    void SortbyTime(); // stable, ascending Zeitpunkt

    double TotalLength() const;             // days: sum of the step durations
    double TimePointAtStep(int Step) const; // seconds: durations of steps 1 … Step (0-based)
    double HFTimeLength() const;            // seconds: HFCount × Abtastrate
    // Each step's HF := mean of the non-zero samples over the HFMeantime seconds before it.
    void CalcAverageHR();
    // The free-text block at the end of an old-format file: in file order as lines, and as one
    // text with the lines in reverse order, each preceded by a line break. Empty for HRM files.
    QStringList FreitextLines() const;
    QString Freitext() const;

    static T_PA7000ImportType RecogniseKind(const QString &FirstLine);
    // A day of samples every second with speed and power is under 2 MB; a larger file is
    // refused before it is read (each sample becomes a raw value of the test).
    static constexpr qint64 MaxFileSize = qint64(4) * 1024 * 1024;

private:
    friend struct TPA7000Reader;
    void fail(const QString &Message);

    TDeviceLines ST;
    std::vector<std::unique_ptr<T_PA7000Step>> StepList;
    std::unique_ptr<T_PA7000Header> FPHeader;
    QString FFilename;
    T_PA7000ImportType FPA7000ImportType = it_unknown;
    int FLastPreLoadIndex = -1;
    int FLastMainLoadIndex = -1;
    std::vector<std::int32_t> HFList;
    std::vector<double> SPEEDList;
    std::vector<std::int32_t> RRList;
    QString FLastError;
    QStringList FWarnings;
};
