// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/ui/spiroform.h"

#include "charts/chartview.h"
#include "devices/vslope.h"
#include "diagrams/gridpaint.h"
#include "frame/ui/named.h"
#include "model/test.h"
#include "model/unitcaptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Refills a unit box with the slope units and keeps the unit chosen before, found by its data
// rather than its position. Signals are blocked, so the refill fires no currentIndexChanged and
// DrawData never runs on a half-filled box. When nothing was chosen, or the unit is gone, the box
// ends with no selection.
void fillBox(QComboBox *Box)
{
    const QSignalBlocker block(Box);
    const QVariant selected = Box->currentData();
    Box->clear();
    for (TMeasUnit unit : VSlopeUnits())
        Box->addItem(UnitCaption(unit, false), int(unit));
    Box->setCurrentIndex(selected.isValid() ? Box->findData(selected) : -1);
}

} // namespace

TFSpiroForm::TFSpiroForm(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("FSpiroForm"));
    setWindowTitle(QStringLiteral("VSlope Kontrolle"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    SpiroTopMiniBox = Named(new QComboBox(this), "SpiroTopMiniBox");
    SpiroRightMiniBox = Named(new QComboBox(this), "SpiroRightMiniBox");
    cbIgnoreFalling = Named(new QCheckBox(QStringLiteral("fallende Werte ignorieren"), this), "sCheckBox1");
    lblTop = Named(new QLabel(QStringLiteral("y-Achse:"), this), "lblTop");
    lblRight = Named(new QLabel(QStringLiteral("x-Achse:"), this), "lblRight");
    lblTop->setBuddy(SpiroTopMiniBox);
    lblRight->setBuddy(SpiroRightMiniBox);
    row->addWidget(lblTop);
    row->addWidget(SpiroTopMiniBox);
    row->addSpacing(8);
    row->addWidget(lblRight);
    row->addWidget(SpiroRightMiniBox);
    row->addWidget(cbIgnoreFalling);
    row->addStretch(1);
    layout->addLayout(row);
    // The legend: each series with a check box that shows or hides it.
    auto *legend = new QHBoxLayout;
    // Each entry gives the box name, its caption, the series it controls and the swatch colour for
    // its icon.
    const struct
    {
        const char *Name;
        const char *Text;
        const char *Series;
        QColor Color;
    } entries[] = {
        {"cbShowPoints", "Messwerte", "SpiroO2CO2", QColor(0, 0, 128)},
        {"cbShowThresholds", "Schwellen AE, AT, RCP", "SpiroO2CO2Thresh", QColor(255, 0, 0)},
        {"cbShowSlope", "Steigung", "SeriesSteig", QColor(70, 70, 160)},
        {"cbShowMirror", "Winkelhalbierende", "SeriesMirror", QColor(128, 128, 128)},
    };
    for (const auto &e : entries) {
        auto *box = Named(new QCheckBox(QString::fromUtf8(e.Text), this), e.Name);
        box->setChecked(true);
        QPixmap swatch(12, 12);
        swatch.fill(e.Color);
        box->setIcon(QIcon(swatch));
        legend->addWidget(box);
        const QString series = QString::fromLatin1(e.Series);
        // Switching the thresholds also hides their labels, since those live in the chart's
        // overlay rather than in the series. The queued replot lets several toggles share one
        // redraw.
        connect(box, &QCheckBox::toggled, this, [this, series](bool On) {
            SlopeChart->setSeriesActive(series, On);
            if (series == QLatin1String("SpiroO2CO2Thresh"))
                SlopeChart->overlay()->setVisible(On);
            SlopeChart->replot(QCustomPlot::rpQueuedReplot);
        });
        LegendBoxes << box;
    }
    legend->addStretch(1);

    SlopeChart = Named(new TChartView(this), "Chart2");
    SlopeChart->setMinimumSize(420, 360);
    QCPAxisRect *rect = SlopeChart->mainRect();
    rect->setBackground(QColor(236, 240, 246));
    FX = rect->axis(QCPAxis::atBottom);
    FY = rect->axis(QCPAxis::atLeft);
    // The slope below the plot: an axis of its own in the lowest fifth, over the same x.
    FSlope = SlopeChart->addLowerAxis(0.79, 0.80);
    FSlope->setLabel(QStringLiteral("Slope"));
    FSlope->setTickLabels(false);
    SlopeChart->lowerRect()->setBackground(QColor(236, 240, 246));
    SpiroO2CO2 = SlopeChart->addPointSeries(QStringLiteral("SpiroO2CO2"), QStringLiteral("SpiroO2CO2"), FX, FY);
    SpiroO2CO2->setShape(QCPScatterStyle::ssDisc);
    SpiroO2CO2->setSize(4);
    SpiroO2CO2->setOutline(Qt::NoPen);
    SpiroO2CO2->setConnectPen(QPen(Qt::black, 1));
    SpiroO2CO2->setSegmentColors(true);
    SpiroO2CO2Thresh =
        SlopeChart->addPointSeries(QStringLiteral("SpiroO2CO2Thresh"), QStringLiteral("Schwellen"), FX, FY);
    SpiroO2CO2Thresh->setShape(QCPScatterStyle::ssDiamond);
    SpiroO2CO2Thresh->setSize(11);
    // The slope is plotted against the lower axis, drawn as filled steps centred on each key.
    SeriesSteig = SlopeChart->addGraphSeries(QStringLiteral("SeriesSteig"), QStringLiteral("Slope"), FX, FSlope);
    SeriesSteig->setLineStyle(QCPGraph::lsStepCenter);
    SeriesSteig->setPen(QPen(QColor(70, 70, 160), 1));
    SeriesSteig->setBrush(QColor(90, 90, 200, 128));
    SeriesMirror = SlopeChart->addGraphSeries(QStringLiteral("SeriesMirror"), QStringLiteral("SeriesMirror"), FX, FY);
    SeriesMirror->setPen(QPen(Qt::white, 2, Qt::DotLine));
    layout->addWidget(SlopeChart, 1);
    layout->addLayout(legend);
    resize(560, 540);

    // The first fill finds no earlier choice and leaves both boxes empty. The two indexes below
    // then pick the starting units.
    fillBox(SpiroRightMiniBox);
    fillBox(SpiroTopMiniBox);
    SpiroRightMiniBox->setCurrentIndex(1); // VO2
    SpiroTopMiniBox->setCurrentIndex(2);   // VCO2
    // The boxes are connected only after the starting units are set, so building the window draws
    // nothing.
    for (QComboBox *box : {SpiroRightMiniBox, SpiroTopMiniBox})
        connect(box, &QComboBox::currentIndexChanged, this, &TFSpiroForm::DrawData);
    connect(cbIgnoreFalling, &QCheckBox::toggled, this, &TFSpiroForm::DrawData);
    FinishCreate();
}

// Refills both boxes so their unit captions follow the current language, keeping the chosen units.
void TFSpiroForm::InitLangComponents()
{
    fillBox(SpiroRightMiniBox);
    fillBox(SpiroTopMiniBox);
}

void TFSpiroForm::FormShow()
{
    // Refreshes the boxes first, then draws the current test.
    InitLangComponents();
    DrawData();
}

void TFSpiroForm::DrawData()
{
    // Without a test the chart keeps whatever it showed last.
    if (!FTest)
        return;
    SpiroO2CO2->clear();
    SpiroO2CO2Thresh->clear();
    SeriesSteig->data()->clear();
    SeriesMirror->data()->clear();
    // Everything is cleared first. If either box has no selection, the chart is then drawn empty,
    // with its axes still re-fitted and replotted.
    SlopeChart->overlay()->clear();
    if (SpiroRightMiniBox->currentIndex() >= 0 && SpiroTopMiniBox->currentIndex() >= 0) {
        const TMeasUnit x = MeasUnitFromInt(SpiroRightMiniBox->currentData().toInt());
        const TMeasUnit y = MeasUnitFromInt(SpiroTopMiniBox->currentData().toInt());
        FX->setLabel(UnitCaptionWithUnit(x, true));
        FY->setLabel(UnitCaptionWithUnit(y, true));
        // VSlopeData derives the points, thresholds, slope steps and mirror line from the test for
        // the chosen x and y units. The check box asks it to ignore falling values.
        const TVSlopeData d = VSlopeData(*FTest, x, y, cbIgnoreFalling->isChecked());
        for (const TVSlopePoint &p : d.Thresholds) {
            SpiroO2CO2Thresh->add(p.X, p.Y, ColorFromBGR(p.Color));
            TDecoText label;
            // Each threshold label is anchored at its diamond with offsets of 6 and -6 along x and
            // y, aligned by its bottom-left corner. It has a white background at alpha 200 of 255.
            label.At = TDecoPoint{TDecoCoord::At(FX, p.X, 6), TDecoCoord::At(FY, p.Y, -6)};
            label.Text = p.Label;
            label.Color = ColorFromBGR(p.Color);
            label.Align = Qt::AlignLeft | Qt::AlignBottom;
            QFont bold = label.Font;
            bold.setBold(true);
            label.Font = bold;
            label.Background = QColor(255, 255, 255, 200);
            SlopeChart->overlay()->addText(label);
        }
        for (const TVSlopePoint &p : d.Points)
            SpiroO2CO2->add(p.X, p.Y, ColorFromBGR(p.Color));
        QVector<double> keys, values;
        for (const TVSlopePoint &p : d.Slope) {
            keys << p.X;
            values << p.Y;
        }
        // The slope keys are handed over as not sorted, so the graph sorts them itself.
        SeriesSteig->setData(keys, values, false);
        // The mirror line is always rebuilt from its two end points but is shown only when the
        // data marks it active.
        SeriesMirror->setData({d.MirrorFrom.X, d.MirrorTo.X}, {d.MirrorFrom.Y, d.MirrorTo.Y}, true);
        SeriesMirror->setVisible(d.MirrorActive);
    }
    // Both main axes are set to follow the new data before the ranges are adjusted and a queued
    // replot is requested.
    SlopeChart->setAxisAutomatic(FX);
    SlopeChart->setAxisAutomatic(FY);
    SlopeChart->adjustAxes();
    SlopeChart->replot(QCustomPlot::rpQueuedReplot);
}
