// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The link to a Lactate Scout analyser over a serial port: asks for its identity, downloads and
// decodes its memory, notices announced measurements and logs all traffic. It shows nothing
// itself; it reports through its signals. A simulation mode makes up data without a port.
#include "devices/lactatescouttest.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class QSerialPort;

enum TReceiveState { rs_none = 0, rs_version = 1, rs_data = 2 };

class TLactateScout : public QObject
{
    Q_OBJECT
public:
    explicit TLactateScout(QObject *Owner = nullptr);
    ~TLactateScout() override;

    bool Open();
    bool Close();
    bool Active();
    void ReadData();
    void CancelRead();
    void Clear();

    int CountLactateTest() const { return int(FTestlist.size()); }
    TLactateScoutTest *LactateScoutTest(int Index) const;
    double PercentFree() const { return 100.0 - WrittenSets / 250.0 * 100.0; }
    QString ProductVersion() const { return FVersion; }
    QString ProductID() const { return FProductID; }

    // The test store. An empty FileName saves to the first free "LactatScout<n>.tst" of the
    // program folder; SavedName receives the file written. Load keeps the tests held so far
    // when the file cannot be read and says why in Error.
    bool Save(const QString &FileName, QString *Error = nullptr, QString *SavedName = nullptr);
    bool Load(const QString &FileName, QString *Error = nullptr);

    // The numbered port (0 = none) is mapped to a device by the port list; an explicit device
    // path, when set, is used instead.
    void SetCOMPort(int Port);
    QString DevicePath() const { return FDevicePath; }
    void SetDevicePath(const QString &Path);
    QString PortDevice() const;
    bool Simulation() const { return FSimulation; }
    void SetSimulation(bool Simulation) { FSimulation = Simulation; }
    // The log keeps its first line and a tail of at most MaxLogChars characters: a port that
    // keeps sending must not fill the memory.
    static constexpr int MaxLogChars = 4 * 1024 * 1024;
    // Of each chunk the log shows at most this many bytes (raw and as hex).
    static constexpr int MaxLoggedChunk = 4096;
    const QStringList &Log() const { return FLog; }
    void AddLog(const QString &Text);

    bool DataComplete() const { return FDataComplete; }
    TReceiveState ReceiveState() const { return FReceiveState; }
    bool NewValue() const { return FNewValue; }
    // The last failure (port, timeout) in words for the user; empty when none.
    QString ErrorText() const { return FErrorText; }

    // How long the analyser may take to answer a request. The deadline runs from the request,
    // with the time the reply needs on the line at 19200 baud added, and bytes that keep
    // coming do not move it: a port that talks without answering ends in OnComError too.
    void SetReplyTimeout(int Milliseconds) { FReplyTimeout = qMax(1, Milliseconds); }
    // The whole deadline of a request whose reply has ReplyBytes bytes.
    int ReplyDeadline(int ReplyBytes) const;
    // Bytes a second the line carries (1920 at 19200 baud); a pseudo-terminal carries more.
    void SetLineBytesPerSecond(double BytesPerSecond) { FLineBytesPerSecond = qMax(1.0, BytesPerSecond); }
    // The simulated download draws from this generator: a number 1 ... Range.
    using TRandom = std::function<int(int Range)>;
    void SetRandom(TRandom Random) { FRandom = std::move(Random); }
    void SetRandomSeed(quint32 Seed);

    // The receive handler: every chunk the port delivers goes through here. Public so that a
    // recorded byte stream can be replayed without a port.
    void ReceiveChunk(const QByteArray &Chunk);

    // Read-outs of the receive handler, for the reader window's log and the tests. Line holds
    // the bytes not yet consumed: at most the start of a tag between replies.
    QByteArray Line;
    int BitCounter = 0;
    int WrittenSets = 0;

signals:
    void OnProductInfoComplete();
    void OnDataComplete();
    void OnNewValue(bool NewValueDetected);
    void OnReadDataProgress(double Percent);
    void OnStateChanged();
    void OnPortStateChanged();
    void OnComError();

private:
    void SetReceiveState(TReceiveState State);
    void RequestVersion();
    void SimulateData();
    bool SendCommand(const QByteArray &Command);
    void ExpectReply(bool Expect, int ReplyBytes = 0);
    void PortReadyRead();
    void PortError(int Error);
    void ReplyTimedOut();
    void ComError(const QString &Text);

    QSerialPort *FComm = nullptr;
    TLactateScoutTestList FTestlist;
    quint8 FCOMPort = 0;
    QString FDevicePath;
    bool FDataComplete = false;
    TReceiveState FReceiveState = rs_none;
    QString FProductID;
    QString FVersion;
    QByteArray FVersionBuffer;
    QByteArray FDataBuffer;
    bool FNewValue = false;
    bool FSimulation = false;
    bool FOpening = false;
    QStringList FLog;
    qint64 FLogChars = 0;
    int FReplyTimeout = 5000;
    double FLineBytesPerSecond = 1920.0; // 19200 baud, 8N1: ten bits a byte
    QString FErrorText;
    QByteArray FPendingCommand;
    QTimer FReplyTimer;
    TRandom FRandom;
};
