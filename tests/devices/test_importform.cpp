// SPDX-License-Identifier: GPL-3.0-or-later
// The import window with a real heart-rate file and the analyser, the CPET export window with
// the German and English fixtures, the V-slope window, their wiring into the main window, and
// the road from the analyser to the thresholds.
#include "charts/chartview.h"
#include "devices/lactatescout.h"
#include "devices/scoutimagebuilder.h"
#include "devices/simulatedanalyser.h"
#include "devices/ui/cpetreaderform.h"
#include "devices/ui/importform.h"
#include "devices/ui/lactatescoutform.h"
#include "devices/ui/led.h"
#include "devices/ui/spiroform.h"
#include "devices/vslope.h"
#include "doubleclick.h"
#include "evaluation/evaluate.h"
#include "frame/language.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "frame/ui/progressform.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/devicewindows.h"
#include "mainwindow/diagram_cpet.h"
#include "mainwindow/diagrams.h"
#include "mainwindow/fmain.h"
#include "mainwindow/stepgrid.h"
#include "model/test.h"
#include "testhome.h"
#include "tests/charts/mousedrag.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {
// A cycle test: rest at 0 s, steps of 3 minutes from 50 W in 50 W, two recovery values.
void fillCycleTest(TTest &Test, int MainSteps = 7)
{
    T_TestHeader header = Test.Header();
    header.Sportler = QStringLiteral("Muster, Eva");
    Test.SetHeader(header);
    for (int i = 0; i <= MainSteps + 1; ++i) {
        TSchwelle &step = i < Test.Steps().Count() ? *Test.Steps().Items(i) : *Test.Steps().Append(TSchwelle());
        step.Zeit = 180.0 * i;
        step.Last = i == 0 || i > MainSteps ? 0 : 50.0 * i;
        step.HF = 80 + 12 * i;
        step.Lactat = 0;
        step.Last2 = 90;
        step.PSys = 120 + 8 * i;
    }
    Test.SetHBEndIndex(MainSteps);
}

QByteArray fileBytes(const QString &Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

double pixelOf(QCPAxis *Axis, double Value)
{
    return Axis->coordToPixel(Value);
}

// Lactate values of a graded test as the analyser holds them: rest, seven steps, recovery.
const double Lactates[] = {1.0, 1.1, 1.2, 1.5, 2.1, 3.0, 4.4, 6.5, 5.0};

QByteArray gradedTestImage()
{
    TScoutImageBuilder b;
    b.AddTest({1, 2, 2, 2, 2, 2, 2, 2, 3}, QDateTime(QDate(2024, 3, 12), QTime(9, 0)));
    for (int i = 0; i < 9; ++i)
        b.Record(i).LactateTenths = quint16(std::lround(Lactates[i] * 10));
    b.AddTest({0}, QDateTime(QDate(2024, 3, 12), QTime(11, 0)), 2.2);
    return b.Image();
}

void addGasValues(TTest &Test)
{
    // Breath values every 10 s: VO2 rising, VCO2 bending up after 8 minutes.
    for (int k = 0; k <= 150; ++k) {
        PSchwelle raw = Test.AddRawValue();
        raw->Device = 5;
        raw->Zeit = 10.0 * k;
        raw->VO2 = 0.8 + 0.02 * k;
        raw->VCO2 = raw->VO2 * (k < 48 ? 0.85 : 0.85 + 0.004 * (k - 48));
        raw->VE = 20 + 0.6 * k;
    }
    Test.SetRawDataHBEndTime(1260 / 86400.0);
    Test.SetAE(WithTime(Test.AE(), 300));
    Test.SetAT(WithTime(Test.AT(), 480));
    Test.SetRCP(WithTime(Test.RCP(), 900));
    TSchwelle at = Test.AT();
    at.VO2 = 1.76;
    at.VCO2 = 1.5;
    Test.SetAT(at);
}
} // namespace

class TestImportForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SetDecimalSeparator(QLatin1Char(',')); }
    void init()
    {
        FHome = std::make_unique<TTestHome>();
        FDialogs = std::make_unique<TScriptedDialogs>();
    }
    void cleanup()
    {
        FDialogs.reset();
        FHome.reset();
    }

    void heartRateFileDragLinesAndConfirm();
    void untouchedImportKeepsTheMainPhase_data();
    void untouchedImportKeepsTheMainPhase();
    void lineDroppedOnAStepTimeKeepsTheStep();
    void cancelLeavesTheTestAsItWas();
    void failedHeartRateFileShowsTheReason();
    void cpetWindowReadsBothLanguages();
    void cpetWindowChart();
    void cpetWindowShowsWholeColumnTitles();
    void cpetExportNamedByFileIsImportedAtOnce();
    void cpetExportWithoutHeartRateShowsItsOxygenUptake_data();
    void cpetExportWithoutHeartRateShowsItsOxygenUptake();
    void vslopeWindowDrawsTheTest();
    void mainWindowWiring();
    void cpetPageShowsAnImportedRampWhole_data();
    void cpetPageShowsAnImportedRampWhole();
    void vslopeSelectionsSurviveARestart();
    void analyserToThresholds();
    void flaggedAnalyserValuesAreLeftOut();
    void windowsWithRealData();
    void importWindowWithCpetExportAndFitFile();
    void analyserWindowInEachState();

private:
    std::unique_ptr<TTestHome> FHome;
    std::unique_ptr<TScriptedDialogs> FDialogs;
};

void TestImportForm::heartRateFileDragLinesAndConfirm()
{
    TTest test;
    fillCycleTest(test);
    TFImport window;
    window.SetTest(&test);
    window.resize(900, 560);
    window.show();
    FDialogs->AnswerFile(TestData(QStringLiteral("hrm/s410-sample.hrm")));
    QTest::mouseClick(window.btnLoadHrm, Qt::LeftButton);
    // 110 samples every 30 s, drawn against the right axis; the 47th is 0 (no contact) and
    // is not drawn.
    QCOMPARE(window.SeriesHF->count(), 109);
    QCOMPARE(window.SeriesHF->point(108).X, 109 * 30 / 86400.0);
    QCOMPARE(test.CountRawData(), 0); // the caller's test waits for OK

    // The pre-load line stands at 0; the main-load line, never placed, shows the end of the
    // test's main phase (21:00). Drag them to 200 s and 1130 s.
    window.RawChart->replot();
    QCPAxis *time = window.RawChart->mainRect()->axis(QCPAxis::atBottom);
    const double y = window.RawChart->mainRect()->center().y();
    const TTest &w = window.Import().WorkingTest();
    QCOMPARE(window.ChartToolHBEnde->value(), 1260 / 86400.0);
    MouseDrag(window.RawChart, QPointF(pixelOf(time, 1260 / 86400.0), y), QPointF(pixelOf(time, 1130 / 86400.0), y), 6);
    MouseDrag(window.RawChart, QPointF(pixelOf(time, 0) + 1, y), QPointF(pixelOf(time, 200 / 86400.0), y), 6);
    // Both drops lie near a step's time: the lines snap to 18:00 and 3:00.
    QCOMPARE(w.RawDataHBEndTime(), 1080 / 86400.0);
    QCOMPARE(w.RawDataVBEndTime(), 180 / 86400.0);
    QCOMPARE(window.ChartToolHBEnde->value(), w.RawDataHBEndTime());
    // The point colours follow the lines: green before, red between, blue after.
    QCOMPARE(window.SeriesHF->point(2).Color, QColor(0, 128, 0));
    QCOMPARE(window.SeriesHF->point(20).Color, QColor(255, 0, 0));
    QCOMPARE(window.SeriesHF->point(100).Color, QColor(0, 0, 255));

    QTest::mouseClick(window.btnOK, Qt::LeftButton); // OK
    QCOMPARE(test.CountRawData(), 110);
    QCOMPARE(test.HBEndIndex(), 6);
    QCOMPARE(test.Steps()[0]->HF, 91.0); // first sample of the recording
    QCOMPARE(test.Steps()[2]->HF, double(window.Import().HeartRateReader().HFValue(12)));
    for (int i = 0; i < test.Steps().Count(); ++i) {
        QCOMPARE(test.Steps()[i]->Last2, 90.0); // typed by hand, kept
        QCOMPARE(test.Steps()[i]->PSys, 120.0 + 8 * i);
    }
}

