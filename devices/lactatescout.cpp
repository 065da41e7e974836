// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/lactatescout.h"

#include "devices/lactatescoutimage.h"
#include "devices/lactatescoutstore.h"
#include "devices/scoutports.h"
#include "frame/translate.h"

#include <QDateTime>
#include <QPointer>
#include <QRandomGenerator>
#include <QSerialPort>
#include <cmath>
#include <memory>

namespace {
const QByteArray TagVersion = QByteArrayLiteral("puthmgid");
const QByteArray TagData = QByteArrayLiteral("putmdata");
const QByteArray TagNotify = QByteArrayLiteral("menotify");
constexpr int VersionReplySize = 13;
constexpr int TagSize = 8;
// Base reply timeout in milliseconds. ReplyDeadline adds the time the reply needs on the line on
// top of this value.
constexpr int DefaultReplyTimeout = 5000;

// "dd/mm/yyyy hh:nn:ss:nn,zz" as the log has always shown it (minutes twice, then at least
// two digits of milliseconds).
QString logTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    return now.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss:")) +
           QStringLiteral("%1,%2").arg(t.minute(), 2, 10, QLatin1Char('0')).arg(t.msec(), 2, 10, QLatin1Char('0'));
}

// Writes each byte as its hex digits in brackets, with no leading zero: 0x0A gives "[A]" and 0x41
// gives "[41]". The reserve covers the longest case of four characters per byte.
QString hexDump(const QByteArray &Bytes)
{
    static const char Digits[] = "0123456789ABCDEF";
    QByteArray text;
    text.reserve(Bytes.size() * 4);
    for (char c : Bytes) {
        const quint8 b = quint8(c);
        text += '[';
        if (b >= 16)
            text += Digits[b >> 4];
        text += Digits[b & 15];
        text += ']';
    }
    return QString::fromLatin1(text);
}
} // namespace

// The port is a child of this object, so Qt deletes it along with the reader. It is set to 19200
// baud 8N1 without flow control before any Open. The error signal's enum is passed on to PortError
// as an int.
TLactateScout::TLactateScout(QObject *Owner) : QObject(Owner), FComm(new QSerialPort(this))
{
    FComm->setBaudRate(QSerialPort::Baud19200);
    FComm->setDataBits(QSerialPort::Data8);
    FComm->setStopBits(QSerialPort::OneStop);
    FComm->setParity(QSerialPort::NoParity);
    FComm->setFlowControl(QSerialPort::NoFlowControl);
    connect(FComm, &QSerialPort::readyRead, this, &TLactateScout::PortReadyRead);
    connect(FComm, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { PortError(int(e)); });
    FReplyTimer.setSingleShot(true);
    FReplyTimeout = DefaultReplyTimeout;
    connect(&FReplyTimer, &QTimer::timeout, this, &TLactateScout::ReplyTimedOut);
    // Seeds the simulation generator from the global generator, so each run differs. SetRandomSeed
    // or SetRandom can be called later to get repeatable data.
    SetRandomSeed(QRandomGenerator::global()->generate());
    // This first log line is never trimmed, because AddLog only ever removes index 1.
    AddLog(QStringLiteral("Lactate Scout Reader Version: 2.1"));
}

// The timer stops before the port closes, so no timeout can fire while the reader is being torn
// down.
TLactateScout::~TLactateScout()
{
    FReplyTimer.stop();
    if (FComm->isOpen())
        FComm->close();
    Clear();
}

TLactateScoutTest *TLactateScout::LactateScoutTest(int Index) const
{
    // Any index outside 0 ... count-1, negative ones included, gives null. The list keeps
    // ownership of the test.
    return Index >= 0 && Index < CountLactateTest() ? FTestlist[size_t(Index)].get() : nullptr;
}

