// SPDX-License-Identifier: GPL-3.0-or-later
// tervalo-cli scout: reads a Lactate Scout analyser (or the simulation) and prints or stores
// its tests, prints a stored test file, lists the serial ports, or plays the analyser on a
// pseudo-terminal for trying the link without a device. Same code as the reader window.
#include "app/cli/cli_subcommands.h"
#include "devices/lactatescout.h"
#include "devices/lactatescoutimage.h"
#include "devices/lactatescoutstore.h"
#include "devices/scoutimagebuilder.h"
#include "devices/scoutports.h"
#include "devices/simulatedanalyser.h"
#include "frame/numbers.h"
#include "frame/outputcheck.h"

#include "frame/timeunits.h"
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QTimer>

namespace {
// Reads Lactate Scout tests from a serial analyser, its simulation or a stored test file,
// optionally stores them, and prints them as text or JSON. It can also list serial ports or serve
// a simulated analyser on a pseudo-terminal. RunScoutCommand validates the arguments with
// parseArgs, which requires exactly one source. --ports and --serve return at once, and the other
// modes fill one TLactateScout. A device read runs through download, which chains the analyser's
// signals in a local event loop under an overall deadline. The --save target is checked before any
// read and written before printing.
const char Usage[] =
    "Usage: tervalo-cli scout (--port DEVICE | --simulate | --load FILE.tst) [--save FILE.tst [--force]] [--json]\n"
    "       tervalo-cli scout --ports\n"
    "       tervalo-cli scout --serve [--seconds N]\n\n"
    "  --port DEVICE    read the analyser on this serial device (/dev/ttyUSB0) or port number (1 = first port)\n"
    "  --simulate       made-up tests, no analyser needed (--seed N makes them repeatable)\n"
    "  --load FILE.tst  print a stored test file\n"
    "  --save FILE.tst  store the tests read; never over the --load file, a device or a pipe, and over\n"
    "                   an existing file that is no test store only with --force\n"
    "  --json           print JSON instead of text\n"
    "  --timeout MS     how long the analyser may take to answer a request, on top of the time the\n"
    "                   answer needs on the line (default 5000); the whole read-out ends after both\n"
    "                   requests' deadlines and one more second\n"
    "  --ports          list the serial ports found, with their numbers\n"
    "  --serve          play a simulated analyser on a pseudo-terminal: prints its device, then answers\n"
    "                   until stopped (or for --seconds N)\n\n"
    "Exit codes: 0 done, 1 the analyser or a file failed, 2 bad arguments.\n";

// Seed -1 means no seed was given; Timeout is in milliseconds, and Seconds 0 means serving until
// stopped.
struct TScoutArgs
{
    QString Port, Load, Save;
    bool Simulate = false, Json = false, Ports = false, Serve = false, Force = false;
    int Timeout = 5000, Seconds = 0;
    qint64 Seed = -1;
};

QString parseArgs(const QStringList &Args, TScoutArgs &A)
{
    for (int i = 0; i < Args.size(); ++i) {
        const QString &arg = Args.at(i);
        if (arg == QLatin1String("--simulate"))
            A.Simulate = true;
        else if (arg == QLatin1String("--json"))
            A.Json = true;
        else if (arg == QLatin1String("--ports"))
            A.Ports = true;
        else if (arg == QLatin1String("--serve"))
            A.Serve = true;
        else if (arg == QLatin1String("--force"))
            A.Force = true;
        else if (arg == QLatin1String("--port") || arg == QLatin1String("--load") || arg == QLatin1String("--save")) {
            // Checked without consuming; the value is then taken with ++i, and the nested
            // conditional picks the field it goes into.
            if (i + 1 >= Args.size() || Args.at(i + 1).isEmpty())
                return QStringLiteral("%1 needs a value").arg(arg);
            (arg == QLatin1String("--port") ? A.Port : arg == QLatin1String("--load") ? A.Load : A.Save) = Args.at(++i);
        } else if (arg == QLatin1String("--timeout") || arg == QLatin1String("--seconds") ||
                   arg == QLatin1String("--seed")) {
            bool ok = false;
            // Args.value returns an empty string past the end, so a missing number fails
            // toLongLong and gets the same error as a bad one.
            const qint64 value = Args.value(++i).toLongLong(&ok);
            if (!ok || value < 0 || value > 0xFFFFFFFFLL)
                return QStringLiteral("%1 needs a number").arg(arg);
            if (arg == QLatin1String("--timeout"))
                A.Timeout = int(qMax<qint64>(1, qMin<qint64>(value, 600000)));
            else if (arg == QLatin1String("--seconds"))
                A.Seconds = int(qMin<qint64>(value, qint64(SecondsPerDay) * 365));
            else
                A.Seed = value;
        } else
            return QStringLiteral("unknown option \"%1\"").arg(arg);
    }
    // --save, --json and --force are not counted, so they pass with --ports or --serve and have no
    // effect there.
    const int sources = int(!A.Port.isEmpty()) + int(A.Simulate) + int(!A.Load.isEmpty()) + int(A.Ports) + int(A.Serve);
    if (sources != 1)
        return QStringLiteral("give exactly one of --port, --simulate, --load, --ports, --serve");
    return QString();
}

QString isoDate(double DayNumber)
{
    return ScoutDateTimeOf(DayNumber).toString(Qt::ISODate);
}

// Analyser identity and free memory are written only for a read-out; a loaded file gives just the
// tests. Each measurement carries its raw phase and status codes as well as their display texts.
QJsonObject testsAsJson(const TLactateScout &Scout, bool FromDevice)
{
    QJsonObject root;
    if (FromDevice) {
        root.insert(QStringLiteral("productId"), Scout.ProductID());
        root.insert(QStringLiteral("version"), Scout.ProductVersion());
        root.insert(QStringLiteral("percentFree"), Scout.PercentFree());
    }
    QJsonArray tests;
    for (int i = 0; i < Scout.CountLactateTest(); ++i) {
        const TLactateScoutTest *t = Scout.LactateScoutTest(i);
        QJsonArray measurements;
        for (int j = 0; j < t->CountMeasurements(); ++j) {
            const TLactateScoutMeasurement &m = *t->Measurement(j);
            measurements.append(QJsonObject{
                {QStringLiteral("id"), m.ID},
                {QStringLiteral("date"), isoDate(m.Date)},
                {QStringLiteral("phase"), m.Typ},
                {QStringLiteral("phaseText"), ScoutPhaseText(m.Typ)},
                {QStringLiteral("status"), m.Status},
                {QStringLiteral("statusText"), ScoutStatusText(m.Status)},
                {QStringLiteral("lactate"), m.value},
                {QStringLiteral("temperature"), m.Temperatur},
                {QStringLiteral("steplength"), m.steplength},
                {QStringLiteral("startFlag"), m.StartFlag},
                {QStringLiteral("endFlag"), m.EndFlag},
            });
        }
        tests.append(QJsonObject{{QStringLiteral("title"), t->Title()},
                                 {QStringLiteral("date"), isoDate(t->DateTime())},
                                 {QStringLiteral("measurements"), measurements}});
    }
    root.insert(QStringLiteral("tests"), tests);
    return root;
}

// Same split as the JSON: the analyser line only for a read-out, then each test with its
// measurements numbered from 1.
void printText(QTextStream &Out, const TLactateScout &Scout, bool FromDevice)
{
    if (FromDevice)
        Out << "Analyser " << Scout.ProductID() << ", version " << Scout.ProductVersion() << ", free memory "
            << FloatToStrFixed(Scout.PercentFree(), 1) << " %\n";
    Out << Scout.CountLactateTest() << " tests\n";
    for (int i = 0; i < Scout.CountLactateTest(); ++i) {
        const TLactateScoutTest *t = Scout.LactateScoutTest(i);
        Out << "\nTest " << i + 1 << ": " << t->Description().trimmed() << "\n";
        for (int j = 0; j < t->CountMeasurements(); ++j) {
            const TLactateScoutMeasurement &m = *t->Measurement(j);
            Out << "  " << QString::number(j + 1).rightJustified(3) << "  " << ScoutDateTimeText(m.Date) << "  "
                << ScoutPhaseText(m.Typ).leftJustified(15) << "  " << t->DescriptionMeasurement(j).leftJustified(16)
                << "  " << m.Temperatur << " °C  " << m.steplength << " s\n";
        }
    }
}

// Prints the message with the command's prefix and returns exit code 1, so callers return its
// result directly.
int fail(QTextStream &Err, const QString &Message)
{
    Err << "tervalo-cli scout: " << Message << "\n";
    return 1;
}

// Returns 0 even when no port is found.
int listPorts(QTextStream &Out)
{
    QList<TScoutPort> ports;
    ScoutPortSearch(ports);
    for (const TScoutPort &p : ports)
        Out << p.Number << "\t" << p.Device << "\t" << p.Caption << "\n";
    if (ports.isEmpty())
        Out << "no serial port found\n";
    return 0;
}

// Serves the demo image until the event loop ends; with Seconds 0 no timer is set, so it answers
// until the process is stopped. A failed start returns 1 through fail.
int serve(QTextStream &Out, QTextStream &Err, int Seconds)
{
    TSimulatedAnalyser analyser;
    analyser.SetImage(DemoScoutImage());
    QString error;
    if (!analyser.Start(&error))
        return fail(Err, error);
    Out << analyser.DevicePath() << "\n";
    // Flushed so the device path is out before the loop blocks, and a process reading the output
    // learns it at once.
    Out.flush();
    QEventLoop loop;
    if (Seconds > 0)
        QTimer::singleShot(Seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return 0;
}

// Opens the link, asks for identity and memory, and waits for the end or an error.
bool download(TLactateScout &Scout, QString &Error)
{
    // Set by whichever event comes first: data complete, a communication error, the deadline or a
    // failed Open.
    bool finished = false;
    bool ok = false;
    QEventLoop loop;
    auto finish = [&](bool Success) {
        finished = true;
        ok = Success;
        loop.quit();
    };
    // Product info arriving starts the data read, so one Open drives both requests.
    QObject::connect(&Scout, &TLactateScout::OnProductInfoComplete, &loop, [&] { Scout.ReadData(); });
    QObject::connect(&Scout, &TLactateScout::OnDataComplete, &loop, [&] { finish(true); });
    QObject::connect(&Scout, &TLactateScout::OnComError, &loop, [&] { finish(false); });
    // Each request has its deadline; this one bounds the whole, whatever the port does.
    const int overall = Scout.ReplyDeadline(21) + Scout.ReplyDeadline(8 + ScoutImageSize) + 1000;
    // Tells a timeout apart from an analyser error, which keeps the analyser's own ErrorText.
    bool overdue = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        overdue = true;
        finish(false);
    });
    deadline.start(overall);
    // Open may already end the exchange through a signal; if it fails without one, finish records
    // the failure.
    if (!Scout.Open() && !finished)
        finish(false);
    // The loop runs only if nothing has finished yet, since a quit issued before exec does not
    // stop a loop started afterwards.
    if (!finished)
        loop.exec();
    deadline.stop();
    Error = Scout.ErrorText();
    // On a timeout the pending read is cancelled and the port closed, and the error names the
    // device and the deadline in ms.
    if (overdue) {
        Scout.CancelRead();
        Error = QStringLiteral("the analyser at %1 gave no complete answer within %2 ms")
                    .arg(Scout.PortDevice())
                    .arg(overall);
        Scout.Close();
    }
    return ok;
}
} // namespace