void TestImportForm::untouchedImportKeepsTheMainPhase_data()
{
    QTest::addColumn<QString>("hrm");
    QTest::newRow("OK at once") << QString();
    QTest::newRow("OK after a heart-rate file") << "hrm/s410-sample.hrm";
}

void TestImportForm::untouchedImportKeepsTheMainPhase()
{
    QFETCH(QString, hrm);
    TTest test;
    fillCycleTest(test);
    for (int i = 0; i < test.Steps().Count(); ++i)
        test.Steps()[i]->Lactat = Lactates[i];
    const QString file = FHome->File(QStringLiteral("Data/eva.itf"));
    TFImport window;
    window.SetTest(&test);
    FDialogs->AnswerModal([&](QDialog &Dialog) {
        auto &w = static_cast<TFImport &>(Dialog);
        if (!hrm.isEmpty()) {
            FDialogs->AnswerFile(TestData(hrm));
            QTest::mouseClick(w.btnLoadHrm, Qt::LeftButton);
        }
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        return w.result();
    });
    QCOMPARE(window.ShowModal(), int(QDialog::Accepted));
    QVERIFY(test.Save(file));
    TTest back;
    back.SetFilename(file);
    QVERIFY(back.Load(false));
    QCOMPARE(back.HBEndIndex(), 7);
    QCOMPARE(back.MainStepCount(), 7);
    QCOMPARE(back.Steps()[7]->Last, 350.0);
    QCOMPARE(back.Steps()[7]->Lactat, 6.5);
    QCOMPARE(back.RawDataHBEndTime(), 1260 / 86400.0);
    EvaluateTest(back);
    QVERIFY(back.Result().AnaerobeSchwelle.Last > 0); // the 4 mmol/l point is there
}

void TestImportForm::lineDroppedOnAStepTimeKeepsTheStep()
{
    TTest test;
    fillCycleTest(test);
    for (int i = 0; i < test.Steps().Count(); ++i)
        test.Steps()[i]->Lactat = Lactates[i];
    TFImport window;
    window.SetTest(&test);
    window.resize(900, 560);
    window.show();
    FDialogs->AnswerFile(TestData(QStringLiteral("hrm/s410-sample.hrm")));
    QTest::mouseClick(window.btnLoadHrm, Qt::LeftButton);
    window.RawChart->replot();
    QCPAxis *time = window.RawChart->mainRect()->axis(QCPAxis::atBottom);
    const double y = window.RawChart->mainRect()->center().y();
    // The user aims at 18:00 and lets go a few seconds early; while dragging the window shows
    // the time the line will take.
    QString shown;
    MouseDrag(window.RawChart, QPointF(pixelOf(time, 1260 / 86400.0), y), QPointF(pixelOf(time, 1072 / 86400.0), y), 6,
              [&](int Step) {
                  if (Step == 6) {
                      QVERIFY(window.LineTimeLabel->isVisible());
                      shown = window.LineTimeLabel->text();
                  }
              });
    QCOMPARE(shown, QStringLiteral("18:00"));
    QVERIFY(!window.LineTimeLabel->isVisible());
    QCOMPARE(window.Import().WorkingTest().RawDataHBEndTime(), 1080 / 86400.0);
    QCOMPARE(window.ChartToolHBEnde->value(), 1080 / 86400.0);
    QTest::mouseClick(window.btnOK, Qt::LeftButton);
    // The 300 W step at 18:00 stays in the main phase, with its lactate.
    QCOMPARE(test.HBEndIndex(), 6);
    EvaluateTest(test);
    QCOMPARE(test.Result().MaxWert.Last, 300.0);
}

void TestImportForm::cancelLeavesTheTestAsItWas()
{
    TTest test;
    fillCycleTest(test);
    const QString file = FHome->File(QStringLiteral("Data/eva.itf"));
    QVERIFY(test.Save(file));
    const QByteArray before = fileBytes(file);
    TFImport window;
    window.SetTest(&test);
    FDialogs->AnswerModal([&](QDialog &Dialog) {
        auto &w = static_cast<TFImport &>(Dialog);
        FDialogs->AnswerFile(TestData(QStringLiteral("hrm-rr/exercise_rri.hrm")));
        QTest::mouseClick(w.btnLoadHrm, Qt::LeftButton);
        w.PlaceMainLoadLine(600 / 86400.0);
        QTest::mouseClick(w.btnCancel, Qt::LeftButton); // Abbrechen
        return w.result();
    });
    QCOMPARE(window.ShowModal(), int(QDialog::Rejected));
    QCOMPARE(window.Import().WorkingTest().CountRawData(), 4117); // the R-R file was read
    QVERIFY(test.Save(file));
    QCOMPARE(fileBytes(file), before);
}

