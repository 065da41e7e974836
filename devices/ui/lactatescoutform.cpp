// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/ui/lactatescoutform.h"

#include "charts/chartview.h"
#include "devices/lactatescout.h"
#include "devices/scoutports.h"
#include "devices/scoutsettings.h"
#include "devices/ui/chartprinting.h"
#include "devices/ui/led.h"
#include "devices/ui/scouttreedelegate.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "frame/ui/progressform.h"
#include "mainwindow/gridpaint.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int TestIndexRole = Qt::UserRole;
constexpr int MeasurementIndexRole = Qt::UserRole + 1;
constexpr int PortNumberRole = Qt::UserRole;
constexpr int PortDeviceRole = Qt::UserRole + 1;

template <typename T> T *named(T *Widget, const char *Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

QLabel *caption(QWidget *Parent, const char *Name, const QString &Text)
{
    return named(new QLabel(Text, Parent), Name);
}

// A value field: shows what the program writes into it, never translated.
QLabel *valueField(QWidget *Parent, const char *Name)
{
    auto *l = named(new QLabel(Parent), Name);
    l->setProperty("tag", 777);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(150);
    return l;
}

// A hand-held analyser: body, display and two keys.
QPixmap analyserPicture()
{
    QPixmap picture(64, 96);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 90), 2));
    p.setBrush(QColor(225, 228, 236));
    p.drawRoundedRect(QRectF(6, 2, 52, 92), 12, 12);
    p.setBrush(QColor(160, 190, 150));
    p.drawRoundedRect(QRectF(13, 12, 38, 26), 3, 3);
    p.setPen(QColor(40, 60, 40));
    QFont digits = p.font();
    digits.setPixelSize(12);
    digits.setBold(true);
    p.setFont(digits);
    p.drawText(QRectF(13, 12, 38, 26), Qt::AlignCenter, QStringLiteral("2.4"));
    p.setPen(QPen(QColor(70, 70, 90), 1));
    p.setBrush(QColor(90, 120, 200));
    p.drawEllipse(QRectF(15, 50, 12, 12));
    p.drawEllipse(QRectF(37, 50, 12, 12));
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(27, 80, 10, 14));
    return picture;
}

QString lactateText(double Value)
{
    return FloatToStrFixed(Value, 2) + QStringLiteral(" mmol/l");
}
} // namespace

TFLactateScoutForm::TFLactateScoutForm(QWidget *Parent) : TQuellixForm(Parent)
{
    setObjectName(QStringLiteral("FLactateScoutForm"));
    setWindowTitle(QStringLiteral("Lactate Scout Reader 2.1"));
    createWidgets();

    FProgress = new TFProgressform(this);
    FProgress->SetHandleCancelButton(true);
    connect(FProgress, &TFProgressform::CancelClicked, this, [this] {
        FLactateScout->CancelRead();
        closeProgress();
    });

    const TScoutSettings settings = LoadScoutSettings();
    FComPort = settings.Portindex;
    FLactateScout = new TLactateScout(this);
    FLactateScout->SetRandomSeed(QRandomGenerator::global()->generate());
    connect(FLactateScout, &TLactateScout::OnProductInfoComplete, this, &TFLactateScoutForm::productInfoComplete);
    connect(FLactateScout, &TLactateScout::OnDataComplete, this, &TFLactateScoutForm::dataComplete);
    connect(FLactateScout, &TLactateScout::OnReadDataProgress, this, &TFLactateScoutForm::progress);
    connect(FLactateScout, &TLactateScout::OnNewValue, this, &TFLactateScoutForm::newValue);
    connect(FLactateScout, &TLactateScout::OnPortStateChanged, this, &TFLactateScoutForm::portStateChanged);
    connect(FLactateScout, &TLactateScout::OnComError, this, &TFLactateScoutForm::comError);

    fillPortBox(false);
    if (!settings.Device.isEmpty())
        SelectDevice(settings.Device);
    else
        ComboBox1->setCurrentIndex(ComboBox1->findData(FComPort, PortNumberRole));
    FLactateScout->SetCOMPort(FComPort);
    FValueMode = v_test;
    FinishCreate();
}

