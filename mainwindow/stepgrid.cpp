// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/stepgrid.h"

#include "diagrams/gridpaint.h"
#include "frame/colors.h"
#include "frame/lcid.h"
#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "mainwindow/borgcombo.h"
#include "model/stepgridrules.h"
#include "model/test.h"
#include "model/testsession.h"
#include "model/unitcaptions.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace {

// Shows a test's steps as rows of text and carries typed changes back. Fill writes StepRows into
// the cells with FFilling set and FTyped cleared, the delegate checks each typed value through
// AcceptCell, and WriteBack hands all rows to WriteBackStepRows through edit, which uses the
// session's undoable Edit when the session's active test is the grid's test. FTyped, set by
// keyTyped, gates WriteBack, so rows nobody typed in are never written over the steps. The Borg
// column is set through a TBorgCombo placed over the current cell, and the load column can be
// fixed, painted in kFixedColor and unselectable until a click releases it.
const QColor kFixedColor(0xec, 0xef, 0xf3);

// Paints the markers and the Borg gradient, and gives each column its editor: the time mask
// for the time column, digits and one separator for the numbers.
class TStepGridDelegate : public QStyledItemDelegate
{
public:
    // Parented to the grid, so it goes with it.
    explicit TStepGridDelegate(TStepGrid *Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        const TTest *test = FGrid->Test();
        // The Borg column is painted wholly by hand: highlight or white, the gradient of the
        // rating's colour, then the text.
        if (Index.column() == sc_Borg && test) {
            const bool selected = Option.state & QStyle::State_Selected;
            Painter->fillRect(Option.rect, selected ? Option.palette.highlight() : QBrush(Qt::white));
            const QVariant color = Index.data(CellColorRole);
            // A missing colour (the blank row Fill leaves) or a negative one leaves the plain
            // background.
            if (color.isValid() && color.toInt() >= 0)
                FillGradient(*Painter, Option.rect, ColorFromBGR(color.toInt()), true);
            DrawCellText(*Painter, Option.rect, Index.data().toString(), 10, -1);
            return;
        }
        QStyleOptionViewItem option(Option);
        // The fixed load column never shows as selected.
        if (Index.column() == sc_Load && FGrid->FirstColumnFixed()) {
            Painter->fillRect(Option.rect, kFixedColor);
            option.state &= ~QStyle::State_Selected;
        }
        QStyledItemDelegate::paint(Painter, option, Index);
        if (Index.column() == sc_Load && test) {
            QColor marker;
            // PhaseOfRow counts rows from 1, hence the +1; the strip's colour tells rest, load and
            // recovery apart.
            switch (PhaseOfRow(*test, Index.row() + 1)) {
            case sp_Rest:
                marker = QColor(0, 255, 0);
                break;
            case sp_Load:
                marker = ColorFromBGR(DarkerOrLighter(0x0000FF, 40));
                break;
            case sp_Recovery:
                marker = QColor(0, 0, 255);
                break;
            }
            const QRect r = Option.rect;
            // A strip 3 pixels wide, 4 in from the right edge and 2 off top and bottom: a cell
            // spanning x 0 to 99 and 21 high gets x 95 to 97, 17 high.
            Painter->fillRect(QRect(r.right() - 4, r.top() + 2, 3, r.height() - 4), marker);
        }
    }