void TestImportForm::failedHeartRateFileShowsTheReason()
{
    TTest test;
    fillCycleTest(test);
    TFImport window;
    window.SetTest(&test);
    QVERIFY(window.LoadHeartRateFile(TestData(QStringLiteral("hrm/s410-sample.hrm"))));
    QFile empty(FHome->File(QStringLiteral("leer.hrm")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    FDialogs->AnswerMessage(mrOk);
    QVERIFY(!window.LoadHeartRateFile(empty.fileName()));
    QCOMPARE(FDialogs->Asked().last().Type, mtError);
    QVERIFY2(FDialogs->Asked().last().Text.contains(QStringLiteral("leer.hrm")),
             qPrintable(FDialogs->Asked().last().Text));
    QCOMPARE(window.SeriesHF->count(), 109); // what was there stays
    // Artefacts of an R-R recording are dropped and said.
    FDialogs->AnswerMessage(mrOk);
    QVERIFY(window.LoadHeartRateFile(TestData(QStringLiteral("hrm-rr/rr_artefacts.hrm"))));
    QCOMPARE(FDialogs->Asked().last().Type, mtWarning);
    QVERIFY(FDialogs->Asked().last().Text.contains(QStringLiteral("2 von 5")));
    QCOMPARE(window.SeriesHF->count(), 3);
}

void TestImportForm::cpetWindowReadsBothLanguages()
{
    TFViaSysReaderMain german, english;
    QVERIFY(german.LoadFile(TestData(QStringLiteral("cpet/ergometer_de.txt"))));
    QVERIFY(english.LoadFile(TestData(QStringLiteral("cpet/ergometer_en.txt"))));
    QVERIFY(german.windowTitle().endsWith(QStringLiteral("ergometer_de.txt")));
    QCOMPARE(german.lblAthlete->text(), QStringLiteral("Mustermann, Max Geb. am:15.06.1980"));
    QCOMPARE(german.lblLoadUnit->text(), QStringLiteral("Watt"));
    QCOMPARE(german.lblStepCount->text(), QString::number(german.CountSteps()));
    QVERIFY(german.CountSteps() > 2);
    for (TFViaSysReaderMain *w : {&german, &english}) {
        QAbstractItemModel *values = w->ValueGrid->model();
        QCOMPARE(values->rowCount(), w->CountRawValues());
        QCOMPARE(values->columnCount(), 23);
        QCOMPARE(values->headerData(22, Qt::Horizontal).toString(), QStringLiteral("Pause"));
        QAbstractItemModel *steps = w->StepTable->model();
        QCOMPARE(steps->columnCount(), w->CountSteps() + 1);
        QCOMPARE(w->StepChecks->count(), 21);
        QCOMPARE(w->StepChecks->item(0)->checkState(), Qt::Checked);
    }
    // Identical tables from either language.
    QAbstractItemModel *de = german.ValueGrid->model();
    QAbstractItemModel *en = english.ValueGrid->model();
    QCOMPARE(en->rowCount(), de->rowCount());
    for (int r = 0; r < de->rowCount(); ++r)
        for (int c = 0; c < de->columnCount(); ++c)
            QCOMPARE(en->index(r, c).data().toString(), de->index(r, c).data().toString());
    QAbstractItemModel *deSteps = german.StepTable->model();
    QAbstractItemModel *enSteps = english.StepTable->model();
    for (int r = 0; r < deSteps->rowCount(); ++r)
        for (int c = 0; c < deSteps->columnCount(); ++c)
            QCOMPARE(enSteps->index(r, c).data().toString(), deSteps->index(r, c).data().toString());
    // Row colours: before the test lime, step ends silver, recovery aqua.
    const TCpetReader &reader = german.Reader();
    QCOMPARE(de->index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 0));
    const int stepEnd = reader.StepEndPos.front();
    QCOMPARE(de->index(stepEnd - 1, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(192, 192, 192));
    const int last = de->rowCount() - 1;
    if (last + 1 > reader.Testdaten.MainEndPos && reader.StepEndPos.back() != last + 1)
        QCOMPARE(de->index(last, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 255));

    // A file that cannot be read: its reason is shown and the pages stay empty.
    QFile broken(FHome->File(QStringLiteral("kaputt.txt")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("x\r\n");
    broken.close();
    FDialogs->AnswerMessage(mrOk);
    QVERIFY(!german.LoadFile(broken.fileName()));
    QVERIFY(FDialogs->Asked().last().Text.contains(QStringLiteral("kaputt.txt")));
    QCOMPARE(german.ValueGrid->model()->rowCount(), 0);
    QVERIFY(german.lblAthlete->text().isEmpty());
}

void TestImportForm::cpetWindowChart()
{
    TFViaSysReaderMain window;
    window.resize(1000, 640);
    window.show();
    FDialogs->AnswerFile(TestData(QStringLiteral("cpet/ergometer_de.txt")));
    QTest::mouseClick(window.btnLoad, Qt::LeftButton);
    QCOMPARE(window.cbLeftAxis->count(), 22); // "kein" and the 21 titles
    QCOMPARE(window.cbLeftAxis->itemText(0), QStringLiteral("kein"));
    // The load goes below when nothing else was chosen.
    QCOMPARE(window.cbAreaBelow->currentText(), window.Reader().ValueGrid.Cell(TCpetReader::ErgometerLoadColumn, 0));
    auto *area = window.TimeChart->graph(QStringLiteral("Series3"));
    QVERIFY(area->visible());
    QCOMPARE(area->data()->size(), window.CountRawValues());
    window.cbLeftAxis->setCurrentIndex(3);  // HR
    window.cbRightAxis->setCurrentIndex(5); // VO2
    auto *left = window.TimeChart->graph(QStringLiteral("Series1"));
    auto *right = window.TimeChart->graph(QStringLiteral("Series2"));
    QVERIFY(left->visible() && right->visible());
    QCOMPARE(left->data()->at(0)->value, window.Reader().ValueGrid.Cell(3, 1).toDouble());
    QCOMPARE(left->data()->at(1)->key, double(window.Reader().RowSeconds(2)));
    window.cbRightAxis->setCurrentIndex(1); // the time column is no series
    QVERIFY(!right->visible());
    window.cbRightAxis->setCurrentIndex(5);
    window.cbEqualScale->setChecked(true);
    QCOMPARE(left->valueAxis()->range(), right->valueAxis()->range());
    window.cbLeftAxis->setCurrentIndex(4); // a new choice ends the equal scaling
    QVERIFY(!window.cbEqualScale->isChecked());
    QCOMPARE(window.ATLine->value(), 600.0);
    // A second file keeps the choices whose titles it has.
    QVERIFY(window.LoadFile(TestData(QStringLiteral("cpet/ergometer_en.txt"))));
    QCOMPARE(window.cbLeftAxis->currentIndex(), 4);
}

void TestImportForm::cpetWindowShowsWholeColumnTitles()
{
    // The ZAN export's titles with their units ("Lactat [mmol/l]") are wider than its numbers.
    TFViaSysReaderMain window;
    window.resize(1000, 640);
    window.show();
    QVERIFY(window.LoadFile(TestData(QStringLiteral("carts/zan_ramp"))));
    for (QTableView *table : {window.ValueGrid, window.StepTable}) {
        const QFontMetrics metrics(table->horizontalHeader()->font());
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            const QString title = table->model()->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(table->columnWidth(c) >= metrics.horizontalAdvance(title),
                     qPrintable(title + QStringLiteral(": %1").arg(table->columnWidth(c))));
        }
    }
}

void TestImportForm::cpetExportNamedByFileIsImportedAtOnce()
{
    TTest test;
    fillCycleTest(test);
    TFImport window;
    window.SetTest(&test);
    QVERIFY2(window.ImportViaSysFile(TestData(QStringLiteral("cpet/ergometer_de.txt"))),
             qPrintable(window.LastError()));
    QCOMPARE(test.Header().Sportler, QStringLiteral("Mustermann, Max"));
    QVERIFY(test.CountRawData() > 10);
    QCOMPARE(test.RawValue(0)->Device, std::uint8_t(5));
    QVERIFY(test.Steps().Count() > 3);

    TTest other;
    fillCycleTest(other);
    window.SetTest(&other);
    QVERIFY(!window.ImportViaSysFile(FHome->File(QStringLiteral("nicht-da.txt"))));
    QVERIFY(window.LastError().contains(QStringLiteral("nicht-da.txt")));
    QCOMPARE(other.Header().Sportler, QStringLiteral("Muster, Eva"));
    QCOMPARE(other.CountRawData(), 0);
}

void TestImportForm::cpetExportWithoutHeartRateShowsItsOxygenUptake_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("o2Shown");
    QTest::newRow("ZAN ramp, no heart rate") << "carts/zan_ramp" << true;
    QTest::newRow("Cortex, with heart rate") << "carts/cortex.xml" << false;
}

void TestImportForm::cpetExportWithoutHeartRateShowsItsOxygenUptake()
{
    QFETCH(QString, file);
    QFETCH(bool, o2Shown);
    TTest test;
    fillCycleTest(test);
    TFImport window;
    window.SetTest(&test);
    window.resize(900, 560);
    window.show();
    QVERIFY(window.LoadFile(TestData(file)));
    QVERIFY(window.SeriesO2->count() > 10);
    QCOMPARE(window.RawChart->seriesActive(QStringLiteral("SeriesO2")), o2Shown);
    // The time axis spans the recording and the main-load line lies on it, so the user can see
    // what the lines divide.
    const TTest &w = window.Import().WorkingTest();
    const double last = w.RawValue(w.CountRawData() - 1)->Zeit / 86400.0;
    const QCPRange shown = window.RawChart->mainRect()->axis(QCPAxis::atBottom)->range();
    QVERIFY2(shown.upper >= last && shown.upper < 1.5 * last, qPrintable(QString::number(shown.upper * 86400)));
    // A line at the last value (the ZAN ramp ends its main load there) is not hidden in the
    // axis at the right edge.
    QCPAxis *time = window.RawChart->mainRect()->axis(QCPAxis::atBottom);
    QVERIFY(time->coordToPixel(shown.upper) - time->coordToPixel(window.ChartToolHBEnde->value()) >= 8);
}

void TestImportForm::vslopeWindowDrawsTheTest()
{
    TTest test;
    fillCycleTest(test);
    addGasValues(test);
    TFSpiroForm window;
    window.SetTest(&test);
    window.show();
    window.DrawData();
    // Raw values up to the end of the main load (1260 s): 127 of 151.
    QCOMPARE(window.SpiroO2CO2->count(), 127);
    QCOMPARE(window.SpiroO2CO2->point(0).Color, QColor(0, 128, 0));   // before AE
    QCOMPARE(window.SpiroO2CO2->point(40).Color, QColor(0, 0, 128));  // 400 s: before AT
    QCOMPARE(window.SpiroO2CO2->point(100).Color, QColor(Qt::black)); // after RCP
    // Only AT has values; AE and RCP are not placed and get no point (no label at the origin).
    QCOMPARE(window.SpiroO2CO2Thresh->count(), 1);
    QCOMPARE(window.SpiroO2CO2Thresh->point(0).X, 1.76);
    QCOMPARE(window.SlopeChart->overlay()->texts().size(), 1);
    QCOMPARE(window.SlopeChart->overlay()->texts().first().Text, QStringLiteral("AT"));
    // The legend's boxes show and hide the series; the quantity boxes have their labels.
    QCOMPARE(window.LegendBoxes.size(), 4);
    window.LegendBoxes[0]->click();
    QVERIFY(!window.SlopeChart->seriesActive(QStringLiteral("SpiroO2CO2")));
    window.LegendBoxes[0]->click();
    QVERIFY(window.SlopeChart->seriesActive(QStringLiteral("SpiroO2CO2")));
    QCOMPARE(window.lblTop->buddy(), window.SpiroTopMiniBox);
    QCOMPARE(window.lblRight->buddy(), window.SpiroRightMiniBox);
    QVERIFY(window.SeriesMirror->visible());
    QCOMPARE(window.SeriesMirror->data()->size(), 2);
    QCOMPARE(window.SeriesSteig->data()->size(), 126);
    const QString bottomTitle = window.SlopeChart->mainRect()->axis(QCPAxis::atBottom)->label();
    QVERIFY2(bottomTitle.startsWith(QStringLiteral("VO2")), qPrintable(bottomTitle));
    // Another pair: no identity line.
    window.SpiroTopMiniBox->setCurrentIndex(window.SpiroTopMiniBox->findData(int(mgu_VE)));
    QVERIFY(!window.SeriesMirror->visible());

    // Falling values ignored: only points at the running maxima.
    TTest falling;
    for (double v : {1.0, 1.2, 1.1, 1.3}) {
        PSchwelle raw = falling.AddRawValue();
        raw->Device = 5;
        raw->Zeit = falling.CountRawData() * 10;
        raw->VO2 = v;
        raw->VCO2 = v;
    }
    falling.SetRawDataHBEndTime(1);
    const TVSlopeData all = VSlopeData(falling, mgu_VO2, mgu_VCO2, false);
    const TVSlopeData rising = VSlopeData(falling, mgu_VO2, mgu_VCO2, true);
    QCOMPARE(int(all.Points.size()), 4);
    QCOMPARE(int(rising.Points.size()), 3);
    // The slope after the dropped point still starts from it.
    QCOMPARE(rising.Slope.back().X, 1.3);
    QCOMPARE(rising.Slope.back().Y, (1.3 - 1.1) / (1.3 - 1.1));
    // No raw values and no threshold placed: nothing at all, no mark at the origin.
    TTest none;
    const TVSlopeData marks = VSlopeData(none, mgu_VO2, mgu_VCO2, false);
    QVERIFY(marks.Points.empty());
    QVERIFY(marks.Thresholds.empty());
}

void TestImportForm::mainWindowWiring()
{
    TFMain main;
    TDeviceWindows devices(main);
    main.show();
    QVERIFY(main.ImportButton()->isVisible());
    QAction *fetch = main.MainGrid()->Popup()->findChild<QAction *>(QStringLiteral("Lactatwertholen1"));
    QVERIFY(fetch && fetch->isVisible());

    // "Lactatwert holen": the simulation's value lands in the current row's lactate.
    fillCycleTest(*main.ActTest());
    main.ShowTest();
    main.MainGrid()->SetCurrentGridCell(3, 3);
    FDialogs->AnswerModal([](QDialog &Dialog) {
        auto &f = static_cast<TFLactateScoutForm &>(Dialog);
        f.cbPort->setCurrentIndex(0);
        QTest::mouseClick(f.btnConnect, Qt::LeftButton);
        QTest::mouseClick(f.btnDownload, Qt::LeftButton);
        // The simulation flags a value now and then; the user picks a good one.
        int j = 4;
        while (!ScoutStatusIsValue(f.LactateScout().LactateScoutTest(0)->Measurement(j)->Status))
            ++j;
        f.TestTree->setCurrentItem(f.TestTree->topLevelItem(0)->child(j));
        QTest::mouseClick(f.btnOK, Qt::LeftButton);
        return f.result();
    });
    fetch->trigger();
    const double value = devices.Scout()->SingleValue();
    QVERIFY(value > 0);
    QCOMPARE(main.ActTest()->Steps()[2]->Lactat, value);

    // "Importieren" opens the import window on the active test.
    FDialogs->AnswerModal([](QDialog &Dialog) {
        auto &w = static_cast<TFImport &>(Dialog);
        w.LoadHeartRateFile(TestData(QStringLiteral("hrm/s410-sample.hrm")));
        w.PlaceMainLoadLine(1260 / 86400.0);
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        return w.result();
    });
    QTest::mouseClick(main.ImportButton(), Qt::LeftButton);
    QCOMPARE(main.ActTest()->CountRawData(), 110);
    QCOMPARE(main.ActTest()->Steps()[2]->Lactat, value); // the analyser's value stays
    QCOMPARE(main.MainGrid()->Cell(2, 1), QStringLiteral("91"));

    // The CPET page and the gas columns belong to a test with gas values.
    QTabWidget *tabs = main.findChild<QTabWidget *>(QStringLiteral("FTBControl"));
    QVERIFY(tabs);
    const int cpetTab = tabs->indexOf(main.Diagrams()->CpetChart()->parentWidget());
    QVERIFY(!tabs->isTabVisible(cpetTab));
    addGasValues(*main.ActTest());
    main.ActTest()->Steps()[2]->VO2 = 1.93;
    main.ShowTest();
    QVERIFY(tabs->isTabVisible(cpetTab));
    tabs->setCurrentIndex(cpetTab);
    TCpetControls &cpet = main.Diagrams()->Cpet();
    QVERIFY(cpet.SpiroGrid->isVisible());
    QCOMPARE(cpet.SpiroGrid->columnCount(), main.ActTest()->Steps().Count() + 1);
    QCOMPARE(cpet.SpiroGrid->item(11, 3)->text(), QStringLiteral("1,93"));
    QVERIFY(main.Diagrams()->CpetChart()->line(QStringLiteral("AT"))->active());
    QCOMPARE(main.Diagrams()->CpetChart()->graph(QStringLiteral("SpiroLeft"))->dataCount(), 151); // the breaths

    // "Slope control" on the CPET page and in the diagrams' popup shows the V-slope window.
    main.Diagrams()->Cpet().btnSlopeControl->click();
    QVERIFY(devices.Spiro()->isVisible());
    QCOMPARE(devices.Spiro()->Test(), main.ActTest());
    QVERIFY(devices.Spiro()->SpiroO2CO2->count() > 0);
    devices.Spiro()->hide();
    QMenu *popup = main.Diagrams()->ChartPopup();
    QAction *slope = popup->findChild<QAction *>(QStringLiteral("SlopeControl1"));
    QVERIFY(slope);
    emit popup->aboutToShow();
    QVERIFY(slope->isVisible());
    slope->trigger();
    QVERIFY(devices.Spiro()->isVisible());
    // The window follows every refresh while it shows.
    main.ActTest()->SetRawDataHBEndTime(600 / 86400.0);
    main.ShowTest();
    QCOMPARE(devices.Spiro()->SpiroO2CO2->count(), 61);
}

void TestImportForm::cpetPageShowsAnImportedRampWhole_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("German") << 0;
    QTest::newRow("English") << 1033;
}

// A ramp test of a metabolic cart on the CPET page of a main window of laptop size: no caption
// cut, the axis titles within their axes, the loads as the data-entry grid shows them.
void TestImportForm::cpetPageShowsAnImportedRampWhole()
{
    QFETCH(int, language);
    TAppLanguage languages;
    languages.Start();
    if (language)
        languages.SetLanguage(quint32(language));
    TFMain main;
    TDeviceWindows devices(main);
    main.resize(1280, 860);
    main.show();
    fillCycleTest(*main.ActTest());
    TFImport import;
    import.SetTest(main.ActTest());
    QVERIFY2(import.ImportViaSysFile(TestData(QStringLiteral("carts/zan_ramp"))), qPrintable(import.LastError()));
    main.ShowTest();
    QTabWidget *tabs = main.findChild<QTabWidget *>(QStringLiteral("FTBControl"));
    QVERIFY(tabs);
    tabs->setCurrentWidget(main.Diagrams()->CpetChart()->parentWidget());
    QApplication::processEvents();
    main.Diagrams()->CpetChart()->replot();

    QWidget *panel = main.findChild<QWidget *>(QStringLiteral("sPanel11"));
    QVERIFY(panel && panel->isVisible());
    const QList<QWidget *> controls = panel->findChildren<QWidget *>();
    QVERIFY(controls.size() >= 7);
    for (QWidget *w : controls)
        QVERIFY2(w->width() >= w->sizeHint().width(),
                 qPrintable(w->objectName() + QStringLiteral(": %1 < %2").arg(w->width()).arg(w->sizeHint().width())));
    // A vertical axis title is drawn centred on its axis: it must lie within the chart and clear
    // of the title below it.
    TChartView *chart = main.Diagrams()->CpetChart();
    const auto span = [](QCPAxis *Axis) {
        const int length = QFontMetrics(Axis->labelFont()).horizontalAdvance(Axis->label());
        const double centre = Axis->axisRect()->center().y();
        return QCPRange(centre - length / 2.0, centre + length / 2.0);
    };
    QCPAxis *upperLeft = chart->mainRect()->axis(QCPAxis::atLeft);
    QCPAxis *lowerLeft = chart->lowerRect()->axis(QCPAxis::atLeft);
    for (QCPAxis *axis : {upperLeft, chart->mainRect()->axis(QCPAxis::atRight), lowerLeft}) {
        QVERIFY(!axis->label().isEmpty());
        const QCPRange drawn = span(axis);
        QVERIFY2(drawn.lower >= 0 && drawn.upper <= chart->height(),
                 qPrintable(axis->label() +
                            QStringLiteral(": %1 … %2 of %3").arg(drawn.lower).arg(drawn.upper).arg(chart->height())));
    }
    QVERIFY2(span(upperLeft).upper < span(lowerLeft).lower, qPrintable(upperLeft->label() + lowerLeft->label()));
    // The peak step of the ramp runs at 22.5 km/h.
    const QTableWidget *grid = main.Diagrams()->Cpet().SpiroGrid;
    QCOMPARE(main.ActTest()->Steps()[2]->Last, 22.5);
    QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("22") + DecimalSeparator() + QStringLiteral("5"));
}

