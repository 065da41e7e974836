// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/ui/importform.h"

#include "charts/chartview.h"
#include "charts/timeticker.h"
#include "devices/cpetformat.h"
#include "devices/lactatescout.h"
#include "devices/ui/cpetreaderform.h"
#include "devices/ui/lactatescoutform.h"
#include "diagrams/gridpaint.h"
#include "evaluation/curve.h"
#include "frame/timeunits.h"
#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "frame/ui/named.h"
#include "model/unitcaptions.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
} // namespace

// Builds the import dialog that places a test's raw recordings against its steps: a time chart of
// heart rate, lactate and oxygen uptake, two draggable lines for the ends of the pre-load and
// main-load phases, and controls for the heart-rate offset and averaging. Every edit goes to
// FImport, which holds a working copy of the test. DrawChart and decorateBands redraw from that
// copy, and showRecordingState writes its settings back into the controls. File, Lactate Scout and
// CPET imports each refill the copy, then redraw and place both lines. Confirm runs when the
// dialog is accepted, and right after a CPET import given by file name.
TFImport::TFImport(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("FImport"));
    setWindowTitle(QStringLiteral("Datenimport"));
    auto *layout = new QVBoxLayout(this);
    createChart();
    layout->addWidget(RawChart, 1);
    lblSource = Named(new QLabel(this), "lblSource");
    lblSource->setProperty("tag", 777);
    layout->addWidget(lblSource);
    // How the recording's heart rates reach the steps.
    auto *recording = new QHBoxLayout;
    lblOffset = Named(new QLabel(QStringLiteral("Zeitversatz der Herzfrequenzaufzeichnung (s):"), this), "lblOffset");
    edOffset = Named(new QSpinBox(this), "edOffset");
    // ±7200 s lets the recording shift by up to two hours either way.
    edOffset->setRange(-7200, 7200);
    edOffset->setToolTip(
        Translate(QStringLiteral("Negativ, wenn die Uhr vor dem Test gestartet wurde; die Aufzeichnung "
                                 "lässt sich auch mit gedrückter Umschalttaste verschieben."),
                  QStringLiteral("Import_OffsetHint")));
    lblMean = Named(new QLabel(QStringLiteral("Mittelwert über (s):"), this), "lblMean");
    edMeanSeconds = Named(new QSpinBox(this), "edMeanSeconds");
    edMeanSeconds->setRange(1, 600);
    cbMeanAll =
        Named(new QCheckBox(QStringLiteral("Mittelwert für alle Aufzeichnungen (R-R immer)"), this), "cbMeanAll");
    recording->addWidget(lblOffset);
    recording->addWidget(edOffset);
    recording->addSpacing(16);
    recording->addWidget(lblMean);
    recording->addWidget(edMeanSeconds);
    recording->addWidget(cbMeanAll);
    recording->addStretch(1);
    layout->addLayout(recording);
    lblNoHeartRate = Named(new QLabel(this), "lblNoHeartRate");
    lblNoHeartRate->setProperty("tag", 777);
    lblNoHeartRate->setStyleSheet(QStringLiteral("color: #a00000;"));
    lblNoHeartRate->setWordWrap(true);
    layout->addWidget(lblNoHeartRate);
    auto *buttons = new QHBoxLayout;
    btnLoadHrm = Named(new QPushButton(QStringLiteral("Datei laden"), this), "Button1");
    btnReadScout = Named(new QPushButton(QStringLiteral("Lactate Scout auslesen"), this), "Button2");
    btnOK = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtn1");
    btnCancel = Named(new QPushButton(QStringLiteral("Abbrechen"), this), "BitBtn2");
    btnOK->setDefault(true);
    buttons->addWidget(btnLoadHrm);
    buttons->addWidget(btnReadScout);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(900, 560);

    connect(btnLoadHrm, &QPushButton::clicked, this, &TFImport::heartRateButton);
    // Skips the redraw when the box already matches the import's offset; otherwise the recording
    // moves and the chart is redrawn.
    connect(edOffset, qOverload<int>(&QSpinBox::valueChanged), this, [this](int Seconds) {
        if (FImport.HeartRateOffset() == Seconds)
            return;
        FImport.SetHeartRateOffset(Seconds);
        DrawChart();
    });
    // A new averaging rule only refreshes the controls and the list of steps without heart rate;
    // the chart is not redrawn.
    connect(edMeanSeconds, qOverload<int>(&QSpinBox::valueChanged), this, [this](int Seconds) {
        FImport.HeartRateRule.MeanSeconds = Seconds;
        showRecordingState();
    });
    connect(cbMeanAll, &QCheckBox::toggled, this, [this](bool On) {
        FImport.HeartRateRule.MeanForAllRecordings = On;
        showRecordingState();
    });
    connect(btnReadScout, &QPushButton::clicked, this, &TFImport::TakeScoutTest);
    // OK and Cancel both end in done, which commits the working copy only on accept.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FinishCreate();
}

