// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/ui/lactatescoutform.h"

#include "charts/chartview.h"
#include "devices/lactatescout.h"
#include "devices/scoutports.h"
#include "devices/scoutsettings.h"
#include "devices/ui/chartprinting.h"
#include "devices/ui/led.h"
#include "devices/ui/scouttreedelegate.h"
#include "diagrams/gridpaint.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "frame/ui/named.h"
#include "frame/ui/progressform.h"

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
// Tree items and port-box items are separate widgets, so TestIndexRole and PortNumberRole can
// share Qt::UserRole without clashing. Each tree item carries the index of its test and
// measurement. Each port entry carries a number and a device path.
constexpr int TestIndexRole = Qt::UserRole;
constexpr int MeasurementIndexRole = Qt::UserRole + 1;
constexpr int PortNumberRole = Qt::UserRole;
constexpr int PortDeviceRole = Qt::UserRole + 1;

// A fixed caption with an object name. valueField below makes the fields whose text the program
// writes.
QLabel *caption(QWidget *Parent, const char *Name, const QString &Text)
{
    return Named(new QLabel(Text, Parent), Name);
}

// A value field: shows what the program writes into it, never translated.
QLabel *valueField(QWidget *Parent, const char *Name)
{
    auto *l = Named(new QLabel(Parent), Name);
    l->setProperty("tag", 777);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(150);
    return l;
}

// A hand-held analyser: body, display and two keys.
QPixmap analyserPicture()
{
    // The picture has a transparent background, so only the drawn body shows against the form. The
    // body rectangle (6..58 by 2..94) leaves room inside 64x96 for its 2-pixel outline.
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

// Two fixed decimals and the unit: a value of 2.4 is shown as "2.40 mmol/l".
QString lactateText(double Value)
{
    return FloatToStrFixed(Value, 2) + QStringLiteral(" mmol/l");
}
} // namespace

// The widgets are built first, because fillPortBox and SelectDevice below fill and select entries
// in cbPort.
TFLactateScoutForm::TFLactateScoutForm(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("FLactateScoutForm"));
    setWindowTitle(QStringLiteral("Lactate Scout Reader 2.1"));
    createWidgets();

    // The progress window handles its own cancel button. A click cancels the running read and
    // closes the window. The lambda reads FLactateScout only when it runs, which is after the
    // constructor has set it.
    FProgress = new TFProgressform(this);
    FProgress->SetHandleCancelButton(true);
    connect(FProgress, &TFProgressform::CancelClicked, this, [this] {
        FLactateScout->CancelRead();
        closeProgress();
    });

    // The saved settings give a port number and an optional device path. The path takes precedence
    // when both are set.
    const TScoutSettings settings = LoadScoutSettings();
    FComPort = settings.Portindex;
    FLactateScout = new TLactateScout(this);
    FLactateScout->SetRandomSeed(QRandomGenerator::global()->generate());
    // All link reports are connected before the first Open, so no product info, data, progress,
    // new-value, port-state or error report can go unhandled.
    connect(FLactateScout, &TLactateScout::OnProductInfoComplete, this, &TFLactateScoutForm::productInfoComplete);
    connect(FLactateScout, &TLactateScout::OnDataComplete, this, &TFLactateScoutForm::dataComplete);
    connect(FLactateScout, &TLactateScout::OnReadDataProgress, this, &TFLactateScoutForm::progress);
    connect(FLactateScout, &TLactateScout::OnNewValue, this, &TFLactateScoutForm::newValue);
    connect(FLactateScout, &TLactateScout::OnPortStateChanged, this, &TFLactateScoutForm::portStateChanged);
    connect(FLactateScout, &TLactateScout::OnComError, this, &TFLactateScoutForm::comError);

    // Builds the port list without the progress window: Simulation at index 0, then each port the
    // search finds.
    fillPortBox(false);
    // A saved device path is selected by path, and SelectDevice appends it if the search did not
    // list it. Otherwise the saved number is looked up. A number that is not found leaves findData
    // at -1, so the box has no selection. A saved 0 selects Simulation, whose number is 0.
    if (!settings.Device.isEmpty())
        SelectDevice(settings.Device);
    else
        cbPort->setCurrentIndex(cbPort->findData(FComPort, PortNumberRole));
    // The link starts with the saved number even when a device path was selected. connectClicked
    // sets the port or path again before each Open.
    FLactateScout->SetCOMPort(FComPort);
    // Whole tests are taken by default. SetValueMode switches to a single value.
    FValueMode = v_test;
    FinishCreate();
}

TFLactateScoutForm::~TFLactateScoutForm()
{
    // Stores the box's current choice for the next start. An entry with a negative number is a
    // typed or saved device path, so it is stored as Device. For example, an entry for
    // /dev/ttyUSB0 with number -1 saves Device "/dev/ttyUSB0" and Portindex 0. A found port
    // numbered 3 saves an empty Device and Portindex 3.
    TScoutSettings settings;
    if (cbPort->currentIndex() >= 0) {
        FComPort = cbPort->currentData(PortNumberRole).toInt();
        settings.Device = FComPort < 0 ? cbPort->currentData(PortDeviceRole).toString() : QString();
    }
    // qMax keeps the stored index at 0 or above, so the -1 of a device-path entry is never
    // written.
    settings.Portindex = qMax(0, FComPort);
    SaveScoutSettings(settings);
    // Closed first, so the log ends with the port's closing.
    FLactateScout->Close();
    SaveScoutLog(FLactateScout->Log());
}

