// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/methodspage.h"

#include "evaluation/intervaljob.h"
#include "evaluation/literaturemethodcaptions.h"
#include "evaluation/literaturemethodstable.h"
#include "frame/translate.h"
#include "mainwindow/tablegrid.h"
#include "model/test.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

// The grid uses row 0 for the headers and row i + 1 for FResults[i]. Every mapping between rows
// and results below depends on this.
TMethodsPage::TMethodsPage(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("TabSheet9"));
    FGrid = new TTableGrid(TTableGrid::cs_Lightened, this);
    FGrid->setObjectName(QStringLiteral("MethodsGrid"));
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FShowCurve = new QCheckBox(this);
    FShowCurve->setObjectName(QStringLiteral("cbMethodCurve"));
    FIntervals = new TIntervalJob(this);
    FTakeOver = new QPushButton(this);
    FTakeOver->setObjectName(QStringLiteral("btnMethodAsIANS"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FShowCurve);
    buttons->addStretch(1);
    buttons->addWidget(FTakeOver);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FGrid, 1);
    layout->addLayout(buttons);
    // Retranslate calls showTable, which reads FIntervals->Result(), so it has to run after
    // FIntervals is created.
    Retranslate();

    connect(FGrid, &QTableWidget::itemSelectionChanged, this, [this] {
        updateButtons();
        emit CurveChanged();
    });
    connect(FShowCurve, &QCheckBox::toggled, this, &TMethodsPage::CurveChanged);
    // The rebuilt table loses its selection. The selected method's name is kept first and selected
    // again by name, so the curve and the take-over button stay with the same method.
    connect(FIntervals, &TIntervalJob::Finished, this, [this] {
        const QString selected = SelectedResult() ? SelectedResult()->Method : QString();
        showTable();
        if (!selected.isEmpty())
            SelectMethod(selected);
        emit IntervalsChanged();
    });
    // The take-over is emitted only for a valid result. updateButtons keeps the button disabled
    // otherwise, and this check guards a click that comes in between.
    connect(FTakeOver, &QPushButton::clicked, this, [this] {
        if (const TMethodResult *r = SelectedResult())
            emit TakeOverAsIANS(r->Method, r->Load);
    });
    // Starting with no test gives a table of headers only, no results and a disabled take-over
    // button.
    ShowTest(nullptr);
}

// Setting the texts also rebuilds the table, because its captions are translated when showTable
// builds it.
void TMethodsPage::Retranslate()
{
    FShowCurve->setText(
        Translate(QStringLiteral("Angepasste Kurve im Laktatdiagramm zeigen"), QStringLiteral("Methods_ShowCurve")));
    FTakeOver->setText(Translate(QStringLiteral("Als IANS übernehmen"), QStringLiteral("Methods_TakeOver")));
    FTakeOver->setToolTip(Translate(QStringLiteral("Der Punkt der gewählten Methode wird die IANS; "
                                                   "das Modell wird \"Benutzerdefiniert\"."),
                                    QStringLiteral("Methods_TakeOverHint")));
    showTable();
}

void TMethodsPage::showTable()
{
    // The intervals are nullptr while the job runs, and the table is built with whatever is
    // available. The Finished handler rebuilds it once they arrive.
    FGrid->ShowTable(LiteratureMethodsTable(FResults, TMeasUnit(FUnit), FIntervals->Result()));
    // The method rows can be chosen; the header row cannot. Each row says what its method is.
    for (int r = 1; r < FGrid->rowCount(); ++r) {
        const QString definition =
            r - 1 < int(FResults.size()) ? LiteratureMethodDefinition(FResults[size_t(r - 1)].Method) : QString();
        for (int c = 0; c < FGrid->columnCount(); ++c)
            if (QTableWidgetItem *it = FGrid->item(r, c)) {
                // The flags leave out editability, so the cells can be selected but not changed.
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                it->setToolTip(definition);
            }
    }
    FGrid->resizeColumnsToContents();
    // The header row is painted bold: its captions need the bold width.
    QFont bold = FGrid->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The padding is twice the style's focus-frame margin plus 8 pixels. For a margin of 2 that
    // makes 12.
    const int padding = 2 * FGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FGrid) + 8;
    // Each column is widened only when its bold header text plus padding is wider than its content
    // width. A column is never narrowed.
    for (int c = 0; c < FGrid->columnCount(); ++c)
        FGrid->setColumnWidth(c,
                              std::max(FGrid->columnWidth(c), metrics.horizontalAdvance(FGrid->Cell(c, 0)) + padding));
}

void TMethodsPage::ShowTest(const TTest *Test, const TMeasurementError &Error)
{
    // The selected method's name is read before FResults is replaced, because SelectedResult finds
    // it through the row index into the old results.
    const QString selected = SelectedResult() ? SelectedResult()->Method : QString();
    FSteps = Test ? LactateStepsOfTest(*Test) : TLactateSteps();
    FResults = Test ? CalcLiteratureMethods(*Test) : std::vector<TMethodResult>();
    FUnit = Test ? int(Test->LoadUnit()) : 0;
    // The interval job for the new test starts before showTable, so the table is built from that
    // job's Result() and not from the previous test's intervals.
    FIntervals->Start(Test, Error);
    showTable();
    // The selection is restored by name, so the same method stays selected when another test is
    // shown. If the method is missing, nothing is selected.
    if (!selected.isEmpty())
        SelectMethod(selected);
    updateButtons();
}

const TThresholdIntervals *TMethodsPage::Intervals() const
{
    return FIntervals->Result();
}

// The grid allows only single selection, so the first selected item's row identifies the
// selection. The pointer stays valid only until FResults is replaced by ShowTest.
const TMethodResult *TMethodsPage::SelectedResult() const
{
    const QList<QTableWidgetItem *> items = FGrid->selectedItems();
    if (items.isEmpty())
        return nullptr;
    const int index = items.first()->row() - 1; // row 0 holds the headers
    // The header row, rows past FResults and results without a valid answer all count as no
    // selection. That keeps the take-over button disabled and the curve empty for them.
    if (index < 0 || index >= int(FResults.size()) || !FResults[size_t(index)].Valid)
        return nullptr;
    return &FResults[size_t(index)];
}

// Selects the first row whose method name matches. An unknown name leaves the selection as it was.
void TMethodsPage::SelectMethod(const QString &Method)
{
    for (int i = 0; i < int(FResults.size()); ++i)
        if (FResults[size_t(i)].Method == Method) {
            // Result i lies in grid row i + 1, below the header row.
            FGrid->selectRow(i + 1);
            return;
        }
}

TMethodCurve TMethodsPage::CurveToShow() const
{
    const TMethodResult *r = SelectedResult();
    // The curve is empty when no valid result is selected or the switch is off. The lactate
    // diagram then shows no method curve.
    if (!r || !FShowCurve->isChecked())
        return TMethodCurve();
    // The curve is fitted to the lactate steps that ShowTest kept from the same test.
    return LiteratureMethodCurve(FSteps, r->Method);
}

void TMethodsPage::updateButtons()
{
    // The button is enabled exactly when SelectedResult finds a valid result.
    FTakeOver->setEnabled(SelectedResult() != nullptr);
}