int RunScoutCommand(const QStringList &Args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (Args.contains(QLatin1String("--help"))) {
        out << Usage;
        return 0;
    }
    TScoutArgs a;
    const QString problem = parseArgs(Args, a);
    if (!problem.isEmpty()) {
        err << "tervalo-cli scout: " << problem << "\n\n" << Usage;
        return 2;
    }
    // --ports and --serve return before the decimal separator is set or an analyser object is
    // made.
    if (a.Ports)
        return listPorts(out);
    if (a.Serve)
        return serve(out, err, a.Seconds);

    SetDecimalSeparator(QLatin1Char(','));
    TLactateScout scout;
    QString error;
    // Checked before the analyser is read: a read-out is not lost to a wrong file name.
    if (!a.Save.isEmpty() &&
        !CheckOutputFile(a.Save, {a.Load}, a.Force, IsScoutStoreHead, QStringLiteral("Lactate Scout"), &error))
        return fail(err, error);
    // True for both a serial read and the simulation, so both print the analyser identity.
    const bool fromDevice = a.Load.isEmpty();
    if (!fromDevice) {
        if (!scout.Load(a.Load, &error))
            return fail(err, error);
    } else if (a.Simulate) {
        scout.SetSimulation(true);
        // A seed is passed only when given; parseArgs allows at most 0xFFFFFFFF, which fits
        // quint32 unchanged.
        if (a.Seed >= 0)
            scout.SetRandomSeed(quint32(a.Seed));
        // The simulation is opened and read directly, without download and its deadline.
        scout.Open();
        scout.ReadData();
    } else {
        bool isNumber = false;
        const int number = a.Port.toInt(&isNumber);
        // An argument that parses as an integer is a port number ("1" for the first port);
        // anything else, such as /dev/ttyUSB0, is a device path.
        if (isNumber)
            scout.SetCOMPort(number);
        else
            scout.SetDevicePath(a.Port);
        scout.SetReplyTimeout(a.Timeout);
        if (!download(scout, error))
            return fail(err, error.isEmpty() ? QStringLiteral("no port %1").arg(a.Port) : error);
        scout.Close();
    }
    // Storing comes before printing, so a save failure returns 1 and nothing is printed.
    if (!a.Save.isEmpty() && !scout.Save(a.Save, &error))
        return fail(err, error);
    if (a.Json)
        out << QJsonDocument(testsAsJson(scout, fromDevice)).toJson(QJsonDocument::Indented);
    else
        printText(out, scout, fromDevice);
    return 0;
}