void TFImport::createChart()
{
    RawChart = Named(new TChartView(this), "Chart1");
    RawChart->setMinimumSize(500, 300);
    // The bottom axis holds time as day fractions, labelled min:sec by TMinSecTicker; lactate is
    // on the left and heart rate on the right, while a second left axis for VO2 stays hidden until
    // DrawChart finds only O2 data.
    QCPAxisRect *rect = RawChart->mainRect();
    FTime = rect->axis(QCPAxis::atBottom);
    FLactateAxis = rect->axis(QCPAxis::atLeft);
    FHeartRateAxis = rect->axis(QCPAxis::atRight);
    FHeartRateAxis->setVisible(true);
    FTime->setTicker(QSharedPointer<QCPAxisTicker>(new TMinSecTicker));
    FO2Axis = rect->addAxis(QCPAxis::atLeft);
    FO2Axis->setLabel(QStringLiteral("VO2"));
    FO2Axis->setVisible(false);

    SeriesHF = RawChart->addPointSeries(QStringLiteral("SeriesHF"), QStringLiteral("HF"), FTime, FHeartRateAxis);
    SeriesHF->setShape(QCPScatterStyle::ssDisc);
    SeriesHF->setSize(3);
    SeriesHF->setOutline(Qt::NoPen);
    SeriesHF->setConnectPen(QPen(Qt::red, 1));
    SeriesHF->setSegmentColors(true);
    SeriesLactate =
        RawChart->addPointSeries(QStringLiteral("SeriesLactat"), QStringLiteral("Lactat"), FTime, FLactateAxis);
    SeriesLactate->setShape(QCPScatterStyle::ssCircle);
    SeriesLactate->setSize(10);
    SeriesLactate->setBrush(Qt::black);
    SeriesLactate->setOutline(QPen(Qt::black, 1));
    SeriesLactate->setDragMode(TPointSeries::dmFree); // on screen only
    SeriesLactateInterpol = RawChart->addGraphSeries(QStringLiteral("SeriesLactatInterpol"),
                                                     QStringLiteral("LactatInterpol"), FTime, FLactateAxis);
    SeriesLactateInterpol->setPen(QPen(Qt::black, 1, Qt::DotLine));
    SeriesO2 = RawChart->addPointSeries(QStringLiteral("SeriesO2"), QStringLiteral("O2"), FTime, FO2Axis);
    SeriesO2->setBrush(QColor(0, 255, 0));
    SeriesO2->setShape(QCPScatterStyle::ssDisc);
    SeriesO2->setSize(4);
    SeriesO2->setOutline(Qt::NoPen);
    // O2 starts inactive; DrawChart switches it on when there is no heart rate.
    RawChart->setSeriesActive(QStringLiteral("SeriesO2"), false);

    ChartToolVBEnde = RawChart->addVerticalLine(QStringLiteral("ChartToolVBEnde"), FTime);
    ChartToolVBEnde->setPen(QPen(QColor(0, 128, 0), 2));
    ChartToolHBEnde = RawChart->addVerticalLine(QStringLiteral("ChartToolHBEnde"), FTime);
    ChartToolHBEnde->setPen(QPen(Qt::blue, 2));
    // While a line is dragged it snaps to the step times near it and shows its time; the point
    // colours follow once the drag ends.
    connect(ChartToolVBEnde, &TChartLine::moved, this,
            [this](double Value) { dragLine(ChartToolVBEnde, Value, false); });
    connect(ChartToolHBEnde, &TChartLine::moved, this,
            [this](double Value) { dragLine(ChartToolHBEnde, Value, false); });
    connect(ChartToolVBEnde, &TChartLine::released, this,
            [this](double Value) { dragLine(ChartToolVBEnde, Value, true); });
    connect(ChartToolHBEnde, &TChartLine::released, this,
            [this](double Value) { dragLine(ChartToolHBEnde, Value, true); });
    LineTimeLabel = Named(new QLabel(RawChart), "LineTimeLabel");
    LineTimeLabel->setProperty("tag", 777);
    LineTimeLabel->setStyleSheet(QStringLiteral("background: #ffffe1; border: 1px solid gray; padding: 1px 3px;"));
    LineTimeLabel->hide();
    // The filter catches Shift-drags on the chart, which shift the recording offset (see
    // eventFilter).
    RawChart->installEventFilter(this);

    // The lower ends are fixed (0.5 for lactate, 40 for heart rate) instead of following the data.
    TAxisScale lactate;
    lactate.AutoMin = false;
    lactate.Min = 0.5;
    lactate.MaxOffset = 10;
    RawChart->setAxisScale(FLactateAxis, lactate);
    TAxisScale heart;
    heart.AutoMin = false;
    heart.Min = 40;
    heart.MaxOffset = 10;
    RawChart->setAxisScale(FHeartRateAxis, heart);
    // Room right of the last value: a line placed there (the end of a ramp) stays in sight and
    // can be grabbed.
    TAxisScale time;
    time.MaxOffset = 12;
    RawChart->setAxisScale(FTime, time);
}