void TestImportForm::vslopeSelectionsSurviveARestart()
{
    {
        TFMain main;
        TDeviceWindows devices(main);
        main.show();
        QCOMPARE(SelectedUnit(devices.Spiro()->SpiroRightMiniBox), mgu_VO2);
        QCOMPARE(SelectedUnit(devices.Spiro()->SpiroTopMiniBox), mgu_VCO2);
        devices.Spiro()->SpiroTopMiniBox->setCurrentIndex(devices.Spiro()->SpiroTopMiniBox->findData(int(mgu_VE)));
        devices.Spiro()->SpiroRightMiniBox->setCurrentIndex(
            devices.Spiro()->SpiroRightMiniBox->findData(int(mgu_EQO2)));
        QVERIFY(main.close());
    }
    TFMain main;
    TDeviceWindows devices(main);
    main.show();
    QCOMPARE(SelectedUnit(devices.Spiro()->SpiroTopMiniBox), mgu_VE);
    QCOMPARE(SelectedUnit(devices.Spiro()->SpiroRightMiniBox), mgu_EQO2);
}

void TestImportForm::analyserToThresholds()
{
    TSimulatedAnalyser analyser;
    QVERIFY(analyser.Start());
    analyser.SetImage(gradedTestImage());
    analyser.SetChunkSizes({128});

    TTest test;
    fillCycleTest(test);
    TFLactateScoutForm scout;
    TFImport import;
    import.SetScoutForm(&scout);
    import.SetTest(&test);
    FDialogs->AnswerModal([&](QDialog &Dialog) {
        auto &w = static_cast<TFImport &>(Dialog);
        QTest::mouseClick(w.btnReadScout, Qt::LeftButton); // "Lactate Scout auslesen"
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        return w.result();
    });
    FDialogs->AnswerModal([&](QDialog &Dialog) {
        auto &f = static_cast<TFLactateScoutForm &>(Dialog);
        f.SelectDevice(analyser.DevicePath());
        QSignalSpy info(&f.LactateScout(), &TLactateScout::OnProductInfoComplete);
        QTest::mouseClick(f.btnConnect, Qt::LeftButton);
        if (!info.wait(5000))
            return int(QDialog::Rejected);
        QSignalSpy done(&f.LactateScout(), &TLactateScout::OnDataComplete);
        QTest::mouseClick(f.btnDownload, Qt::LeftButton);
        if (!done.wait(10000))
            return int(QDialog::Rejected);
        f.TestTree->setCurrentItem(f.TestTree->topLevelItem(0));
        QTest::mouseClick(f.btnOK, Qt::LeftButton);
        return f.result();
    });
    QCOMPARE(import.ShowModal(), int(QDialog::Accepted));
    QCOMPARE(FDialogs->PendingAnswers(), 0);
    QCOMPARE(test.CountRawData(), 9);
    QCOMPARE(test.HBEndIndex(), 7);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(test.Steps()[i]->Lactat, Lactates[i]);

    // The thresholds are the ones the core computes for those steps typed by hand.
    TTest typed;
    fillCycleTest(typed);
    for (int i = 0; i < 9; ++i)
        typed.Steps()[i]->Lactat = Lactates[i];
    // A computed model: a new test's user-defined one waits for a threshold placed by hand.
    typed.SetModel(tm_mader);
    test.SetModel(tm_mader);
    EvaluateTest(typed);
    EvaluateTest(test);
    QVERIFY(TestIsEvaluable(test));
    QVERIFY(test.IANS().Zeit > 0);
    QCOMPARE(test.IANS().Zeit, typed.IANS().Zeit);
    QCOMPARE(test.IANS().Last, typed.IANS().Last);
    QCOMPARE(test.IAS().Zeit, typed.IAS().Zeit);
    QCOMPARE(test.IANS().HF, typed.IANS().HF);
}

