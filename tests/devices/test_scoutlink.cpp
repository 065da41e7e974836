// SPDX-License-Identifier: GPL-3.0-or-later
// The analyser link over a real serial port: a pseudo-terminal with the simulated analyser
// at its other end.
#include "devices/lactatescout.h"
#include "devices/lactatescoutimage.h"
#include "devices/scoutimagebuilder.h"
#include "devices/scoutports.h"
#include "devices/simulatedanalyser.h"
#include "frame/numbers.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <numeric>
#include <utility>

namespace {
// Start is the fixed time the sample tests are dated from. These tests drive TLactateScout against
// a simulated analyser that can split its replies into chunks, pause between them, go silent,
// chatter, stop early, disappear or announce a value partway through. Before each test, init
// starts the analyser with the sample image and points a new link at its device path. The link is
// not opened; connectScout opens it and waits for the identification reply. A download is checked
// by comparing every field with what DecodeScoutImage makes of the same image, so the result must
// not depend on how the bytes were split. Some tests feed ReceiveChunk directly, without any port.
const QDateTime Start(QDate(2016, 5, 2), QTime(10, 15, 30));

// Builds four tests, with two unused records after the first: each list gives one phase per
// measurement, and 0 marks a single measurement. Record(b.Count() - 2) counts back from the last
// record written; it ends up as the third measurement of the four-measurement test, which reads
// "Messwert zu hoch". The last test is a single value of 12.3 dated 1995, and the unused records
// produce no test.
QByteArray sampleImage()
{
    TScoutImageBuilder b;
    b.AddTest({1, 2, 2, 2, 3, 3}, Start, 1.1).AddUnused(2).AddTest({0}, Start.addSecs(3600), 4.5);
    b.AddTest({1, 2, 2, 3}, Start.addDays(1)).Record(b.Count() - 2).Status = 6;
    b.AddTest({0}, QDateTime(QDate(1995, 1, 1), QTime(0, 0)), 12.3);
    return b.Image();
}

// Every field of every measurement, for comparing downloads.
QStringList contents(const TLactateScoutTestList &Tests)
{
    QStringList lines;
    for (const auto &t : Tests) {
        lines << QStringLiteral("test");
        for (int j = 0; j < t->CountMeasurements(); ++j) {
            const TLactateScoutMeasurement &m = *t->Measurement(j);
            lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                         .arg(m.ID)
                         .arg(m.steplength)
                         .arg(m.Status)
                         .arg(m.StartFlag)
                         .arg(m.Typ)
                         .arg(m.EndFlag)
                         .arg(m.value)
                         .arg(m.Temperatur)
                         .arg(m.Date, 0, 'f', 8);
        }
    }
    return lines;
}

// Each test is copied with Assign into a list of the same type, so one formatter serves both the
// link and the decoder.
QStringList contents(const TLactateScout &Scout)
{
    TLactateScoutTestList copies;
    for (int i = 0; i < Scout.CountLactateTest(); ++i) {
        copies.push_back(std::make_unique<TLactateScoutTest>());
        copies.back()->Assign(Scout.LactateScoutTest(i));
    }
    return contents(copies);
}

// This is the reference result, taken straight from the image without any transfer.
QStringList decoded(const QByteArray &Image)
{
    TLactateScoutTestList tests;
    DecodeScoutImage(Image, tests, 0);
    return contents(tests);
}

// Each received chunk writes one "(Bytes =" line, so counting those lines counts chunks.
int chunksReceived(const TLactateScout &Scout)
{
    return int(Scout.Log().filter(QStringLiteral("(Bytes =")).size());
}
} // namespace