    // The cell editor open at the moment, if any.
    QWidget *OpenEditor() const { return FEditor; }

    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        auto *edit = new QLineEdit(Parent);
        // Kept in a QPointer, so OpenEditor gives null once Qt has deleted the editor.
        FEditor = edit;
        edit->setFrame(false);
        if (Index.column() == sc_Time) {
            // Two digits, a colon and two digits, all required by the mask.
            edit->setInputMask(QStringLiteral("99:99"));
        } else {
            // Digits with at most one dot or comma anywhere; an empty text also passes.
            static const QRegularExpression number(QStringLiteral("[0-9]*[.,]?[0-9]*"));
            edit->setValidator(new QRegularExpressionValidator(number, edit));
        }
        // The delegate watches the editor's keys so arrows and Enter can leave the cell.
        edit->installEventFilter(const_cast<TStepGridDelegate *>(this));
        Q_UNUSED(Option);
        return edit;
    }

    // A typed value the grid refuses does not reach the cell: the user is told why, and the
    // cell keeps what it showed.
    void setModelData(QWidget *Editor, QAbstractItemModel *Model, const QModelIndex &Index) const override
    {
        const QString text = static_cast<QLineEdit *>(Editor)->text();
        // An unchanged text writes nothing and does not mark the grid typed.
        if (text == Index.data().toString())
            return;
        // AcceptCell counts rows from 1; on a refusal it has already told the user, and the cell
        // keeps its old text.
        if (!FGrid->AcceptCell(Index.row() + 1, Index.column(), text))
            return;
        // Marked typed before the model changes, so the next WriteBack carries this value.
        emit FGrid->keyTyped();
        Model->setData(Index, text);
    }

    void setEditorData(QWidget *Editor, const QModelIndex &Index) const override
    {
        auto *edit = static_cast<QLineEdit *>(Editor);
        edit->setText(Index.data().toString());
        // The cursor goes to the start so typing fills the mask from the first digit; other cells
        // select all so typing replaces the value.
        if (Index.column() == sc_Time)
            edit->setCursorPosition(0);
        else
            edit->selectAll();
    }

protected:
    bool eventFilter(QObject *Object, QEvent *Event) override
    {
        if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(Event)->key();
            // These keys commit and close the editor, then act as in the grid itself, so moving on
            // works the same while editing; returning true keeps them from the line edit.
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto *editor = static_cast<QWidget *>(Object);
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                FGrid->HandleKey(key);
                return true;
            }
            // Any other key press counts as typing, even one that changes no text.
            emit FGrid->keyTyped();
        }
        return QStyledItemDelegate::eventFilter(Object, Event);
    }

private:
    TStepGrid *FGrid;
    mutable QPointer<QWidget> FEditor;
};

bool isInside(const QWidget *Widget, const QWidget *Parent)
{
    // A widget counts as inside itself; a null Widget is inside nothing.
    for (const QWidget *w = Widget; w; w = w->parentWidget())
        if (w == Parent)
            return true;
    return false;
}

} // namespace