void TestImportForm::flaggedAnalyserValuesAreLeftOut()
{
    // The 200 W sample is a sensor test; the user switches the 300 W sample off in the reader.
    TScoutImageBuilder b;
    b.AddTest({1, 2, 2, 2, 2, 2, 2, 2, 3}, QDateTime(QDate(2024, 3, 12), QTime(9, 0)));
    for (int i = 0; i < 9; ++i)
        b.Record(i).LactateTenths = quint16(std::lround(Lactates[i] * 10));
    b.Record(4).Status = 5; // Diagnose: Sensortest
    TSimulatedAnalyser analyser;
    QVERIFY(analyser.Start());
    analyser.SetImage(b.Image());
    analyser.SetChunkSizes({128});

    TTest test;
    fillCycleTest(test);
    test.Steps()[4]->Lactat = 2.0; // typed by hand
    test.Steps()[6]->Lactat = 4.0;
    TFLactateScoutForm scout;
    TFImport import;
    import.SetScoutForm(&scout);
    import.SetTest(&test);
    FDialogs->AnswerModal([&](QDialog &Dialog) {
        auto &w = static_cast<TFImport &>(Dialog);
        QTest::mouseClick(w.btnReadScout, Qt::LeftButton);
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        return w.result();
    });
    FDialogs->AnswerModal([&](QDialog &Dialog) {
        auto &f = static_cast<TFLactateScoutForm &>(Dialog);
        f.SelectDevice(analyser.DevicePath());
        QSignalSpy info(&f.LactateScout(), &TLactateScout::OnProductInfoComplete);
        QTest::mouseClick(f.btnConnect, Qt::LeftButton);
        if (!info.wait(5000))
            return int(QDialog::Rejected);
        QSignalSpy done(&f.LactateScout(), &TLactateScout::OnDataComplete);
        QTest::mouseClick(f.btnDownload, Qt::LeftButton);
        if (!done.wait(10000))
            return int(QDialog::Rejected);
        f.show(); // the user sees the tree and double-clicks in it
        f.TestTree->expandAll();
        QTreeWidgetItem *off = f.TestTree->topLevelItem(0)->child(6);
        DoubleClickItem(f.TestTree, off);
        f.TestTree->setCurrentItem(f.TestTree->topLevelItem(0));
        QTest::mouseClick(f.btnOK, Qt::LeftButton);
        return f.result();
    });
    QCOMPARE(import.ShowModal(), int(QDialog::Accepted));
    QCOMPARE(FDialogs->PendingAnswers(), 0);
    // The window said which values it left out (the other entries are the two windows shown).
    QStringList messages;
    for (const auto &a : FDialogs->Asked())
        if (a.Type == mtWarning)
            messages << a.Text;
    QCOMPARE(messages.size(), 1);
    const QString said = messages.first();
    QVERIFY2(said.contains(QStringLiteral("Messung 5 (Diagnose: Sensortest, 2,10)")) &&
                 said.contains(QStringLiteral("Messung 7 (unbenutzt, 4,40)")),
             qPrintable(said));
    for (int i = 0; i < 9; ++i)
        QCOMPARE(test.Steps()[i]->Lactat, i == 4 ? 2.0 : i == 6 ? 4.0 : Lactates[i]);
    QCOMPARE(test.HBEndIndex(), 7);
}