void TLactateScout::SetRandomSeed(quint32 Seed)
{
    // The generator is held in a shared_ptr so the copyable std::function can capture it.
    // bounded(Range) yields 0 ... Range-1, and adding one gives 1 ... Range; for example, Range 6
    // yields 1 to 6.
    auto generator = std::make_shared<QRandomGenerator>(Seed);
    FRandom = [generator](int Range) { return int(generator->bounded(Range)) + 1; };
}

void TLactateScout::SetCOMPort(int Port)
{
    // Numbers outside 0 ... 255 become 0, meaning no port. Open then refuses unless a device path
    // is set.
    const quint8 port = Port >= 0 && Port <= 255 ? quint8(Port) : 0;
    // While the link is inactive, or when the number is unchanged, only the number is stored. An
    // active link is closed and reopened on the new port.
    if (!Active() || port == FCOMPort) {
        FCOMPort = port;
        return;
    }
    Close();
    FCOMPort = port;
    Open();
}

void TLactateScout::SetDevicePath(const QString &Path)
{
    if (Path == FDevicePath)
        return;
    // Only a port that is open now gets reopened after the change. A closed one simply picks up
    // the new path at the next Open.
    const bool reopen = FComm->isOpen();
    if (reopen)
        Close();
    FDevicePath = Path;
    if (reopen)
        Open();
}

QString TLactateScout::PortDevice() const
{
    return FDevicePath.isEmpty() ? ScoutPortDevice(FCOMPort) : FDevicePath;
}

void TLactateScout::SetReceiveState(TReceiveState State)
{
    // An unchanged state neither logs nor emits, so OnStateChanged fires only on real transitions.
    if (State == FReceiveState)
        return;
    FReceiveState = State;
    AddLog(QStringLiteral("Receive state: ") + QString::number(int(State)));
    emit OnStateChanged();
}

bool TLactateScout::Open()
{
    // Leftover bytes and the previous error text are dropped before each attempt.
    Line.clear();
    FErrorText.clear();
    // In simulation no port is touched. RequestVersion then answers at once with fixed values.
    if (FSimulation) {
        AddLog(QStringLiteral("COM Port: Simulation"));
        emit OnPortStateChanged();
        RequestVersion();
        return true;
    }
    // With neither a port number nor a path set, Open returns false without setting an error text
    // or emitting a signal.
    if (FCOMPort == 0 && FDevicePath.isEmpty())
        return false;
    const QString label = FDevicePath.isEmpty() ? QString::number(FCOMPort) : FDevicePath;
    bool result = false;
    // An already open port counts as success, and the identity is requested again.
    if (FComm->isOpen()) {
        AddLog(QStringLiteral("Connection still active on port: ") + label);
        result = true;
    } else {
        AddLog(QStringLiteral("Opening connection via COM port: ") + label);
        const QString device = PortDevice();
        // FOpening makes PortError ignore errors raised by the open itself. It is reset on both
        // branches below.
        FOpening = true;
        if (!device.isEmpty())
            FComm->setPortName(device);
        if (!device.isEmpty() && FComm->open(QIODevice::ReadWrite)) {
            AddLog(QStringLiteral("Setting DTR to hi!"));
            // Pseudo-terminals have no modem lines; the link works without them.
            if (!FComm->setDataTerminalReady(true))
                AddLog(QStringLiteral("DTR not supported by this port: ") + FComm->errorString());
            // RTS is set low, and any error state left by the modem-line calls is cleared before
            // the port counts as open.
            FComm->setRequestToSend(false);
            FComm->clearError();
            FOpening = false;
            emit OnPortStateChanged();
        } else {
            // An empty device means the port number has no mapped device. Otherwise the open
            // failed, and the system's reason is put into the text.
            FErrorText = device.isEmpty()
                             ? Translate(QStringLiteral("Die serielle Schnittstelle COM %1 gibt es nicht."),
                                         QStringLiteral("LactateScout_Err_NoSuchPort"))
                                   .arg(FCOMPort)
                             : Translate(QStringLiteral("Die serielle Schnittstelle %1 lässt sich nicht öffnen: %2"),
                                         QStringLiteral("LactateScout_Err_OpenPort"))
                                   .arg(device, FComm->errorString());
            FComm->clearError();
            FOpening = false;
            AddLog(QStringLiteral("Error opening port"));
            emit OnComError();
        }
        result = FComm->isOpen();
        AddLog(result ? QStringLiteral("Connection opened!") : QStringLiteral("Connection could not be opened!"));
    }
    // Every successful Open is followed by the identity request, whose reply ends in
    // OnProductInfoComplete.
    if (result)
        RequestVersion();
    return result;
}