TFLactateScoutForm::~TFLactateScoutForm()
{
    TScoutSettings settings;
    if (ComboBox1->currentIndex() >= 0) {
        FComPort = ComboBox1->currentData(PortNumberRole).toInt();
        settings.Device = FComPort < 0 ? ComboBox1->currentData(PortDeviceRole).toString() : QString();
    }
    settings.Portindex = qMax(0, FComPort);
    SaveScoutSettings(settings);
    // Closed first, so the log ends with the port's closing.
    FLactateScout->Close();
    SaveScoutLog(FLactateScout->Log());
}

void TFLactateScoutForm::createWidgets()
{
    auto *layout = new QVBoxLayout(this);
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    layout->setMenuBar(MainMenu1);
    QMenu *file = named(MainMenu1->addMenu(QStringLiteral("Datei")), "Datei1");
    QAction *load = file->addAction(QStringLiteral("Laden"));
    load->setObjectName(QStringLiteral("Laden1"));
    QAction *save = file->addAction(QStringLiteral("Speichern"));
    save->setObjectName(QStringLiteral("Speichern1"));
    file->addSeparator();
    QAction *quit = file->addAction(QStringLiteral("Beenden"));
    quit->setObjectName(QStringLiteral("Beenden1"));
    connect(load, &QAction::triggered, this, &TFLactateScoutForm::LoadStore);
    connect(save, &QAction::triggered, this, &TFLactateScoutForm::SaveStore);
    connect(quit, &QAction::triggered, this, &QDialog::reject);

    auto *columns = new QHBoxLayout;
    layout->addLayout(columns, 1);

    // Left: the link and the tree.
    auto *left = new QVBoxLayout;
    columns->addLayout(left, 2);
    Button2 = named(new QPushButton(QStringLiteral("Verbinden"), this), "Button2");
    Button1 = named(new QPushButton(QStringLiteral("Daten auslesen"), this), "Button1");
    Button1->setEnabled(false);
    TreeView1 = named(new QTreeWidget(this), "TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(19);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setItemDelegate(new TScoutTreeDelegate(TreeView1));
    TreeView1->setMinimumWidth(300);
    TreeView1->installEventFilter(this);
    Label1 = caption(this, "Label1", QStringLiteral("Version"));
    Label2 = caption(this, "Label2", QStringLiteral("Nummer"));
    Label3 = caption(this, "Label3", QStringLiteral("Freier Speicher"));
    Image1 = named(new QLabel(this), "Image1");
    Image1->setPixmap(analyserPicture());
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    Button3 = named(new QPushButton(QStringLiteral("Log"), this), "Button3");
    sBitBtn1 = named(new QPushButton(QStringLiteral("COM suchen"), this), "sBitBtn1");
    sBitBtn1->hide();
    left->addWidget(Button2);
    left->addWidget(Button1);
    left->addWidget(TreeView1, 1);
    auto *info = new QHBoxLayout;
    auto *labels = new QVBoxLayout;
    labels->addWidget(Label1);
    labels->addWidget(Label2);
    labels->addWidget(Label3);
    labels->addWidget(ComboBox1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addWidget(sBitBtn1);
    labels->addLayout(buttons);
    info->addLayout(labels, 1);
    info->addWidget(Image1, 0, Qt::AlignBottom);
    left->addLayout(info);

    // Right: the test, the measurement and the chart.
    auto *right = new QVBoxLayout;
    columns->addLayout(right, 3);
    GroupBox1 = named(new QGroupBox(QStringLiteral("Test"), this), "GroupBox1");
    auto *testGrid = new QGridLayout(GroupBox1);
    Edit1 = named(new QLineEdit(GroupBox1), "Edit1");
    Edit1->installEventFilter(this);
    StaticText1 = valueField(GroupBox1, "StaticText1");
    StaticText2 = valueField(GroupBox1, "StaticText2");
    LEDLabelTimer2 = named(new TLEDLabelTimer(GroupBox1), "LEDLabelTimer2");
    LEDLabelTimer2->SetLitColor(lcGreen);
    LEDLabelTimer2->SetColor(lcRed);
    testGrid->addWidget(caption(GroupBox1, "Label12", QStringLiteral("Titel")), 0, 0);
    testGrid->addWidget(Edit1, 0, 1, 1, 2);
    testGrid->addWidget(caption(GroupBox1, "Label4", QStringLiteral("Datum/Uhrzeit")), 1, 0);
    testGrid->addWidget(StaticText1, 1, 1);
    testGrid->addWidget(caption(GroupBox1, "Label5", QStringLiteral("Stufenanzahl")), 2, 0);
    testGrid->addWidget(StaticText2, 2, 1);
    testGrid->addWidget(LEDLabelTimer2, 2, 2);
    right->addWidget(GroupBox1);

    GroupBox2 = named(new QGroupBox(QStringLiteral("Stufe"), this), "GroupBox2");
    auto *stepGrid = new QGridLayout(GroupBox2);
    StaticText3 = valueField(GroupBox2, "StaticText3");
    StaticText4 = valueField(GroupBox2, "StaticText4");
    StaticText5 = valueField(GroupBox2, "StaticText5");
    StaticText6 = valueField(GroupBox2, "StaticText6");
    StaticText7 = valueField(GroupBox2, "StaticText7");
    StaticText8 = valueField(GroupBox2, "StaticText8");
    const struct
    {
        const char *Name;
        const char *Text;
        QLabel *Field;
    } rows[] = {
        {"Label6", "Datum/Uhrzeit", StaticText3}, {"Label7", "Phase", StaticText4},
        {"Label8", "Laktat", StaticText5},        {"Label9", "Temperatur", StaticText6},
        {"Label10", "Stufenlänge", StaticText7},  {"Label11", "Status", StaticText8},
    };
    int r = 0;
    for (const auto &row : rows) {
        stepGrid->addWidget(caption(GroupBox2, row.Name, QString::fromUtf8(row.Text)), r, 0);
        stepGrid->addWidget(row.Field, r, 1);
        ++r;
    }
    BitBtn4 = named(new QPushButton(QStringLiteral("?"), GroupBox2), "BitBtn4");
    BitBtn4->setFixedWidth(28);
    stepGrid->addWidget(BitBtn4, r - 1, 2);
    stepGrid->setColumnStretch(1, 1);
    right->addWidget(GroupBox2);

    Chart1 = named(new TChartView(this), "Chart1");
    Chart1->setMinimumSize(360, 220);
    QCPAxisRect *rect = Chart1->mainRect();
    QCPAxis *x = rect->axis(QCPAxis::atBottom);
    QCPAxis *y = rect->axis(QCPAxis::atLeft);
    QSharedPointer<QCPAxisTickerTime> ticker(new QCPAxisTickerTime);
    ticker->setTimeFormat(QStringLiteral("%h:%m:%s"));
    x->setTicker(ticker);
    y->setLabel(QStringLiteral("Laktat"));
    Series1 = Chart1->addPointSeries(QStringLiteral("Series1"), QStringLiteral("Series1"), x, y);
    Series1->setShape(QCPScatterStyle::ssCircle);
    Series1->setSize(9);
    Series1->setOutline(QPen(Qt::black, 1));
    Series1->setConnectPen(QPen(QColor(60, 60, 60), 1.5));
    Chart1->plotLayout()->insertRow(0);
    Chart1->plotLayout()->addElement(
        0, 0, new QCPTextElement(Chart1, QString(), QFont(QStringLiteral("Arial"), 9, QFont::Bold)));
    right->addWidget(Chart1, 1);
    BitBtn1 = named(new QPushButton(QStringLiteral("Drucken"), this), "BitBtn1");
    right->addWidget(BitBtn1, 0, Qt::AlignRight);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    BitBtn2 = named(new QPushButton(QStringLiteral("OK"), this), "BitBtn2");
    BitBtn3 = named(new QPushButton(QStringLiteral("Abbrechen"), this), "BitBtn3");
    BitBtn2->setDefault(true);
    bottom->addWidget(BitBtn2);
    bottom->addWidget(BitBtn3);
    layout->addLayout(bottom);
    resize(900, 640);

    connect(Button2, &QPushButton::clicked, this, &TFLactateScoutForm::connectClicked);
    connect(Button1, &QPushButton::clicked, this, &TFLactateScoutForm::downloadClicked);
    connect(Button3, &QPushButton::clicked, this, &TFLactateScoutForm::WriteLog);
    connect(sBitBtn1, &QPushButton::clicked, this, &TFLactateScoutForm::SearchPorts);
    connect(BitBtn4, &QPushButton::clicked, this, &TFLactateScoutForm::ToggleMeasurement);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        PrintDeviceChart(Chart1, this, static_cast<QCPTextElement *>(Chart1->plotLayout()->element(0, 0))->text());
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, &TFLactateScoutForm::nodeSelected);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *Item) {
        if (Item && Item->parent())
            ToggleMeasurement();
    });
}

