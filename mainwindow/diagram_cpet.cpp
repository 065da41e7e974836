// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/diagram_cpet.h"
#include "charts/chartview.h"
#include "charts/timeticker.h"
#include "devices/cpetchart.h"
#include "diagrams/diagram_load.h"
#include "diagrams/diagram_style.h"
#include "frame/chartids.h"
#include "frame/numbers.h"
#include "frame/timeunits.h"
#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "frame/ui/named.h"
#include "model/test.h"
#include "model/unitcaptions.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>

using namespace Diagram;

const QList<TMeasUnit> &SpiroComboUnits()
{
    // This order is the item order of every spiro combo, with mgu_none first.
    static const QList<TMeasUnit> units = {mgu_none, mgu_VO2, mgu_VCO2,  mgu_BR,    mgu_VE,  mgu_EE,  mgu_O2Puls,
                                           mgu_EQO2, mgu_VT,  mgu_RRSys, mgu_RRDia, mgu_FAT, mgu_CHO, mgu_Prot};
    return units;
}

// The selection is kept by item data (the unit as an int), not by index, so a relabelling refill
// keeps the chosen unit. Signals are blocked, so the refill does not redraw anything.
void FillSpiroCombo(QComboBox *Combo)
{
    const QSignalBlocker block(Combo);
    const QVariant selected = Combo->currentData();
    Combo->clear();
    for (TMeasUnit unit : SpiroComboUnits())
        Combo->addItem(UnitCaption(unit, unit == mgu_none), int(unit));
    // When nothing was selected before, or the unit is no longer listed, the index becomes -1 and
    // the combo is empty.
    Combo->setCurrentIndex(selected.isValid() ? Combo->findData(selected) : -1);
}

void SelectUnit(QComboBox *Combo, TMeasUnit Unit, TMeasUnit Fallback)
{
    // The fallback is used when Unit is not listed. If neither is listed, index -1 leaves no
    // selection, and SelectedUnit then gives mgu_none.
    int index = Combo->findData(int(Unit));
    if (index < 0)
        index = Combo->findData(int(Fallback));
    Combo->setCurrentIndex(index);
}

TMeasUnit SelectedUnit(const QComboBox *Combo)
{
    const QVariant data = Combo->currentData();
    // With no selection the result is mgu_none.
    return data.isValid() ? MeasUnitFromInt(data.toInt()) : mgu_none;
}

namespace {
} // namespace

