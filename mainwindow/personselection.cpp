// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/personselection.h"

#include "frame/translate.h"
#include "mainwindow/selectiongrid.h"
#include "model/foldertracker.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Only the Base role changes, which is the colour line edits and item views fill their text area
// with, so the widget's other colours stay as they were.
void paintBackground(QWidget *Widget, Qt::GlobalColor Colour)
{
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Base, Colour);
    Widget->setPalette(palette);
}
} // namespace

// Passing false to the base form makes the grid single-select. Grid and FFilter are created by the
// base constructor, which is why they can already be laid out here.
TFPersonSelection::TFPersonSelection(QWidget *Parent) : TSelectionForm(false, Parent)
{
    setObjectName(QStringLiteral("FPersonSelection"));
    setWindowTitle(QStringLiteral("Person auswählen"));
    auto *layout = new QVBoxLayout(this);
    auto *rows = new QGridLayout;
    auto *nameLabel = new QLabel(QStringLiteral("Neue Person:"), this);
    nameLabel->setObjectName(QStringLiteral("lblName"));
    EdName = new QLineEdit(this);
    EdName->setObjectName(QStringLiteral("EdName"));
    FNewAddress = new QLabel(QStringLiteral("(wird mit neuer Adresse angelegt)"), this);
    FNewAddress->setObjectName(QStringLiteral("lblNewAddress"));
    auto *known = new QLabel(QStringLiteral("oder eine bekannte Person wählen:"), this);
    known->setObjectName(QStringLiteral("lblKnown"));
    rows->addWidget(nameLabel, 0, 0);
    rows->addWidget(EdName, 0, 1);
    rows->addWidget(FNewAddress, 0, 2);
    rows->addWidget(known, 1, 0, 1, 2);
    rows->addWidget(FFilter, 1, 2);
    rows->setColumnStretch(1, 1);
    layout->addLayout(rows);
    layout->addWidget(Grid, 1);
    addBottom(layout);

    // textEdited fires only on typing, not on the EdName->clear() in fill(). Clearing the name on
    // a new showing therefore does not drop a choice.
    connect(EdName, &QLineEdit::textEdited, this, &TFPersonSelection::nameEdited);
    connect(FFilter, &QLineEdit::textChanged, this, &TFPersonSelection::filterChanged);
    // Every selection change in the grid becomes the choice at once. A confirmation in the grid
    // also chooses the current row, before accept(), so GetHeader sees it.
    connect(Grid, &QTableWidget::itemSelectionChanged, this, &TFPersonSelection::chooseCurrentRow);
    connect(Grid, &TSelectionGrid::confirmed, this, [this] {
        chooseCurrentRow();
        accept();
    });
    EdName->installEventFilter(this);
    FFilter->installEventFilter(this);
    resize(620, 480);
    FinishCreate();
}

// Each showing rebuilds the list from the folder. The focus goes to the name, so typing at once
// starts a new person.
void TFPersonSelection::FormShow()
{
    fill();
    EdName->setFocus();
}

void TFPersonSelection::fill()
{
    EdName->clear();
    {
        // Blocked so that filterChanged does not act on the old rows; fillRows applies the now
        // empty filter itself.
        const QSignalBlocker block(FFilter);
        FFilter->clear();
    }
    // Column 0 has width 0, so the entry's Name kept there is out of sight. The visible columns
    // are person, birth date, street and city.
    Grid->Reset({QString(), Translate(QStringLiteral("Name"), QStringLiteral("PersonSelection_Name")),
                 Translate(QStringLiteral("Geburtsdatum"), QStringLiteral("General_BirthDate")),
                 Translate(QStringLiteral("Strasse"), QStringLiteral("FMain_Street")),
                 Translate(QStringLiteral("PLZ Ort"), QStringLiteral("FMain_ZIP City"))},
                {0, 180, 100, 80, 140});
    readFolder();
    FNotice.clear();
    fillRows();
    {
        // Blocked so that clearing the selection does not run chooseCurrentRow. The new-person
        // state is then set explicitly by setSelectedTest(-1).
        const QSignalBlocker block(Grid);
        Grid->clearSelection();
    }
    setSelectedTest(-1);
    showStatus();
}

void TFPersonSelection::fillRows()
{
    // With signals blocked, rebuilding the rows never changes FSelectedTest; the caller decides
    // the choice afterwards.
    const QSignalBlocker block(Grid);
    // Sorting stays off while rows are added, because a sorted table moves rows while their cells
    // are still being written.
    Grid->setSortingEnabled(false);
    Grid->clearSelection();
    Grid->clearContents();
    Grid->setRowCount(0);
    // PersonEntries yields one entry index per person. Storing it with the row lets RowNumber map
    // a sorted, filtered row back into FTests.Entries.
    for (int index : PersonEntries(FTests)) {
        const TTestListEntry &e = FTests.Entries[size_t(index)];
        Grid->AddRow({e.Name, e.Header.Sportler, dateText(e.Header.GebDat), e.Header.Anschrift2, e.Header.Anschrift3},
                     index);
    }
    Grid->sortItems(1, Qt::AscendingOrder);
    Grid->Filter(FFilter->text());
    // With no person rows, for example in an empty folder, the grid is hidden.
    Grid->setVisible(Grid->rowCount() > 0);
}