void TFLactateScoutForm::fillPortBox(bool Search)
{
    QList<TScoutPort> ports;
    if (Search) {
        bool cancelled = false;
        ScoutPortSearch(ports, [this, &cancelled](int Percent, const QString &Text) {
            FProgress->Progress(Text, cancelled, 1, qMin(Percent, 99));
        });
        closeProgress();
    } else {
        ScoutPortSearch(ports);
    }
    const QString explicitDevice =
        ComboBox1->count() > 0 ? ComboBox1->itemData(ComboBox1->count() - 1, PortDeviceRole).toString() : QString();
    const bool hadExplicit =
        ComboBox1->count() > 0 && ComboBox1->itemData(ComboBox1->count() - 1, PortNumberRole).toInt() < 0;
    ComboBox1->clear();
    ComboBox1->addItem(Translate(QStringLiteral("Simulation"), QStringLiteral("LactateScoutForm_Simulation")));
    ComboBox1->setItemData(0, 0, PortNumberRole);
    for (const TScoutPort &port : ports) {
        ComboBox1->addItem(port.Caption);
        ComboBox1->setItemData(ComboBox1->count() - 1, port.Number, PortNumberRole);
        ComboBox1->setItemData(ComboBox1->count() - 1, port.Device, PortDeviceRole);
    }
    if (hadExplicit)
        SelectDevice(explicitDevice);
}