// Each test gets its own analyser and link, both held as raw pointers and deleted in cleanup.
class TestScoutLink : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void identifiesItself_data();
    void identifiesItself();
    void downloadGivesSameTestsInAnyChunks_data();
    void downloadGivesSameTestsInAnyChunks();
    void downloadEndsWhenTheProgressHandlerRunsTheEventLoop();
    void sampleHoldsTheEdgeValues();
    void recordWithBadDateCompletesTheDownload();
    void notifyDuringDownloadDropsThatChunk();
    void notifyWhileIdle();
    void cancelReadDuringTransfer();
    void deviceDisappearingMidTransfer();
    void silentDeviceTimesOut();
    void talkingWithoutAnsweringEndsAtTheDeadline_data();
    void talkingWithoutAnsweringEndsAtTheDeadline();
    void logKeepsABoundedTail();
    void openFailsCleanly_data();
    void openFailsCleanly();
    void logLinesOfAChunk();
    void closeEndsTheLink();
    void portNumbersFollowThePortList();

private:
    bool connectScout();

    TSimulatedAnalyser *FAnalyser = nullptr;
    TLactateScout *FScout = nullptr;
};

void TestScoutLink::init()
{
    SetDecimalSeparator(QLatin1Char(','));
    FAnalyser = new TSimulatedAnalyser;
    QString error;
    QVERIFY2(FAnalyser->Start(&error), qPrintable(error));
    FAnalyser->SetImage(sampleImage());
    FScout = new TLactateScout;
    FScout->SetDevicePath(FAnalyser->DevicePath());
}

void TestScoutLink::cleanup()
{
    // The link is deleted first, then the analyser behind the pseudo-terminal.
    delete FScout;
    delete FAnalyser;
}

bool TestScoutLink::connectScout()
{
    // The spy is made before Open because the reply can arrive during Open itself. A count of 1 is
    // taken as success without waiting.
    QSignalSpy info(FScout, &TLactateScout::OnProductInfoComplete);
    if (!FScout->Open())
        return false;
    return info.count() == 1 || info.wait(5000);
}

// Chunk sizes for the identification reply. An empty list sends it whole, {1} sends one byte at a
// time, and {5, 100} cuts the reply tag after five bytes.
void TestScoutLink::identifiesItself_data()
{
    QTest::addColumn<QList<int>>("chunks");
    QTest::newRow("whole reply") << QList<int>{};
    QTest::newRow("byte by byte (tag split)") << QList<int>{1};
    QTest::newRow("tag cut after 5") << QList<int>{5, 100};
}

void TestScoutLink::identifiesItself()
{
    QFETCH(QList<int>, chunks);
    FAnalyser->SetChunkSizes(chunks);
    FAnalyser->SetProductID("LS98765432");
    // The three version digits "407" are shown as "4.07".
    FAnalyser->SetVersion("407");
    QSignalSpy port(FScout, &TLactateScout::OnPortStateChanged);
    QSignalSpy states(FScout, &TLactateScout::OnStateChanged);
    QVERIFY(connectScout());
    QCOMPARE(FScout->ProductID(), QStringLiteral("LS98765432"));
    QCOMPARE(FScout->ProductVersion(), QStringLiteral("4.07"));
    QCOMPARE(FAnalyser->Commands(), QList<QByteArray>{"gethmgid"});
    QCOMPARE(FScout->ReceiveState(), rs_none);
    QCOMPARE(port.count(), 1);
    // Identification passes through exactly two receive states, each of which is logged.
    QCOMPARE(states.count(), 2); // rs_version, then rs_none
    const QStringList &log = FScout->Log();
    QCOMPARE(log.first(), QStringLiteral("Lactate Scout Reader Version: 2.1"));
    for (const char *line :
         {"Opening connection via COM port: ", "Setting DTR to hi!", "Connection opened!",
          "Retrieving scout version...", "Returned puthmgid (version) data!", "Receive state: 1", "Receive state: 0"})
        QVERIFY2(!log.filter(QLatin1String(line)).isEmpty(), line);
}

