// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/ui/tbeditor.h"

#include "diagrams/gridpaint.h"
#include "diagrams/piechart.h"
#include "evaluation/resulttable.h"
#include "frame/displayformats.h"
#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "frame/ui/named.h"
#include "model/personfields.h"
#include "model/trainingplancalendar.h"
#include "model/trainingplanzones.h"
#include "protocols/ui/plancalendargrid.h"
#include "protocols/ui/zoneillustration.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Origin of the plan's day numbers: dayNumber and dateOf convert between QDate and whole days
// counted from it.
const QDate DayZero(1899, 12, 30);

QLabel *label(QWidget *Parent, const char *Name, const QString &Caption)
{
    return Named(new QLabel(Caption, Parent), Name);
}

QPushButton *button(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *b = Named(new QPushButton(Caption, Parent), Name);
    b->setAutoDefault(false);
    return b;
}

double dayNumber(const QDate &Date)
{
    // Whole days from DayZero; dates before it give negative numbers.
    return double(DayZero.daysTo(Date));
}

QDate dateOf(double Day)
{
    // The fraction is dropped by floor, so 3.75 gives DayZero plus 3 days and -0.5 gives DayZero
    // minus 1 day.
    return DayZero.addDays(qint64(std::floor(Day)));
}

} // namespace

TFTBEditor::TFTBEditor(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("FTBEditor"));
    setWindowTitle(QStringLiteral("Trainingsplan Editor"));
    resize(1000, 680);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    top->addWidget(label(this, "lblPlanName", QStringLiteral("Name des Trainingsplans")));
    EdTitle = Named(new QLineEdit(this), "EdTitle");
    top->addWidget(EdTitle, 1);
    layout->addLayout(top);
    // The plan name reaches the working copy only when editing of the title finishes, not on each
    // keystroke.
    connect(EdTitle, &QLineEdit::editingFinished, this, [this] { WorkingCopy.SetName(EdTitle->text()); });

    auto *split = Named(new QSplitter(Qt::Vertical, this), "Splitter1");
    split->addWidget(createZoneArea());
    split->addWidget(createCalendarArea());
    // The zone area and the calendar area share the height 2 : 3.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);

    auto *bottom = new QHBoxLayout;
    btnSave = button(this, "btnSave", QStringLiteral("Zwischenspeichern"));
    btnRestore = button(this, "btnRestore", QStringLiteral("Wiederherstellen"));
    btnOK = button(this, "btnOK", QStringLiteral("OK"));
    btnCancel = button(this, "btnCancel", QStringLiteral("Abbrechen"));
    bottom->addWidget(btnSave);
    bottom->addWidget(btnRestore);
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);
    connect(btnSave, &QPushButton::clicked, this, &TFTBEditor::SaveIntermediate);
    connect(btnRestore, &QPushButton::clicked, this, &TFTBEditor::RestoreClicked);
    connect(btnOK, &QPushButton::clicked, this, &TFTBEditor::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    FinishCreate();
}

