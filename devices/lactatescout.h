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
    quint8 COMPort() const { return FCOMPort; }
    void SetCOMPort(int Port);
    QString DevicePath() const { return FDevicePath; }
    void SetDevicePath(const QString &Path);
    QString PortDevice() const;
    bool Simulation() const { return FSimulation; }
    void SetSimulation(bool Simulation) { FSimulation = Simulation; }
    QStringList &Log() { return FLog; }
    const QStringList &Log() const { return FLog; }

    bool DataComplete() const { return FDataComplete; }
    TReceiveState ReceiveState() const { return FReceiveState; }
    bool NewValue() const { return FNewValue; }
    // The last failure (port, timeout) in words for the user; empty when none.
    QString ErrorText() const { return FErrorText; }

    // How long the analyser may stay silent while a reply is awaited before the link gives up
    // with OnComError.
    void SetReplyTimeout(int Milliseconds) { FReplyTimer.setInterval(Milliseconds); }
    int ReplyTimeout() const { return FReplyTimer.interval(); }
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
    void ExpectReply(bool Expect);
    void PortReadyRead();
    void PortError(int Error);
    void ReplyTimedOut();
    void ComError(const QString &Text);
    void AddLog(const QString &Text) { FLog << Text; }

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
    QString FErrorText;
    QByteArray FPendingCommand;
    QTimer FReplyTimer;
    TRandom FRandom;
};