namespace {
// Pixels close to Color.
int countColor(const QImage &Image, const QColor &Color, int Tolerance = 60)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QColor c = Image.pixelColor(x, y);
            if (qAbs(c.red() - Color.red()) + qAbs(c.green() - Color.green()) + qAbs(c.blue() - Color.blue()) <
                Tolerance)
                ++n;
        }
    return n;
}

QImage shot(QWidget &Window, const QString &Name)
{
    Window.show();
    QApplication::processEvents();
    for (auto *chart : Window.findChildren<QCustomPlot *>())
        chart->replot();
    const QImage image = Window.grab().toImage();
    const QString dir = qEnvironmentVariable("TERVALO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        image.save(dir + QLatin1Char('/') + Name + QStringLiteral(".png"));
    }
    return image;
}

// The language of the pictures (TERVALO_SCREENSHOT_LANG=ENG: English) and the file name suffix.
QString screenshotLanguage(TAppLanguage &Language)
{
    Language.Start();
    if (qEnvironmentVariable("TERVALO_SCREENSHOT_LANG") == QStringLiteral("ENG"))
        Language.SetLanguage(1033);
    const QString suffix = qEnvironmentVariable("TERVALO_SCREENSHOT_LANG").toLower();
    return suffix.isEmpty() ? QString() : QLatin1Char('_') + suffix;
}

