// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Lactate Scout stand-in on a pseudo-terminal: the link opens DevicePath() like a real
// serial device, and this end answers "gethmgid" and "getmdata" from a memory image. Replies
// can be cut into chunks of chosen sizes, interrupted by an unsolicited "menotify", or broken
// off by closing the line, as a real device on a real cable might.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

class QSocketNotifier;

class TSimulatedAnalyser : public QObject
{
    Q_OBJECT
public:
    explicit TSimulatedAnalyser(QObject *Parent = nullptr);
    ~TSimulatedAnalyser() override;

    // Opens the pseudo-terminal pair; false with the reason in Error.
    bool Start(QString *Error = nullptr);
    QString DevicePath() const { return FDevicePath; }

    void SetProductID(const QByteArray &TenCharacters) { FProductID = TenCharacters; }
    void SetVersion(const QByteArray &ThreeDigits) { FVersion = ThreeDigits; }
    void SetImage(const QByteArray &Image) { FImage = Image; }
    // Sizes of the pieces a reply is written in, used in turn; none writes a reply at once.
    void SetChunkSizes(const QList<int> &Sizes) { FChunkSizes = Sizes; }
    void SetChunkInterval(int Milliseconds) { FInterval = qMax(0, Milliseconds); }
    // After this many bytes of the memory image (not counting the tag): send "menotify" in
    // front of the next piece of the image, or close the line. -1 = never.
    void SetNotifyAfter(int ImageBytes) { FNotifyAfter = ImageBytes; }
    void SetDisappearAfter(int ImageBytes) { FDisappearAfter = ImageBytes; }
    // After this many bytes of the memory image the reply just stops, the line staying up
    // (a half answer). -1 = never.
    void SetStopAfter(int ImageBytes) { FStopAfter = ImageBytes; }
    // Reads commands but never answers.
    void SetSilent(bool Silent) { FSilent = Silent; }
    // Keeps sending Bytes every Milliseconds, whatever it is asked (a chattering line, a device
    // of another kind); empty Bytes stops it.
    void SetChatter(const QByteArray &Bytes, int Milliseconds);

    void SendNotify();
    // Closes this end: the device is gone.
    void Disappear();
    QList<QByteArray> Commands() const { return FCommands; }

signals:
    void CommandReceived(const QByteArray &Command);
    void Disappeared();
    // Everything queued has been written.
    void ReplySent();

private:
    struct TPiece
    {
        QByteArray Bytes;
        bool CloseAfter = false;
    };
    void ReadCommands();
    void QueueReply(const QByteArray &Reply, int PayloadStart);
    void WriteNext();
    void Chatter();

    int FMaster = -1;
    int FSlave = -1; // held open so the line stays up until the link opens it
    QString FDevicePath;
    QSocketNotifier *FReadNotifier = nullptr;
    QTimer FTick;
    int FInterval = 0;
    QByteArray FInput;
    QList<TPiece> FQueue;
    QList<QByteArray> FCommands;
    QByteArray FProductID = QByteArrayLiteral("LS00012345");
    QByteArray FVersion = QByteArrayLiteral("123");
    QByteArray FImage;
    QList<int> FChunkSizes;
    int FNotifyAfter = -1;
    int FDisappearAfter = -1;
    int FStopAfter = -1;
    QTimer FChatterTimer;
    QByteArray FChatter;
    bool FSilent = false;
};