TCpetControls::TCpetControls(QWidget *Page, QWidget *LoadPage, TLoadDiagram &Load) : QObject(Page), FLoad(Load)
{
    // The CPET page: controls above the chart.
    auto *layout = qobject_cast<QVBoxLayout *>(Page->layout());
    if (!layout)
        layout = new QVBoxLayout(Page);
    // The panel holds two rows of controls.
    auto *panel = Named(new QWidget(Page), "sPanel11");
    // Two rows: in one, a window of laptop width cut the captions of the boxes.
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    auto *row = new QHBoxLayout;
    auto *row2 = new QHBoxLayout;
    rows->addLayout(row);
    rows->addLayout(row2);
    CBSpiroLeftBox = Named(new QComboBox(panel), "CBSpiroLeftBox");
    btnLeftColor = Named(new QPushButton(panel), "ColorButton1");
    CBSpiroRightBox = Named(new QComboBox(panel), "CBSpiroRightBox");
    btnRightColor = Named(new QPushButton(panel), "Colorbutton2");
    cbEqualVentAxes = Named(new QCheckBox(QStringLiteral("vent. Achsen gleich skalieren"), panel), "sCheckBox1");
    cbAutoScaleRQ = Named(new QCheckBox(QStringLiteral("RQ autom. skalieren"), panel), "sCheckBox2");
    btnSlopeControl = Named(new QPushButton(QStringLiteral("Slope control"), panel), "sBitBtn4");
    for (QWidget *w : std::initializer_list<QWidget *>{CBSpiroLeftBox, btnLeftColor, CBSpiroRightBox, btnRightColor})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(btnSlopeControl);
    row2->addWidget(cbEqualVentAxes);
    row2->addWidget(cbAutoScaleRQ);
    row2->addStretch(1);
    layout->addWidget(panel);

    Chart = new TChartView(Page);
    // The main rect holds the two spiro quantities against time, on the left and right axes.
    PrepareChart(Chart, ChartIdCpet);
    QCPAxisRect *rect = Chart->mainRect();
    QCPAxis *time = rect->axis(QCPAxis::atBottom);
    FLeft = rect->axis(QCPAxis::atLeft);
    FRight = rect->axis(QCPAxis::atRight);
    FRight->setVisible(true);
    // The lower rect added here carries the load series under the main curves.
    Chart->addLowerAxis(0.70, 0.72);
    // One ticker is shared by the time axis and its visible key axis, so both label in minutes and
    // seconds.
    QSharedPointer<QCPAxisTicker> ticker(new TMinSecTicker);
    time->setTicker(ticker);
    Chart->visibleKeyAxis(time)->setTicker(ticker);
    // The five threshold lines are created by id. Later code reaches them through Chart->line(id).
    for (const char *id : {"IASSpiro", "IANSSpiro", "AE", "AT", "RCP"})
        Chart->addVerticalLine(QString::fromLatin1(id), time);
    Chart->line(QStringLiteral("IASSpiro"))->setPen(QPen(IASColor(), 2));
    Chart->line(QStringLiteral("IANSSpiro"))->setPen(QPen(IANSColor(), 2));
    Chart->line(QStringLiteral("AE"))->setPen(QPen(AEColor(), 2));
    Chart->line(QStringLiteral("AT"))->setPen(QPen(ATColor(), 2));
    Chart->line(QStringLiteral("RCP"))->setPen(QPen(RCPColor(), 2));
    // The ventilatory thresholds show (and can be dragged) for a test with gas values.
    for (const char *id : {"AE", "AT", "RCP"})
        Chart->line(QString::fromLatin1(id))->setActive(false);
    FLeftSeries = Chart->addGraphSeries(QStringLiteral("SpiroLeft"), QStringLiteral("SpiroLeft"), time, FLeft);
    FRightSeries = Chart->addGraphSeries(QStringLiteral("SpiroRight"), QStringLiteral("SpiroRight"), time, FRight);
    QCPAxis *lowerTime = Chart->lowerRect()->axis(QCPAxis::atBottom);
    FLoadSeries = Chart->addGraphSeries(QStringLiteral("SpiroLoad"), QStringLiteral("SpiroLoad"), lowerTime,
                                        Chart->lowerRect()->axis(QCPAxis::atLeft));
    // A step-right line holds each load until the next point, which draws the load as steps.
    FLoadSeries->setLineStyle(QCPGraph::lsStepRight);
    FLoadSeries->setPen(QPen(Qt::darkGray, 1.5));
    layout->addWidget(Chart, 1);

    // 22 rows: the step-number row plus the 21 captions that HeaderSpiroGrid writes. Column 0
    // holds the captions.
    SpiroGrid = Named(new QTableWidget(22, 2, Page), "SpiroGrid");
    SpiroGrid->horizontalHeader()->hide();
    SpiroGrid->verticalHeader()->hide();
    // The chart keeps the room; the table scrolls.
    SpiroGrid->verticalHeader()->setDefaultSectionSize(18);
    SpiroGrid->setMaximumHeight(170);
    SpiroGrid->hide();
    layout->addWidget(SpiroGrid);

    // The load diagram's panel, hidden like its page's ventilatory series.
    auto *loadLayout = qobject_cast<QVBoxLayout *>(LoadPage->layout());
    if (!loadLayout)
        loadLayout = new QVBoxLayout(LoadPage);
    // The load page's panel is inserted at the top of that page's layout and starts hidden.
    LoadCpetPanel = Named(new QWidget(LoadPage), "sPanel13");
    auto *loadRow = new QHBoxLayout(LoadCpetPanel);
    loadRow->setContentsMargins(4, 2, 4, 2);
    LeftLoadSpiroBox = Named(new QComboBox(LoadCpetPanel), "LeftLoadSpiroBox");
    btnLoadLeftColor = Named(new QPushButton(LoadCpetPanel), "ColorButton3");
    RightLoadSpiroBox = Named(new QComboBox(LoadCpetPanel), "RightLoadSpiroBox");
    btnLoadRightColor = Named(new QPushButton(LoadCpetPanel), "ColorButton4");
    cbEqualLoadVentAxes =
        Named(new QCheckBox(QStringLiteral("vent. Achsen gleich skalieren"), LoadCpetPanel), "sCheckBox5");
    for (QWidget *w : std::initializer_list<QWidget *>{LeftLoadSpiroBox, btnLoadLeftColor, RightLoadSpiroBox,
                                                       btnLoadRightColor, cbEqualLoadVentAxes})
        loadRow->addWidget(w);
    loadRow->addStretch(1);
    loadLayout->insertWidget(0, LoadCpetPanel);
    LoadCpetPanel->hide();

    // The colour buttons keep their colour in a "color" property. These defaults are in place
    // before ApplySeriesColors reads them.
    SetButtonColor(btnLeftColor, QColor(0, 128, 0));
    SetButtonColor(btnRightColor, QColor(128, 0, 128));
    SetButtonColor(btnLoadLeftColor, QColor(0, 128, 0));
    SetButtonColor(btnLoadRightColor, QColor(128, 0, 128));
    // The combos are filled before their signals are connected, so filling does not trigger Fill.
    for (QComboBox *c : {CBSpiroLeftBox, CBSpiroRightBox, LeftLoadSpiroBox, RightLoadSpiroBox})
        FillSpiroCombo(c);

    connect(cbEqualVentAxes, &QCheckBox::toggled, this, &TCpetControls::equalScaleChart);
    connect(cbEqualLoadVentAxes, &QCheckBox::toggled, this, &TCpetControls::equalScaleLoad);
    // Another quantity unchecks the equal scaling of its diagram first.
    for (QComboBox *c : {CBSpiroLeftBox, CBSpiroRightBox})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            cbEqualVentAxes->setChecked(false);
            Fill(FTest);
        });
    for (QComboBox *c : {LeftLoadSpiroBox, RightLoadSpiroBox})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { cbEqualLoadVentAxes->setChecked(false); });
    for (QPushButton *b : {btnLeftColor, btnRightColor, btnLoadLeftColor, btnLoadRightColor})
        connect(b, &QPushButton::clicked, this, [this, b] { chooseColor(b); });
    connect(btnSlopeControl, &QPushButton::clicked, this, [this] {
        // The hook can be empty, and the click then does nothing.
        if (ShowSlopeControl)
            ShowSlopeControl();
    });
    ApplySeriesColors();
}