// 3504 is the image length, as the log line "Received bit 3504 from 3504" shows. {8, 3504} sends
// the 8-byte "putmdata" tag and then the image. The sizes column lists the measurement count of
// each test the link must produce. An all-unused image gives no tests at all.
void TestScoutLink::downloadGivesSameTestsInAnyChunks_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QList<int>>("chunks");
    QTest::addColumn<QList<int>>("sizes");
    const QList<int> sample{6, 1, 4, 1};
    QTest::newRow("one chunk") << sampleImage() << QList<int>{} << sample;
    QTest::newRow("tag then image") << sampleImage() << QList<int>{8, 3504} << sample;
    QTest::newRow("64-byte chunks") << sampleImage() << QList<int>{64} << sample;
    QTest::newRow("byte by byte") << sampleImage() << QList<int>{1} << sample;
    QTest::newRow("irregular, tag split") << sampleImage() << QList<int>{3, 700, 1, 77} << sample;
    QTest::newRow("all unused") << TScoutImageBuilder().Image() << QList<int>{64} << QList<int>{};
    QTest::newRow("1,2,2,3 with end flag, then a single")
        << TScoutImageBuilder().AddTest({1, 2, 2, 3}, Start).AddTest({0}, Start).Image() << QList<int>{1}
        << QList<int>{4, 1};
}

void TestScoutLink::downloadGivesSameTestsInAnyChunks()
{
    QFETCH(QByteArray, image);
    QFETCH(QList<int>, chunks);
    QFETCH(QList<int>, sizes);
    FAnalyser->SetImage(image);
    QVERIFY(connectScout());
    // Chunks are set after connecting, so only the download is split.
    FAnalyser->SetChunkSizes(chunks);
    QSignalSpy done(FScout, &TLactateScout::OnDataComplete);
    QSignalSpy progress(FScout, &TLactateScout::OnReadDataProgress);
    QSignalSpy newValue(FScout, &TLactateScout::OnNewValue);
    const int chunksBefore = chunksReceived(*FScout);
    FScout->ReadData();
    // ReadData returns with the state still rs_none.
    QCOMPARE(FScout->ReceiveState(), rs_none);
    QVERIFY(done.wait(10000));

    const QStringList expected = decoded(image);
    QCOMPARE(contents(*FScout), expected);
    QList<int> got;
    for (int i = 0; i < FScout->CountLactateTest(); ++i)
        got << FScout->LactateScoutTest(i)->CountMeasurements();
    QCOMPARE(got, sizes);
    // For the sample, 6 + 1 + 4 + 1 = 12 sets are written, and PercentFree is 100 - 12 / 2.5 =
    // 95.2.
    const int written = std::accumulate(sizes.begin(), sizes.end(), 0);
    QCOMPARE(FScout->WrittenSets, written);
    QCOMPARE(FScout->PercentFree(), 100 - written / 2.5);
    QVERIFY(FScout->DataComplete());
    QCOMPARE(FScout->ReceiveState(), rs_none);
    QCOMPARE(progress.last().at(0).toDouble(), 100.0);
    // A finished download reports OnNewValue once, with false, to clear the new-value flag.
    QCOMPARE(newValue.count(), 1);
    QCOMPARE(newValue.at(0).at(0).toBool(), false);
    QVERIFY(!FScout->NewValue());
    // No leftover bytes may stay in the link's line buffer.
    QVERIFY(FScout->Line.isEmpty());
    QVERIFY(FScout->Log().contains(QStringLiteral("Received full scout memory!")));
    QVERIFY(FScout->Log().contains(QStringLiteral("Received bit 3504 from 3504")));
    if (!chunks.isEmpty())
        QVERIFY(chunksReceived(*FScout) - chunksBefore > 1);

    // A second download replaces the first.
    FScout->ReadData();
    QVERIFY(done.wait(10000));
    QCOMPARE(contents(*FScout), expected);
}