// A message as the user would see it (the tests answer them without a window).
void shotMessage(const TScriptedDialogs::TAsked &Asked, const QString &Name)
{
    QMessageBox box(Asked.Type == mtError ? QMessageBox::Critical : QMessageBox::Warning, QStringLiteral("Tervalo"),
                    Asked.Text, QMessageBox::Ok);
    shot(box, Name);
}
} // namespace

// The four windows with real data: a download from the analyser, a real heart-rate recording,
// the CPET export. With TERVALO_SCREENSHOT_DIR set (scripts/screenshot-devices.sh) each is saved;
// TERVALO_SCREENSHOT_LANG=ENG shows them in English.
void TestImportForm::windowsWithRealData()
{
    TAppLanguage language;
    const QString tag = screenshotLanguage(language);

    TSimulatedAnalyser analyser;
    QVERIFY(analyser.Start());
    analyser.SetImage(gradedTestImage());
    TFLactateScoutForm scout;
    scout.resize(980, 660);
    scout.show();
    scout.SelectDevice(analyser.DevicePath());
    QSignalSpy info(&scout.LactateScout(), &TLactateScout::OnProductInfoComplete);
    QTest::mouseClick(scout.btnConnect, Qt::LeftButton);
    QVERIFY(info.wait(5000));
    QSignalSpy done(&scout.LactateScout(), &TLactateScout::OnDataComplete);
    QTest::mouseClick(scout.btnDownload, Qt::LeftButton);
    QVERIFY(done.wait(10000));
    scout.TestTree->setCurrentItem(scout.TestTree->topLevelItem(0)->child(5));
    scout.TestLamp->SetLit(true);
    const QImage scoutImage = shot(scout, QStringLiteral("scout") + tag);
    QVERIFY(countColor(scoutImage, QColor(0xFF, 0x82, 0x82), 30) > 50); // main-load points and bars

    TTest test;
    fillCycleTest(test);
    TFImport import;
    import.SetScoutForm(&scout);
    import.resize(980, 560);
    import.SetTest(&test);
    import.show();
    QVERIFY(import.LoadHeartRateFile(TestData(QStringLiteral("hrm/s410-sample.hrm"))));
    import.Import().TakeScoutTest(scout.SelectedTest());
    import.PlacePreLoadLine(180 / 86400.0);
    import.PlaceMainLoadLine(1260 / 86400.0);
    import.DrawChart();
    const QImage importImage = shot(import, QStringLiteral("import") + tag);
    QVERIFY(countColor(importImage, QColor(255, 0, 0)) > 100); // heart rate in the main phase
    QVERIFY(countColor(importImage, QColor(0, 0, 255)) > 100); // the main-load line and recovery

    TFViaSysReaderMain cpet;
    cpet.resize(1000, 640);
    QVERIFY(cpet.LoadFile(TestData(QStringLiteral("cpet/ergometer_de.txt"))));
    cpet.Pages->setCurrentIndex(1);
    shot(cpet, QStringLiteral("cpet_values") + tag);
    cpet.Pages->setCurrentIndex(3);
    cpet.cbLeftAxis->setCurrentIndex(3);
    cpet.cbRightAxis->setCurrentIndex(5);
    const QImage cpetImage = shot(cpet, QStringLiteral("cpet_chart") + tag);
    QVERIFY(countColor(cpetImage, QColor(192, 192, 192), 20) > 500); // the load area
    // Each cart's export in the same window, its values page filled.
    for (const char *cart : {"cortex.xml", "cosmed.xlsx", "vyntus.txt", "zan_ramp"}) {
        TFViaSysReaderMain window;
        window.resize(1000, 640);
        QVERIFY2(window.LoadFile(TestData(QStringLiteral("carts/") + QLatin1String(cart))), cart);
        window.Pages->setCurrentIndex(1);
        shot(window, QStringLiteral("cpet_") + QFileInfo(QLatin1String(cart)).baseName() + tag);
        QVERIFY2(window.ValueGrid->model()->rowCount() >= 5, cart);
    }

    TTest spiroTest;
    fillCycleTest(spiroTest);
    addGasValues(spiroTest);
    TFSpiroForm spiro;
    spiro.resize(600, 560);
    spiro.SetTest(&spiroTest);
    spiro.show();
    spiro.DrawData();
    const QImage spiroImage = shot(spiro, QStringLiteral("vslope") + tag);
    QVERIFY(countColor(spiroImage, QColor(0, 0, 128), 40) > 30);
}