bool TFImport::eventFilter(QObject *Watched, QEvent *Event)
{
    // Chart events the filter does not handle return false, so the chart still receives them.
    if (Watched != RawChart)
        return TBaseForm::eventFilter(Watched, Event);
    // Shift and drag moves the heart-rate recording against the steps.
    const auto *mouse = dynamic_cast<QMouseEvent *>(Event);
    // Non-mouse chart events such as paint or resize pass through untouched.
    if (!mouse)
        return false;
    const double x = mouse->position().x();
    // Only a Shift+left press starts the drag, and it is consumed so the chart starts no drag of
    // its own. The start pixel and start offset are kept so each move is measured from the press
    // rather than accumulated.
    if (Event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
        (mouse->modifiers() & Qt::ShiftModifier)) {
        FRecordingDrag = true;
        FDragStartX = x;
        FDragStartOffset = FImport.HeartRateOffset();
        return true;
    }
    if (!FRecordingDrag)
        return false;
    // New offset = start offset + time between the press pixel and the current pixel, converted
    // from days to seconds and rounded. E.g. a start of -30 s and a move worth 0.0005 days (43.2
    // s) give 13.2, rounded to 13.
    const double seconds =
        std::round(FDragStartOffset + DaysToSeconds(FTime->pixelToCoord(x) - FTime->pixelToCoord(FDragStartX)));
    if (Event->type() == QEvent::MouseMove) {
        // While dragging only the label changes; the offset is applied at release, so the chart is
        // not redrawn on every move.
        LineTimeLabel->setText(
            Translate(QStringLiteral("Versatz %1 s"), QStringLiteral("Import_OffsetDragged")).arg(seconds, 0, 'f', 0));
        LineTimeLabel->adjustSize();
        // The label is centred on the cursor and clamped inside the chart; max(0, …) keeps the
        // clamp range valid when the label is wider than the chart.
        LineTimeLabel->move(
            std::clamp(int(x) - LineTimeLabel->width() / 2, 0, std::max(0, RawChart->width() - LineTimeLabel->width())),
            int(RawChart->mainRect()->top()) + 2);
        LineTimeLabel->show();
        return true;
    }
    // Release applies the rounded offset and redraws; the spin box follows through
    // showRecordingState.
    if (Event->type() == QEvent::MouseButtonRelease) {
        FRecordingDrag = false;
        LineTimeLabel->hide();
        FImport.SetHeartRateOffset(seconds);
        DrawChart();
        return true;
    }
    // Other events during the drag, such as the wheel, are passed on.
    return false;
}

double TFImport::snapTolerance() const
{
    // Half a grid step of the time axis.
    const QVector<double> ticks = FTime->tickVector();
    // With fewer than two ticks the step falls back to a tenth of the visible range. E.g. ticks at
    // 0, 1 and 2 min give a 30 s tolerance.
    const double step = ticks.size() >= 2 ? ticks[1] - ticks[0] : FTime->range().size() / 10;
    return step / 2;
}

