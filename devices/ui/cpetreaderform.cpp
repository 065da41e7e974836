// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/ui/cpetreaderform.h"

#include "charts/chartview.h"
#include "devices/ui/chartprinting.h"
#include "devices/ui/cpettablemodel.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "frame/ui/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QTableView *tableView(QWidget *Parent, const char *Name, TCpetTableModel *Model)
{
    // Every table is read-only, has rows 20 pixels high, no row header and columns 64 pixels wide
    // by default.
    auto *view = Named(new QTableView(Parent), Name);
    view->setModel(Model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setDefaultSectionSize(20);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setDefaultSectionSize(64);
    return view;
}

// Only spaces are removed, so "Last (W)" and "Last(W)" compare as equal.
QString withoutBlanks(QString Text)
{
    Text.remove(QLatin1Char(' '));
    return Text;
}
} // namespace

TFViaSysReaderMain::TFViaSysReaderMain(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("FViaSysReaderMain"));
    setWindowTitle(QStringLiteral("ViaSys Reader 1.0"));
    createPages();
    resize(1000, 640);
    FinishCreate();
}

void TFViaSysReaderMain::createPages()
{
    auto *layout = new QVBoxLayout(this);
    Pages = Named(new QTabWidget(this), "PageControl1");
    layout->addWidget(Pages, 1);

    auto *testData = Named(new QWidget, "TabSheet1");
    auto *form = new QFormLayout(testData);
    lblAthlete = Named(new QLabel(testData), "lblAthlete");
    lblErgometer = Named(new QLabel(testData), "lblErgometer");
    lblStepCount = Named(new QLabel(testData), "lblStepCount");
    lblLoadUnit = Named(new QLabel(testData), "lblLoadUnit");
    for (QLabel *value : {lblAthlete, lblErgometer, lblStepCount, lblLoadUnit})
        value->setProperty("tag", 777); // the file's own texts
    edStartLoad = Named(new QLineEdit(testData), "edStartLoad");
    edIncrement = Named(new QLineEdit(testData), "edIncrement");
    // Start load and increment are hidden, but fillPages still writes the file's values into them.
    edStartLoad->hide();
    edIncrement->hide();
    form->addRow(Named(new QLabel(QStringLiteral("Sportler"), testData), "Label1"), lblAthlete);
    form->addRow(Named(new QLabel(QStringLiteral("Ergometer"), testData), "Label2"), lblErgometer);
    form->addRow(Named(new QLabel(QStringLiteral("Stufenanzahl"), testData), "Label3"), lblStepCount);
    form->addRow(Named(new QLabel(QStringLiteral("Lasteinheit"), testData), "Label4"), lblLoadUnit);
    Pages->addTab(testData, QStringLiteral("Testdaten"));

    FValues = new TCpetTableModel(this);
    auto *values = Named(new QWidget, "TabSheet2");
    auto *valuesLayout = new QVBoxLayout(values);
    ValueGrid = tableView(values, "ValueGrid", FValues);
    valuesLayout->addWidget(ValueGrid);
    Pages->addTab(values, QStringLiteral("Werte"));

    FSteps = new TCpetTableModel(this);
    auto *steps = Named(new QWidget, "TabSheet3");
    auto *stepsLayout = new QHBoxLayout(steps);
    StepTable = tableView(steps, "StringGrid2", FSteps);
    StepChecks = Named(new QListWidget(steps), "CheckListBox1");
    StepChecks->setMaximumWidth(180);
    stepsLayout->addWidget(StepTable, 1);
    stepsLayout->addWidget(StepChecks);
    // Checking a title refills the step table, which shows every column.
    connect(StepChecks, &QListWidget::itemChanged, this, [this] { FSteps->SetTable(&FReader.StepGrid); });
    Pages->addTab(steps, QStringLiteral("Stufenwerte"));

    auto *chartPage = Named(new QWidget, "TabSheet4");
    auto *chartLayout = new QVBoxLayout(chartPage);
    auto *boxes = new QHBoxLayout;
    cbLeftAxis = Named(new QComboBox(chartPage), "ComboBox1");
    cbRightAxis = Named(new QComboBox(chartPage), "ComboBox2");
    cbAreaBelow = Named(new QComboBox(chartPage), "ComboBox3");
    cbEqualScale = Named(new QCheckBox(QStringLiteral("Achsen gleich skalieren"), chartPage), "CheckBox1");
    btnPrint = Named(new QPushButton(QStringLiteral("Drucken"), chartPage), "btnPrint");
    for (QComboBox *box : {cbLeftAxis, cbRightAxis, cbAreaBelow}) {
        box->setMinimumWidth(140);
        boxes->addWidget(box);
        // The blocker keeps the unchecking from calling equalScale through toggled.
        // equalScale(false) then runs exactly once, before the chart is drawn with the new series.
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            const QSignalBlocker block(cbEqualScale);
            cbEqualScale->setChecked(false);
            equalScale(false);
            DrawChart();
        });
    }
    boxes->addWidget(cbEqualScale);
    boxes->addStretch(1);
    boxes->addWidget(btnPrint);
    chartLayout->addLayout(boxes);
    TimeChart = Named(new TChartView(chartPage), "Chart1");
    QCPAxisRect *rect = TimeChart->mainRect();
    FTime = rect->axis(QCPAxis::atBottom);
    FLeft = rect->axis(QCPAxis::atLeft);
    FRight = rect->axis(QCPAxis::atRight);
    FRight->setVisible(true);
    FLower = TimeChart->addLowerAxis(0.74, 0.76);
    // One time ticker is shared by the bottom axis and the visible key axis. Keys are seconds from
    // RowSeconds, so 600 shows as 0:10:00.
    QSharedPointer<QCPAxisTickerTime> ticker(new QCPAxisTickerTime);
    ticker->setTimeFormat(QStringLiteral("%h:%m:%s"));
    FTime->setTicker(ticker);
    TimeChart->visibleKeyAxis(FTime)->setTicker(ticker);
    const QColor colors[3] = {QColor(0, 0, 200), QColor(200, 0, 0), QColor(192, 192, 192)};
    const char *ids[3] = {"Series1", "Series2", "Series3"};
    QCPAxis *axes[3] = {FLeft, FRight, FLower};
    // Series i shows the selection of the i-th box in DrawChart: the left axis in blue, the right
    // axis in red, and a grey filled area on the lower axis.
    for (int i = 0; i < 3; ++i) {
        FSeries[i] =
            TimeChart->addGraphSeries(QString::fromLatin1(ids[i]), QString::fromLatin1(ids[i]), FTime, axes[i]);
        FSeries[i]->setPen(QPen(colors[i], i == 2 ? 1 : 1.5));
        if (i == 2)
            FSeries[i]->setBrush(QColor(192, 192, 192));
    }
    // The AT line stands at a fixed time on the time axis in seconds. Loading a file does not move
    // it.
    ATLine = TimeChart->addVerticalLine(QStringLiteral("AT"), FTime);
    ATLine->setPen(QPen(QColor(0, 0, 128), 2));
    ATLine->setValue(600); // 10 minutes
    chartLayout->addWidget(TimeChart, 1);
    Pages->addTab(chartPage, QStringLiteral("Zeitgrafik"));
    connect(cbEqualScale, &QCheckBox::toggled, this, &TFViaSysReaderMain::equalScale);
    // The printed title is the athlete label's text, which is empty until a file has been read.
    connect(btnPrint, &QPushButton::clicked, this, [this] { PrintDeviceChart(TimeChart, this, lblAthlete->text()); });

    auto *buttons = new QHBoxLayout;
    btnLoad = Named(new QPushButton(QStringLiteral("Datei laden"), this), "btnLoad");
    btnOK = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtn1");
    btnCancel = Named(new QPushButton(QStringLiteral("Abbrechen"), this), "BitBtn2");
    buttons->addWidget(btnLoad);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnLoad, &QPushButton::clicked, this, &TFViaSysReaderMain::loadClicked);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFViaSysReaderMain::FormShow()
{
    // OK can only be pressed after a successful import.
    btnOK->setEnabled(FFilled);
}