void TestScoutLink::downloadEndsWhenTheProgressHandlerRunsTheEventLoop()
{
    // A window showing the progress lets events through while it paints. The rest of the reply
    // arrives meanwhile and the port buffers it without a second readyRead; the link must still
    // take it instead of waiting for bytes that will not come.
    QVERIFY(connectScout());
    // Nine bytes means the 8-byte tag plus one image byte; the rest comes in one piece.
    // std::exchange lets only the first progress signal run the 200 ms event loop.
    FAnalyser->SetChunkSizes({9, ScoutImageSize});
    bool waited = false;
    connect(FScout, &TLactateScout::OnReadDataProgress, this, [&] {
        if (!std::exchange(waited, true))
            QTest::qWait(200);
    });
    QSignalSpy done(FScout, &TLactateScout::OnDataComplete);
    FScout->ReadData();
    QVERIFY2(done.wait(3000), qPrintable(FScout->Log().constLast()));
    QVERIFY(waited);
    QCOMPARE(contents(*FScout), decoded(sampleImage()));
}

void TestScoutLink::sampleHoldsTheEdgeValues()
{
    QVERIFY(connectScout());
    QSignalSpy done(FScout, &TLactateScout::OnDataComplete);
    FScout->ReadData();
    QVERIFY(done.wait(10000));
    // Test 3 is the 1995 single, placed after the unused records.
    const TLactateScoutTest *single = FScout->LactateScoutTest(3);
    QCOMPARE(single->Measurement(0)->value, 12.3);
    QCOMPARE(ScoutDateTimeOf(single->Measurement(0)->Date).date().year(), 1995);
    QCOMPARE(ScoutDateTimeOf(FScout->LactateScoutTest(0)->DateTime()), Start);
    QCOMPARE(FScout->LactateScoutTest(2)->DescriptionMeasurement(2), QStringLiteral("Messwert zu hoch"));
    // The first test's phases {1, 2, 2, 2, 3, 3} hold three measurements of phase 2.
    QCOMPARE(FScout->LactateScoutTest(0)->CountMeasurementsPhase(2), 3);
}

void TestScoutLink::recordWithBadDateCompletesTheDownload()
{
    TScoutImageBuilder b;
    b.AddTest({1, 2, 3}, Start);
    // A month nibble of F is not a valid month.
    b.Record(1).DateBytes[4] = 0x1F; // month nibble F
    FAnalyser->SetImage(b.Image());
    FAnalyser->SetChunkSizes({64});
    QVERIFY(connectScout());
    QSignalSpy done(FScout, &TLactateScout::OnDataComplete);
    // The bad date is replaced by the time of the download. before is taken first, and the
    // replaced date must fall within 10 seconds of it, which is 10 / 86400 of a day in day-number
    // units.
    const double before = ScoutDayNumber(QDateTime::currentDateTime());
    FScout->ReadData();
    QVERIFY(done.wait(5000));
    QCOMPARE(FScout->ReceiveState(), rs_none);
    QCOMPARE(FScout->CountLactateTest(), 1);
    QCOMPARE(FScout->LactateScoutTest(0)->CountMeasurements(), 3);
    const double date = FScout->LactateScoutTest(0)->Measurement(1)->Date;
    QVERIFY(date >= before && date < before + 10.0 / 86400);
}

void TestScoutLink::notifyDuringDownloadDropsThatChunk()
{
    QVERIFY(connectScout());
    // A short reply timeout makes the stalled download end quickly in an error.
    FScout->SetReplyTimeout(400);
    FAnalyser->SetChunkSizes({64});
    // The analyser sends its notification after 1024 bytes of the image.
    FAnalyser->SetNotifyAfter(1024);
    QSignalSpy newValue(FScout, &TLactateScout::OnNewValue);
    QSignalSpy done(FScout, &TLactateScout::OnDataComplete);
    QSignalSpy error(FScout, &TLactateScout::OnComError);
    FScout->ReadData();
    QTRY_COMPARE_WITH_TIMEOUT(newValue.count(), 1, 5000);
    QCOMPARE(newValue.at(0).at(0).toBool(), true);
    QVERIFY(FScout->NewValue());
    // The image bytes that came with the notification are gone: the download cannot complete,
    // and the silent line ends in an error rather than a wait without end.
    QVERIFY(error.wait(5000));
    QCOMPARE(done.count(), 0);
    // The byte counter stopped somewhere inside the image.
    QVERIFY(FScout->BitCounter > 0 && FScout->BitCounter < ScoutImageSize);
    QCOMPARE(FScout->ReceiveState(), rs_none);
    QVERIFY(!FScout->ErrorText().isEmpty());

    // Asked again, the analyser's memory arrives whole.
    FAnalyser->SetNotifyAfter(-1);
    FScout->ReadData();
    QVERIFY(done.wait(5000));
    QCOMPARE(contents(*FScout), decoded(sampleImage()));
    QVERIFY(!FScout->NewValue());
}