void TFLactateScoutForm::SelectDevice(const QString &Device)
{
    for (int i = 1; i < ComboBox1->count(); ++i)
        if (ComboBox1->itemData(i, PortDeviceRole).toString() == Device) {
            ComboBox1->setCurrentIndex(i);
            return;
        }
    // A device the port list does not show (set in Settings_LScout.ini, a pseudo-terminal).
    ComboBox1->addItem(Device);
    ComboBox1->setItemData(ComboBox1->count() - 1, -1, PortNumberRole);
    ComboBox1->setItemData(ComboBox1->count() - 1, Device, PortDeviceRole);
    ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
}

void TFLactateScoutForm::SetValueMode(TValueMode Mode)
{
    FValueMode = Mode;
    refreshOk();
}

void TFLactateScoutForm::FormShow()
{
    portStateChanged();
    Chart1->mainRect()
        ->axis(QCPAxis::atLeft)
        ->setLabel(Translate(QStringLiteral("Laktat"), QStringLiteral("LactateScoutForm_Lactate")));
    setWindowTitle(QStringLiteral("Lactate Scout Reader 2.1"));
    LEDLabelTimer2->SetUnLitCaption(
        Translate(QStringLiteral("neuer Wert"), QStringLiteral("LactateScoutForm_NewValue")));
    LEDLabelTimer2->SetLitCaption(Translate(QStringLiteral("neuer Wert"), QStringLiteral("LactateScoutForm_NewValue")));
    refreshOk();
}

// ---------------------------------------------------------------- the link

void TFLactateScoutForm::connectClicked()
{
    const int index = ComboBox1->currentIndex();
    FLactateScout->SetSimulation(index == 0);
    Button1->setEnabled(false);
    if (!FLactateScout->Active() || FLactateScout->Simulation()) {
        if (index < 0)
            return;
        FComPort = ComboBox1->itemData(index, PortNumberRole).toInt();
        if (FComPort < 0) {
            FLactateScout->SetCOMPort(0);
            FLactateScout->SetDevicePath(ComboBox1->itemData(index, PortDeviceRole).toString());
        } else {
            FLactateScout->SetDevicePath(QString());
            FLactateScout->SetCOMPort(FComPort);
        }
        FLactateScout->Open();
    } else {
        FLactateScout->Close();
    }
}