// Builds the menu, a left column (link, test tree, analyser info) and a right column (test fields,
// step fields, chart), and connects the buttons, menu actions and tree.
void TFLactateScoutForm::createWidgets()
{
    auto *layout = new QVBoxLayout(this);
    MenuBar = Named(new QMenuBar(this), "MainMenu1");
    layout->setMenuBar(MenuBar);
    QMenu *file = Named(MenuBar->addMenu(QStringLiteral("Datei")), "Datei1");
    QAction *load = file->addAction(QStringLiteral("Laden"));
    load->setObjectName(QStringLiteral("Laden1"));
    QAction *save = file->addAction(QStringLiteral("Speichern"));
    save->setObjectName(QStringLiteral("Speichern1"));
    file->addSeparator();
    QAction *quit = file->addAction(QStringLiteral("Beenden"));
    quit->setObjectName(QStringLiteral("Beenden1"));
    connect(load, &QAction::triggered, this, &TFLactateScoutForm::LoadStore);
    connect(save, &QAction::triggered, this, &TFLactateScoutForm::SaveStore);
    // Beenden closes the window as Cancel does, through reject.
    connect(quit, &QAction::triggered, this, &QDialog::reject);

    auto *columns = new QHBoxLayout;
    // The columns layout takes all the spare height. The left and right columns share its width
    // 2:3.
    layout->addLayout(columns, 1);

    // Left: the link and the tree.
    auto *left = new QVBoxLayout;
    columns->addLayout(left, 2);
    btnConnect = Named(new QPushButton(QStringLiteral("Verbinden"), this), "Button2");
    btnDownload = Named(new QPushButton(QStringLiteral("Daten auslesen"), this), "Button1");
    // Download stays disabled until the analyser has sent its product info (productInfoComplete).
    btnDownload->setEnabled(false);
    TestTree = Named(new QTreeWidget(this), "TreeView1");
    TestTree->setHeaderHidden(true);
    TestTree->setIndentation(19);
    TestTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate draws each row from the PhaseRole and StatusRole data that DrawData and
    // ToggleMeasurement set.
    TestTree->setItemDelegate(new TScoutTreeDelegate(TestTree));
    TestTree->setMinimumWidth(300);
    // The filter lets a key release in the tree re-run nodeSelected (see eventFilter).
    TestTree->installEventFilter(this);
    lblVersion = caption(this, "Label1", QStringLiteral("Version"));
    lblSerialNumber = caption(this, "Label2", QStringLiteral("Nummer"));
    lblFreeMemory = caption(this, "Label3", QStringLiteral("Freier Speicher"));
    DeviceImage = Named(new QLabel(this), "Image1");
    DeviceImage->setPixmap(analyserPicture());
    cbPort = Named(new QComboBox(this), "ComboBox1");
    // A port the search does not find (another adapter name, a pseudo-terminal) can be typed.
    cbPort->setEditable(true);
    // Typed text is not added by the box itself. connectClicked passes it to SelectDevice, which
    // adds it as a device-path entry with number -1.
    cbPort->setInsertPolicy(QComboBox::NoInsert);
    cbPort->setToolTip(Translate(QStringLiteral("Anschluss wählen oder den Gerätepfad eintippen (z. B. /dev/ttyUSB0)"),
                                 QStringLiteral("LactateScoutForm_PortHint")));
    lblLinkState = Named(new QLabel(this), "lblLinkState");
    lblLinkState->setProperty("tag", 777);
    lblLinkState->setWordWrap(true);
    btnLog = Named(new QPushButton(QStringLiteral("Log"), this), "Button3");
    btnFindPorts = Named(new QPushButton(QStringLiteral("COM suchen"), this), "sBitBtn1");
    btnFindPorts->hide();
    left->addWidget(btnConnect);
    left->addWidget(btnDownload);
    left->addWidget(TestTree, 1);
    auto *info = new QHBoxLayout;
    auto *labels = new QVBoxLayout;
    labels->addWidget(lblVersion);
    labels->addWidget(lblSerialNumber);
    labels->addWidget(lblFreeMemory);
    labels->addWidget(cbPort);
    labels->addWidget(lblLinkState);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnLog);
    buttons->addWidget(btnFindPorts);
    labels->addLayout(buttons);
    info->addLayout(labels, 1);
    info->addWidget(DeviceImage, 0, Qt::AlignBottom);
    left->addLayout(info);

    // Right: the test, the measurement and the chart.
    auto *right = new QVBoxLayout;
    columns->addLayout(right, 3);
    TestGroup = Named(new QGroupBox(QStringLiteral("Test"), this), "GroupBox1");
    auto *testGrid = new QGridLayout(TestGroup);
    edTestTitle = Named(new QLineEdit(TestGroup), "Edit1");
    edTestTitle->installEventFilter(this);
    lblTestDate = valueField(TestGroup, "StaticText1");
    lblMeasurementCount = valueField(TestGroup, "StaticText2");
    // The lamp is lit green while the analyser reports a new value and is red otherwise (see
    // newValue).
    TestLamp = Named(new TLEDLabelTimer(TestGroup), "LEDLabelTimer2");
    TestLamp->SetLitColor(lcGreen);
    TestLamp->SetColor(lcRed);
    testGrid->addWidget(caption(TestGroup, "Label12", QStringLiteral("Titel")), 0, 0);
    testGrid->addWidget(edTestTitle, 0, 1, 1, 2);
    testGrid->addWidget(caption(TestGroup, "Label4", QStringLiteral("Datum/Uhrzeit")), 1, 0);
    testGrid->addWidget(lblTestDate, 1, 1);
    testGrid->addWidget(caption(TestGroup, "Label5", QStringLiteral("Stufenanzahl")), 2, 0);
    testGrid->addWidget(lblMeasurementCount, 2, 1);
    testGrid->addWidget(TestLamp, 2, 2);
    right->addWidget(TestGroup);

    StepGroup = Named(new QGroupBox(QStringLiteral("Stufe"), this), "GroupBox2");
    auto *stepGrid = new QGridLayout(StepGroup);
    lblStepDate = valueField(StepGroup, "StaticText3");
    lblPhase = valueField(StepGroup, "StaticText4");
    lblLactate = valueField(StepGroup, "StaticText5");
    lblTemperature = valueField(StepGroup, "StaticText6");
    lblStepLength = valueField(StepGroup, "StaticText7");
    lblState = valueField(StepGroup, "StaticText8");
    // Each row pairs a caption with its value field. The loop puts them in rows 0 to 5 of the step
    // grid.
    const struct
    {
        const char *Name;
        const char *Text;
        QLabel *Field;
    } rows[] = {
        {"Label6", "Datum/Uhrzeit", lblStepDate},  {"Label7", "Phase", lblPhase},
        {"Label8", "Laktat", lblLactate},          {"Label9", "Temperatur", lblTemperature},
        {"Label10", "Stufenlänge", lblStepLength}, {"Label11", "Status", lblState},
    };
    int r = 0;
    for (const auto &row : rows) {
        stepGrid->addWidget(caption(StepGroup, row.Name, QString::fromUtf8(row.Text)), r, 0);
        stepGrid->addWidget(row.Field, r, 1);
        ++r;
    }
    btnStepHelp = Named(new QPushButton(QStringLiteral("?"), StepGroup), "BitBtn4");
    btnStepHelp->setFixedWidth(28);
    // After the loop r is 6, so the help button sits in row 5 next to Status. Its click toggles
    // the selected measurement, as a double-click on it does.
    stepGrid->addWidget(btnStepHelp, r - 1, 2);
    stepGrid->setColumnStretch(1, 1);
    right->addWidget(StepGroup);

    ScoutChart = Named(new TChartView(this), "Chart1");
    ScoutChart->setMinimumSize(360, 220);
    QCPAxisRect *rect = ScoutChart->mainRect();
    QCPAxis *x = rect->axis(QCPAxis::atBottom);
    QCPAxis *y = rect->axis(QCPAxis::atLeft);
    // The x values are seconds summed from step lengths, shown as h:m:s. For example, 540 is shown
    // as 0:09:00.
    QSharedPointer<QCPAxisTickerTime> ticker(new QCPAxisTickerTime);
    ticker->setTimeFormat(QStringLiteral("%h:%m:%s"));
    x->setTicker(ticker);
    y->setLabel(QStringLiteral("Laktat"));
    MeasurementPoints = ScoutChart->addPointSeries(QStringLiteral("Series1"), QStringLiteral("Series1"), x, y);
    MeasurementPoints->setShape(QCPScatterStyle::ssCircle);
    MeasurementPoints->setSize(9);
    MeasurementPoints->setOutline(QPen(Qt::black, 1));
    MeasurementPoints->setConnectPen(QPen(QColor(60, 60, 60), 1.5));
    // A new top row holds the chart title. Cell (0,0) of the plot layout must stay this text
    // element, because clearTests, downloadClicked, showTest, LoadStore and the print button all
    // cast it back.
    ScoutChart->plotLayout()->insertRow(0);
    ScoutChart->plotLayout()->addElement(
        0, 0, new QCPTextElement(ScoutChart, QString(), QFont(QStringLiteral("Arial"), 9, QFont::Bold)));
    right->addWidget(ScoutChart, 1);
    btnPrint = Named(new QPushButton(QStringLiteral("Drucken"), this), "BitBtn1");
    right->addWidget(btnPrint, 0, Qt::AlignRight);

    auto *bottom = new QHBoxLayout;
    lblLeftOut = Named(new QLabel(this), "lblLeftOut");
    lblLeftOut->setProperty("tag", 777);
    lblLeftOut->setWordWrap(true);
    lblLeftOut->setStyleSheet(QStringLiteral("color: #a00000;"));
    lblLeftOut->hide();
    bottom->addWidget(lblLeftOut, 1);
    btnOK = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtn2");
    btnCancel = Named(new QPushButton(QStringLiteral("Abbrechen"), this), "BitBtn3");
    btnOK->setDefault(true);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);
    resize(900, 640);

    connect(btnConnect, &QPushButton::clicked, this, &TFLactateScoutForm::connectClicked);
    connect(btnDownload, &QPushButton::clicked, this, &TFLactateScoutForm::downloadClicked);
    connect(btnLog, &QPushButton::clicked, this, &TFLactateScoutForm::WriteLog);
    connect(btnFindPorts, &QPushButton::clicked, this, &TFLactateScoutForm::SearchPorts);
    connect(btnStepHelp, &QPushButton::clicked, this, &TFLactateScoutForm::ToggleMeasurement);
    // Printing uses the chart's current title text, which is the description of the shown test.
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        PrintDeviceChart(ScoutChart, this,
                         static_cast<QCPTextElement *>(ScoutChart->plotLayout()->element(0, 0))->text());
    });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(TestTree, &QTreeWidget::itemSelectionChanged, this, &TFLactateScoutForm::nodeSelected);
    // Only child items (measurements) have a parent, so a double-click on a test row does nothing.
    connect(TestTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *Item) {
        if (Item && Item->parent())
            ToggleMeasurement();
    });
}