// Builds the zone list with its add and remove buttons, the fields of the selected zone, and its
// illustration. Every field change is wired to fieldsToZone, which writes into actTB.
QWidget *TFTBEditor::createZoneArea()
{
    auto *area = Named(new QWidget(this), "pnlZones");
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);

    auto *listColumn = new QVBoxLayout;
    auto *head = new QHBoxLayout;
    head->addWidget(label(area, "lblZones", QStringLiteral("Trainingsbereiche")), 1);
    btnAddTB = button(area, "btnAddTB", QStringLiteral("+"));
    btnDelTB = button(area, "btnDelTB", QStringLiteral("−"));
    for (QPushButton *b : {btnAddTB, btnDelTB}) {
        b->setFixedWidth(28);
        b->setProperty("tag", 777); // glyphs, no words
    }
    head->addWidget(btnAddTB);
    head->addWidget(btnDelTB);
    listColumn->addLayout(head);
    ZoneList = Named(new TZoneList(area), "ListBox1");
    ZoneList->setMinimumWidth(200);
    listColumn->addWidget(ZoneList, 1);
    row->addLayout(listColumn);

    auto *fields = new QGridLayout;
    int r = 0;
    fields->addWidget(label(area, "lblTBName", QStringLiteral("Bezeichnung")), r, 0);
    EdTBName = Named(new QLineEdit(area), "EdTBName");
    fields->addWidget(EdTBName, r++, 1, 1, 4);
    fields->addWidget(label(area, "lblFestlegung", QStringLiteral("Festlegung")), r, 0);
    seMin = Named(new QSpinBox(area), "seMin");
    seMax = Named(new QSpinBox(area), "seMax");
    for (QSpinBox *s : {seMin, seMax})
        s->setRange(0, 1000);
    auto *bounds = new QHBoxLayout;
    bounds->addWidget(seMin);
    bounds->addWidget(label(area, "lblPercentDash", QStringLiteral("% - ")));
    bounds->addWidget(seMax);
    lblPercentUpper = label(area, "lblPercentUpper", QStringLiteral("%"));
    lblPercentLoad = label(area, "lblPercentLoad", QStringLiteral("%"));
    bounds->addWidget(lblPercentUpper);
    bounds->addWidget(lblPercentLoad);
    bounds->addStretch(1);
    fields->addLayout(bounds, r++, 1, 1, 4);
    fields->addWidget(label(area, "lblBezug", QStringLiteral("an")), r, 0);
    cbBezug = Named(new QComboBox(area), "cbBezug");
    fields->addWidget(cbBezug, r, 1);
    fields->addWidget(label(area, "lblOrientierung", QStringLiteral("bezüglich")), r, 2);
    cbOrientierung = Named(new QComboBox(area), "cbOrientierung");
    fields->addWidget(cbOrientierung, r++, 3, 1, 2);
    lblBase = label(area, "lblBase", QStringLiteral("zur Basis"));
    fields->addWidget(lblBase, r, 0);
    cbBase = Named(new QComboBox(area), "cbBase");
    fields->addWidget(cbBase, r, 1);
    fields->addWidget(label(area, "lblColor", QStringLiteral("Farbe")), r, 2);
    btnColor = button(area, "btnColor", QString());
    btnColor->setFixedWidth(60);
    fields->addWidget(btnColor, r++, 3);
    fields->addWidget(label(area, "lblDescription", QStringLiteral("Beschreibung des Trainingsbereiches")), r++, 0, 1,
                      5);
    memTBDescription = Named(new QPlainTextEdit(area), "memTBDescription");
    memTBDescription->setMaximumHeight(70);
    fields->addWidget(memTBDescription, r++, 0, 1, 5);
    row->addLayout(fields, 2);

    auto *illustration = new QVBoxLayout;
    illustration->addWidget(label(area, "lblIllustration", QStringLiteral("Gewählter Trainingsbereich")));
    pnlIllustration = Named(new TZoneIllustrationView(area), "pnlIllustration");
    illustration->addWidget(pnlIllustration, 1);
    row->addLayout(illustration, 1);

    connect(btnAddTB, &QPushButton::clicked, this, &TFTBEditor::AddZoneClicked);
    connect(btnDelTB, &QPushButton::clicked, this, &TFTBEditor::DeleteZoneClicked);
    // Selecting a list row makes that zone actTB and loads its fields.
    connect(ZoneList, &QListWidget::currentRowChanged, this, &TFTBEditor::zoneSelected);
    connect(EdTBName, &QLineEdit::textEdited, this, [this](const QString &Text) {
        // The list follows the name at once.
        if (QListWidgetItem *it = ZoneList->currentItem())
            it->setText(Text);
    });
    // The name goes into the zone only when editing finishes, while the list entry follows each
    // keystroke through the handler above.
    connect(EdTBName, &QLineEdit::editingFinished, this, &TFTBEditor::fieldsToZone);
    connect(memTBDescription, &QPlainTextEdit::textChanged, this, &TFTBEditor::fieldsToZone);
    for (QSpinBox *s : {seMin, seMax})
        connect(s, &QSpinBox::valueChanged, this, &TFTBEditor::fieldsToZone);
    for (QComboBox *c : {cbBezug, cbOrientierung, cbBase})
        connect(c, &QComboBox::currentIndexChanged, this, &TFTBEditor::fieldsToZone);
    connect(btnColor, &QPushButton::clicked, this, &TFTBEditor::chooseColor);
    return area;
}