void TFImport::dragLine(TChartLine *Line, double Value, bool Released)
{
    // The value from SnapToStep, not the raw pointer position, goes both to the line and to the
    // import, so the two agree.
    const double placed = FImport.SnapToStep(Value, snapTolerance());
    Line->setValue(placed);
    // Any line other than ChartToolVBEnde is taken as the main-load line.
    if (Line == ChartToolVBEnde)
        FImport.SetPreLoadEnd(placed);
    else
        FImport.SetMainLoadEnd(placed);
    // On release the full redraw recolours the points by phase; during the drag only the bands and
    // the label are updated.
    if (Released) {
        LineTimeLabel->hide();
        DrawChart();
        return;
    }
    LineTimeLabel->setText(TMinSecTicker::label(placed));
    LineTimeLabel->adjustSize();
    const int x = int(FTime->coordToPixel(placed)) - LineTimeLabel->width() / 2;
    LineTimeLabel->move(std::clamp(x, 0, std::max(0, RawChart->width() - LineTimeLabel->width())),
                        int(RawChart->mainRect()->top()) + 2);
    LineTimeLabel->show();
    // Keeps the label above the chart's other child widgets.
    LineTimeLabel->raise();
    decorateBands();
    RawChart->replot(QCustomPlot::rpQueuedReplot);
}

// Clears the last error and the source text, so a new test does not show the previous file's name
// or failure.
void TFImport::SetTest(TTest *Test)
{
    FImport.SetTest(Test);
    FLastError.clear();
    FSource.clear();
}

void TFImport::showRecordingState()
{
    // Signals are blocked so writing the values back does not re-enter the change handlers, which
    // would redraw or write the rule again.
    const QSignalBlocker offset(edOffset), mean(edMeanSeconds), all(cbMeanAll);
    // The offset may be fractional; the box shows it rounded to whole seconds.
    edOffset->setValue(int(std::lround(FImport.HeartRateOffset())));
    edMeanSeconds->setValue(FImport.HeartRateRule.MeanSeconds);
    cbMeanAll->setChecked(FImport.HeartRateRule.MeanForAllRecordings);
    lblSource->setText(FSource);
    lblSource->setVisible(!FSource.isEmpty());
    // An empty text hides the warning label.
    const QString missing = FImport.StepsWithoutHeartRateText();
    lblNoHeartRate->setText(missing);
    lblNoHeartRate->setVisible(!missing.isEmpty());
}

void TFImport::FormShow()
{
    // Showing does not move a placed line; an unplaced main-load line shows where OK will put
    // it, at the end of the test's main phase.
    FImport.PlaceUnsetMainLoadLine();
    // Both lines take their positions from the working copy, so reopening shows the stored phase
    // ends.
    ChartToolVBEnde->setValue(FImport.WorkingTest().RawDataVBEndTime());
    ChartToolHBEnde->setValue(FImport.WorkingTest().RawDataHBEndTime());
    DrawChart();
}

void TFImport::done(int Result)
{
    // On Cancel, Confirm is not called; on accept it runs before the base class closes the dialog.
    if (Result == QDialog::Accepted)
        FImport.Confirm();
    TBaseForm::done(Result);
}

void TFImport::DrawChart()
{
    // Captions are set on each draw, from the current unit settings.
    FLactateAxis->setLabel(UnitCaptionWithUnit(mgu_Lactate, true));
    FHeartRateAxis->setLabel(UnitCaptionWithUnit(mgu_HR, true));
    const TRawChartSeries series = FImport.ChartSeries();
    SeriesHF->clear();
    SeriesLactate->clear();
    SeriesO2->clear();
    // Each point keeps its own colour from the import, given as a blue-green-red int.
    for (const TRawChartPoint &p : series.HF)
        SeriesHF->add(p.X, p.Y, ColorFromBGR(p.Color));
    std::vector<TPointD> lactate;
    for (const TRawChartPoint &p : series.Lactat) {
        SeriesLactate->add(p.X, p.Y, ColorFromBGR(p.Color));
        lactate.push_back({p.X, p.Y});
    }
    for (const TRawChartPoint &p : series.O2)
        SeriesO2->add(p.X, p.Y, ColorFromBGR(p.Color));
    // The oxygen uptake stays in the background, unless it is all there is to place the lines
    // against (a CPET export without heart rate).
    const bool o2Only = series.HF.empty() && !series.O2.empty();
    RawChart->setSeriesActive(QStringLiteral("SeriesO2"), o2Only);
    FO2Axis->setVisible(o2Only);
    FO2Axis->setLabel(UnitCaptionWithUnit(mgu_VO2, true));
    // The smoothed line through the lactate values, as the diagrams draw their curves.
    QVector<double> keys, values;
    // The smoothed line needs at least two lactate values; otherwise it is set to empty data.
    if (lactate.size() > 1)
        for (const TPointD &p : SmoothCurve(lactate, 10)) {
            keys << p.X;
            values << p.Y;
        }
    SeriesLactateInterpol->setData(keys, values, true);
    RawChart->adjustAxes();
    decorateBands();
    RawChart->replot(QCustomPlot::rpQueuedReplot);
    showRecordingState();
}