void TCpetControls::InitLangComponents()
{
    for (QComboBox *c : {CBSpiroLeftBox, CBSpiroRightBox, LeftLoadSpiroBox, RightLoadSpiroBox})
        FillSpiroCombo(c);
}

void TCpetControls::ApplySettings(const TCompSettings &Settings)
{
    // A default-constructed TCompSettings supplies the fallback unit for each combo.
    const TCompSettings defaults;
    // The combos are not blocked. A chart combo that changes unchecks cbEqualVentAxes and calls
    // Fill. The check boxes are set afterwards, so their saved state wins.
    SelectUnit(CBSpiroLeftBox, Settings.Spiroleft, defaults.Spiroleft);
    SelectUnit(CBSpiroRightBox, Settings.Spiroright, defaults.Spiroright);
    SelectUnit(LeftLoadSpiroBox, Settings.LoadSpiroleft, defaults.LoadSpiroleft);
    SelectUnit(RightLoadSpiroBox, Settings.LoadSpiroright, defaults.LoadSpiroright);
    // Restoring a state is no click: no redraw, no rescaling.
    const std::pair<QCheckBox *, bool> boxes[] = {{cbEqualVentAxes, Settings.SpiroScale},
                                                  {cbAutoScaleRQ, Settings.SpiroRQ},
                                                  {cbEqualLoadVentAxes, Settings.LoadSpiroScale}};
    for (const auto &b : boxes) {
        const QSignalBlocker block(b.first);
        b.first->setChecked(b.second);
    }
}