// Builds the plan range controls, the tab pages for calendar grid, recommendations and pie chart,
// and the grid's context menu. It also wires every calendar change back into WorkingCopy through
// CalendarToPlan.
QWidget *TFTBEditor::createCalendarArea()
{
    auto *area = Named(new QWidget(this), "pnlCalendar");
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->addWidget(label(area, "lblPlanOver", QStringLiteral("Trainingsplan über")));
    edDays = Named(new QLineEdit(area), "edDays");
    edDays->setFixedWidth(60);
    row->addWidget(edDays);
    row->addWidget(label(area, "lblDays", QStringLiteral("Tage")));
    cbBorder = Named(new QComboBox(area), "cbBorder");
    row->addWidget(cbBorder);
    dtpDate = Named(new QDateEdit(area), "dtpDate");
    dtpDate->setCalendarPopup(true);
    dtpDate->setDisplayFormat(DisplayDatePattern());
    row->addWidget(dtpDate);
    btnToday = button(area, "btnToday", QStringLiteral("Heute"));
    row->addWidget(btnToday);
    row->addStretch(1);
    row->addWidget(label(area, "lblTotal", QStringLiteral("Gesamttrainingszeit:")));
    lblTotalTime = label(area, "lblTotalTime", QString());
    lblTotalTime->setProperty("tag", 777);
    row->addWidget(lblTotalTime);
    column->addLayout(row);

    Pages = Named(new QTabWidget(area), "PageControl1");
    CalendarGrid = Named(new TCalendarGrid(Pages), "StringGrid1");
    // The grid reads zone names and colours from WorkingCopy, so painting and drops see unsaved
    // edits rather than the plan handed in.
    CalendarGrid->SetPlan(&WorkingCopy);
    CalendarGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    RecommendationsText = Named(new QPlainTextEdit(Pages), "Memo1");
    ZonePie = Named(new TPieChart(Pages), "Chart1");
    Pages->addTab(CalendarGrid, QStringLiteral("Trainingseinheiten"));
    Pages->addTab(RecommendationsText, QStringLiteral("Trainingsempfehlungen"));
    Pages->addTab(ZonePie, QStringLiteral("Trainingszeit in Bereichen"));
    column->addWidget(Pages, 1);

    CalendarPopup = new QMenu(CalendarGrid);
    CalendarPopup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *insert =
        CalendarPopup->addAction(Translate(QStringLiteral("Tag einfügen"), QStringLiteral("TBEditor_InsertDay")));
    insert->setObjectName(QStringLiteral("Tageinfgen1"));
    QAction *remove =
        CalendarPopup->addAction(Translate(QStringLiteral("Tag löschen"), QStringLiteral("TBEditor_DeleteDay")));
    remove->setObjectName(QStringLiteral("Taglschen1"));
    QAction *clear = CalendarPopup->addAction(
        Translate(QStringLiteral("Training entfernen"), QStringLiteral("TBEditor_RemoveTraining")));
    clear->setObjectName(QStringLiteral("Trainingentfernen1"));
    connect(insert, &QAction::triggered, this, &TFTBEditor::insertDay);
    connect(remove, &QAction::triggered, this, &TFTBEditor::deleteDay);
    connect(clear, &QAction::triggered, this, &TFTBEditor::removeTraining);
    // A right click first makes the clicked cell current, so the menu actions act on that row
    // through currentDay. A click outside any cell keeps the current cell.
    connect(CalendarGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &Pos) {
        const QModelIndex index = CalendarGrid->indexAt(Pos);
        if (index.isValid())
            CalendarGrid->setCurrentCell(index.row(), index.column());
        CalendarPopup->popup(CalendarGrid->viewport()->mapToGlobal(Pos));
    });

    connect(CalendarGrid, &TCalendarGrid::zoneDropped, this, &TFTBEditor::zoneDropped);
    connect(CalendarGrid, &TCalendarGrid::calendarLeft, this, [this] {
        // Leaving the grid or pressing Enter commits the typed rows, except while a rebuild is
        // writing the controls.
        if (!FFilling)
            CalendarToPlan();
    });
    // A zone chosen in the drop-down counts at once; the grid is rebuilt once its editor closed.
    // A typed duration or content counts at once too, and the total time follows it.
    connect(CalendarGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *Item) {
        // The heading row and the rebuild's own writes are ignored. A failed CalendarToPlan has
        // already shown its error, so nothing more happens.
        if (FFilling || Item->row() < 1 || !CalendarToPlan())
            return;
        if (Item->column() == CalendarZoneColumn) {
            // Queued so the rebuild, which deletes all items, runs after the handling of this
            // item's change has returned.
            QMetaObject::invokeMethod(this, &TFTBEditor::RebuildCalendar, Qt::QueuedConnection);
        } else {
            // Other columns only refresh the total time and the pie. The grid is not rebuilt, so
            // the editing position stays.
            lblTotalTime->setText(TotalTimeText(WorkingCopy.TotalTrainTime()));
            ZonePie->SetSlices(PlanPieSlices(WorkingCopy));
        }
    });
    // The three range controls, days, border and date, each commit and rebuild through
    // calendarChangedByControl.
    connect(edDays, &QLineEdit::editingFinished, this, &TFTBEditor::calendarChangedByControl);
    connect(cbBorder, &QComboBox::currentIndexChanged, this, &TFTBEditor::calendarChangedByControl);
    connect(dtpDate, &QDateEdit::dateChanged, this, &TFTBEditor::calendarChangedByControl);
    connect(btnToday, &QPushButton::clicked, this, &TFTBEditor::TodayClicked);
    connect(RecommendationsText, &QPlainTextEdit::textChanged, this, [this] {
        if (!FFilling)
            CalendarToPlan();
    });
    // The pie is recomputed from the working copy on every tab switch.
    connect(Pages, &QTabWidget::currentChanged, this, [this] { ZonePie->SetSlices(PlanPieSlices(WorkingCopy)); });
    return area;
}

