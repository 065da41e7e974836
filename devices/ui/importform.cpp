// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/ui/importform.h"

#include "charts/chartview.h"
#include "charts/timeticker.h"
#include "devices/lactatescout.h"
#include "devices/ui/cpetreaderform.h"
#include "devices/ui/lactatescoutform.h"
#include "diagrams/gridpaint.h"
#include "evaluation/curve.h"
#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "model/unitcaptions.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
template <typename T> T *named(T *Widget, const char *Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}
} // namespace

TFImport::TFImport(QWidget *Parent) : TQuellixForm(Parent)
{
    setObjectName(QStringLiteral("FImport"));
    setWindowTitle(QStringLiteral("Datenimport"));
    auto *layout = new QVBoxLayout(this);
    createChart();
    layout->addWidget(RawChart, 1);
    auto *buttons = new QHBoxLayout;
    btnLoadHrm = named(new QPushButton(QStringLiteral("POLAR hrm Datei laden"), this), "Button1");
    btnReadScout = named(new QPushButton(QStringLiteral("Lactate Scout auslesen"), this), "Button2");
    btnOK = named(new QPushButton(QStringLiteral("OK"), this), "BitBtn1");
    btnCancel = named(new QPushButton(QStringLiteral("Abbrechen"), this), "BitBtn2");
    btnOK->setDefault(true);
    buttons->addWidget(btnLoadHrm);
    buttons->addWidget(btnReadScout);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(900, 560);

    connect(btnLoadHrm, &QPushButton::clicked, this, &TFImport::heartRateButton);
    connect(btnReadScout, &QPushButton::clicked, this, &TFImport::TakeScoutTest);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FinishCreate();
}

void TFImport::createChart()
{
    RawChart = named(new TChartView(this), "Chart1");
    RawChart->setMinimumSize(500, 300);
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
    SeriesLactat =
        RawChart->addPointSeries(QStringLiteral("SeriesLactat"), QStringLiteral("Lactat"), FTime, FLactateAxis);
    SeriesLactat->setShape(QCPScatterStyle::ssCircle);
    SeriesLactat->setSize(10);
    SeriesLactat->setBrush(Qt::black);
    SeriesLactat->setOutline(QPen(Qt::black, 1));
    SeriesLactat->setDragMode(TPointSeries::dmFree); // on screen only
    SeriesLactatInterpol = RawChart->addGraphSeries(QStringLiteral("SeriesLactatInterpol"),
                                                    QStringLiteral("LactatInterpol"), FTime, FLactateAxis);
    SeriesLactatInterpol->setPen(QPen(Qt::black, 1, Qt::DotLine));
    SeriesO2 = RawChart->addPointSeries(QStringLiteral("SeriesO2"), QStringLiteral("O2"), FTime, FO2Axis);
    SeriesO2->setBrush(QColor(0, 255, 0));
    SeriesO2->setSize(4);
    RawChart->setSeriesActive(QStringLiteral("SeriesO2"), false);

    ChartToolVBEnde = RawChart->addVerticalLine(QStringLiteral("ChartToolVBEnde"), FTime);
    ChartToolVBEnde->setPen(QPen(QColor(0, 128, 0), 2));
    ChartToolHBEnde = RawChart->addVerticalLine(QStringLiteral("ChartToolHBEnde"), FTime);
    ChartToolHBEnde->setPen(QPen(Qt::blue, 2));
    connect(ChartToolVBEnde, &TChartLine::moved, this, [this](double Value) {
        FImport.SetPreLoadEnd(Value);
        decorateBands();
        RawChart->replot(QCustomPlot::rpQueuedReplot);
    });
    connect(ChartToolHBEnde, &TChartLine::moved, this, [this](double Value) {
        FImport.SetMainLoadEnd(Value);
        decorateBands();
        RawChart->replot(QCustomPlot::rpQueuedReplot);
    });
    // The point colours follow the lines once a drag ends.
    connect(ChartToolVBEnde, &TChartLine::released, this, [this](double Value) {
        FImport.SetPreLoadEnd(Value);
        DrawChart();
    });
    connect(ChartToolHBEnde, &TChartLine::released, this, [this](double Value) {
        FImport.SetMainLoadEnd(Value);
        DrawChart();
    });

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
}

void TFImport::SetTest(TTest *Test)
{
    FImport.SetTest(Test);
    FLastError.clear();
}

void TFImport::FormShow()
{
    // Showing does not move the lines; they stand where the copy has them.
    ChartToolVBEnde->setValue(FImport.WorkingTest().RawDataVBEndTime);
    ChartToolHBEnde->setValue(FImport.WorkingTest().RawDataHBEndTime);
    DrawChart();
}

