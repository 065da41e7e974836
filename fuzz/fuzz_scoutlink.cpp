// SPDX-License-Identifier: GPL-3.0-or-later
// The analyser link driven with its timers over a real pseudo-terminal: a port that chatters
// without answering, one that stays silent, one that breaks off half-way, one that answers in
// chunks of any size with any memory, or goes away. Whatever the other end does, every request
// ends - in tests or in an error - within its deadline, the link is left idle, and the log stays
// within its bound.
//
// Input: byte 0 the behaviour (bits 0-2), bytes 1-2 a count (where to stop or vanish), byte 3
// the interval between chunks, then chunk sizes up to a 0 byte, then the bytes of the memory
// image or of the chatter.
#include "devices/lactatescout.h"
#include "devices/lactatescoutimage.h"
#include "devices/simulatedanalyser.h"
#include "frame/numbers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
enum TBehaviour { bh_answer, bh_chatter, bh_silent, bh_half, bh_vanish, bh_notify, bh_count };
constexpr int ReplyTimeout = 20;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    static int argc = 1;
    static char name[] = "fuzz_scoutlink";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (Size < 4)
        return 0;
    const TBehaviour behaviour = TBehaviour(Data[0] % bh_count);
    const int count = (Data[1] << 8 | Data[2]) % (ScoutImageSize + 1);
    const int interval = Data[3] % 4;
    size_t at = 4;
    QList<int> chunks;
    while (at < Size && Data[at] != 0 && chunks.size() < 64)
        chunks << Data[at++] * 8;
    if (at < Size)
        ++at;
    const QByteArray payload(reinterpret_cast<const char *>(Data + at), int(Size - at));

    TSimulatedAnalyser analyser;
    if (!analyser.Start())
        return 0;
    QByteArray image = payload.left(ScoutImageSize);
    image.resize(ScoutImageSize, '\0');
    analyser.SetImage(image);
    analyser.SetChunkSizes(chunks);
    analyser.SetChunkInterval(interval);
    switch (behaviour) {
    case bh_chatter:
        analyser.SetSilent(true);
        analyser.SetChatter(payload.isEmpty() ? QByteArray("?") : payload.left(512), 1);
        break;
    case bh_silent:
        analyser.SetSilent(true);
        break;
    case bh_half:
        analyser.SetStopAfter(count);
        break;
    case bh_vanish:
        analyser.SetDisappearAfter(count);
        break;
    case bh_notify:
        analyser.SetNotifyAfter(count);
        break;
    default:
        break;
    }

    TLactateScout scout;
    scout.SetDevicePath(analyser.DevicePath());
    scout.SetReplyTimeout(ReplyTimeout);
    // A pseudo-terminal is no 19200-baud line.
    scout.SetLineBytesPerSecond(1e6);
    QEventLoop loop;
    int ends = 0;
    bool identified = false;
    QObject::connect(&scout, &TLactateScout::OnProductInfoComplete, &loop, [&] {
        identified = true;
        scout.ReadData();
    });
    QObject::connect(&scout, &TLactateScout::OnDataComplete, &loop, [&] {
        ++ends;
        loop.quit();
    });
    QObject::connect(&scout, &TLactateScout::OnComError, &loop, [&] {
        ++ends;
        loop.quit();
    });
    // Far beyond both deadlines: reaching it means the link hangs.
    QTimer hang;
    hang.setSingleShot(true);
    QObject::connect(&hang, &QTimer::timeout, &loop, [&] { abort(); });
    hang.start(scout.ReplyDeadline(21) + scout.ReplyDeadline(8 + ScoutImageSize) + 3000);
    if (scout.Open())
        loop.exec();
    hang.stop();
    if (scout.ReceiveState() != rs_none)
        abort();
    if ((behaviour == bh_chatter || behaviour == bh_silent) && (ends != 1 || scout.ErrorText().isEmpty()))
        abort();
    if (behaviour == bh_answer && identified && scout.ErrorText().isEmpty() && !scout.DataComplete())
        abort();
    qint64 chars = 0;
    for (const QString &line : scout.Log())
        chars += line.size();
    if (chars > TLactateScout::MaxLogChars + scout.Log().first().size())
        abort();
    scout.Close();
    return 0;
}