// ---------------------------------------------------------------- plan in and out

void TFTBEditor::SetWorkPlan(TTrainingPlan *Plan)
{
    // Edits go to WorkingCopy only. FWorkPlan is written back on OK or on an intermediate save,
    // and a null plan starts from an empty one.
    FWorkPlan = Plan;
    WorkingCopy.Assign(Plan ? *Plan : TTrainingPlan());
    WorkingCopy.SetChanged(false);
    // The last zone is selected. With no zones this is row -1, which means no selection.
    fillZoneList(WorkingCopy.CountTB() - 1);
    // The controls show this plan from now on, so nothing of an earlier one can flow into it.
    zoneToFields();
    RebuildCalendar();
}

void TFTBEditor::FormShow()
{
    setWindowTitle(Translate(QStringLiteral("Trainingsplan Editor"), QStringLiteral("General_Trainingplan Editor")) +
                   QLatin1Char(' ') + QFileInfo(WorkingCopy.Filename()).fileName());
    fillSelectionLists();
    zoneToFields();
    RebuildCalendar();
}

void TFTBEditor::fillSelectionLists()
{
    // Signals are blocked because clearing a combo sets its index to -1. That would otherwise call
    // fieldsToZone or calendarChangedByControl with the passing value.
    const QSignalBlocker a(cbBezug), b(cbOrientierung), c(cbBase), d(cbBorder);
    cbBezug->clear();
    cbBezug->addItems(ReferenceItems());
    cbOrientierung->clear();
    cbOrientierung->addItems(QuantityItems(FTestLoadUnit));
    cbBase->clear();
    cbBase->addItems(BaseItems());
    cbBorder->clear();
    cbBorder->addItems(BorderItems());
}