// Rebuilds the port list. If the last entry was a device path (number below 0), it is kept and
// selected again.
void TFLactateScoutForm::fillPortBox(bool Search)
{
    QList<TScoutPort> ports;
    // The search reports into the progress window, with the percent capped at 99. 100 closes that
    // window, and that is left to closeProgress.
    if (Search) {
        bool cancelled = false;
        ScoutPortSearch(ports, [this, &cancelled](int Percent, const QString &Text) {
            FProgress->Progress(Text, cancelled, 1, qMin(Percent, 99));
        });
        closeProgress();
    } else {
        ScoutPortSearch(ports);
    }
    // SelectDevice always appends a device-path entry as the last item, so only the last item is
    // checked. An item without a number reads as 0, which counts as no device path.
    const QString explicitDevice =
        cbPort->count() > 0 ? cbPort->itemData(cbPort->count() - 1, PortDeviceRole).toString() : QString();
    const bool hadExplicit = cbPort->count() > 0 && cbPort->itemData(cbPort->count() - 1, PortNumberRole).toInt() < 0;
    cbPort->clear();
    // Simulation is always index 0 with number 0. connectClicked treats index 0 as the simulation.
    cbPort->addItem(Translate(QStringLiteral("Simulation"), QStringLiteral("LactateScoutForm_Simulation")));
    cbPort->setItemData(0, 0, PortNumberRole);
    for (const TScoutPort &port : ports) {
        cbPort->addItem(port.Caption);
        cbPort->setItemData(cbPort->count() - 1, port.Number, PortNumberRole);
        cbPort->setItemData(cbPort->count() - 1, port.Device, PortDeviceRole);
    }
    if (hadExplicit)
        SelectDevice(explicitDevice);
}