TStepGrid::TStepGrid(QWidget *Parent) : QTableWidget(Parent)
{
    setObjectName(QStringLiteral("MainGrid"));
    StyleGrid(this);
    setColumnCount(StepColumnCount);
    // One row is always there, so the grid has a cell even without a test.
    setRowCount(1);
    setItemDelegate(new TStepGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key press opens the editor with that key, so typing starts editing at once.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->setDefaultSectionSize(21);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(38);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    // Header texts wrap onto two lines: set in HeaderMainGrid.
    setWordWrap(true);

    // Only what was typed since the last fill goes back into the steps: a grid nobody typed in
    // may show steps that were changed since (a drag, a file read again) and must not undo that.
    connect(this, &TStepGrid::keyTyped, this, [this] { FTyped = true; });

    // A child of the grid, not of its viewport; placeBorgCombo adds the viewport's offset.
    FBorg = new TBorgCombo(this);
    // Picking from the list sets the cell but leaves the combo open.
    connect(FBorg, &QComboBox::activated, this, [this] { applyBorg(false); });
    connect(FBorg, &TBorgCombo::enterPressed, this, [this] {
        // Enter applies the rating, hides the combo and moves one row down in the Borg column,
        // where placeBorgCombo shows it again; on the last row it stays put.
        OldCellY = CurrentGridRow();
        applyBorg(true);
        if (currentRow() < rowCount() - 1)
            setCurrentCell(currentRow() + 1, sc_Borg);
        placeBorgCombo();
    });
    connect(FBorg, &TBorgCombo::deletePressed, this, [this] {
        // With index -1 applyBorg changes no cell and only hides the combo.
        FBorg->setCurrentIndex(-1);
        applyBorg(true);
    });

    FPopup = new QMenu(this);
    FPopup->setObjectName(QStringLiteral("PopupMenu1"));
    auto addAction = [this](const char *Name, const QString &Caption, int Tag) {
        QAction *a = FPopup->addAction(Caption);
        a->setObjectName(QString::fromLatin1(Name));
        // The tag is kept on the action; the row actions pass theirs to popupRowAction, where 1
        // deletes and 2 inserts.
        a->setProperty("tag", Tag);
        return a;
    };
    connect(addAction("Zeile1", QStringLiteral("Zeile löschen"), 1), &QAction::triggered, this,
            [this] { popupRowAction(1); });
    connect(addAction("Zeileeinfgen1", QStringLiteral("Zeile einfügen"), 2), &QAction::triggered, this,
            [this] { popupRowAction(2); });
    connect(addAction("HBEnde1", QStringLiteral("hier Ende der Belastung setzen"), 0), &QAction::triggered, this,
            [this] { popupLoadEnd(); });
    FSpeedAction = addAction("SpeedConverter2", QStringLiteral("Speed Converter"), 0);
    FSpeedAction->setVisible(false); // decided when the popup opens
    connect(FSpeedAction, &QAction::triggered, this, &TStepGrid::popupSpeedConverter);
    connect(FPopup, &QMenu::aboutToShow, this, &TStepGrid::updateSpeedConverterAction);
    // The analyser value comes with its window.
    addAction("Lactatwertholen1", QStringLiteral("Lactatwert holen"), 0)->setVisible(false);
    // Undo and redo name the change they concern; their texts are set when the popup opens.
    FPopup->addSeparator();
    FUndoAction = addAction("Rueckgaengig1", QStringLiteral("Rückgängig"), 777);
    FRedoAction = addAction("Wiederherstellen1", QStringLiteral("Wiederherstellen"), 777);
    connect(FUndoAction, &QAction::triggered, this, [this] {
        // An open editor and typed rows are written back first, so the session holds what the grid
        // shows before it undoes.
        CommitEdits();
        if (FSession)
            FSession->Undo();
    });
    connect(FRedoAction, &QAction::triggered, this, [this] {
        CommitEdits();
        if (FSession)
            FSession->Redo();
    });
    connect(FPopup, &QMenu::aboutToShow, this, &TStepGrid::updateUndoActions);

    connect(this, &QTableWidget::currentCellChanged, this, [this](int Row, int Col) {
        // Fill's own row and cell changes fire this and are ignored.
        if (FFilling)
            return;
        // Moving right of the load column fixes it, and the current cell is centred since the
        // column's look changed.
        if (!FFixed && Col > 0) {
            setFixed(true);
            scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
        }
        OldCellX = Col;
        // OldCellY counts rows from 1.
        OldCellY = Row + 1;
        placeBorgCombo();
        // A cell left by Tab, an arrow or the mouse: what was typed reaches the test and the
        // views, once the grid has finished moving.
        if (FTyped)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Runs later from the event queue; WriteBack returns at once if FTyped was
                    // cleared in the meantime, e.g. by a Fill.
                    if (state() != QAbstractItemView::EditingState)
                        WriteBack();
                    else if (FTyped)
                        WriteBack(); // the cell just left is committed; the open editor is not
                },
                Qt::QueuedConnection);
    });
    // Every focus change in the program arrives here; onFocusChanged keeps only those leaving the
    // grid.
    connect(qApp, &QApplication::focusChanged, this, &TStepGrid::onFocusChanged);
}

