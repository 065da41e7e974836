// SPDX-License-Identifier: GPL-3.0-or-later
// The Lactate Scout reader window against the simulated analyser on a pseudo-terminal, and
// the lamp it lights when the analyser announces a measurement.
#include "charts/chartview.h"
#include "devices/lactatescout.h"
#include "devices/scoutimagebuilder.h"
#include "devices/scoutsettings.h"
#include "devices/simulatedanalyser.h"
#include "devices/ui/chartprinting.h"
#include "devices/ui/lactatescoutform.h"
#include "devices/ui/led.h"
#include "doubleclick.h"
#include "frame/inifile.h"
#include "frame/numbers.h"
#include "frame/ui/progressform.h"
#include "frame/ui/scripteddialogs.h"
#include "testhome.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Start is the fixed time the sample tests are dated from. These tests cover the lamp widgets on
// their own and then the reader window talking to a simulated analyser. Before each test, init
// builds a fresh test home, a set of scripted dialogs and an analyser loaded with sampleImage;
// cleanup removes them again. The helpers connectForm and download click the window's buttons and
// wait on the link's signals. Scripted dialogs must be given their answers (messages, modal
// results, file names) before the action that asks for them, and they record every question for
// later checks.
const QDateTime Start(QDate(2016, 5, 2), QTime(10, 15, 30));

// Builds three tests: six measurements starting at Start, a single measurement of 4.5 an hour
// later, and four measurements a day later. Record(b.Count() - 2) counts back from the last record
// written; with 6 + 1 + 4 = 11 records that is the third measurement of the last test. Its status
// 6 is what the window shows as "Messwert zu hoch".
QByteArray sampleImage()
{
    TScoutImageBuilder b;
    b.AddTest({1, 2, 2, 2, 3, 3}, Start, 1.1).AddTest({0}, Start.addSecs(3600), 4.5);
    b.AddTest({1, 2, 2, 3}, Start.addDays(1)).Record(b.Count() - 2).Status = 6;
    return b.Image();
}

// The form creates its progress window as a child, so findChild finds it. The result is null if no
// such child exists, which the callers check.
TFProgressform *progressWindow(const TFLactateScoutForm &Form)
{
    return Form.findChild<TFProgressform *>();
}

// A Measurement below zero selects the test node itself. A failing QVERIFY only leaves this
// helper; the test records the failure but goes on running. Setting the current item is what
// triggers the form's display of that node.
void selectNode(QTreeWidget *Tree, int Test, int Measurement = -1)
{
    QTreeWidgetItem *top = Tree->topLevelItem(Test);
    QVERIFY(top);
    QTreeWidgetItem *node = Measurement < 0 ? top : top->child(Measurement);
    QVERIFY(node);
    Tree->setCurrentItem(node);
}
} // namespace

// Each window test runs against its own analyser on a pseudo-terminal, so no state carries over
// from one test to the next.
class TestScoutForm : public QObject
{
    Q_OBJECT
private slots:
    // The expected texts "95,6 %" and "4,50 mmol/l" need the comma as decimal separator.
    void initTestCase() { SetDecimalSeparator(QLatin1Char(',')); }
    void init();
    void cleanup();

    void lampFollowsItsState();
    void lampLabelLayout_data();
    void lampLabelLayout();
    void lampGoesDarkByItself();

    void simulationGivesTenTests();
    void connectDownloadAndPickATest();
    void singleValueNeedsAMeasurement();
    void lampLightsWhenTheAnalyserAnnounces();
    void unplugMidDownloadEndsInAMessage();
    void cancellingTheProgressStopsTheDownload();
    void measurementsToggleAndTestsGetTitles();
    void storeSavedAndLoaded();
    void settingsAndLogSurviveTheWindow();

private:
    bool connectForm(TFLactateScoutForm &Form);
    bool download(TFLactateScoutForm &Form);

    std::unique_ptr<TTestHome> FHome;
    std::unique_ptr<TScriptedDialogs> FDialogs;
    std::unique_ptr<TSimulatedAnalyser> FAnalyser;
};

void TestScoutForm::init()
{
    FHome = std::make_unique<TTestHome>(false);
    FDialogs = std::make_unique<TScriptedDialogs>();
    FAnalyser = std::make_unique<TSimulatedAnalyser>();
    QString error;
    // If the pseudo-terminal cannot be set up, the test stops here with the analyser's reason.
    QVERIFY2(FAnalyser->Start(&error), qPrintable(error));
    FAnalyser->SetImage(sampleImage());
}