void TFImport::decorateBands()
{
    const TTest &w = FImport.WorkingTest();
    TChartDecorations *under = RawChart->underlay();
    // Cleared first, so repeated calls during a drag do not stack boxes.
    under->clear();
    TDecoBox pre;
    // The pre-load band runs from time 0 to the pre-load end, and the main-load band from the
    // main-load end to the right edge, both at full height. E.g. ends at 3 and 20 min shade 0–3
    // min green and everything from 20 min on blue.
    pre.TopLeft = {TDecoCoord::At(FTime, 0), TDecoCoord::AtEdge(TDecoCoord::edTop)};
    pre.BottomRight = {TDecoCoord::At(FTime, w.RawDataVBEndTime()), TDecoCoord::AtEdge(TDecoCoord::edBottom)};
    pre.Brush = QColor(0, 255, 0, 38); // lime, 85 % transparent
    under->addBox(pre);
    TDecoBox main;
    main.TopLeft = {TDecoCoord::At(FTime, w.RawDataHBEndTime()), TDecoCoord::AtEdge(TDecoCoord::edTop)};
    main.BottomRight = {TDecoCoord::AtEdge(TDecoCoord::edRight), TDecoCoord::AtEdge(TDecoCoord::edBottom)};
    main.Brush = QColor(0, 0, 255, 38);
    under->addBox(main);
}

// No replot here, unlike PlaceMainLoadLine; the callers here follow it with PlaceMainLoadLine,
// whose replot shows both lines.
void TFImport::PlacePreLoadLine(double DayFraction)
{
    FImport.SetPreLoadEnd(DayFraction);
    ChartToolVBEnde->setValue(DayFraction);
    decorateBands();
}

void TFImport::PlaceMainLoadLine(double DayFraction)
{
    FImport.SetMainLoadEnd(DayFraction);
    ChartToolHBEnde->setValue(DayFraction);
    decorateBands();
    RawChart->replot(QCustomPlot::rpQueuedReplot);
}

void TFImport::heartRateButton()
{
    const QString name =
        Dialogs().OpenFileName(this, Translate(QStringLiteral("Datei laden"), QStringLiteral("Import_LoadFile")),
                               QString(), TRawImport::OpenFilter());
    // An empty name (dialog cancelled) leaves everything as it was.
    if (!name.isEmpty())
        LoadFile(name);
}

bool TFImport::LoadFile(const QString &FileName)
{
    // The import reports which kind of file it read; fk_none means reading failed and LastError
    // holds the reason.
    const TRawImport::TFileKind kind = FImport.ImportFile(FileName);
    // The reader says what was wrong; the copy stays as it was.
    if (kind == TRawImport::fk_none) {
        FLastError = FImport.LastError();
        Dialogs().MessageDlg(FLastError, mtError, mbOK, QString());
        return false;
    }
    const QString file = QFileInfo(FileName).fileName();
    // A CPET export brings its own phase ends, so both lines are moved to them after the redraw; a
    // heart-rate file leaves the lines in place.
    if (kind == TRawImport::fk_cpet) {
        FSource =
            Translate(QStringLiteral("%1: CPET-Export (%2), %3 Werte, %4 Stufen"), QStringLiteral("Import_SourceCpet"))
                .arg(file, CpetFormatName(FImport.CpetFormat()))
                .arg(FImport.WorkingTest().CountRawData())
                .arg(FImport.WorkingTest().Steps().Count());
        DrawChart();
        PlacePreLoadLine(FImport.WorkingTest().RawDataVBEndTime());
        PlaceMainLoadLine(FImport.WorkingTest().RawDataHBEndTime());
        // The export names no sex, and the test file cannot say "unknown": ask now.
        if (FImport.SexUnknown()) {
            const int answer = Dialogs().MessageDlg(
                Translate(QStringLiteral("%1 nennt kein Geschlecht. Ist die Person männlich? (Nein: weiblich, "
                                         "Abbrechen: später im Test angeben)"),
                          QStringLiteral("Import_AskSex"))
                    .arg(file),
                mtConfirmation, mbYesNoCancel, QString());
            // Yes or No writes the sex into the copy's header and drops the matching warning, so
            // showWarnings does not repeat it; Cancel keeps the warning.
            if (answer == mrYes || answer == mrNo) {
                T_TestHeader header = FImport.WorkingTest().Header();
                header.Maennlich = answer == mrYes;
                FImport.WorkingTest().SetHeader(header);
                // The removal works only if this text equals the warning in the list word for
                // word.
                FImport.Warnings.removeAll(Translate(QStringLiteral("Die Datei nennt kein Geschlecht; bitte im Test "
                                                                    "angeben."),
                                                     QStringLiteral("Import_SexMissing")));
            }
        }
    } else {
        FSource = Translate(QStringLiteral("%1: Herzfrequenz (%2), %3 Werte"), QStringLiteral("Import_SourceHeartRate"))
                      .arg(file, FImport.HeartRateFormat().toUpper())
                      .arg(FImport.HeartRatesTaken());
        DrawChart();
    }
    showWarnings();
    return true;
}