void TFTBEditor::okClicked()
{
    // The typed calendar is committed first; on failure the error has been shown and the dialog
    // stays open.
    if (!CalendarToPlan())
        return;
    if (FWorkPlan)
        FWorkPlan->Assign(WorkingCopy);
    // After the copy back, the working copy's zones and days are emptied and actTB, which pointed
    // into them, is reset.
    WorkingCopy.ClearTB();
    WorkingCopy.ClearTP();
    actTB = nullptr;
    accept();
}

void TFTBEditor::SaveIntermediate()
{
    if (!CalendarToPlan())
        return;
    if (FWorkPlan) {
        FWorkPlan->Assign(WorkingCopy);
        // The owner is told only when there is a plan to copy into.
        emit workPlanChanged();
    }
    // A template is written to its file; a test's own plan reaches the test file when the
    // test is saved, never as a piece of it.
    if (WorkingCopy.Filename().endsWith(QStringLiteral(".tpr"), Qt::CaseInsensitive)) {
        QString error;
        if (!WorkingCopy.Save(QString(), nullptr, &error))
            Dialogs().MessageDlg(error, mtError, mbOK, QString());
    } else {
        // Any other plan is only marked unchanged here; the file is not written.
        WorkingCopy.SetChanged(false);
    }
    // The rebuild shows the new Changed state on btnSave.
    RebuildCalendar();
}

void TFTBEditor::RestoreClicked()
{
    // Any answer other than Yes keeps the current edits.
    if (Dialogs().MessageDlg(
            Translate(QStringLiteral("Sind Sie sicher, dass Sie den Trainingsplan wiederherstellen möchten ?"),
                      QStringLiteral("TBEditor_RestoreTP")),
            mtWarning, mbYesNo, QString()) != mrYes)
        return;
    {
        // The grid is emptied without itemChanged reaching the editor, so no stale rows flow into
        // the copy about to be restored.
        const QSignalBlocker block(CalendarGrid);
        CalendarGrid->clearContents();
    }
    // Restores the working copy from FWorkPlan as it was last assigned, either by SetWorkPlan or
    // by an intermediate save.
    WorkingCopy.Assign(FWorkPlan ? *FWorkPlan : TTrainingPlan());
    WorkingCopy.SetChanged(false);
    fillZoneList(WorkingCopy.CountTB() - 1);
    zoneToFields();
    RebuildCalendar();
}

// ---------------------------------------------------------------- zones

void TFTBEditor::fillZoneList(int Select)
{
    QStringList names;
    QList<int> colors;
    // Names and colours both come from the working copy in zone index order, so list row i shows
    // zone i.
    WorkingCopy.FillList(names, false);
    for (int i = 0; i < WorkingCopy.CountTB(); ++i)
        colors << WorkingCopy.ZoneAt(i)->Farbe;
    {
        // Blocked so setCurrentRow does not call zoneSelected; actTB is set directly after the
        // block instead.
        const QSignalBlocker block(ZoneList);
        ZoneList->clear();
        ZoneList->addItems(names);
        ZoneList->SetZoneColors(colors);
        ZoneList->setCurrentRow(Select);
    }
    actTB = WorkingCopy.ZoneAt(ZoneList->currentRow());
}

void TFTBEditor::zoneSelected(int Row)
{
    actTB = WorkingCopy.ZoneAt(Row);
    zoneToFields();
}