bool TLactateScout::Close()
{
    AddLog(QStringLiteral("Closing COM Port"));
    // Partial input and the pending deadline are dropped first, so no timeout can fire for a port
    // that is closed.
    Line.clear();
    ExpectReply(false);
    if (!FSimulation && FComm->isOpen()) {
        FComm->close();
        emit OnPortStateChanged();
    }
    // The result is true when the port ended up closed, or in simulation where nothing is closed.
    // Only then is the downloaded data marked incomplete.
    const bool result = !FComm->isOpen() || FSimulation;
    if (result)
        FDataComplete = false;
    return result;
}

bool TLactateScout::Active()
{
    // Every call writes a log line, including the calls made from SetCOMPort, RequestVersion and
    // ReadData.
    const bool active = FComm->isOpen() || FSimulation;
    AddLog(active ? QStringLiteral("Checked: COM is active!") : QStringLiteral("Checked: COM is not active!"));
    return active;
}

void TLactateScout::RequestVersion()
{
    // The old identity is cleared first, so after a failed request ProductID and ProductVersion
    // are empty.
    FVersion.clear();
    FProductID.clear();
    SetReceiveState(rs_none);
    Line.clear();
    if (!Active()) {
        AddLog(QStringLiteral("Trying to retreive scout version but port is not active!"));
        return;
    }
    AddLog(QStringLiteral("Retrieving scout version..."));
    if (FSimulation) {
        FVersion = QStringLiteral("1.23");
        FProductID = QStringLiteral("0000Simu");
        emit OnProductInfoComplete();
        return;
    }
    // The deadline covers the eight-byte tag plus thirteen reply bytes. At the defaults, 21 bytes
    // at 1920 bytes a second add ceil(10.94) = 11 ms, giving 5011 ms.
    if (SendCommand(QByteArrayLiteral("gethmgid")))
        ExpectReply(true, TagSize + VersionReplySize);
}

void TLactateScout::ReadData()
{
    // The tests held so far are dropped before the download starts, so a failed read leaves the
    // list empty.
    Clear();
    FDataComplete = false;
    SetReceiveState(rs_none);
    // Bytes left from an earlier, broken reply must not hide the tag of the next one.
    Line.clear();
    ExpectReply(false);
    AddLog(QStringLiteral("Try to retreive data!"));
    if (!Active()) {
        AddLog(QStringLiteral("Port not active!"));
        return;
    }
    if (FSimulation) {
        SimulateData();
        return;
    }
    AddLog(QStringLiteral("Retrieving data ..."));
    // A failed write has already been reported through ComError, so no timer is started then.
    if (SendCommand(QByteArrayLiteral("getmdata")))
        ExpectReply(true, TagSize + ScoutImageSize);
}

void TLactateScout::CancelRead()
{
    // Stops the wait and resets the state. Bytes of the cancelled reply that still arrive meet
    // rs_none and are not collected unless they carry a new tag.
    ExpectReply(false);
    Line.clear();
    SetReceiveState(rs_none);
}

void TLactateScout::Clear()
{
    FTestlist.clear();
    FVersionBuffer.clear();
    FDataBuffer.clear();
}