// Selects the entry whose device path matches, or appends one with number -1 and selects it.
void TFLactateScoutForm::SelectDevice(const QString &Device)
{
    // Starts at 1 to skip Simulation, which has no device path.
    for (int i = 1; i < cbPort->count(); ++i)
        if (cbPort->itemData(i, PortDeviceRole).toString() == Device) {
            cbPort->setCurrentIndex(i);
            return;
        }
    // A device the port list does not show (set in Settings_LScout.ini, a pseudo-terminal).
    cbPort->addItem(Device);
    cbPort->setItemData(cbPort->count() - 1, -1, PortNumberRole);
    cbPort->setItemData(cbPort->count() - 1, Device, PortDeviceRole);
    cbPort->setCurrentIndex(cbPort->count() - 1);
}

// OK depends on the mode (single value or whole test), so it is re-checked at once.
void TFLactateScoutForm::SetValueMode(TValueMode Mode)
{
    FValueMode = Mode;
    refreshOk();
}

// Brings the connect button, link text, translated captions and OK in line with the link before
// the window is seen.
void TFLactateScoutForm::FormShow()
{
    portStateChanged();
    // A closed link keeps a failure or unplug message, so the user still sees why. Any other
    // closed state is shown as idle.
    if (!FLactateScout->Active())
        showLinkState(FLinkState == ls_failed || FLinkState == ls_unplugged ? FLinkState : ls_idle);
    // The axis label and lamp captions are set here, so the translation is applied each time the
    // window is shown.
    ScoutChart->mainRect()
        ->axis(QCPAxis::atLeft)
        ->setLabel(Translate(QStringLiteral("Laktat"), QStringLiteral("LactateScoutForm_Lactate")));
    setWindowTitle(QStringLiteral("Lactate Scout Reader 2.1"));
    TestLamp->SetUnLitCaption(Translate(QStringLiteral("neuer Wert"), QStringLiteral("LactateScoutForm_NewValue")));
    TestLamp->SetLitCaption(Translate(QStringLiteral("neuer Wert"), QStringLiteral("LactateScoutForm_NewValue")));
    refreshOk();
}

// ---------------------------------------------------------------- the link