void TFTBEditor::AddZoneClicked()
{
    // AddZone returns the row to select. The calendar is rebuilt as well, so its zone cells match
    // the changed zone list.
    const int select = AddZone(WorkingCopy, ZoneList->currentRow());
    fillZoneList(select);
    zoneToFields();
    RebuildCalendar();
    EdTBName->setFocus();
    EdTBName->selectAll();
}

void TFTBEditor::DeleteZoneClicked()
{
    // Without a selected zone nothing is removed.
    if (!actTB)
        return;
    const int select = RemoveZone(WorkingCopy, ZoneList->currentRow());
    fillZoneList(select);
    zoneToFields();
    RebuildCalendar();
}

void TFTBEditor::zoneToFields()
{
    // FFilling covers the field writes, because each write would otherwise fire fieldsToZone and
    // store a half-loaded zone into actTB.
    FFilling = true;
    const TZoneFields f = actTB ? ZoneFields(*actTB) : TZoneFields();
    EdTBName->setText(f.Name);
    memTBDescription->setPlainText(f.Langtext);
    seMin->setValue(f.Min);
    seMax->setValue(f.Max);
    cbBezug->setCurrentIndex(f.Reference);
    // With no zone, the quantity and base combos show no entry, while cbBezug takes the default
    // fields' value.
    cbOrientierung->setCurrentIndex(actTB ? f.Quantity : -1);
    cbBase->setCurrentIndex(actTB ? f.Base : -1);
    FColor = f.Color;
    btnColor->setStyleSheet(QStringLiteral("background: %1;").arg(ColorFromBGR(FColor).name()));
    // The zone fields and the delete button are usable only while a zone is selected.
    for (QWidget *w : std::initializer_list<QWidget *>{EdTBName, memTBDescription, seMin, seMax, cbBezug,
                                                       cbOrientierung, cbBase, btnColor, btnDelTB})
        w->setEnabled(actTB != nullptr);
    FFilling = false;
    showIllustration();
}

void TFTBEditor::fieldsToZone()
{
    if (FFilling || !actTB)
        return;
    // Every field is read each time, so any single change rewrites the whole zone from the current
    // state of all controls.
    TZoneFields f;
    f.Name = EdTBName->text();
    f.Langtext = memTBDescription->toPlainText();
    f.Quantity = cbOrientierung->currentIndex();
    f.Reference = cbBezug->currentIndex();
    f.Min = seMin->value();
    f.Max = seMax->value();
    f.Color = FColor;
    f.Base = cbBase->currentIndex();
    ApplyZoneFields(*actTB, f);
    // The list entry shows the name as the zone stored it after ApplyZoneFields.
    if (QListWidgetItem *it = ZoneList->currentItem())
        it->setText(actTB->Name);
    QList<int> colors;
    for (int i = 0; i < WorkingCopy.CountTB(); ++i)
        colors << WorkingCopy.ZoneAt(i)->Farbe;
    ZoneList->SetZoneColors(colors);
    showIllustration();
    // Zone cells paint their name and colour from the plan's zones, so the grid is repainted after
    // every zone change.
    CalendarGrid->viewport()->update();
}

void TFTBEditor::chooseColor()
{
    if (!actTB)
        return;
    QColor color = ColorFromBGR(FColor);
    // A cancelled colour dialog leaves both the colour and the zone unchanged.
    if (!Dialogs().ChooseColor(this, QString(), color))
        return;
    FColor = BGRFromColor(color);
    btnColor->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
    fieldsToZone();
}