bool TLactateScout::SendCommand(const QByteArray &Command)
{
    // The command is remembered for the timeout message. A write that returns fewer bytes than the
    // command, or -1, counts as a failure.
    FPendingCommand = Command;
    if (FComm->write(Command) == Command.size())
        return true;
    ComError(
        Translate(QStringLiteral("Der Befehl %1 ließ sich nicht senden: %2"), QStringLiteral("LactateScout_Err_Write"))
            .arg(QString::fromLatin1(Command), FComm->errorString()));
    return false;
}

int TLactateScout::ReplyDeadline(int ReplyBytes) const
{
    // The base timeout plus the reply's time on the line, rounded up to whole milliseconds. For
    // example, 21 bytes at 1920 bytes a second give 5000 + 11 = 5011.
    return FReplyTimeout + int(std::ceil(ReplyBytes / FLineBytesPerSecond * 1000.0));
}

void TLactateScout::ExpectReply(bool Expect, int ReplyBytes)
{
    // Simulation runs no timer, because its replies come at once. The deadline is set once per
    // request, and arriving bytes do not restart it.
    if (Expect && !FSimulation)
        FReplyTimer.start(ReplyDeadline(ReplyBytes));
    else
        FReplyTimer.stop();
}

void TLactateScout::AddLog(const QString &Text)
{
    // FLogChars keeps a running total of the characters held, so trimming needs no recount.
    FLog << Text;
    FLogChars += Text.size();
    // The first line (the reader's version) stays; the oldest of the others go.
    while (FLogChars > MaxLogChars && FLog.size() > 2) {
        FLogChars -= FLog.at(1).size();
        FLog.removeAt(1);
    }
}

void TLactateScout::PortReadyRead()
{
    // A handler of the progress signal may run the event loop (a progress window painting).
    // The port then buffers what arrives meanwhile without a second readyRead, so everything
    // buffered is taken here before returning.
    QPointer<TLactateScout> alive(this);
    // readAll is repeated until nothing is buffered. The QPointer ends the loop if a slot deleted
    // the reader during a chunk.
    while (alive && FComm->bytesAvailable() > 0)
        ReceiveChunk(FComm->readAll());
}