void TFLactateScoutForm::portStateChanged()
{
    const bool active = FLactateScout->Active();
    Button2->setText(active ? Translate(QStringLiteral("Unterbrechen"), QStringLiteral("LactateScoutForm_Disconnect"))
                            : Translate(QStringLiteral("Verbinden"), QStringLiteral("LactateScoutForm_Connect")));
    if (!active)
        Button1->setEnabled(false);
}

void TFLactateScoutForm::productInfoComplete()
{
    Label1->setText(Translate(QStringLiteral("Version"), QStringLiteral("LactateScoutForm_Version")) +
                    QStringLiteral(": ") + FLactateScout->ProductVersion());
    Label2->setText(Translate(QStringLiteral("Num"), QStringLiteral("LactateScoutForm_num")) + QStringLiteral(": ") +
                    FLactateScout->ProductID());
    Button1->setEnabled(true);
}

void TFLactateScoutForm::comError()
{
    // The link reports; the window shows, once the link's handler has returned.
    closeProgress();
    if (FErrorPending)
        return;
    FErrorPending = true;
    QTimer::singleShot(0, this, &TFLactateScoutForm::showComError);
}

void TFLactateScoutForm::showComError()
{
    FErrorPending = false;
    const QString noConnect = Translate(QStringLiteral("Verbindung ist nicht zustande gekommen !"),
                                        QStringLiteral("LactateScoutForm_NoConnect"));
    const QString detail = FLactateScout->ErrorText();
    // Before the analyser has named itself nothing was connected; later the detail says what broke.
    QString text = noConnect;
    if (!detail.isEmpty())
        text = FLactateScout->ProductID().isEmpty() ? noConnect + QStringLiteral("\n") + detail : detail;
    Button1->setEnabled(FLactateScout->Active() && !FLactateScout->ProductID().isEmpty());
    Dialogs().MessageDlg(text, mtError, mbOK, QString());
}

void TFLactateScoutForm::downloadClicked()
{
    TreeView1->clear();
    static_cast<QCPTextElement *>(Chart1->plotLayout()->element(0, 0))->setText(QString());
    Series1->clear();
    Chart1->overlay()->clear();
    Chart1->replot();
    clearMeasurementFields();
    FProgress->SetTitle(Translate(QStringLiteral("Transfer"), QStringLiteral("LactateScoutForm_Transfer")));
    FLactateScout->ReadData();
}

void TFLactateScoutForm::progress(double Percent)
{
    bool cancelled = false;
    // 100 would close the window before the data are shown; the end closes it.
    FProgress->Progress(Translate(QStringLiteral("Transfer"), QStringLiteral("LactateScoutForm_Transfer")), cancelled,
                        1, qMin(std::trunc(Percent), 99.0));
    if (cancelled) {
        FLactateScout->CancelRead();
        closeProgress();
    }
}

void TFLactateScoutForm::closeProgress()
{
    bool cancelled = false;
    if (FProgress->isVisible())
        FProgress->Progress(QString(), cancelled, 1, 100);
}

void TFLactateScoutForm::dataComplete()
{
    closeProgress();
    Label3->setText(Translate(QStringLiteral("Free Mem"), QStringLiteral("LactateScoutForm_FreeMem")) +
                    QStringLiteral(": ") + FloatToStrFixed(FLactateScout->PercentFree(), 1) + QStringLiteral(" %"));
    DrawData();
}

void TFLactateScoutForm::newValue(bool Detected)
{
    LEDLabelTimer2->SetLit(Detected);
    if (!Detected || FAskPending)
        return;
    FAskPending = true;
    QTimer::singleShot(0, this, &TFLactateScoutForm::askForNewData);
}

void TFLactateScoutForm::askForNewData()
{
    FAskPending = false;
    if (Dialogs().MessageDlg(
            Translate(QStringLiteral("Es sind neue Daten im Lactate Scout aufgenommen worden. Erneut übertragen ?"),
                      QStringLiteral("LactateScoutForm_NewData")),
            mtConfirmation, mbYesNo, QString()) == mrYes)
        downloadClicked();
}

// ---------------------------------------------------------------- tree and fields