void TFLactateScoutForm::showLinkState(TLinkState State, const QString &Detail)
{
    // FLinkState is read again by connectClicked after Open and by FormShow. Detail fills %1 only
    // for ls_searching. Colours: amber while working, green when connected, red on failure.
    FLinkState = State;
    QString text;
    QString color = QStringLiteral("black");
    switch (State) {
    case ls_idle:
        text = Translate(QStringLiteral("Nicht verbunden. Anschluss wählen und „Verbinden“ drücken."),
                         QStringLiteral("LactateScoutForm_StateIdle"));
        break;
    case ls_searching:
        text = Translate(QStringLiteral("Suche das Analysegerät an %1 …"),
                         QStringLiteral("LactateScoutForm_StateSearching"))
                   .arg(Detail);
        color = QStringLiteral("#806000");
        break;
    case ls_connected:
        text = Translate(QStringLiteral("Verbunden. „Daten auslesen“ überträgt die Tests."),
                         QStringLiteral("LactateScoutForm_StateConnected"));
        color = QStringLiteral("#006000");
        break;
    case ls_downloading:
        text = Translate(QStringLiteral("Übertragung läuft …"), QStringLiteral("LactateScoutForm_StateDownloading"));
        color = QStringLiteral("#806000");
        break;
    case ls_failed:
        text = Translate(QStringLiteral("Keine Verbindung. Gerät einschalten, Kabel und Anschluss prüfen und erneut "
                                        "„Verbinden“ drücken."),
                         QStringLiteral("LactateScoutForm_StateFailed"));
        color = QStringLiteral("#a00000");
        break;
    case ls_unplugged:
        text = Translate(QStringLiteral("Verbindung abgerissen. Kabel prüfen und erneut „Verbinden“ drücken."),
                         QStringLiteral("LactateScoutForm_StateUnplugged"));
        color = QStringLiteral("#a00000");
        break;
    }
    lblLinkState->setText(text);
    lblLinkState->setStyleSheet(QStringLiteral("color: %1;").arg(color));
}

// Resets the three analyser fields to their bare captions, dropping the values of the last
// analyser.
void TFLactateScoutForm::clearAnalyserFields()
{
    lblVersion->setText(Translate(QStringLiteral("Version"), QStringLiteral("LactateScoutForm_Version")));
    lblSerialNumber->setText(Translate(QStringLiteral("Nummer"), QStringLiteral("LactateScoutForm_Number")));
    lblFreeMemory->setText(Translate(QStringLiteral("Freier Speicher"), QStringLiteral("LactateScoutForm_FreeMemory")));
}

// Empties the tree, chart title, points, value marks, test and step fields, then re-checks OK,
// which now has nothing selected.
void TFLactateScoutForm::clearTests()
{
    TestTree->clear();
    static_cast<QCPTextElement *>(ScoutChart->plotLayout()->element(0, 0))->setText(QString());
    MeasurementPoints->clear();
    ScoutChart->overlay()->clear();
    ScoutChart->replot();
    for (QLabel *field : {lblTestDate, lblMeasurementCount})
        field->clear();
    edTestTitle->clear();
    clearMeasurementFields();
    refreshOk();
}

void TFLactateScoutForm::connectClicked()
{
    // A typed device path that is no entry of the box becomes one.
    const QString typed = cbPort->currentText().trimmed();
    // Typed text that differs from the selected entry's caption is looked up as a device path, or
    // added as one.
    if (!typed.isEmpty() && (cbPort->currentIndex() < 0 || cbPort->itemText(cbPort->currentIndex()) != typed))
        SelectDevice(typed);
    // Index 0 runs the simulation. A selection of Simulation always takes the open branch below,
    // even while the link is active.
    const int index = cbPort->currentIndex();
    FLactateScout->SetSimulation(index == 0);
    btnDownload->setEnabled(false);
    // Opens when closed. When a real device is active, a click closes it instead.
    if (!FLactateScout->Active() || FLactateScout->Simulation()) {
        if (index < 0)
            return;
        FComPort = cbPort->itemData(index, PortNumberRole).toInt();
        // A negative number marks a device-path entry. The path is used with port 0. A found port
        // is opened by its number with the path cleared.
        if (FComPort < 0) {
            FLactateScout->SetCOMPort(0);
            FLactateScout->SetDevicePath(cbPort->itemData(index, PortDeviceRole).toString());
        } else {
            FLactateScout->SetDevicePath(QString());
            FLactateScout->SetCOMPort(FComPort);
        }
        // The analyser last connected is not the one asked now.
        clearAnalyserFields();
        showLinkState(ls_searching, cbPort->itemText(index));
        FLactateScout->Open();
        // Failure is shown only if the state is still ls_searching. A handler that already moved
        // it on (connected, or an error) keeps its state.
        if (!FLactateScout->Active() && FLinkState == ls_searching)
            showLinkState(ls_failed);
    } else {
        FLactateScout->Close();
        showLinkState(ls_idle);
    }
}

// The button text follows the link. Download is disabled when the link closes, and only
// productInfoComplete enables it again.
void TFLactateScoutForm::portStateChanged()
{
    const bool active = FLactateScout->Active();
    btnConnect->setText(active
                            ? Translate(QStringLiteral("Unterbrechen"), QStringLiteral("LactateScoutForm_Disconnect"))
                            : Translate(QStringLiteral("Verbinden"), QStringLiteral("LactateScoutForm_Connect")));
    if (!active)
        btnDownload->setEnabled(false);
}