// A notification with no transfer running only sets the flag, without any error.
void TestScoutLink::notifyWhileIdle()
{
    QVERIFY(connectScout());
    QSignalSpy newValue(FScout, &TLactateScout::OnNewValue);
    QSignalSpy error(FScout, &TLactateScout::OnComError);
    FAnalyser->SendNotify();
    QVERIFY(newValue.wait(5000));
    QCOMPARE(newValue.at(0).at(0).toBool(), true);
    QVERIFY(FScout->NewValue());
    QCOMPARE(FScout->ReceiveState(), rs_none);
    QCOMPARE(error.count(), 0);
}

void TestScoutLink::cancelReadDuringTransfer()
{
    QVERIFY(connectScout());
    FAnalyser->SetChunkSizes({64});
    FAnalyser->SetChunkInterval(2);
    QSignalSpy done(FScout, &TLactateScout::OnDataComplete);
    QSignalSpy error(FScout, &TLactateScout::OnComError);
    QSignalSpy sent(FAnalyser, &TSimulatedAnalyser::ReplySent);
    bool cancelled = false;
    // CancelRead is called from inside the progress handler, once more than 20 % has arrived.
    connect(FScout, &TLactateScout::OnReadDataProgress, this, [&](double Percent) {
        if (Percent > 20 && !cancelled) {
            cancelled = true;
            FScout->CancelRead();
        }
    });
    FScout->ReadData();
    // ReplySent means the analyser has sent the whole image, including the bytes after the cancel.
    // These must be ignored.
    QVERIFY(sent.wait(10000));
    QTRY_VERIFY(cancelled);
    QTest::qWait(50); // let the last bytes in
    QCOMPARE(FScout->ReceiveState(), rs_none);
    QCOMPARE(done.count(), 0);
    QCOMPARE(error.count(), 0);
    QCOMPARE(FScout->CountLactateTest(), 0);
    QVERIFY(!FScout->DataComplete());

    // Removes the cancelling handler and drops the pauses, so the next download goes through
    // whole.
    disconnect(FScout, &TLactateScout::OnReadDataProgress, this, nullptr);
    FAnalyser->SetChunkInterval(0);
    FScout->ReadData();
    QVERIFY(done.wait(5000));
    QCOMPARE(contents(*FScout), decoded(sampleImage()));
}

void TestScoutLink::deviceDisappearingMidTransfer()
{
    QVERIFY(connectScout());
    FAnalyser->SetChunkSizes({64});
    FAnalyser->SetDisappearAfter(1500);
    QSignalSpy done(FScout, &TLactateScout::OnDataComplete);
    QSignalSpy error(FScout, &TLactateScout::OnComError);
    QSignalSpy gone(FAnalyser, &TSimulatedAnalyser::Disappeared);
    FScout->ReadData();
    QVERIFY(gone.wait(5000));
    // The failure shows up only when the link next uses the port, hence the longer timeout.
    QTRY_VERIFY_WITH_TIMEOUT(error.count() >= 1, 8000);
    QCOMPARE(done.count(), 0);
    QTRY_COMPARE(FScout->ReceiveState(), rs_none);
    // A hang-up reads as the connection lost on that port, not as the system's word for the
    // last failed call.
    const QString message = FScout->ErrorText();
    QVERIFY2(message.contains(QStringLiteral("abgerissen")) && message.contains(FAnalyser->DevicePath()),
             qPrintable(message));
    QVERIFY2(!message.contains(QStringLiteral("ioctl"), Qt::CaseInsensitive), qPrintable(message));
    // However many calls fail after the hang-up, only one error is reported.
    QCOMPARE(error.count(), 1);
    QVERIFY(FScout->BitCounter < ScoutImageSize);
    QVERIFY(!FScout->Active());
    QVERIFY(FScout->Log().contains(QStringLiteral("COM Error!")));
    // Closing and asking again are refused politely, not crashed on.
    QVERIFY(FScout->Close());
    FScout->ReadData();
    QVERIFY(FScout->Log().contains(QStringLiteral("Port not active!")));
}