void TStepGrid::HeaderMainGrid(quint32 ForceLang)
{
    // Without a test the captions are built for no load unit.
    const TMeasUnit loadUnit = FTest ? FTest->LoadUnit() : mgu_none;
    setColumnCount(StepColumnCount);
    const auto texts = StepGridHeaders(loadUnit);
    for (int c = 0; c < StepColumnCount; ++c) {
        QTableWidgetItem *header = horizontalHeaderItem(c);
        if (!header) {
            header = new QTableWidgetItem;
            setHorizontalHeaderItem(c, header);
        }
        // Long captions wrap at a blank or before the unit.
        QString text = texts[size_t(c)];
        // A caption such as "Last [W]" becomes two lines, "Last" and "[W]", while the tooltip
        // keeps it on one.
        text.replace(QStringLiteral(" ["), QStringLiteral("\n["));
        header->setText(text);
        header->setToolTip(texts[size_t(c)]);
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // A German interface gives the third column 33 instead of 40.
    FBaseWidths = {52, 64, ForceLang == LCIDGerman ? 33 : 40, 58, 83};
    fitColumns();
    // The header stays at the height set in the constructor, fitting the two-line captions.
    horizontalHeader()->setFixedHeight(38);
}

void TStepGrid::fitColumns()
{
    // The designed widths are the least; a wider grid shares its room among the columns.
    int total = 0;
    for (int w : FBaseWidths)
        total += w;
    // Never below 1, so a narrow grid keeps the base widths and scrolls: base widths 52, 64, 40,
    // 58, 83 total 297, and a viewport 594 wide gives factor 2 and widths 104, 128, 80, 116, 166.
    const double factor = std::max(1.0, viewport()->width() / static_cast<double>(total));
    for (int c = 0; c < StepColumnCount; ++c)
        setColumnWidth(c, static_cast<int>(FBaseWidths[c] * factor));
}

void TStepGrid::resizeEvent(QResizeEvent *Event)
{
    QTableWidget::resizeEvent(Event);
    fitColumns();
    // The combo follows its cell to the new size.
    if (FBorg->isVisible())
        placeBorgCombo();
}

void TStepGrid::Fill()
{
    // FFilling keeps the current-cell handler and SetCell from treating the fill as typing; FTyped
    // is cleared since the cells now match the steps.
    FFilling = true;
    FTyped = false;
    // The current cell is kept so it can be restored after the rows are rebuilt.
    const int col = currentColumn();
    const int row = currentRow();
    // Without a test one empty row stays and the combo is hidden.
    if (!FTest) {
        clearContents();
        setRowCount(1);
        FFilling = false;
        hideBorgCombo(true);
        return;
    }
    const std::vector<TStepRow> rows = StepRows(*FTest);
    // At least one row, so a test without steps shows a single blank row.
    setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < StepColumnCount; ++c) {
            QTableWidgetItem *it = item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                setItem(r, c, it);
            }
            it->setText(r < static_cast<int>(rows.size()) ? rows[r][c] : QString());
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
            if (c == sc_Borg)
                flags &= ~Qt::ItemIsEditable; // rated through the combo
            // The fixed load column is neither editable nor selectable, as setFixed sets it.
            if (c == sc_Load && FFixed)
                flags &= ~(Qt::ItemIsEditable | Qt::ItemIsSelectable);
            it->setFlags(flags);
        }
        // The delegate paints the gradient from this colour; the blank row gets none.
        if (r < static_cast<int>(rows.size()))
            item(r, sc_Borg)->setData(CellColorRole, BorgColor(FTest->Steps().Items(r)->Borg));
        else
            item(r, sc_Borg)->setData(CellColorRole, QVariant());
    }
    if (row >= 0 && col >= 0)
        setCurrentCell(std::min(row, rowCount() - 1), col);
    FFilling = false;
}

std::vector<TStepRow> TStepGrid::Rows() const
{
    // One entry per grid row in grid order; cells without an item give empty text.
    std::vector<TStepRow> rows(rowCount());
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < StepColumnCount; ++c)
            rows[r][c] = item(r, c) ? item(r, c)->text() : QString();
    return rows;
}

bool TStepGrid::edit(TEditKind Kind, const std::function<void(TTest &)> &Change)
{
    // Without a test nothing happens and false is returned.
    if (!FTest)
        return false;
    if (FSession && FSession->ActTest() == FTest)
        return FSession->Edit(Kind, Change);
    // Without the session the change is applied directly, can't be undone, and counts as a change
    // every time.
    Change(*FTest);
    FTest->SetModified();
    emit testChanged();
    return true;
}

