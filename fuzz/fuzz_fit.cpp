// SPDX-License-Identifier: GPL-3.0-or-later
// FIT files come from watches and other programs: any bytes must read without a crash and
// either give records and samples in time order with heart rates a sensor can send, or fail
// with a reason and nothing read.
#include "devices/fitactivity.h"
#include "devices/fitdecoder.h"
#include "devices/rawimport.h"

#include <QByteArray>
#include <QtEndian>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// Mutated bytes almost never keep a valid CRC, so the messages behind it would go untried: a
// second pass gives the first file of the input the CRCs it needs.
QByteArray withValidCrc(QByteArray Bytes)
{
    if (!TFitDecoder::Recognise(Bytes))
        return Bytes;
    const int header = static_cast<uint8_t>(Bytes[0]);
    if (Bytes.size() < header)
        return Bytes;
    if (header == 14) {
        const uint16_t crc = FitCrc(Bytes.constData(), 12);
        Bytes[12] = char(crc & 0xFF);
        Bytes[13] = char(crc >> 8);
    }
    const qsizetype end = header + qsizetype(qFromLittleEndian<quint32>(Bytes.constData() + 4));
    if (end + 2 <= Bytes.size()) {
        const uint16_t crc = FitCrc(Bytes.constData(), end);
        Bytes[end] = char(crc & 0xFF);
        Bytes[end + 1] = char(crc >> 8);
    }
    return Bytes;
}

void check(const QByteArray &bytes)
{
    TFitActivity fit;
    const bool ok = fit.LoadFromBytes(bytes, QStringLiteral("fuzz.fit"));
    if (ok != fit.LastError().isEmpty() || ok == fit.Samples().empty() || (!ok && !fit.Records().empty()))
        abort();
    if (ok && fit.Files() < 1)
        abort();
    double previous = 0;
    for (const THeartRateSample &s : fit.Samples()) {
        if (s.Seconds < previous || s.HF < 1 || s.HF > 254 || s.Cadence < 0 || s.Speed < 0 || s.Power < 0)
            abort();
        previous = s.Seconds;
    }
    if (ok) {
        TTest test;
        TRawImport import;
        import.SetTest(&test);
        if (!import.TakeHeartRateSamples(fit.Samples(), QStringLiteral("fuzz")) ||
            import.WorkingTest().CountRawData() != int(fit.Samples().size()))
            abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(Data), int(Size));
    check(bytes);
    check(withValidCrc(bytes));
    return 0;
}