// Open succeeds even though nothing answers. The error then comes from the reply timeout and names
// both the command and the device path.
void TestScoutLink::silentDeviceTimesOut()
{
    FAnalyser->SetSilent(true);
    FScout->SetReplyTimeout(300);
    QSignalSpy info(FScout, &TLactateScout::OnProductInfoComplete);
    QSignalSpy error(FScout, &TLactateScout::OnComError);
    QVERIFY(FScout->Open());
    QVERIFY(error.wait(5000));
    QCOMPARE(info.count(), 0);
    QVERIFY2(FScout->ErrorText().contains(QStringLiteral("gethmgid")), qPrintable(FScout->ErrorText()));
    QVERIFY(FScout->ErrorText().contains(FAnalyser->DevicePath()));
    QCOMPARE(FScout->ReceiveState(), rs_none);
    QVERIFY(FScout->ProductID().isEmpty());

    // The same for a download that never starts.
    FScout->ReadData();
    QVERIFY(error.wait(5000));
    QCOMPARE(FScout->CountLactateTest(), 0);
    QCOMPARE(error.count(), 2);
}

// Each row is either identification or download, with either endless chatter or half a reply
// followed by silence.
void TestScoutLink::talkingWithoutAnsweringEndsAtTheDeadline_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<bool>("chatter");
    QTest::newRow("chattering while asked who it is") << false << true;
    QTest::newRow("chattering while asked for the memory") << true << true;
    QTest::newRow("half an answer, then quiet") << true << false;
}

void TestScoutLink::talkingWithoutAnsweringEndsAtTheDeadline()
{
    QFETCH(bool, download);
    QFETCH(bool, chatter);
    FScout->SetReplyTimeout(300);
    // For a download the link must be identified first, while the analyser still answers.
    if (download)
        QVERIFY(connectScout());
    if (chatter) {
        // Bytes every few milliseconds, never a reply tag: the deadline must not move with them.
        FAnalyser->SetSilent(true);
        FAnalyser->SetChatter("\x00\x7Fnoise\r\n", 5);
    } else {
        // The analyser stops after 1000 bytes of the memory reply.
        FAnalyser->SetChunkSizes({64});
        FAnalyser->SetStopAfter(1000);
    }
    QSignalSpy error(FScout, &TLactateScout::OnComError);
    QSignalSpy done(FScout, &TLactateScout::OnDataComplete);
    QElapsedTimer clock;
    clock.start();
    if (download)
        FScout->ReadData();
    else
        QVERIFY(FScout->Open());
    QVERIFY(error.wait(8000));
    // The deadline follows the expected reply length. For identification that is 21 = 8 tag + 10
    // ID + 3 version digits; for the memory it is 8 + ScoutImageSize. The 2000 ms margin covers
    // slow test machines.
    const int deadline = FScout->ReplyDeadline(download ? 8 + ScoutImageSize : 21);
    QVERIFY2(clock.elapsed() < deadline + 2000, qPrintable(QString::number(clock.elapsed())));
    // With chatter, an error well before the deadline would mean the noise was taken as a reply.
    if (chatter)
        QVERIFY2(clock.elapsed() >= deadline - 50, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(done.count(), 0);
    QCOMPARE(FScout->ReceiveState(), rs_none);
    QVERIFY2(FScout->ErrorText().contains(FAnalyser->DevicePath()), qPrintable(FScout->ErrorText()));
    // The link stays usable: once the line is quiet again the analyser answers.
    FAnalyser->SetChatter(QByteArray(), 0);
    FAnalyser->SetSilent(false);
    FAnalyser->SetStopAfter(-1);
    QTest::qWait(50);
    FScout->ReadData();
    QVERIFY(done.wait(8000));
    QCOMPARE(contents(*FScout), decoded(sampleImage()));
}

void TestScoutLink::logKeepsABoundedTail()
{
    TLactateScout scout;
    // Each chunk is twice the longest chunk the log shows in full.
    const QByteArray noise(TLactateScout::MaxLoggedChunk * 2, 'x');
    for (int i = 0; i < 400; ++i)
        scout.ReceiveChunk(noise);
    const QStringList &log = scout.Log();
    qint64 chars = 0;
    for (const QString &line : log)
        chars += line.size();
    // The header line is always kept, so the bound allows MaxLogChars plus the header's length.
    QVERIFY2(chars <= TLactateScout::MaxLogChars + log.first().size(), qPrintable(QString::number(chars)));
    QCOMPARE(log.first(), QStringLiteral("Lactate Scout Reader Version: 2.1"));
    QVERIFY(log.last().endsWith(QStringLiteral("(Bytes =%1)").arg(noise.size())));
    // A long chunk is shown in part, saying how much was left out.
    const QString raw = log.at(log.size() - 3);
    QVERIFY(raw.endsWith(QStringLiteral("x ... (+%1)").arg(TLactateScout::MaxLoggedChunk)));
    QVERIFY(raw.size() < TLactateScout::MaxLoggedChunk + 100);
}

void TestScoutLink::openFailsCleanly_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("number");
    // The cases are a path that does not exist, a regular file, and a port number with no device
    // path.
    QTest::newRow("missing device path") << QStringLiteral("/dev/tervalo-no-such-port") << 0;
    QTest::newRow("a file that is no port") << QStringLiteral(TERVALO_SOURCE_DIR "/CMakeLists.txt") << 0;
    QTest::newRow("port number without device") << QString() << 250;
}