void TFViaSysReaderMain::SetFilename(const QString &Filename)
{
    FReader.SetFilename(Filename);
    setWindowTitle(Filename.isEmpty() ? QStringLiteral("ViaSys Reader 1.0") : QDir::toNativeSeparators(Filename));
}

bool TFViaSysReaderMain::DoImport()
{
    // FFilled is set before fillPages, because fillPages and the functions it calls read it. After
    // a failed import they clear the pages.
    FFilled = FReader.DoImport();
    fillPages();
    btnOK->setEnabled(FFilled);
    return FFilled;
}

bool TFViaSysReaderMain::LoadFile(const QString &FileName)
{
    SetFilename(FileName);
    if (DoImport())
        return true;
    // A failed import shows the reader's last error and leaves the pages empty.
    Dialogs().MessageDlg(FReader.LastError(), mtError, mbOK, QString());
    return false;
}

void TFViaSysReaderMain::loadClicked()
{
    const QString name =
        Dialogs().OpenFileName(this, Translate(QStringLiteral("Datei laden"), QStringLiteral("ViaSysImport_LoadFile")),
                               QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                               Translate(QStringLiteral("ViaSys Textdokument"), QStringLiteral("ViaSysImport_Filter")) +
                                   QStringLiteral(" (*.txt)|*.txt"));
    // An empty name (no file chosen) loads nothing and leaves the current pages as they are.
    if (!name.isEmpty())
        LoadFile(name);
}