void TCpetControls::ReadSettings(TCompSettings &Settings) const
{
    // The mirror of ApplySettings, read straight from the widgets.
    Settings.Spiroleft = SelectedUnit(CBSpiroLeftBox);
    Settings.Spiroright = SelectedUnit(CBSpiroRightBox);
    Settings.LoadSpiroleft = SelectedUnit(LeftLoadSpiroBox);
    Settings.LoadSpiroright = SelectedUnit(RightLoadSpiroBox);
    Settings.SpiroScale = cbEqualVentAxes->isChecked();
    Settings.SpiroRQ = cbAutoScaleRQ->isChecked();
    Settings.LoadSpiroScale = cbEqualLoadVentAxes->isChecked();
}

void TCpetControls::SetAxisTitles(const TTest *Test)
{
    // Without a test the axis labels stay as they were.
    if (!Test)
        return;
    QCPAxis *time = Chart->mainRect()->axis(QCPAxis::atBottom);
    // The time caption goes on the visible key axis, which shows the labels.
    Chart->visibleKeyAxis(time)->setLabel(UnitCaptionWithUnit(mgu_time, false));
    // Short captions: the long ones are longer than the axes are high and ran into each other.
    Chart->lowerRect()->axis(QCPAxis::atLeft)->setLabel(UnitCaptionWithUnit(Test->LoadUnit(), true));
    FLeft->setLabel(UnitCaptionWithUnit(SelectedUnit(CBSpiroLeftBox), true));
    FRight->setLabel(UnitCaptionWithUnit(SelectedUnit(CBSpiroRightBox), true));
}

void TCpetControls::Fill(const TTest *Test)
{
    FTest = Test;
    // A test without gas values gets empty chart data, which clears all three series.
    const bool gas = Test && HasGasValues(*Test);
    const TCpetChartData d =
        gas ? CpetChartData(*Test, SelectedUnit(CBSpiroLeftBox), SelectedUnit(CBSpiroRightBox)) : TCpetChartData();
    const auto put = [](QCPGraph *Graph, const std::vector<TCpetChartPoint> &Points) {
        QVector<double> keys, values;
        for (const TCpetChartPoint &p : Points) {
            keys << p.X;
            values << p.Y;
        }
        // The third argument tells QCustomPlot the keys are already sorted, so the points are
        // expected in ascending X.
        Graph->setData(keys, values, true);
    };
    put(FLeftSeries, d.Left);
    put(FRightSeries, d.Right);
    put(FLoadSeries, d.Load);
    FLeftSeries->setPen(QPen(ButtonColor(btnLeftColor), 1.5));
    FRightSeries->setPen(QPen(ButtonColor(btnRightColor), 1.5));
    // The AE, AT and RCP lines can be seen and dragged only for a test with gas values.
    for (const char *id : {"AE", "AT", "RCP"})
        Chart->line(QString::fromLatin1(id))->setActive(gas);
    if (Test)
        SetAxisTitles(Test);
    // The table is filled and shown only for a gas test; otherwise it is hidden.
    fillSpiroGrid(gas ? Test : nullptr);
    Chart->adjustAxes();
    Chart->replot(QCustomPlot::rpQueuedReplot);
}

