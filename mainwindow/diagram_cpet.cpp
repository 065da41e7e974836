// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/diagram_cpet.h"
#include "charts/chartview.h"
#include "charts/timeticker.h"
#include "diagrams/diagram_load.h"
#include "diagrams/diagram_style.h"
#include "frame/translate.h"
#include "frame/ui/dialogs.h"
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

using namespace Diagram;

const QList<TMeasUnit> &SpiroComboUnits()
{
    static const QList<TMeasUnit> units = {mgu_none, mgu_VO2, mgu_VCO2,  mgu_BR,    mgu_VE,  mgu_EE,  mgu_O2Puls,
                                           mgu_EQO2, mgu_VT,  mgu_RRSys, mgu_RRDia, mgu_FAT, mgu_CHO, mgu_Prot};
    return units;
}

void FillSpiroCombo(QComboBox *Combo)
{
    const QSignalBlocker block(Combo);
    const QVariant selected = Combo->currentData();
    Combo->clear();
    for (TMeasUnit unit : SpiroComboUnits())
        Combo->addItem(UnitCaption(unit, unit == mgu_none), int(unit));
    Combo->setCurrentIndex(selected.isValid() ? Combo->findData(selected) : -1);
}

void SelectUnit(QComboBox *Combo, TMeasUnit Unit, TMeasUnit Fallback)
{
    int index = Combo->findData(int(Unit));
    if (index < 0)
        index = Combo->findData(int(Fallback));
    Combo->setCurrentIndex(index);
}

TMeasUnit SelectedUnit(const QComboBox *Combo)
{
    const QVariant data = Combo->currentData();
    return data.isValid() ? MeasUnitFromInt(data.toInt()) : mgu_none;
}

namespace {
template <typename T> T *named(T *Widget, const char *Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}
} // namespace