void TFPersonSelection::showStatus()
{
    // A folder error takes precedence over the count of unreadable files. With no folder error and
    // 3 failed files, the status reads "3 Datei(en) können nicht gelesen werden." A notice always
    // goes on the line above.
    QString status = FTests.FolderError;
    if (status.isEmpty() && FTests.FailedCount() > 0)
        status = Translate(QStringLiteral("%1 Datei(en) können nicht gelesen werden."),
                           QStringLiteral("PersonSelection_Unreadable"))
                     .arg(FTests.FailedCount());
    if (!FNotice.isEmpty())
        status = status.isEmpty() ? FNotice : FNotice + QLatin1Char('\n') + status;
    setStatus(status);
}

void TFPersonSelection::takeChanges(const TFolderChanges &Changes)
{
    // The chosen person is kept as a person: their row may now come from another of their tests.
    const TTestListEntry *chosen = SelectedTest();
    const bool hadChoice = chosen != nullptr;
    const T_TestHeader person = hadChoice ? chosen->Header : T_TestHeader();
    const QString file = hadChoice ? chosen->FileName : QString();
    // The scroll position is restored after the rebuild, so the view does not jump.
    const int scrolled = Grid->verticalScrollBar()->value();
    // When the update returns false, the grid, the choice and the status stay as they are.
    if (!UpdateTestListing(FTests, Changes.All()))
        return;
    fillRows();
    // The same test (its person's data may have changed), else another test of the same person.
    int found = -1;
    // Pass 0 looks for the same file, and pass 1 for any test of the same person. The search stops
    // at the first hit, and hidden rows count too.
    for (int pass = 0; hadChoice && pass < 2 && found < 0; ++pass)
        for (int r = 0; r < Grid->rowCount() && found < 0; ++r) {
            const int index = Grid->RowNumber(r);
            if (index < 0)
                continue;
            const TTestListEntry &e = FTests.Entries[size_t(index)];
            if (pass == 0 ? e.FileName == file : SamePerson(e.Header, person))
                found = r;
        }
    {
        // The signals are blocked so selecting the row does not call chooseCurrentRow;
        // setSelectedTest below sets the choice once. If nothing is found, the dialog falls back
        // to a new person.
        const QSignalBlocker block(Grid);
        if (found >= 0)
            Grid->SelectRows({found}, found);
    }
    Grid->verticalScrollBar()->setValue(scrolled);
    setSelectedTest(found >= 0 ? Grid->RowNumber(found) : -1);
    // The notice appears only if a person had been chosen. It stays until the next fill().
    if (hadChoice && found < 0)
        FNotice = Translate(QStringLiteral("Die Tests von \"%1\" wurden an anderer Stelle gelöscht oder verschoben."),
                            QStringLiteral("PersonSelection_GoneElsewhere"))
                      .arg(person.Sportler);
    showStatus();
}

const TTestListEntry *TFPersonSelection::SelectedTest() const
{
    // -1 means no choice. The bound check also covers a listing that has shrunk.
    return FSelectedTest >= 0 && FSelectedTest < int(FTests.Entries.size()) ? &FTests.Entries[size_t(FSelectedTest)]
                                                                            : nullptr;
}

T_TestHeader TFPersonSelection::GetHeader() const
{
    // A chosen person returns the whole header of that test. Otherwise the header is initialised
    // fresh with the trimmed typed name, so " x " becomes "x".
    if (const TTestListEntry *test = SelectedTest())
        return test->Header;
    T_TestHeader header;
    InitTestHeader(header);
    header.Sportler = EdName->text().trimmed();
    return header;
}

void TFPersonSelection::setSelectedTest(int Index)
{
    FSelectedTest = Index;
    const bool chosen = SelectedTest() != nullptr;
    // The "new address" hint is shown only while no known person is chosen.
    FNewAddress->setVisible(!chosen);
    // The side that counts is white, the other one silver.
    Grid->SetBaseColor(chosen ? Qt::white : Qt::lightGray);
    paintBackground(EdName, chosen ? Qt::lightGray : Qt::white);
}

void TFPersonSelection::chooseCurrentRow()
{
    const QList<int> rows = Grid->SelectedRowsInOrder();
    // Only the first selected row counts. With no selected rows, the choice is kept.
    if (!rows.isEmpty())
        setSelectedTest(Grid->RowNumber(rows.first()));
}

void TFPersonSelection::nameEdited()
{
    // Typing a name switches to a new person. The blocker keeps the cleared selection from
    // choosing a row again.
    const QSignalBlocker block(Grid);
    Grid->clearSelection();
    setSelectedTest(-1);
}

void TFPersonSelection::filterChanged()
{
    // The grid selection is cleared without a signal, so FSelectedTest keeps the earlier choice
    // even if no row shows it.
    const QSignalBlocker block(Grid);
    Grid->Filter(FFilter->text());
    Grid->clearSelection();
}

bool TFPersonSelection::eventFilter(QObject *Object, QEvent *Event)
{
    if (Object == EdName && Event->type() == QEvent::FocusIn) {
        // Focusing the name only repaints it white; the choice is dropped only once something is
        // typed.
        paintBackground(EdName, Qt::white);
    } else if (Object == FFilter && Event->type() == QEvent::FocusIn) {
        // Focusing the filter reapplies it and clears the grid selection, while keeping the
        // choice.
        filterChanged();
    } else if (Object == FFilter && Event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(Event);
        // Enter is consumed (return true) even when no row is left, so it never triggers the
        // dialog's default OK button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter in the filter takes the first row that is left.
            const int row = Grid->FirstVisibleRow();
            if (row >= 0) {
                Grid->SelectRow(row);
                Grid->setFocus();
                // SelectRow already emits itemSelectionChanged. The explicit call still chooses
                // the row when it was already selected and no change was signalled.
                chooseCurrentRow();
            }
            return true;
        }
    }
    return TSelectionForm::eventFilter(Object, Event);
}
