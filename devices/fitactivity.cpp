// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/fitactivity.h"

#include "devices/fitdecoder.h"
#include "devices/rawimport_text.h"
#include "frame/filemessages.h"
#include "frame/translate.h"

#include <QFile>
#include <QFileInfo>

namespace {
// A day's recording at one record a second is a few megabytes; beyond this it is no activity.
constexpr qint64 MaxFitBytes = 64 * 1024 * 1024;

// The global number of record messages; LoadFromBytes keeps only data messages with it.
constexpr std::uint16_t RecordMessage = 20;
// Field numbers within a record message, looked up through TFitMessage::Unsigned and Bytes.
enum : std::uint8_t {
    fdHeartRate = 3,
    fdCadence = 4,
    fdSpeed = 6,
    fdPower = 7,
    fdCompressedSpeedDistance = 8,
    fdEnhancedSpeed = 73
};

// Turns one record message into a TFitRecord, leaving -1 wherever a field is absent, has another
// size than its base type, or holds that type's invalid mark.
TFitRecord recordOf(const TFitMessage &Message)
{
    TFitRecord r;
    if (Message.HasTime)
        r.Time = Message.Time;
    std::uint32_t v = 0;
    // A heart rate of 0 stays -1, so this record later yields no sample.
    if (Message.Unsigned(fdHeartRate, v) && v > 0)
        r.HeartRate = int(v);
    if (Message.Unsigned(fdCadence, v))
        r.Cadence = int(v);
    if (Message.Unsigned(fdPower, v))
        r.Power = int(v);
    // Enhanced speed wins when readable; both are in 1/1000 m/s, so 5000 becomes 5.0 m/s. The
    // packed field is tried only when both fail.
    if (Message.Unsigned(fdEnhancedSpeed, v) || Message.Unsigned(fdSpeed, v)) {
        r.Speed = v / 1000.0;
    } else {
        // Older devices pack speed (12 bits, 1/100 m/s) and a distance step into three bytes.
        const QByteArray packed = Message.Bytes(fdCompressedSpeedDistance);
        if (packed.size() == 3) {
            // The low byte plus the low nibble of the second byte: bytes F4 01 give 0x1F4 = 500,
            // that is 5.00 m/s; the third byte is not read.
            const int speed =
                static_cast<std::uint8_t>(packed[0]) | ((static_cast<std::uint8_t>(packed[1]) & 0x0F) << 8);
            // With all twelve bits set, Speed stays -1.
            if (speed != 0xFFF)
                r.Speed = speed / 100.0;
        }
    }
    return r;
}
} // namespace

bool TFitActivity::Recognise(const QByteArray &Bytes)
{
    return TFitDecoder::Recognise(Bytes);
}

void TFitActivity::clear()
{
    FRecords.clear();
    FSamples.clear();
    FFiles = 0;
    FLastError.clear();
}

bool TFitActivity::Load(const QString &FileName)
{
    // Resetting first means a failed load leaves nothing from an earlier file.
    clear();
    const QFileInfo info(FileName);
    if (FileName.isEmpty() || !info.isFile()) {
        FLastError = FileMissingText(FileName);
        return false;
    }
    // The size is checked before reading, so an oversize file is never read into memory.
    if (info.size() > MaxFitBytes) {
        FLastError = WithFileName(
            FileName, Translate(QStringLiteral("Die Datei ist größer als %1 MB."), QStringLiteral("HrTrack_TooLarge"))
                          .arg(MaxFitBytes / (1024 * 1024)));
        return false;
    }
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        FLastError = FileNotReadableText(info.fileName(), file.errorString());
        return false;
    }
    return LoadFromBytes(file.readAll(), FileName);
}

bool TFitActivity::LoadFromBytes(const QByteArray &Bytes, const QString &FileName)
{
    clear();
    if (!Recognise(Bytes)) {
        FLastError = WithFileName(
            FileName, Translate(QStringLiteral("Die Datei ist keine FIT-Datei."), QStringLiteral("Fit_NotFit")));
        return false;
    }
    TFitDecoder decoder;
    std::vector<TFitRecord> records;
    // The lambda only collects; records reach the members only after the whole chain decoded and
    // all its CRCs matched.
    const bool ok = decoder.Decode(Bytes, [&records](const TFitMessage &Message) {
        // A record without fields (some devices write one with only a compressed time) holds
        // nothing to read.
        if (Message.Global == RecordMessage && Message.Fields && !Message.Fields->empty())
            records.push_back(recordOf(Message));
    });
    if (!ok) {
        FLastError = WithFileName(FileName, decoder.Error());
        return false;
    }
    // Times count from the first record with a time: the start of the recording.
    std::int64_t start = -1;
    double previous = 0;
    std::vector<THeartRateSample> samples;
    for (const TFitRecord &r : records) {
        // Records without a time neither set the start nor take part in the order check.
        if (r.Time < 0)
            continue;
        if (start < 0)
            start = r.Time;
        // Record times 1000, 1001 and 1003 give 0, 1 and 3 seconds; equal times pass the check
        // below.
        const double seconds = double(r.Time - start);
        // A clock set back during the recording would fold the test onto itself.
        if (seconds < previous) {
            FLastError = WithFileName(FileName, Translate(QStringLiteral("Die Zeit eines Datensatzes liegt vor der des "
                                                                         "vorigen (%1 s nach dem Beginn)."),
                                                          QStringLiteral("Fit_TimeBackwards"))
                                                    .arg(seconds, 0, 'f', 0));
            return false;
        }
        previous = seconds;
        // A record without heart rate has already advanced previous, so the order check still
        // covers it.
        if (r.HeartRate <= 0)
            continue;
        THeartRateSample s;
        s.Seconds = seconds;
        s.HF = r.HeartRate;
        // Missing extras (-1) become 0, the value THeartRateSample uses for none.
        s.Cadence = r.Cadence > 0 ? r.Cadence : 0;
        s.Speed = r.Speed > 0 ? r.Speed : 0;
        s.Power = r.Power > 0 ? r.Power : 0;
        samples.push_back(s);
    }
    // The count in the message is of all record messages, including those lacking time or heart
    // rate.
    if (samples.empty()) {
        FLastError = WithFileName(FileName, Translate(QStringLiteral("Die FIT-Datei enthält keine Herzfrequenzwerte "
                                                                     "(%1 Datensätze)."),
                                                      QStringLiteral("Fit_NoHeartRate"))
                                                .arg(records.size()));
        return false;
    }
    // The members change only here, so after every failure Records and Samples stay empty.
    FRecords = std::move(records);
    FSamples = std::move(samples);
    FFiles = decoder.Files();
    return true;
}