void TestScoutLink::openFailsCleanly()
{
    QFETCH(QString, device);
    QFETCH(int, number);
    TLactateScout scout;
    scout.SetDevicePath(device);
    scout.SetCOMPort(number);
    QSignalSpy error(&scout, &TLactateScout::OnComError);
    QSignalSpy port(&scout, &TLactateScout::OnPortStateChanged);
    QVERIFY(!scout.Open());
    QCOMPARE(error.count(), 1);
    // A failed open never reports a port state change.
    QCOMPARE(port.count(), 0);
    QVERIFY(!scout.Active());
    QVERIFY(scout.Log().contains(QStringLiteral("Error opening port")));
    QCOMPARE(scout.Log().last(), QStringLiteral("Checked: COM is not active!"));
    QVERIFY(scout.Log().contains(QStringLiteral("Connection could not be opened!")));
    QVERIFY(!scout.ErrorText().isEmpty());

    // No port chosen at all: nothing happens.
    TLactateScout none;
    QSignalSpy noneError(&none, &TLactateScout::OnComError);
    const int lines = int(none.Log().size());
    QVERIFY(!none.Open());
    QCOMPARE(none.Log().size(), lines);
    QCOMPARE(noneError.count(), 0);
}

void TestScoutLink::logLinesOfAChunk()
{
    // A recorded stream replayed without a port: the version reply after noise.
    TLactateScout scout;
    scout.ReceiveChunk(QByteArray("ab\r\n", 4));
    const QStringList log = scout.Log().mid(1);
    QCOMPARE(log.size(), 3);
    // Matches a time stamp of two digits / two digits / four digits, then
    // hours:minutes:seconds:minutes,milliseconds. Capture groups 1 and 2 are the two minute
    // fields.
    const QString stamp = QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:(\\d\\d):\\d\\d:(\\d\\d),\\d{2,3}");
    const QRegularExpressionMatch raw =
        QRegularExpression(QLatin1Char('^') + stamp + QStringLiteral(": \\(Raw\\)ab\r\n$")).match(log.at(0));
    QVERIFY2(raw.hasMatch(), qPrintable(log.at(0)));
    QCOMPARE(raw.captured(1), raw.captured(2)); // the minutes stand twice
    // Each byte is shown in hex in brackets without leading zeros, so \r appears as [D].
    QVERIFY2(QRegularExpression(QLatin1Char('^') + stamp + QStringLiteral(":\\[61\\]\\[62\\]\\[D\\]\\[A\\]$"))
                 .match(log.at(1))
                 .hasMatch(),
             qPrintable(log.at(1)));
    QVERIFY2(
        QRegularExpression(QLatin1Char('^') + stamp + QStringLiteral("\\(Bytes =4\\)$")).match(log.at(2)).hasMatch(),
        qPrintable(log.at(2)));

    QSignalSpy info(&scout, &TLactateScout::OnProductInfoComplete);
    // Noise comes before a tag that is split over two chunks. After the tag come the ten-character
    // ID and three version digits, here "1", "0", "2", which become "1.02". OnProductInfoComplete
    // fires only with the third digit.
    scout.ReceiveChunk("xxputh");
    scout.ReceiveChunk("mgidABCDEFGHIJ1");
    QCOMPARE(scout.ReceiveState(), rs_version);
    // A different reply's tag arriving while the version reply is being collected is discarded; it
    // is neither counted as digits nor taken as a new reply.
    scout.ReceiveChunk("putmdata"); // another reply's tag while collecting: dropped
    QCOMPARE(scout.ReceiveState(), rs_version);
    scout.ReceiveChunk("0");
    QCOMPARE(info.count(), 0);
    scout.ReceiveChunk("2");
    QCOMPARE(info.count(), 1);
    QCOMPARE(scout.ProductID(), QStringLiteral("ABCDEFGHIJ"));
    QCOMPARE(scout.ProductVersion(), QStringLiteral("1.02"));
    QCOMPARE(scout.ReceiveState(), rs_none);
}