void TFViaSysReaderMain::fillPages()
{
    // A file that could not be read shows nothing of itself.
    const bool ok = FFilled;
    const TTestdaten &t = FReader.Testdaten;
    lblAthlete->setText(ok ? FReader.AthleteCaption() : QString());
    lblErgometer->setText(ok ? t.Ergometer : QString());
    lblStepCount->setText(ok ? QString::number(t.StepCount) : QString());
    lblLoadUnit->setText(!ok ? QString() : t.Laufen ? QStringLiteral("km/h") : QStringLiteral("Watt"));
    edStartLoad->setText(FloatToStr(t.StartLoad));
    edIncrement->setText(FloatToStr(t.Inkrement));
    // The value table gets a row colour from the reader. Without data both models get a null
    // table.
    FValues->SetTable(ok ? &FReader.ValueGrid : nullptr, [this](int Row) { return FReader.ValueRowColor(Row); });
    FSteps->SetTable(ok ? &FReader.StepGrid : nullptr);
    // Titles with units are wider than the numbers under them; none is cut.
    ValueGrid->resizeColumnsToContents();
    StepTable->resizeColumnsToContents();
    {
        // Blocked so that clearing and adding the items does not rebuild the step table once for
        // each item.
        const QSignalBlocker block(StepChecks);
        StepChecks->clear();
        // One checkable item for each column from 1 up to, but not including, PauseColumn, titled
        // by row 0 of the value grid. Every item starts checked.
        for (int c = 1; ok && c < TCpetReader::PauseColumn; ++c) {
            auto *item = new QListWidgetItem(FReader.ValueGrid.Cell(c, 0), StepChecks);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    }
    fillBoxes();
    QCPTextElement *title = nullptr;
    // The first fill finds only the plot row and inserts a title row at 0. Later fills find the
    // title element at (0, 0) and reuse it.
    if (TimeChart->plotLayout()->rowCount() > 1)
        title = qobject_cast<QCPTextElement *>(TimeChart->plotLayout()->element(0, 0));
    if (!title) {
        TimeChart->plotLayout()->insertRow(0);
        title = new QCPTextElement(TimeChart, QString(), QFont(QStringLiteral("Arial"), 9, QFont::Bold));
        TimeChart->plotLayout()->addElement(0, 0, title);
    }
    // For example, "Name, Vorname" on the first line and the test date on the second.
    title->setText(ok ? FReader.Stammdaten.Name + QStringLiteral(", ") + FReader.Stammdaten.Vorname +
                            QLatin1Char('\n') + t.Datum
                      : QString());
    DrawChart();
}

void TFViaSysReaderMain::fillBoxes()
{
    const QString none = Translate(QStringLiteral("kein"), QStringLiteral("ViaSysImport_None"));
    // Entry i of each box is value column i, and entry 0 ("kein") means no series. That is why
    // DrawChart uses currentIndex directly as the column.
    QStringList titles{none};
    for (int c = 1; FFilled && c < TCpetReader::PauseColumn; ++c)
        titles << FReader.ValueGrid.Cell(c, 0);
    QComboBox *boxes[3] = {cbLeftAxis, cbRightAxis, cbAreaBelow};
    for (QComboBox *box : boxes) {
        const QSignalBlocker block(box);
        const QString previous = box->currentText();
        box->clear();
        box->addItems(titles);
        // The earlier choice is kept by its title. A title the new file lacks, or no earlier
        // choice, leaves the box without a selection (-1).
        box->setCurrentIndex(previous.isEmpty() ? -1 : box->findText(previous));
    }
    // The load below the other two, when nothing was chosen before; titles are compared
    // without their blanks, as the export writes them in either way.
    if (cbAreaBelow->currentIndex() < 0 && FFilled) {
        const QString load = withoutBlanks(FReader.ValueGrid.Cell(FReader.LoadColumn(), 0));
        for (int i = 1; i < cbAreaBelow->count(); ++i)
            if (withoutBlanks(cbAreaBelow->itemText(i)) == load) {
                // Blocked because fillPages draws the chart once, after fillBoxes has returned.
                const QSignalBlocker block(cbAreaBelow);
                cbAreaBelow->setCurrentIndex(i);
                break;
            }
    }
}

void TFViaSysReaderMain::DrawChart()
{
    QComboBox *boxes[3] = {cbLeftAxis, cbRightAxis, cbAreaBelow};
    // Row 0 holds the titles, so the data are rows 1 to CountRawValues().
    const int rows = FFilled ? FReader.CountRawValues() : 0;
    for (int i = 0; i < 3; ++i) {
        // The first entries are "kein" and the time: neither is a series.
        const int column = boxes[i]->currentIndex();
        QVector<double> keys, values;
        if (column >= 2) {
            keys.reserve(rows);
            values.reserve(rows);
            for (int r = 1; r <= rows; ++r) {
                double v = 0;
                // Cells that are not numbers give no point at all, instead of a 0.
                if (!TryStrToFloat(FReader.ValueGrid.Cell(column, r), v))
                    continue;
                keys << FReader.RowSeconds(r);
                values << v;
            }
        }
        // The keys are passed as already sorted, so RowSeconds must not fall as the row number
        // grows.
        FSeries[i]->setData(keys, values, true);
        FSeries[i]->setVisible(column >= 2);
        QCPAxis *axis = FSeries[i]->valueAxis();
        axis->setLabel(column >= 2 ? boxes[i]->currentText() : QString());
    }
    // With equal scale checked, the axes keep the ranges equalScale gave them.
    if (!cbEqualScale->isChecked())
        TimeChart->adjustAxes();
    TimeChart->replot(QCustomPlot::rpQueuedReplot);
}

void TFViaSysReaderMain::equalScale(bool Checked)
{
    // Both axes are fitted to their data first, so equal scale starts from the current series.
    // Unchecking fits each axis to its own series again.
    TimeChart->adjustAxes();
    TimeChart->equalScale(FLeft, FRight, Checked);
    if (!Checked)
        TimeChart->adjustAxes();
    TimeChart->replot(QCustomPlot::rpQueuedReplot);
}