void TestScoutForm::cleanup()
{
    // Teardown runs in the reverse order of init.
    FAnalyser.reset();
    FDialogs.reset();
    FHome.reset();
}

// The spy is made before the click because the identification reply may already arrive while the
// click is handled. That is why count() == 1 is checked first: wait() would otherwise sit waiting
// for a second signal. The result is true only if the product info came within 5 s and the
// download button was enabled.
bool TestScoutForm::connectForm(TFLactateScoutForm &Form)
{
    Form.SelectDevice(FAnalyser->DevicePath());
    QSignalSpy info(&Form.LactateScout(), &TLactateScout::OnProductInfoComplete);
    QTest::mouseClick(Form.btnConnect, Qt::LeftButton);
    return (info.count() == 1 || info.wait(5000)) && Form.btnDownload->isEnabled();
}

// Uses the same spy-then-check pattern as connectForm, with 10 s for the whole memory. On timeout
// it prints the last 12 log lines and the analyser's commands.
bool TestScoutForm::download(TFLactateScoutForm &Form)
{
    QSignalSpy done(&Form.LactateScout(), &TLactateScout::OnDataComplete);
    QTest::mouseClick(Form.btnDownload, Qt::LeftButton);
    if (done.count() == 1 || done.wait(10000))
        return true;
    // What the link and the analyser saw, so a failed run says where the transfer stopped.
    QString log = Form.LactateScout().Log().mid(Form.LactateScout().Log().size() - 12).join(QLatin1Char('\n'));
    // NUL bytes from the line are printed as dots so the warning shows them.
    log.replace(QChar(0), QLatin1Char('.'));
    qWarning().noquote() << "link log:" << log;
    qWarning() << "analyser got:" << FAnalyser->Commands();
    return false;
}

// ---------------------------------------------------------------- lamps

void TestScoutForm::lampFollowsItsState()
{
    // The lamp keeps its 12 x 13 size whatever resize asks for.
    TLED led;
    QCOMPARE(led.size(), QSize(12, 13));
    led.resize(40, 40);
    QCOMPARE(led.size(), QSize(12, 13));
    QSignalSpy changed(&led, &TLED::OnChangeState);
    led.SetLit(false); // its current state: nothing happens
    QCOMPARE(changed.count(), 0);
    led.SetLitColor(lcGreen);
    led.SetLit(true);
    QCOMPARE(changed.count(), 1);
    // A lit lamp shows picture column 1, in the row of its lit colour.
    QCOMPARE(led.PictureColumn(), 1);
    QCOMPARE(led.PictureRow(), int(lcGreen));
    // Disabling counts as a change of state and switches to row 3, column 0.
    led.setEnabled(false);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(led.PictureRow(), 3);
    QCOMPARE(led.PictureColumn(), 0);
    led.setEnabled(true);
    // ChangeState flips the lamp and returns the new state. Here it was lit, so it returns false.
    QCOMPARE(led.ChangeState(), false);
    QCOMPARE(led.PictureRow(), int(lcRed));
    // Three calls run through green, yellow and red in that order.
    QCOMPARE(led.ChangeColor(), lcGreen);
    QCOMPARE(led.ChangeColor(), lcYellow);
    QCOMPARE(led.ChangeColor(), lcRed);
    // The pictures are drawn once for all lamps and go with the last one.
    const int users = TLEDBitmap::Users();
    {
        // A second lamp raises the shared picture's user count by one. Leaving the scope lowers it
        // again.
        TLED second;
        QCOMPARE(TLEDBitmap::Users(), users + 1);
        QVERIFY(!TLEDBitmap::Lamp(true, 1).isNull());
    }
    QCOMPARE(TLEDBitmap::Users(), users);

    // The label has no caption until it is first lit. With no unlit caption set, the lit one stays
    // after the lamp goes out. Setting an unlit caption while unlit shows it at once.
    TLEDLabel label;
    label.SetLitCaption(QStringLiteral("neuer Wert"));
    QCOMPARE(label.Caption(), QString());
    label.SetLit(true);
    QCOMPARE(label.Caption(), QStringLiteral("neuer Wert"));
    label.SetLit(false); // no unlit caption: the lit one stays
    QCOMPARE(label.Caption(), QStringLiteral("neuer Wert"));
    label.SetUnLitCaption(QStringLiteral("kein Wert"));
    QCOMPARE(label.Caption(), QStringLiteral("kein Wert"));
}