// The analyser has named itself: its version and ID are shown, and download becomes possible.
void TFLactateScoutForm::productInfoComplete()
{
    lblVersion->setText(Translate(QStringLiteral("Version"), QStringLiteral("LactateScoutForm_Version")) +
                        QStringLiteral(": ") + FLactateScout->ProductVersion());
    lblSerialNumber->setText(Translate(QStringLiteral("Num"), QStringLiteral("LactateScoutForm_num")) +
                             QStringLiteral(": ") + FLactateScout->ProductID());
    btnDownload->setEnabled(true);
    showLinkState(ls_connected);
}

// Several errors before the timer fires lead to one dialog, because FErrorPending blocks further
// timers until showComError runs.
void TFLactateScoutForm::comError()
{
    // The link reports; the window shows, once the link's handler has returned.
    closeProgress();
    if (FErrorPending)
        return;
    FErrorPending = true;
    QTimer::singleShot(0, this, &TFLactateScoutForm::showComError);
}

// Chooses the message and the link state from whether the analyser had named itself and whether
// the link is still open.
void TFLactateScoutForm::showComError()
{
    FErrorPending = false;
    const QString noConnect = Translate(QStringLiteral("Verbindung ist nicht zustande gekommen !"),
                                        QStringLiteral("LactateScoutForm_NoConnect"));
    const QString detail = FLactateScout->ErrorText();
    // Before the analyser has named itself nothing was connected; later the detail says what broke.
    QString text = noConnect;
    // With no product ID, the detail is appended under "no connection". Once an ID is known, the
    // detail alone is shown.
    if (!detail.isEmpty())
        text = FLactateScout->ProductID().isEmpty() ? noConnect + QStringLiteral("\n") + detail : detail;
    // Three cases: no ID means nothing answered; an ID with a closed link means unplugged;
    // otherwise the link survived the error.
    if (FLactateScout->ProductID().isEmpty()) {
        // Nothing answered: the line is closed again, so the button offers "Verbinden".
        FLactateScout->Close();
        clearAnalyserFields();
        showLinkState(ls_failed);
    } else if (!FLactateScout->Active()) {
        // Unplugged: what was shown came from a device that is gone.
        clearAnalyserFields();
        clearTests();
        showLinkState(ls_unplugged);
    } else {
        showLinkState(ls_connected);
    }
    // Download is offered again only on an open link to an analyser that has named itself.
    btnDownload->setEnabled(FLactateScout->Active() && !FLactateScout->ProductID().isEmpty());
    Dialogs().MessageDlg(text + QStringLiteral("\n\n") + lblLinkState->text(), mtError, mbOK, QString());
}

// Clears the tree, chart and step fields before the transfer, because dataComplete rebuilds them
// from the new data.
void TFLactateScoutForm::downloadClicked()
{
    TestTree->clear();
    static_cast<QCPTextElement *>(ScoutChart->plotLayout()->element(0, 0))->setText(QString());
    MeasurementPoints->clear();
    ScoutChart->overlay()->clear();
    ScoutChart->replot();
    clearMeasurementFields();
    FProgress->SetTitle(Translate(QStringLiteral("Transfer"), QStringLiteral("LactateScoutForm_Transfer")));
    showLinkState(ls_downloading);
    // Each transfer starts uncancelled: the progress window forgets a cancel of the last one
    // only at 0 %, which a transfer's first report need not be.
    bool cancelled = false;
    FProgress->Progress(Translate(QStringLiteral("Transfer"), QStringLiteral("LactateScoutForm_Transfer")), cancelled,
                        1, 0);
    // Progress arrives through progress() and the end through dataComplete. An error goes through
    // comError.
    FLactateScout->ReadData();
}

// The percent is truncated, then capped at 99. For example, 99.7 reports 99, so the window stays
// open until dataComplete closes it.
void TFLactateScoutForm::progress(double Percent)
{
    bool cancelled = false;
    // 100 would close the window before the data are shown; the end closes it.
    FProgress->Progress(Translate(QStringLiteral("Transfer"), QStringLiteral("LactateScoutForm_Transfer")), cancelled,
                        1, qMin(std::trunc(Percent), 99.0));
    // A cancel in the progress window stops the read and closes the window.
    if (cancelled) {
        FLactateScout->CancelRead();
        closeProgress();
    }
}

// Reporting 100 closes the progress window. This is done only while the window is visible.
void TFLactateScoutForm::closeProgress()
{
    bool cancelled = false;
    if (FProgress->isVisible())
        FProgress->Progress(QString(), cancelled, 1, 100);
}

void TFLactateScoutForm::dataComplete()
{
    closeProgress();
    showLinkState(ls_connected);
    // The free memory has one decimal, for example "Free Mem: 37.5 %".
    lblFreeMemory->setText(Translate(QStringLiteral("Free Mem"), QStringLiteral("LactateScoutForm_FreeMem")) +
                           QStringLiteral(": ") + FloatToStrFixed(FLactateScout->PercentFree(), 1) +
                           QStringLiteral(" %"));
    DrawData();
}