void TFLactateScoutForm::DrawData()
{
    const QSignalBlocker block(TreeView1);
    TreeView1->clear();
    for (int i = 0; i < FLactateScout->CountLactateTest(); ++i) {
        const TLactateScoutTest *test = FLactateScout->LactateScoutTest(i);
        auto *top = new QTreeWidgetItem(TreeView1, {test->Description()});
        top->setData(0, TestIndexRole, i);
        top->setData(0, MeasurementIndexRole, -1);
        top->setData(0, TScoutTreeDelegate::PhaseRole, -1);
        for (int j = 0; j < test->CountMeasurements(); ++j) {
            const TLactateScoutMeasurement *m = test->Measurement(j);
            auto *child = new QTreeWidgetItem(top, {test->DescriptionMeasurement(j)});
            child->setData(0, TestIndexRole, i);
            child->setData(0, MeasurementIndexRole, j);
            child->setData(0, TScoutTreeDelegate::PhaseRole, int(m->Typ));
            child->setData(0, TScoutTreeDelegate::StatusRole, int(m->Status));
        }
    }
    TreeView1->expandAll();
    TempTest = nullptr;
    refreshOk();
}

QTreeWidgetItem *TFLactateScoutForm::selectedNode() const
{
    const QList<QTreeWidgetItem *> selected = TreeView1->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

TLactateScoutTest *TFLactateScoutForm::SelectedTest() const
{
    const QTreeWidgetItem *node = selectedNode();
    return node ? FLactateScout->LactateScoutTest(node->data(0, TestIndexRole).toInt()) : nullptr;
}

TLactateScoutMeasurement *TFLactateScoutForm::SelectedMeasurement() const
{
    const QTreeWidgetItem *node = selectedNode();
    const TLactateScoutTest *test = SelectedTest();
    return node && test ? test->Measurement(node->data(0, MeasurementIndexRole).toInt()) : nullptr;
}

void TFLactateScoutForm::nodeSelected()
{
    const TLactateScoutTest *test = SelectedTest();
    if (test)
        showTest(test);
    if (const TLactateScoutMeasurement *m = SelectedMeasurement())
        showMeasurement(m);
    else
        clearMeasurementFields();
    refreshOk();
}

void TFLactateScoutForm::refreshOk()
{
    // A single value needs a measurement; the import takes a whole test.
    BitBtn2->setEnabled(FValueMode == v_singlevalue ? SelectedMeasurement() != nullptr : SelectedTest() != nullptr);
}

void TFLactateScoutForm::showTest(const TLactateScoutTest *Test)
{
    StaticText1->setText(ScoutDateTimeText(Test->DateTime()));
    StaticText2->setText(QString::number(Test->CountMeasurements()));
    Edit1->setText(Test->Title());
    static_cast<QCPTextElement *>(Chart1->plotLayout()->element(0, 0))->setText(Test->Description());
    Series1->clear();
    Chart1->overlay()->clear();
    double x = 0;
    QCPAxis *xAxis = Chart1->mainRect()->axis(QCPAxis::atBottom);
    QCPAxis *yAxis = Chart1->mainRect()->axis(QCPAxis::atLeft);
    for (int j = 0; j < Test->CountMeasurements(); ++j) {
        const TLactateScoutMeasurement *m = Test->Measurement(j);
        if (!ScoutStatusIsValue(m->Status))
            continue;
        x += m->steplength;
        Series1->add(x, m->value, ColorFromBGR(ScoutPhaseColor(m->Typ)), j);
        TDecoText mark;
        mark.At = TDecoPoint{TDecoCoord::At(xAxis, x), TDecoCoord::At(yAxis, m->value, -8)};
        mark.Text = FloatToStrFixed(m->value, 2);
        mark.Align = Qt::AlignHCenter | Qt::AlignBottom;
        mark.Background = QColor(255, 255, 225);
        Chart1->overlay()->addText(mark);
    }
    Chart1->setAxisScale(yAxis, TAxisScale{true, true, 0, 1, 16, 24});
    Chart1->setAxisScale(xAxis, TAxisScale{true, true, 0, 1, 16, 16});
    Chart1->adjustAxes();
    Chart1->replot();
}

void TFLactateScoutForm::showMeasurement(const TLactateScoutMeasurement *Measurement)
{
    StaticText3->setText(ScoutDateTimeText(Measurement->Date));
    StaticText4->setText(ScoutPhaseText(Measurement->Typ));
    StaticText5->setText(lactateText(Measurement->value));
    StaticText6->setText(QString::number(Measurement->Temperatur) + QStringLiteral(" °C"));
    StaticText7->setText(QString::number(Measurement->steplength) + QStringLiteral(" sec"));
    StaticText8->setText(ScoutStatusText(Measurement->Status));
    FSingleValue = Measurement->value;
}

void TFLactateScoutForm::clearMeasurementFields()
{
    for (QLabel *field : {StaticText3, StaticText4, StaticText5, StaticText6, StaticText7, StaticText8})
        field->clear();
    // A test node offers no single value: OK must not hand on one shown before.
    FSingleValue = 0;
}

void TFLactateScoutForm::ToggleMeasurement()
{
    TLactateScoutMeasurement *m = SelectedMeasurement();
    QTreeWidgetItem *node = selectedNode();
    if (!m || !node)
        return;
    m->Status = m->Status == 1 ? 0 : 1;
    node->setText(0, SelectedTest()->DescriptionMeasurement(node->data(0, MeasurementIndexRole).toInt()));
    node->setData(0, TScoutTreeDelegate::StatusRole, int(m->Status));
    showTest(SelectedTest());
    showMeasurement(m);
}

void TFLactateScoutForm::titleEdited()
{
    if (TempTest)
        TempTest->SetTitle(Edit1->text());
    refreshTopNodes();
}

void TFLactateScoutForm::refreshTopNodes()
{
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = TreeView1->topLevelItem(i);
        if (const TLactateScoutTest *test = FLactateScout->LactateScoutTest(top->data(0, TestIndexRole).toInt()))
            top->setText(0, test->Description());
    }
}