void TLactateScout::ReceiveChunk(const QByteArray &Chunk)
{
    // Each chunk is appended to Line before any tag search, so a tag split over two chunks is
    // still found.
    Line += Chunk;
    const QString time = logTime();
    // Each chunk is logged raw as Latin-1, as hex, and with its full size. Both text forms are cut
    // to MaxLoggedChunk bytes, followed by the count of bytes left out.
    const QByteArray shown = Chunk.left(MaxLoggedChunk);
    const QString cut =
        Chunk.size() > MaxLoggedChunk ? QStringLiteral(" ... (+%1)").arg(Chunk.size() - MaxLoggedChunk) : QString();
    AddLog(time + QStringLiteral(": (Raw)") + QString::fromLatin1(shown) + cut);
    AddLog(time + QLatin1Char(':') + hexDump(shown) + cut);
    AddLog(time + QStringLiteral("(Bytes =") + QString::number(Chunk.size()) + QLatin1Char(')'));

    // A notify tag anywhere in Line takes precedence. Line is discarded, this chunk goes into no
    // buffer, and the receive state stays as it was.
    if (Line.contains(TagNotify)) {
        FNewValue = true;
        Line.clear();
        emit OnNewValue(true);
        return;
    }

    // A tag may arrive split over two chunks or behind stale bytes; the reply's first bytes
    // are then what follows the tag in Line, not the chunk minus eight characters.
    QByteArray payload = Chunk;
    // A tag arriving while another reply is being collected is dropped with its chunk, and
    // taken out of Line so that it does not drop every later chunk too.
    int tag = Line.indexOf(TagData);
    // On a data tag, collection restarts with the bytes after the tag, which become this chunk's
    // payload. The tag is cut out of Line so later chunks do not find it again.
    if (tag >= 0) {
        // A tag found while another reply is being collected clears Line and drops the whole
        // chunk.
        if (FReceiveState != rs_none) {
            Line.clear();
            return;
        }
        FDataBuffer.clear();
        SetReceiveState(rs_data);
        BitCounter = 0;
        WrittenSets = 0;
        Line = Line.mid(tag + TagData.size());
        payload = Line;
    }
    // On a version tag, the payload likewise starts after the tag. Line is emptied because the
    // version reply is collected only from the payload.
    tag = Line.indexOf(TagVersion);
    if (tag >= 0) {
        AddLog(QStringLiteral("Returned puthmgid (version) data!"));
        if (FReceiveState != rs_none) {
            Line.clear();
            return;
        }
        FVersionBuffer.clear();
        SetReceiveState(rs_version);
        BitCounter = 0;
        payload = Line.mid(tag + TagVersion.size());
        Line.clear();
    }

    // Between tags only the start of a tag split over two chunks can matter for the next chunk.
    if (FReceiveState != rs_version && Line.size() > TagData.size() - 1)
        Line = Line.right(TagData.size() - 1);

    // In rs_none, bytes without a tag are ignored apart from the short tail kept in Line.
    switch (FReceiveState) {
    case rs_none:
        break;
    case rs_version:
        Line.clear();
        FVersionBuffer += payload;
        BitCounter += int(payload.size());
        // The reply is decoded once thirteen bytes have come. The first ten Latin-1 bytes are the
        // product ID, and byte 10 plus bytes 11-12 form the version, so "1","2","3" give "1.23".
        // Any bytes beyond thirteen are ignored.
        if (BitCounter >= VersionReplySize) {
            FProductID = QString::fromLatin1(FVersionBuffer.left(10));
            FVersion = QString::fromLatin1(FVersionBuffer.mid(10, 1)) + QLatin1Char('.') +
                       QString::fromLatin1(FVersionBuffer.mid(11, 2));
            ExpectReply(false);
            SetReceiveState(rs_none);
            emit OnProductInfoComplete();
        }
        break;
    case rs_data: {
        FDataBuffer += payload;
        BitCounter += int(payload.size());
        AddLog(QStringLiteral("Received bit %1 from %2").arg(BitCounter).arg(ScoutImageSize));
        QPointer<TLactateScout> alive(this);
        // Progress is capped at 100, since the last chunk may carry more than the image. Half the
        // image gives 50.
        emit OnReadDataProgress(qMin(100.0, BitCounter / double(ScoutImageSize) * 100.0));
        // A progress slot may delete the reader or cancel the read. Either case ends the handler
        // here without decoding.
        if (!alive || FReceiveState != rs_data || BitCounter < ScoutImageSize)
            return;
        AddLog(QStringLiteral("Received full scout memory!"));
        ExpectReply(false);
        // The list mirrors the analyser's memory: a second reply replaces, never doubles it.
        FTestlist.clear();
        QStringList decodeLog;
        // Only the first ScoutImageSize bytes are decoded, and records with a bad date get the
        // current day number. WrittenSets counts the stored measurements, which PercentFree
        // measures against 250.
        WrittenSets = DecodeScoutImage(FDataBuffer.left(ScoutImageSize), FTestlist,
                                       ScoutDayNumber(QDateTime::currentDateTime()), &decodeLog);
        for (const QString &line : decodeLog)
            AddLog(line);
        FDataBuffer.clear();
        FDataComplete = true;
        FNewValue = false;
        Line.clear();
        SetReceiveState(rs_none);
        // OnNewValue(false) is emitted before OnDataComplete. OnDataComplete is emitted only if
        // the reader survived the first signal.
        emit OnNewValue(false);
        if (alive)
            emit OnDataComplete();
        break;
    }
    }
}