void TestScoutLink::closeEndsTheLink()
{
    QVERIFY(connectScout());
    QSignalSpy done(FScout, &TLactateScout::OnDataComplete);
    FScout->ReadData();
    QVERIFY(done.wait(5000));
    QSignalSpy port(FScout, &TLactateScout::OnPortStateChanged);
    QVERIFY(FScout->Close());
    // Closing reports one port state change and clears DataComplete.
    QCOMPARE(port.count(), 1);
    QVERIFY(!FScout->Active());
    QVERIFY(!FScout->DataComplete());
    QCOMPARE(FScout->CountLactateTest(), 4); // the tests stay for the window
    // And the line can be opened again.
    QVERIFY(connectScout());
}

void TestScoutLink::portNumbersFollowThePortList()
{
    // Whatever ports this machine has: numbered from 1 in list order, each mapped to its device.
    QList<TScoutPort> ports{{9, QStringLiteral("old"), QStringLiteral("old")}};
    QStringList texts;
    int lastPercent = -1;
    const int count = ScoutPortSearch(ports, [&](int Percent, const QString &Text) {
        // Progress must rise strictly and never pass 100, and each port checked gets one progress
        // text.
        QVERIFY(Percent > lastPercent && Percent <= 100);
        lastPercent = Percent;
        texts << Text;
    });
    QCOMPARE(count, int(ports.size()));
    QCOMPARE(texts.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(ports.at(i).Number, i + 1);
        QCOMPARE(texts.at(i), QStringLiteral("Checking COM %1").arg(i + 1));
        QVERIFY(ports.at(i).Caption.startsWith(QStringLiteral("COM %1 (").arg(i + 1)));
        QCOMPARE(ScoutPortDevice(i + 1), ports.at(i).Device);
    }
    if (count > 0)
        QCOMPARE(lastPercent, 100);
    // Numbers outside 1 to count map to no device.
    QCOMPARE(ScoutPortDevice(0), QString());
    QCOMPARE(ScoutPortDevice(count + 1), QString());
}

QTEST_GUILESS_MAIN(TestScoutLink)
#include "test_scoutlink.moc"