// The import window as a user fills it: a CPET export through "Importieren" of the main window,
// whose CPET page then shows the gas values, and a FIT recording.
void TestImportForm::importWindowWithCpetExportAndFitFile()
{
    TAppLanguage language;
    const QString tag = screenshotLanguage(language);

    TFMain main;
    TDeviceWindows devices(main);
    main.resize(1280, 860);
    main.show();
    fillCycleTest(*main.ActTest());
    main.ShowTest();
    QString source;
    int o2Points = 0;
    FDialogs->AnswerModal([&](QDialog &Dialog) {
        auto &w = static_cast<TFImport &>(Dialog);
        w.resize(980, 560);
        // A ramp test of the ZAN cart, its peak step the last of the main load.
        FDialogs->AnswerFile(TestData(QStringLiteral("carts/zan_ramp")));
        QTest::mouseClick(w.btnLoadHrm, Qt::LeftButton);
        shot(w, QStringLiteral("import_cpet") + tag);
        source = w.lblSource->text();
        o2Points = w.SeriesO2->count();
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        return w.result();
    });
    QTest::mouseClick(main.ImportButton(), Qt::LeftButton);
    QCOMPARE(FDialogs->PendingAnswers(), 0);
    QVERIFY2(source.startsWith(QStringLiteral("zan_ramp: ")), qPrintable(source));
    QVERIFY(o2Points > 10);
    const int breaths = main.ActTest()->CountRawData();
    QVERIFY(breaths > 10);
    QTabWidget *tabs = main.findChild<QTabWidget *>(QStringLiteral("FTBControl"));
    QVERIFY(tabs);
    const int cpetTab = tabs->indexOf(main.Diagrams()->CpetChart()->parentWidget());
    QVERIFY(tabs->isTabVisible(cpetTab));
    tabs->setCurrentIndex(cpetTab);
    shot(main, QStringLiteral("main_cpet") + tag);
    QVERIFY(main.Diagrams()->CpetChart()->graph(QStringLiteral("SpiroLeft"))->dataCount() > 10);

    TTest test;
    fillCycleTest(test);
    TFImport fit;
    fit.resize(980, 560);
    fit.SetTest(&test);
    fit.show();
    // An hour's ride: every step of the test lies within the recording.
    FDialogs->AnswerFile(TestData(QStringLiteral("fit/compressed-speed-distance.fit")));
    QTest::mouseClick(fit.btnLoadHrm, Qt::LeftButton);
    const QImage image = shot(fit, QStringLiteral("import_fit") + tag);
    QVERIFY2(fit.lblSource->text().contains(QStringLiteral("(FIT)")), qPrintable(fit.lblSource->text()));
    QVERIFY2(fit.SeriesHF->count() > 700, qPrintable(QString::number(fit.SeriesHF->count())));
    QVERIFY(!fit.lblNoHeartRate->isVisible());
    QVERIFY(countColor(image, QColor(255, 0, 0)) > 100); // heart rate in the main phase
}

// The reader window through a user's session with the analyser: a silent device (searching,
// then failed), the analyser answering (connected), a transfer under way, and the cable pulled.
// Each state says what to do next; the buttons and fields follow.
void TestImportForm::analyserWindowInEachState()
{
    TAppLanguage language;
    const QString tag = screenshotLanguage(language);
    const QString connectText = Translate(QStringLiteral("Verbinden"), QStringLiteral("LactateScoutForm_Connect"));
    TSimulatedAnalyser analyser;
    QVERIFY(analyser.Start());
    analyser.SetImage(gradedTestImage());
    TFLactateScoutForm scout;
    scout.resize(980, 660);
    scout.show();
    scout.SelectDevice(analyser.DevicePath());

    analyser.SetSilent(true);
    FDialogs->AnswerMessage(mrOk);
    QTest::mouseClick(scout.btnConnect, Qt::LeftButton);
    QCOMPARE(scout.LinkState(), TFLactateScoutForm::ls_searching);
    shot(scout, QStringLiteral("scout_searching") + tag);
    QVERIFY2(scout.lblLinkState->text().contains(analyser.DevicePath()), qPrintable(scout.lblLinkState->text()));
    QVERIFY(!scout.btnDownload->isEnabled());

    QTRY_COMPARE_WITH_TIMEOUT(scout.LinkState(), TFLactateScoutForm::ls_failed, 10000);
    QCOMPARE(FDialogs->Asked().size(), 1);
    shot(scout, QStringLiteral("scout_failed") + tag);
    shotMessage(FDialogs->Asked().last(), QStringLiteral("scout_failed_message") + tag);
    QCOMPARE(scout.btnConnect->text(), connectText);
    QVERIFY(!scout.btnDownload->isEnabled());
    QVERIFY(FDialogs->Asked().last().Text.endsWith(scout.lblLinkState->text()));

    analyser.SetSilent(false);
    analyser.SetChunkSizes({64});
    analyser.SetChunkInterval(25);
    QSignalSpy info(&scout.LactateScout(), &TLactateScout::OnProductInfoComplete);
    QTest::mouseClick(scout.btnConnect, Qt::LeftButton);
    QVERIFY(info.wait(5000));
    QCOMPARE(scout.LinkState(), TFLactateScoutForm::ls_connected);
    shot(scout, QStringLiteral("scout_connected") + tag);
    QVERIFY(scout.btnDownload->isEnabled());
    QVERIFY(scout.lblSerialNumber->text().endsWith(QStringLiteral("LS00012345")));

    QSignalSpy progress(&scout.LactateScout(), &TLactateScout::OnReadDataProgress);
    QSignalSpy done(&scout.LactateScout(), &TLactateScout::OnDataComplete);
    QTest::mouseClick(scout.btnDownload, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().first().toDouble() > 30, 10000);
    QCOMPARE(scout.LinkState(), TFLactateScoutForm::ls_downloading);
    QVERIFY(done.isEmpty());
    shot(scout, QStringLiteral("scout_downloading") + tag);
    auto *transfer = scout.findChild<TFProgressform *>();
    QVERIFY(transfer && transfer->isVisible());
    shot(*transfer, QStringLiteral("scout_downloading_progress") + tag);
    QVERIFY(done.count() == 1 || done.wait(10000));
    QCOMPARE(scout.TestTree->topLevelItemCount(), 2);
    scout.TestTree->setCurrentItem(scout.TestTree->topLevelItem(0)->child(5));
    QVERIFY(!scout.lblTestDate->text().isEmpty());

    FDialogs->AnswerMessage(mrOk);
    const int asked = FDialogs->Asked().size();
    analyser.Disappear();
    QTRY_COMPARE_WITH_TIMEOUT(scout.LinkState(), TFLactateScoutForm::ls_unplugged, 5000);
    QCOMPARE(FDialogs->Asked().size(), asked + 1);
    shot(scout, QStringLiteral("scout_unplugged") + tag);
    shotMessage(FDialogs->Asked().last(), QStringLiteral("scout_unplugged_message") + tag);
    QCOMPARE(scout.btnConnect->text(), connectText);
    QVERIFY(!scout.btnDownload->isEnabled());
    // What was shown came from the device that is gone.
    QCOMPARE(scout.TestTree->topLevelItemCount(), 0);
    QVERIFY(scout.lblTestDate->text().isEmpty());
    QVERIFY(scout.lblLactate->text().isEmpty());
    QVERIFY(!scout.lblSerialNumber->text().contains(QStringLiteral("LS00012345")));
}

QTEST_MAIN(TestImportForm)
#include "test_importform.moc"