// Each row gives one caption side, with the rectangles the lamp and text must take in the 97 x 17
// label. For caLeft the lamp sits at x = 97 - 12 = 85, and the text ends at x = 81, leaving three
// pixels free. The lamp's y of 2 is (17 - 13) / 2. For caTop and caBottom the lamp is centred at x
// = 42, which is (97 - 12) / 2 rounded down, and the text is a single row of pixels.
void TestScoutForm::lampLabelLayout_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QRect>("lamp");
    QTest::addColumn<QRect>("text");
    // 97 x 17, lamp 12 x 13
    QTest::newRow("caLeft") << int(caLeft) << QRect(85, 2, 12, 13) << QRect(QPoint(0, 0), QPoint(81, 16));
    QTest::newRow("caRight") << int(caRight) << QRect(0, 2, 12, 13) << QRect(QPoint(15, 0), QPoint(96, 16));
    QTest::newRow("caTop") << int(caTop) << QRect(42, 4, 12, 13) << QRect(QPoint(0, 0), QPoint(96, 0));
    QTest::newRow("caBottom") << int(caBottom) << QRect(42, 0, 12, 13) << QRect(QPoint(0, 16), QPoint(96, 16));
}

void TestScoutForm::lampLabelLayout()
{
    QFETCH(int, alignment);
    QFETCH(QRect, lamp);
    QFETCH(QRect, text);
    TLEDLabel label;
    // A new label starts at 97 x 17, the size the expected rectangles assume.
    QCOMPARE(label.size(), QSize(97, 17));
    label.SetAlignment(TCaptionAlignment(alignment));
    QCOMPARE(label.LEDRect(), lamp);
    QCOMPARE(label.TextRect(), text);
}

void TestScoutForm::lampGoesDarkByItself()
{
    TLEDLabelTimer lamp;
    // The lamp goes dark 300 after the last SetLit(true). Relighting at 150 restarts that time, so
    // dark comes no sooner than 150 + 300 = 450. The check against 440 leaves 10 ms for timer
    // slack.
    lamp.SetTimerFlashBack(300);
    QElapsedTimer clock;
    clock.start();
    lamp.SetLit(true);
    QTest::qWait(150);
    lamp.SetLit(true); // lit again: the wait starts anew
    QVERIFY(lamp.Lit());
    QTRY_VERIFY_WITH_TIMEOUT(!lamp.Lit(), 2000);
    QVERIFY2(clock.elapsed() >= 440, qPrintable(QString::number(clock.elapsed())));
    // A time of 0 turns the automatic darkening off.
    lamp.SetTimerFlashBack(0);
    lamp.SetLit(true);
    QTest::qWait(100);
    QVERIFY(lamp.Lit()); // without a time it stays lit
}

// ---------------------------------------------------------------- the reader window

void TestScoutForm::simulationGivesTenTests()
{
    // Port index 0 is the built-in simulation. It answers during the click itself, so no wait is
    // needed before the labels are checked. Its memory holds 10 tests of 10 measurements each.
    TFLactateScoutForm form;
    form.cbPort->setCurrentIndex(0);
    QCOMPARE(form.cbPort->currentText(), QStringLiteral("Simulation"));
    QTest::mouseClick(form.btnConnect, Qt::LeftButton);
    QVERIFY(form.btnDownload->isEnabled());
    QCOMPARE(form.lblVersion->text(), QStringLiteral("Version: 1.23"));
    QCOMPARE(form.lblSerialNumber->text(), QStringLiteral("Num: 0000Simu"));
    QVERIFY(download(form));
    QCOMPARE(form.TestTree->topLevelItemCount(), 10);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(form.TestTree->topLevelItem(i)->childCount(), 10);
}