void TCpetControls::HeaderSpiroGrid(const TTest *Test)
{
    const TMeasUnit load = Test ? Test->LoadUnit() : mgu_none;
    const auto caption = [](TMeasUnit Unit, bool Short = false) { return UnitCaptionWithUnit(Unit, Short); };
    const QStringList rows = {
        caption(load),
        UnitText(load) + QStringLiteral("/kg"),
        caption(Test ? Test->LoadUnit2() : mgu_none),
        Translate(QStringLiteral("Zeitpunkt"), QStringLiteral("General_Timepoint")),
        Translate(QStringLiteral("Stufendauer"), QStringLiteral("General_Stufendauer")),
        caption(mgu_Lactate, true),
        caption(mgu_HR),
        caption(mgu_RRSys) + QStringLiteral(" / ") + caption(mgu_RRDia),
        caption(mgu_RQ),
        caption(mgu_VCO2),
        caption(mgu_VO2),
        caption(mgu_VO2kg),
        caption(mgu_O2Puls),
        caption(mgu_EQO2),
        caption(mgu_VE),
        caption(mgu_VT),
        caption(mgu_BR),
        caption(mgu_EE),
        caption(mgu_CHO),
        caption(mgu_FAT),
        caption(mgu_Prot),
    };
    // Items are created on first use and only get new text afterwards, so header colours set later
    // are kept.
    const auto set = [this](int Row, int Col, const QString &Text) {
        QTableWidgetItem *item = SpiroGrid->item(Row, Col);
        if (!item) {
            item = new QTableWidgetItem;
            SpiroGrid->setItem(Row, Col, item);
        }
        item->setText(Text);
        return item;
    };
    set(0, 0, Translate(QStringLiteral("Stufe"), QStringLiteral("General_Step")));
    set(0, 1, Translate(QStringLiteral("Ruhe"), QStringLiteral("General_Ruhe")));
    for (int i = 0; i < rows.size(); ++i) {
        QTableWidgetItem *item = set(i + 1, 0, rows.at(i));
        // Light grey marks the first row of a group.
        const bool groupStart = i + 1 == 1 || i + 1 == 6 || i + 1 == 8 || i + 1 == 9 || i + 1 == 18;
        item->setBackground(groupStart ? QBrush(ColorFromBGR(0xF1F1F1)) : QBrush());
    }
}