void TFImport::done(int Result)
{
    if (Result == QDialog::Accepted)
        FImport.Confirm();
    TQuellixForm::done(Result);
}

void TFImport::DrawChart()
{
    FLactateAxis->setLabel(UnitCaptionWithUnit(mgu_Lactate, true));
    FHeartRateAxis->setLabel(UnitCaptionWithUnit(mgu_HR, true));
    const TRawChartSeries series = FImport.ChartSeries();
    SeriesHF->clear();
    SeriesLactat->clear();
    SeriesO2->clear();
    for (const TRawChartPoint &p : series.HF)
        SeriesHF->add(p.X, p.Y, ColorFromBGR(p.Color));
    std::vector<TPointD> lactate;
    for (const TRawChartPoint &p : series.Lactat) {
        SeriesLactat->add(p.X, p.Y, ColorFromBGR(p.Color));
        lactate.push_back({p.X, p.Y});
    }
    for (const TRawChartPoint &p : series.O2)
        SeriesO2->add(p.X, p.Y, ColorFromBGR(p.Color));
    // The smoothed line through the lactate values, as the diagrams draw their curves.
    QVector<double> keys, values;
    if (lactate.size() > 1)
        for (const TPointD &p : SmoothCurve(lactate, 10)) {
            keys << p.X;
            values << p.Y;
        }
    SeriesLactatInterpol->setData(keys, values, true);
    RawChart->adjustAxes();
    decorateBands();
    RawChart->replot(QCustomPlot::rpQueuedReplot);
}

void TFImport::decorateBands()
{
    const TTest &w = FImport.WorkingTest();
    TChartDecorations *under = RawChart->underlay();
    under->clear();
    TDecoBox pre;
    pre.TopLeft = {TDecoCoord::At(FTime, 0), TDecoCoord::AtEdge(TDecoCoord::edTop)};
    pre.BottomRight = {TDecoCoord::At(FTime, w.RawDataVBEndTime), TDecoCoord::AtEdge(TDecoCoord::edBottom)};
    pre.Brush = QColor(0, 255, 0, 38); // lime, 85 % transparent
    under->addBox(pre);
    TDecoBox main;
    main.TopLeft = {TDecoCoord::At(FTime, w.RawDataHBEndTime), TDecoCoord::AtEdge(TDecoCoord::edTop)};
    main.BottomRight = {TDecoCoord::AtEdge(TDecoCoord::edRight), TDecoCoord::AtEdge(TDecoCoord::edBottom)};
    main.Brush = QColor(0, 0, 255, 38);
    under->addBox(main);
}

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
    const QString name = Dialogs().OpenFileName(
        this, Translate(QStringLiteral("POLAR hrm Datei laden"), QStringLiteral("Import_LoadHrm")), QString(),
        QStringLiteral("POLAR Dateien (*.hrm)|*.hrm"));
    if (!name.isEmpty())
        LoadHeartRateFile(name);
}

bool TFImport::LoadHeartRateFile(const QString &FileName)
{
    // The reader says what was wrong; the copy stays as it was.
    if (!FImport.ImportHeartRateFile(FileName)) {
        FLastError = FImport.LastError();
        Dialogs().MessageDlg(FLastError, mtError, mbOK, QString());
        return false;
    }
    DrawChart();
    showWarnings();
    return true;
}

void TFImport::showWarnings()
{
    if (!FImport.Warnings.isEmpty())
        Dialogs().MessageDlg(FImport.Warnings.join(QLatin1Char('\n')), mtWarning, mbOK, QString());
}

void TFImport::TakeScoutTest()
{
    if (!FScoutForm)
        return;
    FScoutForm->SetValueMode(v_test);
    const TLactateScoutTest *test = nullptr;
    if (FScoutForm->ShowModal() == QDialog::Accepted)
        test = FScoutForm->SelectedTest();
    // A cancelled reader still takes the old analyser values out.
    FImport.TakeScoutTest(test);
    if (test) {
        PlacePreLoadLine(FImport.WorkingTest().RawDataVBEndTime);
        PlaceMainLoadLine(FImport.WorkingTest().RawDataHBEndTime);
    }
    DrawChart();
}

bool TFImport::ImportViaSysFile(const QString &FileName)
{
    FLastError.clear();
    if (!FileName.isEmpty() && !QFileInfo::exists(FileName)) {
        FLastError =
            Translate(QStringLiteral("Datei nicht gefunden: %1"), QStringLiteral("General_FileNotFound")).arg(FileName);
        return false;
    }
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
    PlacePreLoadLine(FImport.WorkingTest().RawDataVBEndTime);
    PlaceMainLoadLine(FImport.WorkingTest().RawDataHBEndTime);
    showWarnings();
    if (!FileName.isEmpty())
        FImport.Confirm();
    return true;
}
