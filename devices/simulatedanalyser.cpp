// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/simulatedanalyser.h"

#include "devices/lactatescoutimage.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Both commands and the notification are 8 bytes long. ReadCommands and QueueReply count on that
// length.
const QByteArray CommandVersion = QByteArrayLiteral("gethmgid");
const QByteArray CommandData = QByteArrayLiteral("getmdata");
const QByteArray Notify = QByteArrayLiteral("menotify");
// The delay before another try when the pseudo-terminal takes no more bytes. It is never less than
// this, even with a chunk interval of 0.
constexpr int BusyRetryMs = 5;
} // namespace

TSimulatedAnalyser::TSimulatedAnalyser(QObject *Parent) : QObject(Parent)
{
    // The memory is all zero at ScoutImageSize until SetImage replaces it.
    FImage = QByteArray(ScoutImageSize, '\0');
    // Single-shot, so every WriteNext decides itself whether another piece is written and when.
    FTick.setSingleShot(true);
    connect(&FTick, &QTimer::timeout, this, &TSimulatedAnalyser::WriteNext);
    connect(&FChatterTimer, &QTimer::timeout, this, &TSimulatedAnalyser::Chatter);
}

TSimulatedAnalyser::~TSimulatedAnalyser()
{
    FTick.stop();
    FChatterTimer.stop();
    delete FReadNotifier;
    if (FMaster >= 0)
        ::close(FMaster);
    if (FSlave >= 0)
        ::close(FSlave);
}

bool TSimulatedAnalyser::Start(QString *Error)
{
    // A second Start while the line is open changes nothing. After Disappear sets FMaster to -1,
    // Start opens a new pair.
    if (FMaster >= 0)
        return true;
    char name[256] = {};
    termios raw;
    std::memset(&raw, 0, sizeof raw);
    // Raw mode at 19200 baud both ways, given to openpty for the line the link opens.
    cfmakeraw(&raw);
    cfsetispeed(&raw, B19200);
    cfsetospeed(&raw, B19200);
    if (::openpty(&FMaster, &FSlave, name, &raw, nullptr) != 0) {
        if (Error)
            *Error = QStringLiteral("openpty: ") + QString::fromLocal8Bit(std::strerror(errno));
        FMaster = FSlave = -1;
        return false;
    }
    ::fcntl(FMaster, F_SETFL, ::fcntl(FMaster, F_GETFL) | O_NONBLOCK);
    ::fcntl(FMaster, F_SETFD, FD_CLOEXEC);
    ::fcntl(FSlave, F_SETFD, FD_CLOEXEC);
    FDevicePath = QString::fromLocal8Bit(name);
    // The notifier watches the master end. Disappear deletes it before closing the descriptor.
    FReadNotifier = new QSocketNotifier(FMaster, QSocketNotifier::Read, this);
    connect(FReadNotifier, &QSocketNotifier::activated, this, &TSimulatedAnalyser::ReadCommands);
    return true;
}

void TSimulatedAnalyser::ReadCommands()
{
    char buffer[512];
    // The master is non-blocking, so this loop reads until the read fails (no more data) or gives
    // 0.
    for (;;) {
        const ssize_t n = ::read(FMaster, buffer, sizeof buffer);
        if (n <= 0)
            break;
        FInput.append(buffer, int(n));
    }
    for (;;) {
        const int v = FInput.indexOf(CommandVersion);
        const int d = FInput.indexOf(CommandData);
        if (v < 0 && d < 0)
            break;
        // The command that comes first in the buffer is handled first. For example,
        // "getmdatagethmgid" answers the data request first.
        const bool version = v >= 0 && (d < 0 || v < d);
        const int at = version ? v : d;
        const QByteArray command = FInput.mid(at, 8);
        // Any bytes before the command go with it, so noise in front of a command is dropped.
        FInput.remove(0, at + 8);
        FCommands << command;
        emit CommandReceived(command);
        // A silent analyser still records and signals each command; it only sends no answer.
        if (FSilent || FMaster < 0)
            continue;
        // The tag, then the product ID padded with blanks or cut to 10 characters, then the
        // version padded with '0' or cut to 3. For example, version "12" is sent as "120".
        if (version)
            QueueReply(QByteArrayLiteral("puthmgid") + FProductID.leftJustified(10, ' ', true) +
                           FVersion.leftJustified(3, '0', true),
                       8);
        else
            QueueReply(QByteArrayLiteral("putmdata") + FImage, 8);
    }
    // Keep what could still become a command with the next bytes.
    if (FInput.size() > 7)
        FInput = FInput.right(7);
}