void TFTBEditor::showIllustration()
{
    // Without a zone, the default fields feed the illustration, which is then hidden.
    TZoneFields f = actTB ? ZoneFields(*actTB) : TZoneFields();
    const TZoneIllustration il = ZoneIllustration(f, FTestLoadUnit);
    pnlIllustration->Show(il, f.Color);
    pnlIllustration->setVisible(actTB != nullptr);
    lblBase->setVisible(il.BaseVisible);
    cbBase->setVisible(il.BaseVisible);
    lblPercentUpper->setVisible(il.BaseVisible);
    lblPercentLoad->setVisible(il.LoadMarks);
}

// ---------------------------------------------------------------- calendar

bool TFTBEditor::CalendarToPlan()
{
    // Gathers the range controls, the recommendation lines and every grid row from row 1 on into
    // one input. ApplyCalendar then checks it and applies it to WorkingCopy.
    TCalendarInput input;
    input.DayCount = edDays->text();
    input.Border = cbBorder->currentIndex();
    input.Date = dayNumber(dtpDate->date());
    input.Comment = RecommendationsText->toPlainText().split(QLatin1Char('\n'));
    // An empty memo splits into one empty line, which is turned into no lines at all.
    if (input.Comment == QStringList{QString()})
        input.Comment.clear();
    for (int r = 1; r < CalendarGrid->rowCount(); ++r) {
        const auto text = [this, r](int Col) {
            const QTableWidgetItem *it = CalendarGrid->item(r, Col);
            return it ? it->text() : QString();
        };
        const QTableWidgetItem *zone = CalendarGrid->item(r, CalendarZoneColumn);
        // Missing items give empty text, and a missing zone item gives 0, meaning no zone. The
        // zone is passed on as stored, index + 1.
        input.Rows.push_back({text(CalendarDateColumn), zone ? zone->data(CalendarZoneRole).toInt() : 0,
                              text(CalendarDurationColumn), text(CalendarContentColumn)});
    }
    QString error;
    // On failure the day count shows the working copy's count again, without its signals firing.
    // The error is then shown and false tells callers to stop.
    if (!ApplyCalendar(WorkingCopy, input, &error)) {
        {
            const QSignalBlocker block(edDays);
            edDays->setText(QString::number(WorkingCopy.CountTE()));
        }
        Dialogs().MessageDlg(error, mtError, mbOK, QString());
        return false;
    }
    btnSave->setEnabled(WorkingCopy.Changed());
    return true;
}

void TFTBEditor::calendarChangedByControl()
{
    // RebuildCalendar writes these controls itself, and this guard keeps those writes from coming
    // back as changes.
    if (FFilling)
        return;
    if (CalendarToPlan())
        RebuildCalendar();
}

void TFTBEditor::TodayClicked()
{
    // The date's own signal is blocked so calendarChangedByControl runs exactly once, explicitly,
    // below.
    const QSignalBlocker block(dtpDate);
    dtpDate->setDate(QDate::currentDate());
    calendarChangedByControl();
}