void TestScoutForm::connectDownloadAndPickATest()
{
    // The memory comes in 64-byte chunks with a pause between them. This gives the progress window
    // many steps to show.
    FAnalyser->SetChunkSizes({64});
    FAnalyser->SetChunkInterval(1);
    FAnalyser->SetProductID("LS00000042");
    TFLactateScoutForm form;
    form.show();
    QVERIFY(!form.btnOK->isEnabled()); // nothing selected
    QVERIFY(!form.btnDownload->isEnabled());
    QVERIFY(connectForm(form));
    QCOMPARE(form.lblVersion->text(), QStringLiteral("Version: 1.23"));
    QCOMPARE(form.lblSerialNumber->text(), QStringLiteral("Num: LS00000042"));
    // While connected, the connect button reads "Unterbrechen" and works as the disconnect button.
    QCOMPARE(form.btnConnect->text(), QStringLiteral("Unterbrechen"));

    // The progress window shows the transfer while it runs and goes when it ends.
    TFProgressform *progress = progressWindow(form);
    QVERIFY(progress);
    // This collects the bar's value at each progress signal while the window is visible. There
    // must be more than 10 samples, they must never go down, and the last must be at least 90.
    QList<int> shown;
    connect(&form.LactateScout(), &TLactateScout::OnReadDataProgress, this, [&] {
        if (progress->isVisible())
            shown << progress->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->value();
    });
    QVERIFY(download(form));
    QVERIFY2(shown.size() > 10, qPrintable(QString::number(shown.size())));
    QVERIFY(std::is_sorted(shown.begin(), shown.end()));
    QVERIFY(shown.last() >= 90);
    QVERIFY(!progress->isVisible());
    // This sample writes 6 + 1 + 4 = 11 sets, and 100 - 11 / 2.5 = 95.6.
    QCOMPARE(form.lblFreeMemory->text(), QStringLiteral("Free Mem: 95,6 %"));
    // Only two commands go out: identification on connect, then the memory request.
    QCOMPARE(FAnalyser->Commands(), (QList<QByteArray>{"gethmgid", "getmdata"}));

    QCOMPARE(form.TestTree->topLevelItemCount(), 3);
    QCOMPARE(form.TestTree->topLevelItem(0)->childCount(), 6);
    selectNode(form.TestTree, 0);
    QVERIFY(form.btnOK->isEnabled());
    QCOMPARE(form.SelectedTest(), form.LactateScout().LactateScoutTest(0));
    QCOMPARE(form.lblMeasurementCount->text(), QStringLiteral("6"));
    QCOMPARE(form.MeasurementPoints->count(), 6);
    // Each point's X adds one step length of 180, so the sixth point is at 6 * 180.
    QCOMPARE(form.MeasurementPoints->point(0).X, 180.0); // the first step's length
    QCOMPARE(form.MeasurementPoints->point(5).X, 6 * 180.0);
    // A test node shows no lactate value.
    QVERIFY(form.lblLactate->text().isEmpty());

    selectNode(form.TestTree, 2, 2);
    QCOMPARE(form.SelectedTest(), form.LactateScout().LactateScoutTest(2));
    QCOMPARE(form.lblState->text(), QStringLiteral("Messwert zu hoch"));
    // The test has four measurements, but the one with status 6 is not drawn.
    QCOMPARE(form.MeasurementPoints->count(), 3); // the value in the error state is not drawn
    selectNode(form.TestTree, 1, 0);
    QCOMPARE(form.lblPhase->text(), QStringLiteral("Einzelmessung"));
    QCOMPARE(form.lblLactate->text(), QStringLiteral("4,50 mmol/l"));
    QCOMPARE(form.SingleValue(), 4.5);

    // Shown modally as the import window does: a test picked, OK.
    FDialogs->AnswerModal([&](QDialog &Dialog) {
        auto &f = static_cast<TFLactateScoutForm &>(Dialog);
        selectNode(f.TestTree, 0, 3);
        QTest::mouseClick(f.btnOK, Qt::LeftButton);
        return f.result();
    });
    form.SetValueMode(v_test);
    QCOMPARE(form.ShowModal(), int(QDialog::Accepted));
    QCOMPARE(form.SelectedTest(), form.LactateScout().LactateScoutTest(0));

    // Disconnecting closes the line.
    QTest::mouseClick(form.btnConnect, Qt::LeftButton);
    QVERIFY(!form.LactateScout().Active());
    QCOMPARE(form.btnConnect->text(), QStringLiteral("Verbinden"));
    QVERIFY(!form.btnDownload->isEnabled());
}