void TCpetControls::fillSpiroGrid(const TTest *Test)
{
    // The gas values of the steps, one column a step, under the row captions.
    SpiroGrid->setVisible(Test != nullptr);
    // Without a test the table is hidden. Its columns shrink back to the caption column plus one.
    if (!Test) {
        SpiroGrid->setColumnCount(2);
        return;
    }
    const TMeasUnit load = Test->LoadUnit();
    // rows[r] fills grid row r + 1, matching the captions of HeaderSpiroGrid. Entries with
    // mgu_none are skipped here.
    const struct
    {
        TMeasUnit Unit;
        int Decimals;
    } rows[] = {{load, 0},       {mgu_none, 0},  {Test->LoadUnit2(), 0},
                {mgu_none, 0},   {mgu_none, 0},  {mgu_Lactate, 2},
                {mgu_HR, 0},     {mgu_RRSys, 0}, {mgu_RQ, 2},
                {mgu_VCO2, 2},   {mgu_VO2, 2},   {mgu_VO2kg, 1},
                {mgu_O2Puls, 1}, {mgu_EQO2, 1},  {mgu_VE, 1},
                {mgu_VT, 2},     {mgu_BR, 0},    {mgu_EE, 0},
                {mgu_CHO, 0},    {mgu_FAT, 0},   {mgu_Prot, 0}};
    const int steps = Test->Steps().Count();
    // Column k + 1 holds step k. Step 0 is titled "Ruhe", and the other steps are numbered 1, 2
    // and so on.
    SpiroGrid->setColumnCount(steps + 1);
    for (int k = 0; k < steps; ++k) {
        const TSchwelle *step = Test->Steps()[k];
        const auto set = [this, k](int Row, const QString &Text) {
            QTableWidgetItem *item = SpiroGrid->item(Row, k + 1);
            if (!item) {
                item = new QTableWidgetItem;
                SpiroGrid->setItem(Row, k + 1, item);
            }
            item->setText(Text);
        };
        set(0, k == 0 ? Translate(QStringLiteral("Ruhe"), QStringLiteral("General_Ruhe")) : QString::number(k));
        for (int r = 0; r < int(std::size(rows)); ++r) {
            if (rows[r].Unit == mgu_none)
                continue;
            // The load rows hold the step's load and second load whatever their unit.
            const double weight = Test->Header().Gewicht;
            // RQ is taken from the step's RER. VO2/kg is VO2 × 1000 / weight: VO2 3.2 at 80 kg
            // gives 40.0, shown with one decimal. A weight of zero or less gives 0.
            const double v = r == 0                      ? step->Last
                             : r == 2                    ? step->Last2
                             : rows[r].Unit == mgu_RQ    ? step->RER
                             : rows[r].Unit == mgu_VO2kg ? (weight > 0 ? step->VO2 * 1000 / weight : 0)
                                                         : TTest::StepValue(step, rows[r].Unit);
            // The loads as the unit shows them (22,5 km/h, not 23).
            set(r + 1, v == 0             ? QString()
                       : r == 0 || r == 2 ? FormatUnitValue(rows[r].Unit, v)
                                          : FloatToStrFixed(v, rows[r].Decimals));
        }
        set(4, TMinSecTicker::label(SecondsToDays(step->Zeit)));
    }
    // Row 4, under the "Zeitpunkt" caption, gets the step's time as minutes and seconds.
    SpiroGrid->resizeColumnsToContents();
}

QColor TCpetControls::ButtonColor(const QPushButton *Button)
{
    // Returns an invalid QColor for a button whose property was never set.
    return Button->property("color").value<QColor>();
}

void TCpetControls::SetButtonColor(QPushButton *Button, const QColor &Color)
{
    Button->setProperty("color", Color);
    // The property holds the colour for the code, and the style sheet paints it on the button.
    Button->setStyleSheet(QStringLiteral("background: %1; min-width: 24px;").arg(Color.name()));
}

void TCpetControls::chooseColor(QPushButton *Button)
{
    QColor color = ButtonColor(Button);
    // A cancelled dialog changes nothing and triggers no replot.
    if (!Dialogs().ChooseColor(Button, QString(), color))
        return;
    SetButtonColor(Button, color);
    ApplySeriesColors();
    Chart->replot(QCustomPlot::rpQueuedReplot);
    // Both charts replot, because ApplySeriesColors also colours the load chart's spiro axes.
    FLoad.Chart()->replot(QCustomPlot::rpQueuedReplot);
}

void TCpetControls::ApplySeriesColors()
{
    // Only the axes are coloured here. Fill sets the pens of the main chart's series from the same
    // buttons.
    ColorAxis(FLeft, ButtonColor(btnLeftColor));
    ColorAxis(FRight, ButtonColor(btnRightColor));
    ColorAxis(FLoad.SpiroLeftAxis(), ButtonColor(btnLoadLeftColor));
    ColorAxis(FLoad.SpiroRightAxis(), ButtonColor(btnLoadRightColor));
}

void TCpetControls::equalScaleChart(bool Checked)
{
    // Unchecking passes false, which undoes the shared scaling of the two axes.
    Chart->equalScale(FLeft, FRight, Checked);
    Chart->replot(QCustomPlot::rpQueuedReplot);
}

void TCpetControls::equalScaleLoad(bool Checked)
{
    FLoad.Chart()->equalScale(FLoad.SpiroLeftAxis(), FLoad.SpiroRightAxis(), Checked);
    FLoad.Chart()->replot(QCustomPlot::rpQueuedReplot);
}