void TFTBEditor::RebuildCalendar()
{
    FFilling = true;
    // The current cell is remembered so it can be restored after the grid is rebuilt.
    const int row = CalendarGrid->currentRow();
    const int col = CalendarGrid->currentColumn();
    edDays->setText(QString::number(WorkingCopy.CountTE()));
    // The combo shows 1 for tbb_End and 0 for any other border.
    cbBorder->setCurrentIndex(WorkingCopy.Border() == tbb_End ? 1 : 0);
    dtpDate->setDate(dateOf(WorkingCopy.Date()));
    RecommendationsText->setPlainText(WorkingCopy.CommentLines().join(QLatin1Char('\n')));
    EdTitle->setText(WorkingCopy.Name());

    const TCalendarView view = CalendarView(WorkingCopy);
    {
        const QSignalBlocker block(CalendarGrid);
        CalendarGrid->clearContents();
        CalendarGrid->setColumnCount(5);
        // Heading plus one row per day, but at least two rows: 7 days give 8 rows and 0 days give
        // 2. The spare row has no date, so isDayRow refuses drops on it.
        CalendarGrid->setRowCount(std::max(2, int(view.Rows.size()) + 1));
        const QStringList headings = CalendarHeadings();
        const auto cell = [this](int Row, int Col, const QString &Text, bool Editable) {
            auto *it = new QTableWidgetItem(Text);
            it->setFlags(Editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                  : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            CalendarGrid->setItem(Row, Col, it);
            return it;
        };
        cell(0, 0, QString(), false);
        for (int c = 0; c < headings.size(); ++c)
            cell(0, c + 1, headings.at(c), false);
        for (int r = 1; r < CalendarGrid->rowCount(); ++r) {
            // Rows beyond the view's days get an empty row and non-editable cells.
            const bool day = r - 1 < int(view.Rows.size());
            const TCalendarRow calendarRow = day ? view.Rows[size_t(r - 1)] : TCalendarRow();
            cell(r, 0, QString(), false);
            QTableWidgetItem *date = cell(r, CalendarDateColumn, calendarRow.Date, false);
            // Only marked dates carry CalendarColorRole, so only they get the delegate's strip.
            if (calendarRow.Sunday)
                date->setData(CalendarColorRole, 0xC0C0C0);
            QTableWidgetItem *zone = cell(r, CalendarZoneColumn, calendarRow.ZoneName, day);
            // Stored shifted by one, as the delegate and CalendarToPlan expect.
            zone->setData(CalendarZoneRole, calendarRow.Zone + 1);
            cell(r, CalendarDurationColumn, day ? calendarRow.Duration : QString(), day);
            cell(r, CalendarContentColumn, calendarRow.Content, day);
        }
        CalendarGrid->setColumnWidth(0, 20);
        CalendarGrid->setColumnWidth(CalendarDateColumn, 90);
        CalendarGrid->setColumnWidth(CalendarZoneColumn, 120);
        CalendarGrid->setColumnWidth(CalendarDurationColumn, 100);
        CalendarGrid->setColumnWidth(CalendarContentColumn, 300);
    }
    ZonePie->SetSlices(PlanPieSlices(WorkingCopy));
    btnSave->setEnabled(WorkingCopy.Changed());
    // The former cell comes back with its row clamped into the new row count: row 9 with 5 rows
    // becomes 4. Without a current column nothing is restored.
    if (col >= 0)
        CalendarGrid->setCurrentCell(std::clamp(row, 0, CalendarGrid->rowCount() - 1), col);
    lblTotalTime->setText(view.TotalTime);
    CalendarGrid->viewport()->update();
    // FFilling is cleared last, so every write above was ignored by the change handlers.
    FFilling = false;
}

int TFTBEditor::currentDay() const
{
    // Grid row 1 is day 0, and the heading row gives -1.
    return CalendarGrid->currentRow() - 1;
}

void TFTBEditor::insertDay()
{
    if (!CalendarToPlan())
        return;
    // The clamp turns the heading row into position 0 and a row past the end into CountTE. For
    // example, row 8 with 5 days gives clamp(7,0,5) = 5.
    WorkingCopy.InsertTE(std::clamp(currentDay(), 0, WorkingCopy.CountTE()));
    RebuildCalendar();
}

void TFTBEditor::deleteDay()
{
    // Typed rows are committed first, and nothing is deleted when no day lies under the current
    // row.
    if (!CalendarToPlan() || !WorkingCopy.DayAt(currentDay()))
        return;
    WorkingCopy.DeleteTE(currentDay());
    RebuildCalendar();
}

void TFTBEditor::removeTraining()
{
    if (!CalendarToPlan())
        return;
    // The calendar is committed first, so removal acts on the rows as typed.
    RemoveTraining(WorkingCopy, currentDay());
    RebuildCalendar();
}

void TFTBEditor::zoneDropped(int, int Zone)
{
    // The dropped cell already holds the zone, so CalendarToPlan takes it into the plan from
    // there.
    ActTBIndex = Zone;
    if (CalendarToPlan())
        RebuildCalendar();
}
