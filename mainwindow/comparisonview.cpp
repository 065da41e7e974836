// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/comparisonview.h"

#include "charts/chartview.h"
#include "diagrams/diagram_comparison.h"
#include "diagrams/diagram_style.h"
#include "evaluation/comparisontable.h"
#include "frame/translate.h"
#include "frame/ui/named.h"
#include "mainwindow/diagrams.h"
#include "mainwindow/fmain.h"
#include "mainwindow/tablegrid.h"
#include "model/test.h"
#include "model/unitcaptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Diagram;

namespace {

// The panel height with the three option check boxes shown, and the height with only the top row.
constexpr int PanelHeightWithOptions = 137;
constexpr int PanelHeight = 42;
constexpr int GridColumnWidth = 150;

} // namespace

// Order matters here. The chart and FDiagram come first because LendPopup and the legend
// connection need the chart. buildPanel must run before InitLangComponents, which fills the
// threshold combo that buildPanel creates.
TComparisonView::TComparisonView(TFMain &Main, QWidget *ChartSheet, TTableGrid *Grid)
    : QObject(&Main), FMain(Main), FGrid(Grid)
{
    // The chart takes the place the window keeps for it, framed in orange.
    ChartSheet->setObjectName(QStringLiteral("QuerChartSheet"));
    // Without WA_StyledBackground a plain QWidget does not paint the background and border set by
    // its style sheet.
    ChartSheet->setAttribute(Qt::WA_StyledBackground);
    ChartSheet->setStyleSheet(
        QStringLiteral("QWidget#QuerChartSheet { background: white; border: 3px solid #ff8000; }"));
    auto *sheetLayout = qobject_cast<QVBoxLayout *>(ChartSheet->layout());
    if (!sheetLayout)
        sheetLayout = new QVBoxLayout(ChartSheet);
    // The 3 px margins match the 3 px border, so the chart does not cover the frame.
    sheetLayout->setContentsMargins(3, 3, 3, 3);
    FChart = new TChartView(ChartSheet);
    FDiagram = std::make_unique<TComparisonDiagram>(FChart);
    sheetLayout->addWidget(FChart, 1);
    // The mouse event is dropped; legendClicked needs only the legend item.
    connect(FChart, &QCustomPlot::legendClick, this,
            [this](QCPLegend *Legend, QCPAbstractLegendItem *Item, QMouseEvent *) { legendClicked(Legend, Item); });

    // Diagrams() can be null. The chart then gets no borrowed popup.
    if (Main.Diagrams())
        Main.Diagrams()->LendPopup(FChart);

    // Only one row can be selected at a time. The popup's "remove" entry works on that single
    // current row.
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setFocusPolicy(Qt::ClickFocus);
    FGrid->horizontalHeader()->setDefaultSectionSize(GridColumnWidth);
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid, &QWidget::customContextMenuRequested, this, &TComparisonView::popupRequested);

    QWidget *page = ChartSheet->parentWidget();
    buildPanel(page);
    buildPopup();
    InitLangComponents();

    // The page is shown and then refreshed each time it becomes the current tab, so the comparison
    // is computed only when it is looked at.
    Main.MainPages()->setTabVisible(PageIndex, true);
    connect(Main.MainPages(), &QTabWidget::currentChanged, this, [this](int Index) {
        if (Index == PageIndex)
            Refresh();
    });
    // Changes in the session refresh the page only while it is showing, through RefreshIfShowing.
    TChangeNotifier &changes = Main.Session().Notifier();
    connect(&changes, &TChangeNotifier::ActiveTestShown, this, &TComparisonView::RefreshIfShowing);
    connect(&changes, &TChangeNotifier::TestFilesChanged, this, &TComparisonView::RefreshIfShowing);
}

TComparisonView::~TComparisonView() = default;

QCPAxis *TComparisonView::LactateAxis() const
{
    return FDiagram->LactateAxis();
}

QCPAxis *TComparisonView::HeartRateAxis() const
{
    return FDiagram->HeartRateAxis();
}

const QList<QCPAxis *> &TComparisonView::LoadAxes() const
{
    return FDiagram->LoadAxes();
}