void TestScoutForm::singleValueNeedsAMeasurement()
{
    TFLactateScoutForm form;
    form.show();
    QVERIFY(connectForm(form));
    QVERIFY(download(form));
    // In v_singlevalue mode, OK needs a measurement node. A test node gives a SingleValue of 0.0.
    form.SetValueMode(v_singlevalue);
    selectNode(form.TestTree, 1, 0);
    QVERIFY(form.btnOK->isEnabled());
    QCOMPARE(form.SingleValue(), 4.5);
    // A test node offers no single value: OK waits for a measurement.
    selectNode(form.TestTree, 0);
    QVERIFY(!form.btnOK->isEnabled());
    QCOMPARE(form.SingleValue(), 0.0);
    form.SetValueMode(v_test);
    QVERIFY(form.btnOK->isEnabled());

    // "Messwert zu hoch": not taken, and the window says why, until the user switches it on.
    form.SetValueMode(v_singlevalue);
    selectNode(form.TestTree, 2, 2);
    QCOMPARE(form.lblState->text(), QStringLiteral("Messwert zu hoch"));
    QVERIFY(!form.btnOK->isEnabled());
    QVERIFY(!form.lblLeftOut->isHidden());
    QCOMPARE(
        form.lblLeftOut->text(),
        QStringLiteral("Dieser Messwert wird nicht übernommen: Messwert zu hoch. Ein Doppelklick schaltet ihn ein."));
    QCOMPARE(form.btnOK->toolTip(), form.lblLeftOut->text());
    QTreeWidgetItem *flagged = form.TestTree->topLevelItem(2)->child(2);
    // A double-click switches the flagged value on, which enables OK and hides the note.
    DoubleClickItem(form.TestTree, flagged);
    QVERIFY(form.btnOK->isEnabled());
    QVERIFY(form.lblLeftOut->isHidden());
    // A whole test names what it would leave out.
    form.SetValueMode(v_test);
    // The second double-click leaves the measurement marked "unbenutzt". The v_test note names it
    // by its number counting from 1.
    DoubleClickItem(form.TestTree, flagged); // off again
    selectNode(form.TestTree, 2);
    QVERIFY(form.btnOK->isEnabled());
    QVERIFY2(form.lblLeftOut->text().startsWith(QStringLiteral("Nicht übernommen: Messung 3 (unbenutzt, ")),
             qPrintable(form.lblLeftOut->text()));
}

void TestScoutForm::lampLightsWhenTheAnalyserAnnounces()
{
    TFLactateScoutForm form;
    form.show();
    QVERIFY(connectForm(form));
    // The lamp starts dark with its lit caption already set.
    QVERIFY(!form.TestLamp->Lit());
    QCOMPARE(form.TestLamp->Caption(), QStringLiteral("neuer Wert"));
    // The window asks whether to transfer again when the analyser announces a value, so the answer
    // is queued before the notification.
    FDialogs->AnswerMessage(mrNo);
    QSignalSpy announced(&form.LactateScout(), &TLactateScout::OnNewValue);
    FAnalyser->SendNotify();
    QVERIFY(announced.wait(5000));
    QVERIFY(form.TestLamp->Lit());
    QTRY_COMPARE(FDialogs->PendingAnswers(), 0);
    QVERIFY(FDialogs->Asked().last().Text.contains(QStringLiteral("Erneut übertragen")));
    // Only the gethmgid from connecting has been sent.
    QCOMPARE(FAnalyser->Commands().size(), 1); // "No": nothing read

    // "Yes" reads the memory again; the finished download puts the lamp out.
    FDialogs->AnswerMessage(mrYes);
    QSignalSpy done(&form.LactateScout(), &TLactateScout::OnDataComplete);
    FAnalyser->SendNotify();
    QVERIFY(done.wait(10000));
    QCOMPARE(FAnalyser->Commands().last(), QByteArray("getmdata"));
    QVERIFY(!form.TestLamp->Lit());
    QCOMPARE(form.TestTree->topLevelItemCount(), 3);
}