bool TStepGrid::WriteBack()
{
    if (!FTest || !FTyped)
        return false;
    std::vector<TStepRow> rows = Rows();
    // Cleared before the edit, so the typed state is gone whatever the edit triggers.
    FTyped = false;
    // The edit path refreshes the views, the grid included, when the steps changed.
    const bool changed = edit(ek_Cells, [&rows](TTest &Test) { WriteBackStepRows(rows, Test); });
    // When the steps did not change no refresh comes, so cells whose text differs from rows after
    // WriteBackStepRows take that text here, under FFilling as in Fill.
    if (changed || rows.size() != size_t(rowCount()))
        return changed;
    FFilling = true;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < StepColumnCount; ++c)
            if (QTableWidgetItem *it = item(r, c); it && it->text() != rows[r][c])
                it->setText(rows[r][c]);
    FFilling = false;
    return changed;
}

bool TStepGrid::AcceptCell(int Row, int Col, const QString &Text)
{
    if (!FTest)
        return true;
    // An empty refusal means the value is allowed.
    const QString refusal = StepCellRefusal(Rows(), *FTest, Row, Col, Text);
    if (refusal.isEmpty())
        return true;
    if (!FRefusing) {
        // A question already open about this cell is enough (committing can come twice when
        // the message itself takes the focus).
        FRefusing = true;
        Dialogs().MessageDlg(refusal, mtWarning, mbOK, QString());
        FRefusing = false;
    }
    // While the message is already open the value is refused silently, so the second commit writes
    // nothing either.
    return false;
}

bool TStepGrid::CommitEdits()
{
    auto *delegate = static_cast<TStepGridDelegate *>(itemDelegate());
    // Committed only while an editor is really open; WriteBack then runs in any case.
    if (QWidget *editor = delegate->OpenEditor(); editor && state() == QAbstractItemView::EditingState) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    return WriteBack();
}

QString TStepGrid::Cell(int Col, int Row) const
{
    // Row 0 is the header and data rows count from 1: Cell(2, 1) reads item(0, 2).
    if (Row == 0)
        return horizontalHeaderItem(Col) ? horizontalHeaderItem(Col)->text() : QString();
    const QTableWidgetItem *it = item(Row - 1, Col);
    return it ? it->text() : QString();
}

void TStepGrid::SetCell(int Col, int Row, const QString &Text)
{
    // Row 0 and rows past the end are ignored.
    if (Row < 1 || Row - 1 >= rowCount())
        return;
    QTableWidgetItem *it = item(Row - 1, Col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(Row - 1, Col, it);
    }
    it->setText(Text);
    // A value put in from outside (an analyser, a converter) reaches the test as a typed one.
    if (!FFilling)
        FTyped = true;
}

void TStepGrid::SetCurrentGridCell(int Col, int Row)
{
    // Row counts from 1, as in Cell.
    setCurrentCell(Row - 1, Col);
}

void TStepGrid::InitLangComponents()
{
    FBorg->InitItems();
}

void TStepGrid::setFixed(bool Fixed)
{
    // Setting the same state again does nothing.
    if (FFixed == Fixed)
        return;
    FFixed = Fixed;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem *it = item(r, sc_Load))
            it->setFlags(Fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    viewport()->update();
}

void TStepGrid::writeBackAndRefresh()
{
    // A change refreshes the views through the edit path.
    WriteBack();
}

void TStepGrid::HandleKey(int Key)
{
    // Marking typed first means the write backs below always run while a test is shown.
    emit keyTyped();
    if (!FTest)
        return;
    const int row = currentRow();
    const int col = std::max(0, currentColumn());
    const bool lastRow = row >= rowCount() - 1;
    switch (Key) {
    case Qt::Key_Down:
        // Down on the last row appends a proposed row without writing back; its cells count as
        // typed and reach the test on the next write back.
        if (lastRow) {
            const TStepRow proposal = ProposedAppendRow(Rows(), *FTest, row + 1);
            setRowCount(rowCount() + 1);
            for (int c = 0; c < StepColumnCount; ++c) {
                auto *it = new QTableWidgetItem(proposal[c]);
                if (c == sc_Borg)
                    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
                setItem(rowCount() - 1, c, it);
            }
            setCurrentCell(rowCount() - 1, col);
        } else {
            writeBackAndRefresh();
            setCurrentCell(row + 1, col);
        }
        break;
    case Qt::Key_Up:
        writeBackAndRefresh();
        if (row > 0)
            setCurrentCell(row - 1, col);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        writeBackAndRefresh();
        // Enter on the last row wraps to the top of the next column and stays in the last column:
        // column 2 becomes row 0, column 3.
        if (!lastRow)
            setCurrentCell(row + 1, col);
        else
            setCurrentCell(0, std::min(col + 1, columnCount() - 1));
        // The combo appears if Enter landed in the Borg column.
        placeBorgCombo();
        break;
    case Qt::Key_Delete:
        // Rows typed but not yet written back are steps before one of them is deleted.
        WriteBack();
        // deleteRowAsked counts rows from 1.
        deleteRowAsked(row + 1);
        break;
    default:
        break;
    }
}