TCpetControls::TCpetControls(QWidget *Page, QWidget *LoadPage, TLoadDiagram &Load) : QObject(Page), FLoad(Load)
{
    // The CPET page: controls above the chart.
    auto *layout = qobject_cast<QVBoxLayout *>(Page->layout());
    if (!layout)
        layout = new QVBoxLayout(Page);
    auto *panel = named(new QWidget(Page), "sPanel11");
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    CBSpiroLeftBox = named(new QComboBox(panel), "CBSpiroLeftBox");
    btnLeftColor = named(new QPushButton(panel), "ColorButton1");
    CBSpiroRightBox = named(new QComboBox(panel), "CBSpiroRightBox");
    btnRightColor = named(new QPushButton(panel), "Colorbutton2");
    cbEqualVentAxes = named(new QCheckBox(QStringLiteral("vent. Achsen gleich skalieren"), panel), "sCheckBox1");
    cbAutoScaleRQ = named(new QCheckBox(QStringLiteral("RQ autom. skalieren"), panel), "sCheckBox2");
    btnSlopeControl = named(new QPushButton(QStringLiteral("Slope control"), panel), "sBitBtn4");
    for (QWidget *w : std::initializer_list<QWidget *>{CBSpiroLeftBox, btnLeftColor, CBSpiroRightBox, btnRightColor,
                                                       cbEqualVentAxes, cbAutoScaleRQ, btnSlopeControl})
        row->addWidget(w);
    row->addStretch(1);
    layout->addWidget(panel);

    Chart = new TChartView(Page);
    PrepareChart(Chart, QStringLiteral("Chart2"));
    QCPAxisRect *rect = Chart->mainRect();
    QCPAxis *time = rect->axis(QCPAxis::atBottom);
    FLeft = rect->axis(QCPAxis::atLeft);
    FRight = rect->axis(QCPAxis::atRight);
    FRight->setVisible(true);
    Chart->addLowerAxis(0.70, 0.72);
    QSharedPointer<QCPAxisTicker> ticker(new TMinSecTicker);
    time->setTicker(ticker);
    Chart->visibleKeyAxis(time)->setTicker(ticker);
    for (const char *id : {"IASSpiro", "IANSSpiro", "AE", "AT", "RCP"})
        Chart->addVerticalLine(QString::fromLatin1(id), time);
    Chart->line(QStringLiteral("IASSpiro"))->setPen(QPen(IASColor(), 2));
    Chart->line(QStringLiteral("IANSSpiro"))->setPen(QPen(IANSColor(), 2));
    Chart->line(QStringLiteral("AE"))->setPen(QPen(AEColor(), 2));
    Chart->line(QStringLiteral("AT"))->setPen(QPen(ATColor(), 2));
    Chart->line(QStringLiteral("RCP"))->setPen(QPen(RCPColor(), 2));
    // The ventilatory thresholds are placed but not shown.
    for (const char *id : {"AE", "AT", "RCP"})
        Chart->line(QString::fromLatin1(id))->setActive(false);
    layout->addWidget(Chart, 1);

    SpiroGrid = named(new QTableWidget(22, 2, Page), "SpiroGrid");
    SpiroGrid->horizontalHeader()->hide();
    SpiroGrid->verticalHeader()->hide();
    SpiroGrid->hide();
    layout->addWidget(SpiroGrid);

    // The load diagram's panel, hidden like its page's ventilatory series.
    auto *loadLayout = qobject_cast<QVBoxLayout *>(LoadPage->layout());
    if (!loadLayout)
        loadLayout = new QVBoxLayout(LoadPage);
    LoadCpetPanel = named(new QWidget(LoadPage), "sPanel13");
    auto *loadRow = new QHBoxLayout(LoadCpetPanel);
    loadRow->setContentsMargins(4, 2, 4, 2);
    LeftLoadSpiroBox = named(new QComboBox(LoadCpetPanel), "LeftLoadSpiroBox");
    btnLoadLeftColor = named(new QPushButton(LoadCpetPanel), "ColorButton3");
    RightLoadSpiroBox = named(new QComboBox(LoadCpetPanel), "RightLoadSpiroBox");
    btnLoadRightColor = named(new QPushButton(LoadCpetPanel), "ColorButton4");
    cbEqualLoadVentAxes =
        named(new QCheckBox(QStringLiteral("vent. Achsen gleich skalieren"), LoadCpetPanel), "sCheckBox5");
    for (QWidget *w : std::initializer_list<QWidget *>{LeftLoadSpiroBox, btnLoadLeftColor, RightLoadSpiroBox,
                                                       btnLoadRightColor, cbEqualLoadVentAxes})
        loadRow->addWidget(w);
    loadRow->addStretch(1);
    loadLayout->insertWidget(0, LoadCpetPanel);
    LoadCpetPanel->hide();

    SetButtonColor(btnLeftColor, QColor(0, 128, 0));
    SetButtonColor(btnRightColor, QColor(128, 0, 128));
    SetButtonColor(btnLoadLeftColor, QColor(0, 128, 0));
    SetButtonColor(btnLoadRightColor, QColor(128, 0, 128));
    for (QComboBox *c : {CBSpiroLeftBox, CBSpiroRightBox, LeftLoadSpiroBox, RightLoadSpiroBox})
        FillSpiroCombo(c);

    connect(cbEqualVentAxes, &QCheckBox::toggled, this, &TCpetControls::equalScaleChart);
    connect(cbEqualLoadVentAxes, &QCheckBox::toggled, this, &TCpetControls::equalScaleLoad);
    // Another quantity unchecks the equal scaling of its diagram first.
    for (QComboBox *c : {CBSpiroLeftBox, CBSpiroRightBox})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { cbEqualVentAxes->setChecked(false); });
    for (QComboBox *c : {LeftLoadSpiroBox, RightLoadSpiroBox})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { cbEqualLoadVentAxes->setChecked(false); });
    for (QPushButton *b : {btnLeftColor, btnRightColor, btnLoadLeftColor, btnLoadRightColor})
        connect(b, &QPushButton::clicked, this, [this, b] { chooseColor(b); });
    connect(btnSlopeControl, &QPushButton::clicked, this, [this] {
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
    const TCompSettings defaults;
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
    if (!Test)
        return;
    QCPAxis *time = Chart->mainRect()->axis(QCPAxis::atBottom);
    Chart->visibleKeyAxis(time)->setLabel(UnitCaptionWithUnit(mgu_time, false));
    Chart->lowerRect()->axis(QCPAxis::atLeft)->setLabel(UnitCaptionWithUnit(Test->LoadUnit(), false));
    FLeft->setLabel(UnitCaptionWithUnit(mgu_none, false));
    FRight->setLabel(UnitCaptionWithUnit(mgu_none, false));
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

QColor TCpetControls::ButtonColor(const QPushButton *Button)
{
    return Button->property("color").value<QColor>();
}

void TCpetControls::SetButtonColor(QPushButton *Button, const QColor &Color)
{
    Button->setProperty("color", Color);
    Button->setStyleSheet(QStringLiteral("background: %1; min-width: 24px;").arg(Color.name()));
}

void TCpetControls::chooseColor(QPushButton *Button)
{
    QColor color = ButtonColor(Button);
    if (!Dialogs().ChooseColor(Button, QString(), color))
        return;
    SetButtonColor(Button, color);
    ApplySeriesColors();
    Chart->replot(QCustomPlot::rpQueuedReplot);
    FLoad.Chart()->replot(QCustomPlot::rpQueuedReplot);
}

void TCpetControls::ApplySeriesColors()
{
    ColorAxis(FLeft, ButtonColor(btnLeftColor));
    ColorAxis(FRight, ButtonColor(btnRightColor));
    ColorAxis(FLoad.SpiroLeftAxis(), ButtonColor(btnLoadLeftColor));
    ColorAxis(FLoad.SpiroRightAxis(), ButtonColor(btnLoadRightColor));
}

void TCpetControls::equalScaleChart(bool Checked)
{
    Chart->equalScale(FLeft, FRight, Checked);
    Chart->replot(QCustomPlot::rpQueuedReplot);
}

void TCpetControls::equalScaleLoad(bool Checked)
{
    FLoad.Chart()->equalScale(FLoad.SpiroLeftAxis(), FLoad.SpiroRightAxis(), Checked);
    FLoad.Chart()->replot(QCustomPlot::rpQueuedReplot);
}