// Reads the file as a heart-rate recording; unlike LoadFile, it never moves the phase lines or
// asks for the sex.
bool TFImport::LoadHeartRateFile(const QString &FileName)
{
    // The reader says what was wrong; the copy stays as it was.
    if (!FImport.ImportHeartRateFile(FileName)) {
        FLastError = FImport.LastError();
        Dialogs().MessageDlg(FLastError, mtError, mbOK, QString());
        return false;
    }
    FSource = Translate(QStringLiteral("%1: Herzfrequenz (%2), %3 Werte"), QStringLiteral("Import_SourceHeartRate"))
                  .arg(QFileInfo(FileName).fileName(), FImport.HeartRateFormat().toUpper())
                  .arg(FImport.HeartRatesTaken());
    DrawChart();
    showWarnings();
    return true;
}

void TFImport::showWarnings()
{
    // All warnings appear together, one per line, in one box; nothing is shown when there are
    // none.
    if (!FImport.Warnings.isEmpty())
        Dialogs().MessageDlg(FImport.Warnings.join(QLatin1Char('\n')), mtWarning, mbOK, QString());
}

void TFImport::TakeScoutTest()
{
    // Without a reader form set, the button does nothing.
    if (!FScoutForm)
        return;
    FScoutForm->SetValueMode(v_test);
    const TLactateScoutTest *test = nullptr;
    if (FScoutForm->ShowModal() == QDialog::Accepted)
        test = FScoutForm->SelectedTest();
    // A cancelled reader still takes the old analyser values out.
    FImport.TakeScoutTest(test);
    // The lines move only when a test was taken; after a cancel they stay put, but the chart still
    // redraws because analyser values may have been removed.
    if (test) {
        PlacePreLoadLine(FImport.WorkingTest().RawDataVBEndTime());
        PlaceMainLoadLine(FImport.WorkingTest().RawDataHBEndTime());
    }
    DrawChart();
    // Which analyser values stayed out, so the user can switch them on if they are good.
    showWarnings();
}

// With a name, reads the file without showing the CPET window and commits at once; with an empty
// name, shows the window for the user to pick a file. Returns false with FLastError set on
// failure, and true also when nothing was chosen.
bool TFImport::ImportViaSysFile(const QString &FileName)
{
    FLastError.clear();
    // A missing file fails before the reader window is built, with its own message.
    if (!FileName.isEmpty() && !QFileInfo::exists(FileName)) {
        FLastError =
            Translate(QStringLiteral("Datei nicht gefunden: %1"), QStringLiteral("General_FileNotFound")).arg(FileName);
        return false;
    }
    // The reader window is a local object, destroyed on return; the import reads its data through
    // Reader() before that.
    TFViaSysReaderMain reader(this);
    if (!FileName.isEmpty()) {
        reader.SetFilename(FileName);
        if (!reader.DoImport()) {
            FLastError = reader.Reader().LastError();
            return false;
        }
    } else if (reader.ShowModal() != QDialog::Accepted || reader.Filename().isEmpty()) {
        return true; // nothing chosen: nothing changed
    }
    if (!FImport.TakeCpetExport(reader.Reader())) {
        FLastError = FImport.LastError();
        return false;
    }
    DrawChart();
    PlacePreLoadLine(FImport.WorkingTest().RawDataVBEndTime());
    PlaceMainLoadLine(FImport.WorkingTest().RawDataHBEndTime());
    showWarnings();
    // A named import never passes through the dialog's OK, so the copy is committed here; in the
    // interactive case the user's OK does it via done.
    if (!FileName.isEmpty())
        FImport.Confirm();
    return true;
}