// A cut point counts image bytes from PayloadStart and applies only to "putmdata" replies.
// Example: FStopAfter 0 puts the stop at 8, so only the tag is sent and the line stays up.
void TSimulatedAnalyser::QueueReply(const QByteArray &Reply, int PayloadStart)
{
    // Cut points: the chunk sizes, and where the notification or the disappearance is due.
    const int notifyAt = FNotifyAfter >= 0 && Reply.startsWith("putmdata") ? PayloadStart + FNotifyAfter : -1;
    const int closeAt = FDisappearAfter >= 0 && Reply.startsWith("putmdata") ? PayloadStart + FDisappearAfter : -1;
    const int stopAt = FStopAfter >= 0 && Reply.startsWith("putmdata") ? PayloadStart + FStopAfter : -1;
    int offset = 0;
    int sizeIndex = 0;
    while (offset < Reply.size()) {
        // Chunk sizes are used in turn and start over after the last one. A size below 1 counts as
        // 1, and with no sizes the whole reply is one piece.
        int size = FChunkSizes.isEmpty() ? Reply.size() : qMax(1, FChunkSizes.at(sizeIndex++ % FChunkSizes.size()));
        int end = qMin(int(Reply.size()), offset + size);
        // A piece ends exactly at a notification or close point. Then "menotify" leads the next
        // piece, or the line is closed after this one.
        if (notifyAt > offset && notifyAt < end)
            end = notifyAt;
        if (closeAt > offset && closeAt < end)
            end = closeAt;
        if (stopAt >= offset && stopAt < end)
            end = stopAt;
        // Stops without queuing an empty piece when the stop point lies at the current offset.
        if (end == stopAt && end == offset)
            break;
        // The notification goes in front of the piece that starts at notifyAt. Example:
        // FNotifyAfter 0 gives the tag "putmdata" first, then "menotify" followed by the image
        // bytes.
        const bool notifyHere = offset == notifyAt && offset > 0;
        FQueue.append({(notifyHere ? Notify : QByteArray()) + Reply.mid(offset, end - offset), end == closeAt});
        if (end == closeAt || end == stopAt)
            break;
        offset = end;
    }
    // A running timer is not restarted, so a new reply does not move an interval already under
    // way.
    if (!FTick.isActive())
        FTick.start(FInterval);
}

void TSimulatedAnalyser::WriteNext()
{
    if (FMaster < 0 || FQueue.isEmpty())
        return;
    TPiece &piece = FQueue.first();
    // The write may take only part of the piece. What it takes is removed, and the rest stays
    // first in the queue.
    const ssize_t n = ::write(FMaster, piece.Bytes.constData(), size_t(piece.Bytes.size()));
    if (n > 0)
        piece.Bytes.remove(0, int(n));
    if (!piece.Bytes.isEmpty()) {
        // The line is full (the other side is not reading): try again shortly.
        FTick.start(qMax(FInterval, BusyRetryMs));
        return;
    }
    // The flag is read before removeFirst, because after the removal the reference to the piece no
    // longer points to it.
    const bool close = piece.CloseAfter;
    FQueue.removeFirst();
    if (close) {
        Disappear();
        return;
    }
    // ReplySent is signalled only when the queue is empty and no close was due.
    if (!FQueue.isEmpty())
        FTick.start(FInterval);
    else
        emit ReplySent();
}

void TSimulatedAnalyser::SendNotify()
{
    // The notification is queued after any pieces already waiting, not between them.
    FQueue.append({Notify, false});
    if (!FTick.isActive())
        FTick.start(FInterval);
}

void TSimulatedAnalyser::SetChatter(const QByteArray &Bytes, int Milliseconds)
{
    FChatter = Bytes;
    // A negative interval counts as 0, so the timer fires each time the event loop runs.
    if (Bytes.isEmpty())
        FChatterTimer.stop();
    else
        FChatterTimer.start(qMax(0, Milliseconds));
}

void TSimulatedAnalyser::Chatter()
{
    // What the line cannot take now is dropped, as a device that does not wait would.
    if (FMaster >= 0)
        (void)::write(FMaster, FChatter.constData(), size_t(FChatter.size()));
}

void TSimulatedAnalyser::Disappear()
{
    if (FMaster < 0)
        return;
    // Timers are stopped and the queue cleared before closing, so nothing writes to the closed
    // descriptors. The notifier is deleted before its descriptor is closed.
    FTick.stop();
    FChatterTimer.stop();
    FQueue.clear();
    delete FReadNotifier;
    FReadNotifier = nullptr;
    ::close(FMaster);
    ::close(FSlave);
    // With -1 in both fields, WriteNext, Chatter and a second Disappear do nothing, and Start can
    // open a new line.
    FMaster = FSlave = -1;
    emit Disappeared();
}