// The lamp follows every report. Only a detected value asks, and only once until the question has
// run.
void TFLactateScoutForm::newValue(bool Detected)
{
    TestLamp->SetLit(Detected);
    // The question is deferred with a zero timer, so the dialog opens after the link's handler has
    // returned. FAskPending stops a second question queueing meanwhile.
    if (!Detected || FAskPending)
        return;
    FAskPending = true;
    QTimer::singleShot(0, this, &TFLactateScoutForm::askForNewData);
}

void TFLactateScoutForm::askForNewData()
{
    FAskPending = false;
    // Yes starts a full transfer again through downloadClicked, which clears what is shown first.
    if (Dialogs().MessageDlg(
            Translate(QStringLiteral("Es sind neue Daten im Lactate Scout aufgenommen worden. Erneut übertragen ?"),
                      QStringLiteral("LactateScoutForm_NewData")),
            mtConfirmation, mbYesNo, QString()) == mrYes)
        downloadClicked();
}

// ---------------------------------------------------------------- tree and fields

void TFLactateScoutForm::DrawData()
{
    // The blocker keeps clearing and refilling the tree from firing nodeSelected for a half-built
    // tree.
    const QSignalBlocker block(TestTree);
    TestTree->clear();
    for (int i = 0; i < FLactateScout->CountLactateTest(); ++i) {
        const TLactateScoutTest *test = FLactateScout->LactateScoutTest(i);
        auto *top = new QTreeWidgetItem(TestTree, {test->Description()});
        top->setData(0, TestIndexRole, i);
        top->setData(0, MeasurementIndexRole, -1);
        // Top items get measurement index -1 and phase -1. Children carry their test index,
        // measurement index, phase and status.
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
    TestTree->expandAll();
    // A title edit that is still open no longer writes into a test of the rebuilt list.
    TempTest = nullptr;
    refreshOk();
}

// The first selected item, or null if nothing is selected.
QTreeWidgetItem *TFLactateScoutForm::selectedNode() const
{
    const QList<QTreeWidgetItem *> selected = TestTree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Test and measurement items both carry TestIndexRole, so either one gives its test.
TLactateScoutTest *TFLactateScoutForm::SelectedTest() const
{
    const QTreeWidgetItem *node = selectedNode();
    return node ? FLactateScout->LactateScoutTest(node->data(0, TestIndexRole).toInt()) : nullptr;
}

// For a test row the index passed is -1.
TLactateScoutMeasurement *TFLactateScoutForm::SelectedMeasurement() const
{
    const QTreeWidgetItem *node = selectedNode();
    const TLactateScoutTest *test = SelectedTest();
    return node && test ? test->Measurement(node->data(0, MeasurementIndexRole).toInt()) : nullptr;
}

// Shows the selected test. Its step fields are filled for a measurement and cleared otherwise,
// then OK is re-checked.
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
    // A single value needs a measurement with a valid value; the import takes a whole test
    // without the values the analyser flagged or the user switched off.
    const TLactateScoutMeasurement *m = SelectedMeasurement();
    // In single mode, OK needs a selected measurement whose status is a value. In test mode, any
    // selected row with a test is enough. For example, a flagged measurement in single mode
    // disables OK, and the label names its status.
    const bool single = FValueMode == v_singlevalue;
    btnOK->setEnabled(single ? m && ScoutStatusIsValue(m->Status) : SelectedTest() != nullptr);
    QString why;
    if (single && m && !ScoutStatusIsValue(m->Status))
        why = Translate(QStringLiteral("Dieser Messwert wird nicht übernommen: %1. Ein Doppelklick schaltet ihn ein."),
                        QStringLiteral("LactateScoutForm_ValueFlagged"))
                  .arg(ScoutStatusText(m->Status));
    else if (!single && SelectedTest()) {
        const QStringList left = ScoutValuesLeftOut(*SelectedTest());
        if (!left.isEmpty())
            why = Translate(QStringLiteral("Nicht übernommen: %1. Ein Doppelklick auf einen Messwert schaltet ihn ein "
                                           "oder aus."),
                            QStringLiteral("LactateScoutForm_ValuesLeftOut"))
                      .arg(left.join(QLatin1String(", ")));
    }
    lblLeftOut->setText(why);
    lblLeftOut->setVisible(!why.isEmpty());
    btnOK->setToolTip(why);
}

// x is the running sum of step lengths over valid values only, because a flagged step is skipped
// before its length is added. For example, three 180-second steps with the second flagged are
// plotted at 180 and 360. Each point gets its phase colour and a two-decimal label.
void TFLactateScoutForm::showTest(const TLactateScoutTest *Test)
{
    lblTestDate->setText(ScoutDateTimeText(Test->DateTime()));
    lblMeasurementCount->setText(QString::number(Test->CountMeasurements()));
    edTestTitle->setText(Test->Title());
    static_cast<QCPTextElement *>(ScoutChart->plotLayout()->element(0, 0))->setText(Test->Description());
    MeasurementPoints->clear();
    ScoutChart->overlay()->clear();
    double x = 0;
    QCPAxis *xAxis = ScoutChart->mainRect()->axis(QCPAxis::atBottom);
    QCPAxis *yAxis = ScoutChart->mainRect()->axis(QCPAxis::atLeft);
    for (int j = 0; j < Test->CountMeasurements(); ++j) {
        const TLactateScoutMeasurement *m = Test->Measurement(j);
        if (!ScoutStatusIsValue(m->Status))
            continue;
        x += m->steplength;
        MeasurementPoints->add(x, m->value, ColorFromBGR(ScoutPhaseColor(m->Typ)), j);
        TDecoText mark;
        mark.At = TDecoPoint{TDecoCoord::At(xAxis, x), TDecoCoord::At(yAxis, m->value, -8)};
        mark.Text = FloatToStrFixed(m->value, 2);
        mark.Align = Qt::AlignHCenter | Qt::AlignBottom;
        mark.Background = QColor(255, 255, 225);
        ScoutChart->overlay()->addText(mark);
    }
    ScoutChart->setAxisScale(yAxis, TAxisScale{true, true, 0, 1, 16, 24});
    ScoutChart->setAxisScale(xAxis, TAxisScale{true, true, 0, 1, 16, 16});
    ScoutChart->adjustAxes();
    ScoutChart->replot();
}

// The value is kept in FSingleValue as well. clearMeasurementFields resets it to 0.
void TFLactateScoutForm::showMeasurement(const TLactateScoutMeasurement *Measurement)
{
    lblStepDate->setText(ScoutDateTimeText(Measurement->Date));
    lblPhase->setText(ScoutPhaseText(Measurement->Typ));
    lblLactate->setText(lactateText(Measurement->value));
    lblTemperature->setText(QString::number(Measurement->Temperatur) + QStringLiteral(" °C"));
    lblStepLength->setText(QString::number(Measurement->steplength) + QStringLiteral(" sec"));
    lblState->setText(ScoutStatusText(Measurement->Status));
    FSingleValue = Measurement->value;
}

void TFLactateScoutForm::clearMeasurementFields()
{
    for (QLabel *field : {lblStepDate, lblPhase, lblLactate, lblTemperature, lblStepLength, lblState})
        field->clear();
    // A test node offers no single value: OK must not hand on one shown before.
    FSingleValue = 0;
}

// Status 1 becomes 0 and any other status becomes 1. For example, a status of 3 becomes 1. The row
// text, delegate status, chart, fields and OK are then redrawn from the changed measurement.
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
    refreshOk();
}