bool TFLactateScoutForm::eventFilter(QObject *Object, QEvent *Event)
{
    if (Object == Edit1) {
        if (Event->type() == QEvent::FocusIn)
            TempTest = SelectedTest();
        else if (Event->type() == QEvent::FocusOut)
            titleEdited();
    } else if (Object == TreeView1 && Event->type() == QEvent::KeyRelease) {
        nodeSelected();
    }
    return TQuellixForm::eventFilter(Object, Event);
}

// ---------------------------------------------------------------- files and ports

void TFLactateScoutForm::LoadStore()
{
    const QString name = Dialogs().OpenFileName(
        this, Translate(QStringLiteral("Laden"), QStringLiteral("LactateScoutForm_Load")), QString(),
        QStringLiteral("Lactate Datei (*.lst)|*.lst|Lactate Scout Tests (*.tst)|*.tst"));
    if (name.isEmpty())
        return;
    TreeView1->clear();
    static_cast<QCPTextElement *>(Chart1->plotLayout()->element(0, 0))->setText(QString());
    QString error;
    if (!FLactateScout->Load(name, &error))
        Dialogs().MessageDlg(error, mtError, mbOK, QString());
    DrawData();
}

void TFLactateScoutForm::SaveStore()
{
    QString name =
        Dialogs().SaveFileName(this, Translate(QStringLiteral("Speichern"), QStringLiteral("LactateScoutForm_Save")),
                               QString(), QStringLiteral("Lactate Datei (*.tst)|*.tst"));
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".tst");
    QString error;
    if (!FLactateScout->Save(name, &error))
        Dialogs().MessageDlg(error, mtError, mbOK, QString());
}

void TFLactateScoutForm::WriteLog()
{
    QString error;
    if (!SaveScoutLog(FLactateScout->Log(), &error)) {
        Dialogs().MessageDlg(error, mtError, mbOK, QString());
        return;
    }
    if (DeviceOpenWithShell)
        DeviceOpenWithShell(ScoutLogFile());
}

void TFLactateScoutForm::SearchPorts()
{
    if (FLactateScout->Active() && !FLactateScout->Simulation())
        FLactateScout->Close();
    Button1->setEnabled(false);
    fillPortBox(true);
    const int index = ComboBox1->findData(FComPort, PortNumberRole);
    if (index >= 0)
        ComboBox1->setCurrentIndex(index);
}
