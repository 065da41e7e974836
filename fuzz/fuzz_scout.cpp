// SPDX-License-Identifier: GPL-3.0-or-later
// What the analyser sends and what a test store holds are outside input: any memory image,
// any byte stream cut into any chunks, and any store file must be taken without a crash, and
// the link must end every reply in a sound state.
//
// The first byte chooses: 0 a memory image for the decoder, 1 a reply stream for the receive
// handler (bit 2 prepends the data tag, bit 3 the version tag, bits 4-7 seed the chunk sizes),
// 2 a test store.
#include "devices/lactatescout.h"
#include "devices/lactatescoutimage.h"
#include "devices/lactatescoutstore.h"
#include "frame/inifile.h"
#include "frame/numbers.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
int measurementsIn(const TLactateScoutTestList &Tests)
{
    int n = 0;
    for (const auto &t : Tests) {
        if (t->CountMeasurements() == 0)
            abort();
        for (int j = 0; j < t->CountMeasurements(); ++j) {
            const TLactateScoutMeasurement *m = t->Measurement(j);
            if (m->Status == 0 || m->Status > 15 || m->Typ > 3 || m->StartFlag > 1 || m->EndFlag > 1)
                abort();
            t->DescriptionMeasurement(j);
        }
        for (int phase = 0; phase <= 4; ++phase)
            t->CountMeasurementsPhase(phase);
        t->Description();
        n += t->CountMeasurements();
    }
    return n;
}

void decode(const QByteArray &Image)
{
    TLactateScoutTestList tests;
    const int written = DecodeScoutImage(Image, tests, 45000.5);
    if (written != measurementsIn(tests) || written > ScoutRecordCount)
        abort();
    // A value the analyser cannot have measured is never shown as a measurement.
    for (const auto &t : tests)
        for (int j = 0; j < t->CountMeasurements(); ++j) {
            const TLactateScoutMeasurement *m = t->Measurement(j);
            if (ScoutStatusIsValue(m->Status) && (m->value > 30 || m->Temperatur > MaxScoutTemperature))
                abort();
        }
}

void receive(quint8 Mode, const QByteArray &Bytes)
{
    QByteArray stream = Bytes;
    if (Mode & 8)
        stream.prepend("puthmgid");
    if (Mode & 4)
        stream.prepend("putmdata");
    TLactateScout scout;
    // Checked when it happens: a later tag starts a new reply and resets the counters.
    QObject::connect(&scout, &TLactateScout::OnDataComplete, [&] {
        int n = 0;
        for (int i = 0; i < scout.CountLactateTest(); ++i)
            n += scout.LactateScoutTest(i)->CountMeasurements();
        if (!scout.DataComplete() || scout.WrittenSets != n || scout.ReceiveState() != rs_none)
            abort();
    });
    quint32 seed = Mode >> 4;
    for (int at = 0; at < stream.size();) {
        seed = seed * 1103515245u + 12345u;
        const int size = 1 + int((seed >> 16) % ((seed & 0x100) ? 700 : 16));
        scout.ReceiveChunk(stream.mid(at, size));
        at += size;
        if (scout.BitCounter < 0 || scout.ReceiveState() > rs_data ||
            (scout.ReceiveState() == rs_data && scout.BitCounter >= ScoutImageSize))
            abort();
    }
}

void store(const QByteArray &Bytes)
{
    TIniFile ini;
    ini.LoadFromBytes(Bytes);
    TLactateScoutTestList tests;
    QString error;
    const bool ok = LoadScoutStore(ini, QStringLiteral("fuzz.tst"), tests, &error);
    if (ok == !error.isEmpty() || (!ok && !tests.empty()))
        abort();
    for (const auto &t : tests)
        for (int j = 0; j < t->CountMeasurements(); ++j)
            t->DescriptionMeasurement(j);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    static int argc = 1;
    static char name[] = "fuzz_scout";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static const bool separator = (SetDecimalSeparator(QLatin1Char(',')), true);
    (void)separator;
    if (Size < 1)
        return 0;
    const quint8 mode = Data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(Data + 1), int(Size - 1));
    switch (mode & 3) {
    case 0:
        decode(bytes);
        break;
    case 1:
        receive(mode, bytes);
        break;
    default:
        store(bytes);
        break;
    }
    return 0;
}