void TestScoutForm::unplugMidDownloadEndsInAMessage()
{
    // The analyser vanishes partway through a slow, chunked transfer.
    FAnalyser->SetChunkSizes({64});
    FAnalyser->SetChunkInterval(2);
    FAnalyser->SetDisappearAfter(1500);
    TFLactateScoutForm form;
    form.show();
    QVERIFY(connectForm(form));
    QTest::mouseClick(form.btnDownload, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!FDialogs->Asked().isEmpty(), 10000);
    const TScriptedDialogs::TAsked message = FDialogs->Asked().first();
    QCOMPARE(message.Type, mtError);
    QVERIFY2(message.Text.contains(FAnalyser->DevicePath()) && message.Text.contains(QStringLiteral("abgerissen")),
             qPrintable(message.Text));
    QVERIFY(!progressWindow(form)->isVisible());
    QVERIFY(form.isEnabled());
    QVERIFY(form.btnConnect->isEnabled());
    QCOMPARE(form.btnConnect->text(), QStringLiteral("Verbinden"));
    QVERIFY(!form.btnDownload->isEnabled());
    // After the failure the window is back in its unconnected state and keeps no partial tests.
    QCOMPARE(form.TestTree->topLevelItemCount(), 0);
    // A short wait lets any further error reports arrive before the count of messages is checked.
    QTest::qWait(100);
    QCOMPARE(FDialogs->Asked().size(), 1); // one message, not one per failed call
}

void TestScoutForm::cancellingTheProgressStopsTheDownload()
{
    FAnalyser->SetChunkSizes({32});
    FAnalyser->SetChunkInterval(3);
    TFLactateScoutForm form;
    form.show();
    QVERIFY(connectForm(form));
    QSignalSpy sent(FAnalyser.get(), &TSimulatedAnalyser::ReplySent);
    bool cancelled = false;
    // After 20 % the cancel button is clicked through a queued call. The click then runs after
    // this progress handler returns, not inside the link's signal.
    connect(&form.LactateScout(), &TLactateScout::OnReadDataProgress, this, [&](double Percent) {
        if (Percent > 20 && !cancelled) {
            cancelled = true;
            QMetaObject::invokeMethod(progressWindow(form)->findChild<QPushButton *>(QStringLiteral("btnCancel")),
                                      "click", Qt::QueuedConnection);
        }
    });
    QTest::mouseClick(form.btnDownload, Qt::LeftButton);
    // The receive state must return to rs_none after the cancel.
    QTRY_VERIFY_WITH_TIMEOUT(cancelled && form.LactateScout().ReceiveState() == rs_none, 5000);
    QTRY_VERIFY(!progressWindow(form)->isVisible());
    // Leaves time for a late completion or error message that must not appear.
    QTest::qWait(300);
    QCOMPARE(form.TestTree->topLevelItemCount(), 0);
    QVERIFY(FDialogs->Asked().isEmpty());

    // The cancel belonged to that transfer: the next download arrives, at once and after a
    // disconnect and reconnect.
    QTRY_VERIFY_WITH_TIMEOUT(sent.count() >= 1, 5000); // the analyser has sent the rest of its memory
    QVERIFY(download(form));
    QCOMPARE(form.TestTree->topLevelItemCount(), 3);
    QTest::mouseClick(form.btnConnect, Qt::LeftButton); // Unterbrechen
    QVERIFY(connectForm(form));
    QVERIFY(download(form));
    QCOMPARE(form.TestTree->topLevelItemCount(), 3);
    QVERIFY(FDialogs->Asked().isEmpty());
}