TComparisonChartChoice TComparisonView::Choice() const
{
    TComparisonChartChoice choice;
    // Combo index 1 is IAS and 2 is IANS. Index 0 ("Keine") and -1 (an empty combo) both give
    // cm_None.
    const int mark = sQuerSchwellenBox->currentIndex();
    choice.Mark = mark == 1 ? cm_IAS : mark == 2 ? cm_IANS : cm_None;
    choice.Band = cbShowTransition->isChecked();
    choice.Points = cbShowPoint->isChecked();
    // VerboseLegend follows cbShortLegend, whose caption is "ausführliche Legende". legendClicked
    // uses the same box.
    choice.VerboseLegend = cbShortLegend->isChecked();
    return choice;
}

void TComparisonView::buildPanel(QWidget *Page)
{
    OptionsPanel = Named(new QFrame(Page), "sPanel5");
    // The panel starts collapsed; showOptions below sets the matching visibility.
    OptionsPanel->setFixedHeight(PanelHeight);
    auto *grid = new QGridLayout(OptionsPanel);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(8);
    cbShowOptions = Named(new QCheckBox(QStringLiteral("Optionen anzeigen"), OptionsPanel), "sCheckBox7");
    auto *label = Named(new QLabel(QStringLiteral("anzuzeigende Schwelle"), OptionsPanel), "sLabel7");
    sQuerSchwellenBox = Named(new QComboBox(OptionsPanel), "sQuerSchwellenBox");
    sQuerSchwellenBox->setMinimumWidth(110);
    btnPrint = Named(new QPushButton(QStringLiteral("Drucken"), OptionsPanel), "sBitBtn6");
    btnPrint->setIcon(OptionsPanel->style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnPrint->setAutoDefault(false);
    btnPrint->hide(); // shown once there is a print function
    cbShowTransition = Named(new QCheckBox(QStringLiteral("Übergangsbereich anzeigen"), OptionsPanel), "sCheckBox4");
    cbShortLegend = Named(new QCheckBox(QStringLiteral("ausführliche Legende"), OptionsPanel), "cbShortLegend");
    cbShowPoint = Named(new QCheckBox(QStringLiteral("Messpunkte zeigen"), OptionsPanel), "cbShowPoint");

    auto *top = new QHBoxLayout;
    top->addWidget(cbShowOptions);
    top->addSpacing(24);
    top->addWidget(label);
    top->addWidget(sQuerSchwellenBox);
    top->addStretch(1);
    top->addWidget(btnPrint);
    grid->addLayout(top, 0, 0, 1, 3);
    grid->addWidget(cbShowTransition, 1, 0);
    grid->addWidget(cbShortLegend, 2, 0);
    grid->addWidget(cbShowPoint, 3, 0);
    // Row 4 and column 2 take the spare room, which keeps the controls packed at the top left.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(2, 1);

    Notice = Named(new QLabel(Page), "lblQuerNotice");
    Notice->setProperty("tag", 777); // names of tests and files
    Notice->setWordWrap(true);
    Notice->setStyleSheet(
        QStringLiteral("QLabel { background: #fff3bf; border: 1px solid #e0c050; padding: 4px 8px; color: black; }"));
    Notice->hide();
    if (auto *layout = qobject_cast<QVBoxLayout *>(Page->layout())) {
        // The option panel and then the notice go right after the first item of the page layout.
        // This happens only when the page has a QVBoxLayout.
        layout->insertWidget(1, OptionsPanel);
        layout->insertWidget(2, Notice);
    }

    // The options take room only while they are shown.
    const auto showOptions = [this](bool Checked) {
        // A checked box gives 137 px with the three options shown. An unchecked box gives 42 px
        // with them hidden.
        OptionsPanel->setFixedHeight(Checked ? PanelHeightWithOptions : PanelHeight);
        for (QWidget *option : {static_cast<QWidget *>(cbShowTransition), static_cast<QWidget *>(cbShortLegend),
                                static_cast<QWidget *>(cbShowPoint)})
            option->setVisible(Checked);
    };
    // Applied once before the connection, so the panel starts in its collapsed state.
    showOptions(false);
    connect(cbShowOptions, &QCheckBox::toggled, this, showOptions);
    // The band and the threshold marks redraw only their own part and then replot. The legend and
    // point options rebuild the whole diagram through DrawQuerschnitt.
    connect(cbShowTransition, &QCheckBox::toggled, this, [this] {
        drawBand();
        FChart->replot();
    });
    connect(cbShortLegend, &QCheckBox::toggled, this, &TComparisonView::DrawQuerschnitt);
    connect(cbShowPoint, &QCheckBox::toggled, this, &TComparisonView::DrawQuerschnitt);
    connect(sQuerSchwellenBox, &QComboBox::currentIndexChanged, this, [this] {
        drawThresholdMarks();
        FChart->replot();
    });
    connect(btnPrint, &QPushButton::clicked, this, &TComparisonView::PrintComparison);
}

void TComparisonView::buildPopup()
{
    GridPopup = new QMenu(FGrid);
    GridPopup->setObjectName(QStringLiteral("PopupMenu4"));
    QAction *add =
        GridPopup->addAction(Translate(QStringLiteral("einen Test hinzufügen"), QStringLiteral("FMain_Hinzufgen1")));
    add->setObjectName(QStringLiteral("Hinzufgen1"));
    QAction *remove =
        GridPopup->addAction(Translate(QStringLiteral("diesen Test herausnehmen"), QStringLiteral("FMain_estlschen1")));
    remove->setObjectName(QStringLiteral("estlschen1"));
    connect(add, &QAction::triggered, &FMain, &TFMain::OpenTests);
    connect(remove, &QAction::triggered, this, &TComparisonView::removeSelectedTest);
    // "Remove" is enabled only on a data row. Row 0 is the header row.
    connect(GridPopup, &QMenu::aboutToShow, this, [this, remove] { remove->setEnabled(FGrid->currentRow() >= 1); });
}

void TComparisonView::InitLangComponents()
{
    // The blocker keeps the refill from emitting currentIndexChanged, which would redraw the
    // marks.
    const QSignalBlocker block(sQuerSchwellenBox);
    // On the first fill the index is -1; max makes it 0, so "Keine" is selected.
    const int index = std::max(0, sQuerSchwellenBox->currentIndex());
    sQuerSchwellenBox->clear();
    sQuerSchwellenBox->addItems({Translate(QStringLiteral("Keine"), QStringLiteral("FMain_None")),
                                 Translate(QStringLiteral("IAS"), QStringLiteral("General_IAS")),
                                 Translate(QStringLiteral("IANS"), QStringLiteral("General_IANS"))});
    sQuerSchwellenBox->setCurrentIndex(index);
}

void TComparisonView::SetPrintComparison(std::function<void()> Print)
{
    FPrint = std::move(Print);
    // The button is visible exactly when a print function is set. An empty std::function hides it
    // again.
    btnPrint->setVisible(bool(FPrint));
}

void TComparisonView::PrintComparison()
{
    if (FPrint)
        FPrint();
}

// ---------------------------------------------------------------- filling

void TComparisonView::compute()
{
    std::vector<TTest *> tests;
    const TTests &list = FMain.Session().Tests();
    // FRowTests is rebuilt in the same order as the tests handed to the comparison. Grid row r (r
    // ≥ 1) then maps to FRowTests[r - 1].
    FRowTests.clear();
    for (int i : FMain.Session().ComparedTests()) {
        FRowTests.push_back(i);
        tests.push_back(list.Items(i));
    }
    FComparison = EvaluateAndCompare(tests);
    showNotice();
}

void TComparisonView::showNotice()
{
    const TTestSession &session = FMain.Session();
    // Each test reads "ComparisonName (file name)", and the tests are joined with "; ".
    const auto names = [&](const QList<int> &Tests) {
        QStringList result;
        for (int i : Tests) {
            const TTest &test = *session.Tests().Items(i);
            result << QStringLiteral("%1 (%2)").arg(ComparisonName(test), QFileInfo(test.Filename()).fileName());
        }
        return result.join(QStringLiteral("; "));
    };
    QStringList lines;
    const QList<int> gone = session.GoneFromDisk();
    if (!gone.isEmpty())
        lines << Translate(QStringLiteral("Nicht mehr im Vergleich, an anderer Stelle gelöscht oder verschoben: %1"),
                           QStringLiteral("FMain_ComparisonGone"))
                     .arg(names(gone));
    const QList<int> kept = session.ChangedElsewhere();
    if (!kept.isEmpty())
        lines << Translate(QStringLiteral("An anderer Stelle gespeichert, hier mit den ungespeicherten Änderungen "
                                          "gezeigt: %1"),
                           QStringLiteral("FMain_ComparisonKept"))
                     .arg(names(kept));
    // The window's disk errors follow the two session lines. Each gets a line of its own in the
    // notice.
    lines += FMain.DiskErrors();
    Notice->setText(lines.join(QLatin1Char('\n')));
    // When there is nothing to report, the notice is hidden and takes no room.
    Notice->setVisible(!lines.isEmpty());
}

void TComparisonView::Refresh()
{
    // compute must come first, because both the grid and the chart read FComparison.
    compute();
    ShowQuerschnitt();
    DrawQuerschnitt();
}

void TComparisonView::RefreshIfShowing()
{
    // Both checks are needed: the page can be the current index while the tab widget itself is not
    // visible.
    if (FMain.MainPages()->currentIndex() == PageIndex && FMain.MainPages()->isVisible())
        Refresh();
}

void TComparisonView::HeaderQuer(quint32)
{
    // The header texts come from the table of an empty comparison, so no values are needed. There
    // are rows + 1 rows in all, with row 0 as the header.
    const TComparison empty;
    const TGridTable header = ComparisonTable(empty);
    FGrid->setColumnCount(header.Cols);
    FGrid->setRowCount(int(FComparison.Rows.size()) + 1);
    for (int c = 0; c < header.Cols; ++c) {
        QTableWidgetItem *it = FGrid->item(0, c);
        // Header items are created once with only ItemIsEnabled, so they cannot be selected. Later
        // calls only change their text.
        if (!it) {
            it = new QTableWidgetItem;
            it->setFlags(Qt::ItemIsEnabled);
            FGrid->setItem(0, c, it);
        }
        it->setText(header.Text(c, 0));
    }
}

void TComparisonView::ShowQuerschnitt()
{
    FGrid->clearContents();
    HeaderQuer(0);
    FGrid->ShowTable(ComparisonTable(FComparison));
    FGrid->resizeColumnsToContents();
    // After ShowTable, row 0 stays enabled but not selectable. Data rows can be selected, so the
    // popup can act on them.
    for (int r = 0; r < FGrid->rowCount(); ++r)
        for (int c = 0; c < FGrid->columnCount(); ++c)
            if (QTableWidgetItem *it = FGrid->item(r, c))
                it->setFlags(r == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

void TComparisonView::DrawQuerschnitt()
{
    // Rebuilds the whole chart with the current options and then replots.
    FDiagram->Build(FComparison, Choice());
    FChart->replot();
}

void TComparisonView::drawThresholdMarks()
{
    // Redraws only the marks. The caller replots.
    FDiagram->DrawMarks(FComparison, Choice().Mark);
}

void TComparisonView::drawBand()
{
    FDiagram->DrawBand(cbShowTransition->isChecked());
}

// ---------------------------------------------------------------- popup and legend

void TComparisonView::popupRequested(const QPoint &Pos)
{
    // A right-click on a data row makes that row current first. On the header or on empty space
    // the current row stays as it was, and "remove" then acts on that row.
    const QModelIndex index = FGrid->indexAt(Pos);
    if (index.isValid() && index.row() >= 1)
        FGrid->setCurrentCell(index.row(), index.column());
    GridPopup->popup(FGrid->viewport()->mapToGlobal(Pos));
}

void TComparisonView::removeSelectedTest()
{
    const int row = FGrid->currentRow();
    // Row r maps to FRowTests[r - 1]. Row 0 and rows past the list are ignored.
    if (row >= 1 && row <= int(FRowTests.size()))
        FMain.RemoveTest(FRowTests[size_t(row - 1)]);
}

void TComparisonView::legendClicked(QCPLegend *, QCPAbstractLegendItem *Item)
{
    // With the detailed legend each entry switches its series on and off.
    auto *entry = qobject_cast<QCPPlottableLegendItem *>(Item);
    // Only entries tied to a plottable switch, and only while the detailed-legend box is checked.
    if (!entry || !cbShortLegend->isChecked())
        return;
    QCPAbstractPlottable *series = entry->plottable();
    series->setVisible(!series->visible());
    // Hidden series show grey text, visible ones black.
    entry->setTextColor(series->visible() ? Qt::black : QColor(Qt::gray));
    FChart->replot();
}