void TLactateScout::PortError(int Error)
{
    // Errors during Open are reported by Open itself, and NoError notifications are ignored.
    if (Error == QSerialPort::NoError || FOpening)
        return;
    const QString reason = FComm->errorString();
    // A device that was unplugged (or a pseudo-terminal whose other end hung up) stays gone. The
    // line then fails to read or write; the system's text for it is whatever call failed last
    // ("Inappropriate ioctl for device" after a hang-up), so it goes to the log, not to the user.
    const bool lost =
        Error == QSerialPort::ResourceError || Error == QSerialPort::ReadError || Error == QSerialPort::WriteError;
    FComm->clearError();
    FErrorText = lost ? Translate(QStringLiteral("Die Verbindung über %1 ist abgerissen (Gerät entfernt?)."),
                                  QStringLiteral("LactateScout_Err_Lost"))
                            .arg(PortDevice())
                      : Translate(QStringLiteral("Fehler an der seriellen Schnittstelle %1: %2"),
                                  QStringLiteral("LactateScout_Err_Port"))
                            .arg(PortDevice(), reason);
    // Slots connected to OnComError may delete the reader. The QPointer ends the method in that
    // case.
    QPointer<TLactateScout> alive(this);
    emit OnComError();
    if (!alive)
        return;
    AddLog(QStringLiteral("COM Error!"));
    // Only a lost device closes the port, discarding the pending deadline and any partial input.
    // Other errors leave the link open.
    if (lost && FComm->isOpen()) {
        AddLog(QStringLiteral("Device lost: ") + reason);
        ExpectReply(false);
        Line.clear();
        SetReceiveState(rs_none);
        FComm->close();
        emit OnPortStateChanged();
    }
}

void TLactateScout::ReplyTimedOut()
{
    // During a download, the detail is how many image bytes have come. Otherwise it names the
    // command that went unanswered.
    const QString detail = FReceiveState == rs_data ? QStringLiteral("%1 / %2").arg(BitCounter).arg(ScoutImageSize)
                                                    : QString::fromLatin1(FPendingCommand);
    AddLog(QStringLiteral("No reply from the analyser within %1 ms (%2)").arg(FReplyTimer.interval()).arg(detail));
    ExpectReply(false);
    Line.clear();
    SetReceiveState(rs_none);
    FErrorText =
        Translate(QStringLiteral("Das Gerät an %1 antwortet nicht (%2)."), QStringLiteral("LactateScout_Err_Timeout"))
            .arg(PortDevice(), detail);
    emit OnComError();
}

void TLactateScout::ComError(const QString &Text)
{
    // Used for failed writes: the text goes into ErrorText and the log before the signal is
    // emitted.
    FErrorText = Text;
    AddLog(Text);
    emit OnComError();
}

bool TLactateScout::Save(const QString &FileName, QString *Error, QString *SavedName)
{
    // SavedName receives the chosen name even when the save then fails.
    const QString name = FileName.isEmpty() ? NextScoutStoreName() : FileName;
    if (SavedName)
        *SavedName = name;
    return SaveScoutStore(name, FTestlist, Error);
}

bool TLactateScout::Load(const QString &FileName, QString *Error)
{
    TLactateScoutTestList loaded;
    // When the file cannot be read, the current list stays untouched.
    if (!LoadScoutStore(FileName, loaded, Error))
        return false;
    FTestlist.clear();
    const int count = int(loaded.size());
    QPointer<TLactateScout> alive(this);
    for (int i = 0; i < count; ++i) {
        FTestlist.push_back(std::move(loaded[size_t(i)]));
        // Progress runs evenly from 0 to 100: five tests report 0, 25, 50, 75, 100, and a single
        // test reports 100. If a slot deletes the reader, Load returns false without emitting
        // OnDataComplete.
        emit OnReadDataProgress(count == 1 ? 100.0 : i / double(count - 1) * 100.0);
        if (!alive)
            return false;
    }
    emit OnDataComplete();
    return true;
}