// Status 6 turns into 1 ("Normal") on a double-click, and the point is drawn again, so 4 points.
// The "?" button then sets status 0 ("unbenutzt"), and the count goes back to 3.
void TestScoutForm::measurementsToggleAndTestsGetTitles()
{
    TFLactateScoutForm form;
    form.show();
    QVERIFY(connectForm(form));
    QVERIFY(download(form));
    selectNode(form.TestTree, 2, 2);
    QCOMPARE(form.SelectedMeasurement()->Status, quint8(6));
    QCOMPARE(form.MeasurementPoints->count(), 3);
    emit form.TestTree->itemDoubleClicked(form.TestTree->currentItem(), 0);
    QCOMPARE(form.SelectedMeasurement()->Status, quint8(1));
    QCOMPARE(form.lblState->text(), QStringLiteral("Normal"));
    QCOMPARE(form.MeasurementPoints->count(), 4);
    QTest::mouseClick(form.btnStepHelp, Qt::LeftButton); // "?"
    QCOMPARE(form.SelectedMeasurement()->Status, quint8(0));
    QCOMPARE(form.TestTree->currentItem()->text(0), QStringLiteral("unbenutzt"));
    QCOMPARE(form.MeasurementPoints->count(), 3);

    selectNode(form.TestTree, 0);
    // The title is taken when the edit loses focus. The window must be active for focus to move,
    // and processEvents delivers the focus events.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.edTestTitle->setFocus();
    QApplication::processEvents();
    form.edTestTitle->setText(QStringLiteral("Laufband Lena"));
    form.TestTree->setFocus();
    QApplication::processEvents();
    QCOMPARE(form.LactateScout().LactateScoutTest(0)->Title(), QStringLiteral("Laufband Lena"));
    // The tree shows the new title followed by a space and more text.
    QVERIFY(form.TestTree->topLevelItem(0)->text(0).startsWith(QStringLiteral("Laufband Lena ")));
}

void TestScoutForm::storeSavedAndLoaded()
{
    TFLactateScoutForm form;
    QVERIFY(connectForm(form));
    QVERIFY(download(form));
    form.LactateScout().LactateScoutTest(1)->SetTitle(QStringLiteral("Einzeln"));
    // The file name is given without an extension; SaveStore adds ".tst".
    FDialogs->AnswerFile(FHome->File(QStringLiteral("messungen")));
    form.SaveStore();
    QVERIFY(QFileInfo::exists(FHome->File(QStringLiteral("messungen.tst"))));

    // A second window loads the store, with its tests and the changed title.
    TFLactateScoutForm other;
    FDialogs->AnswerFile(FHome->File(QStringLiteral("messungen.tst")));
    other.LoadStore();
    QCOMPARE(other.TestTree->topLevelItemCount(), 3);
    QVERIFY(other.TestTree->topLevelItem(1)->text(0).startsWith(QStringLiteral("Einzeln ")));

    // A file that is no store: the reason is shown, the tests held stay away from the tree.
    QFile empty(FHome->File(QStringLiteral("leer.tst")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    // Clear drops the earlier records, so last() is the message from this load.
    FDialogs->Clear();
    FDialogs->AnswerFile(empty.fileName());
    FDialogs->AnswerMessage(mrOk);
    other.LoadStore();
    QCOMPARE(FDialogs->Asked().last().Type, mtError);
    QVERIFY2(FDialogs->Asked().last().Text.contains(QStringLiteral("leer.tst")),
             qPrintable(FDialogs->Asked().last().Text));
    // After the failed load the link still holds the three tests loaded before.
    QCOMPARE(other.LactateScout().CountLactateTest(), 3);
}

void TestScoutForm::settingsAndLogSurviveTheWindow()
{
    {
        // Destroying this window at the end of the scope stores the chosen device and closes the
        // port. The log's "Closing COM Port" line depends on that.
        TFLactateScoutForm form;
        QVERIFY(connectForm(form));
        QTest::mouseClick(form.btnLog, Qt::LeftButton);
        // The log button opens the log file through the dialogs, which record it instead of
        // starting a viewer.
        QCOMPARE(FDialogs->Opened(), QStringList{ScoutLogFile()});
    }
    const TScoutSettings settings = LoadScoutSettings();
    QCOMPARE(settings.Device, FAnalyser->DevicePath());
    QFile log(ScoutLogFile());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    QVERIFY(text.startsWith("Lactate Scout Reader Version: 2.1\n"));
    QVERIFY(text.contains("Returned puthmgid (version) data!"));
    QVERIFY(text.contains("Closing COM Port"));

    // The next window opens on the same device.
    TFLactateScoutForm again;
    // The port list keeps each device path in item data under Qt::UserRole + 1.
    QCOMPARE(again.cbPort->currentData(Qt::UserRole + 1).toString(), FAnalyser->DevicePath());
    // "Portindex" 0 is the simulation.
    TScoutSettings simulation;
    simulation.Portindex = 0;
    QVERIFY(SaveScoutSettings(simulation));
    TFLactateScoutForm third;
    QCOMPARE(third.cbPort->currentIndex(), 0);
}

QTEST_MAIN(TestScoutForm)
#include "test_scoutform.moc"