// Writes the title into the test selected when the editor got focus, then refreshes each top row's
// text from its test.
void TFLactateScoutForm::titleEdited()
{
    if (TempTest)
        TempTest->SetTitle(edTestTitle->text());
    refreshTopNodes();
}

// Each top item looks up its test by index. An index that yields no test leaves its text as it is.
void TFLactateScoutForm::refreshTopNodes()
{
    for (int i = 0; i < TestTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = TestTree->topLevelItem(i);
        if (const TLactateScoutTest *test = FLactateScout->LactateScoutTest(top->data(0, TestIndexRole).toInt()))
            top->setText(0, test->Description());
    }
}

// FocusIn fixes the test the title edit belongs to, and FocusOut writes it. Events are always
// passed on to the base form.
bool TFLactateScoutForm::eventFilter(QObject *Object, QEvent *Event)
{
    if (Object == edTestTitle) {
        if (Event->type() == QEvent::FocusIn)
            TempTest = SelectedTest();
        else if (Event->type() == QEvent::FocusOut)
            titleEdited();
    } else if (Object == TestTree && Event->type() == QEvent::KeyRelease) {
        nodeSelected();
    }
    return TBaseForm::eventFilter(Object, Event);
}

// ---------------------------------------------------------------- files and ports

void TFLactateScoutForm::LoadStore()
{
    // The filter uses "|" as its separator between description and pattern.
    const QString name = Dialogs().OpenFileName(
        this, Translate(QStringLiteral("Laden"), QStringLiteral("LactateScoutForm_Load")), QString(),
        QStringLiteral("Lactate Datei (*.lst)|*.lst|Lactate Scout Tests (*.tst)|*.tst"));
    if (name.isEmpty())
        return;
    // The tree is rebuilt by DrawData even when loading fails, and the error is shown first.
    TestTree->clear();
    static_cast<QCPTextElement *>(ScoutChart->plotLayout()->element(0, 0))->setText(QString());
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
    // A name without a suffix gets ".tst": "run1" becomes "run1.tst", while "run1.txt" is kept as
    // it is.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".tst");
    QString error;
    if (!FLactateScout->Save(name, &error))
        Dialogs().MessageDlg(error, mtError, mbOK, QString());
}

// Saves the link log, then opens the log file. A save error is shown and nothing is opened.
void TFLactateScoutForm::WriteLog()
{
    QString error;
    if (!SaveScoutLog(FLactateScout->Log(), &error)) {
        Dialogs().MessageDlg(error, mtError, mbOK, QString());
        return;
    }
    OpenWithDesktopOrSay(ScoutLogFile());
}

// Closes a real link before probing the ports. The simulation is left as it is.
void TFLactateScoutForm::SearchPorts()
{
    if (FLactateScout->Active() && !FLactateScout->Simulation())
        FLactateScout->Close();
    btnDownload->setEnabled(false);
    fillPortBox(true);
    // Re-selects the port in use by its number. A device-path entry is re-selected inside
    // fillPortBox, and its -1 also matches here.
    const int index = cbPort->findData(FComPort, PortNumberRole);
    if (index >= 0)
        cbPort->setCurrentIndex(index);
}