void TStepGrid::keyPressEvent(QKeyEvent *Event)
{
    switch (Event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
        // While an editor is open the delegate's filter gets these keys; here they are handled
        // only outside editing.
        if (state() != QAbstractItemView::EditingState) {
            HandleKey(Event->key());
            Event->accept();
            return;
        }
        break;
    default:
        // A key with text opens the editor through AnyKeyPressed, so it counts as typing.
        if (!Event->text().isEmpty())
            emit keyTyped();
        break;
    }
    QTableWidget::keyPressEvent(Event);
}

void TStepGrid::mousePressEvent(QMouseEvent *Event)
{
    const QModelIndex index = indexAt(Event->position().toPoint());
    if (FFixed && index.isValid() && index.column() == sc_Load && Event->button() == Qt::LeftButton) {
        // The fixed load column works like a row header: a click releases it and selects the row.
        setFixed(false);
        setCurrentCell(index.row(), sc_Load);
        OldCellX = 0;
        OldCellY = index.row() + 1;
        return;
    }
    QTableWidget::mousePressEvent(Event);
}

void TStepGrid::contextMenuEvent(QContextMenuEvent *Event)
{
    // Without a test there is no popup.
    if (!FTest)
        return;
    const QModelIndex index = indexAt(viewport()->mapFromGlobal(Event->globalPos()));
    // A right click moves the current cell, except onto the fixed load column, so the menu acts on
    // the clicked row.
    if (index.isValid() && !(FFixed && index.column() == sc_Load))
        setCurrentCell(index.row(), index.column());
    FPopup->popup(Event->globalPos());
}

void TStepGrid::scrollContentsBy(int Dx, int Dy)
{
    QTableWidget::scrollContentsBy(Dx, Dy);
    // The combo stays over its cell while the grid scrolls.
    if (FBorg->isVisible())
        placeBorgCombo();
}

void TStepGrid::popupRowAction(int Tag)
{
    if (!FTest)
        return;
    // Typed rows are written back first so the row refers to the steps as shown.
    CommitEdits();
    const int row = CurrentGridRow();
    if (Tag == 1)
        edit(ek_DeleteStep, [row](TTest &Test) { DeleteStepRow(Test, row); });
    else if (Tag == 2)
        edit(ek_InsertStep, [row](TTest &Test) { InsertStepRow(Test, row); });
}

void TStepGrid::popupLoadEnd()
{
    if (!FTest)
        return;
    CommitEdits();
    const int row = CurrentGridRow();
    edit(ek_LoadEnd, [row](TTest &Test) { SetLoadEndAtRow(Test, row); });
}

void TStepGrid::deleteRowAsked(int Row)
{
    const TSchwelle *step = FTest ? FTest->Steps().Items(Row - 1) : nullptr;
    // No step at that row (e.g. the blank row of an empty test) means nothing to delete.
    if (!step)
        return;
    const QString question = StepDeleteQuestion(*FTest, Row - 1);
    // An empty question deletes without asking; any answer but Yes keeps the step.
    if (!question.isEmpty() && Dialogs().MessageDlg(question, mtConfirmation, mbYesNo, QString()) != mrYes)
        return;
    edit(ek_DeleteStep, [Row](TTest &Test) { DeleteStep(Test, Row - 1); });
}

void TStepGrid::updateUndoActions()
{
    const QString undo = FSession ? FSession->UndoText() : QString();
    const QString redo = FSession ? FSession->RedoText() : QString();
    const QString undoCaption = Translate(QStringLiteral("Rückgängig"), QStringLiteral("MainGrid_Undo"));
    const QString redoCaption = Translate(QStringLiteral("Wiederherstellen"), QStringLiteral("MainGrid_Redo"));
    // The caption names the change after a colon, and stands alone when the session has none.
    FUndoAction->setText(undo.isEmpty() ? undoCaption : undoCaption + QStringLiteral(": ") + undo);
    FRedoAction->setText(redo.isEmpty() ? redoCaption : redoCaption + QStringLiteral(": ") + redo);
    FUndoAction->setShortcut(QKeySequence::Undo);
    FRedoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    FUndoAction->setShortcutContext(Qt::WidgetShortcut); // the window's own actions take the keys
    FRedoAction->setShortcutContext(Qt::WidgetShortcut);
    // Disabled when there is nothing to undo or redo, also without a session.
    FUndoAction->setEnabled(!undo.isEmpty());
    FRedoAction->setEnabled(!redo.isEmpty());
}

void TStepGrid::placeBorgCombo()
{
    // The combo shows only over a current cell in the Borg column of a shown test.
    if (!FTest || currentColumn() != sc_Borg || currentRow() < 0) {
        hideBorgCombo(true);
        return;
    }
    // visualRect is in viewport coordinates; the combo lives in the grid's, hence the offset.
    const QRect cell = visualRect(currentIndex()).translated(viewport()->geometry().topLeft());
    // At least 140 wide, even over a narrower cell.
    FBorg->setGeometry(cell.left(), cell.top(), std::max(cell.width(), 140), cell.height());
    const QString text = item(currentRow(), sc_Borg) ? item(currentRow(), sc_Borg)->text() : QString();
    bool ok = false;
    const int rating = text.toInt(&ok);
    // Ratings 6 to 20 map to indices 0 to 14: "13" selects index 7; an empty or other text selects
    // nothing.
    FBorg->setCurrentIndex(ok && rating >= 6 && rating <= 20 ? rating - 6 : -1);
    FBorg->show();
    FBorg->raise();
    // The combo takes the keys, including Enter and Delete, while it is shown.
    FBorg->setFocus();
}

void TStepGrid::setBorgCell(int Row, int Rating)
{
    QTableWidgetItem *it = item(Row, sc_Borg);
    if (!it)
        return;
    it->setText(QString::number(Rating));
    // The colour is stored for the delegate's gradient.
    it->setData(CellColorRole, BorgColor(Rating));
}

void TStepGrid::hideBorgCombo(bool Refocus)
{
    // The grid takes the focus first: a focused child that disappears would pass the focus
    // on by tabbing, which moves the grid's current cell.
    if (Refocus && FBorg->hasFocus())
        setFocus();
    FBorg->hide();
}

void TStepGrid::applyBorg(bool Hide, bool Refocus)
{
    // Nothing is set while no rating is chosen; keyTyped makes the new rating part of the next
    // write back.
    if (FBorg->currentIndex() >= 0 && currentRow() >= 0) {
        emit keyTyped();
        setBorgCell(currentRow(), TBorgCombo::RatingOfIndex(FBorg->currentIndex()));
        // Cleared so the next placement reads the rating from the cell.
        if (Hide)
            FBorg->setCurrentIndex(-1);
    }
    if (Hide)
        hideBorgCombo(Refocus);
}

void TStepGrid::onFocusChanged(QWidget *Old, QWidget *Now)
{
    // Leaving the grid (its editors and the Borg combo belong to it) writes the rows back.
    if (!isInside(Old, this) || isInside(Now, this))
        return;
    // The combo lost the focus with its list closed: its choice is applied without taking the
    // focus back, since the focus is leaving.
    if (isInside(Old, FBorg) && FBorg->isVisible() && !FBorg->view()->isVisible())
        applyBorg(true, false);
    // The evaluation follows what was typed (the edit path refreshes the views).
    CommitEdits();
}
