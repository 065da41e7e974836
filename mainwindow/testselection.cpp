// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/testselection.h"

#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "mainwindow/selectiongrid.h"
#include "model/foldertracker.h"
#include "model/personfields.h"
#include "model/unitcaptions.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

// The filter text narrows the grid directly. The grid's confirmation goes through accept(), so
// confirming with nothing marked gets the same message as OK.
TFTestSelection::TFTestSelection(QWidget *Parent) : TSelectionForm(true, Parent)
{
    setObjectName(QStringLiteral("FTestSelection"));
    setWindowTitle(QStringLiteral("Testauswahl"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    FMulti = new QLabel(QStringLiteral("(Mehrfachauswahl möglich)"), this);
    FMulti->setObjectName(QStringLiteral("lblMultiSelect"));
    top->addWidget(FMulti);
    top->addStretch();
    top->addWidget(FFilter);
    layout->addLayout(top);
    layout->addWidget(Grid, 1);
    FDelete = new QPushButton(QStringLiteral("Markierte Tests löschen"), this);
    FDelete->setObjectName(QStringLiteral("btnDelete"));
    addBottom(layout, FDelete);

    connect(FFilter, &QLineEdit::textChanged, Grid, &TSelectionGrid::Filter);
    connect(Grid, &TSelectionGrid::confirmed, this, &TFTestSelection::accept);
    connect(FDelete, &QPushButton::clicked, this, &TFTestSelection::deleteMarked);
    resize(900, 520);
    FinishCreate();
}

void TFTestSelection::FormShow()
{
    LoadTests();
    Grid->setFocus();
}

void TFTestSelection::LoadTests()
{
    // Six column titles with a titleless first column. Each row repeats the name there, and the
    // name column is also column 1.
    Grid->Reset({QString(), Translate(QStringLiteral("Dateiname"), QStringLiteral("TestSelection_Filename")),
                 Translate(QStringLiteral("Datum"), QStringLiteral("TestSelection_Date")),
                 Translate(QStringLiteral("Person"), QStringLiteral("TestSelection_Person")),
                 Translate(QStringLiteral("Lasteinheit"), QStringLiteral("TestSelection_LoadUnit")),
                 Translate(QStringLiteral("Bemerkungen"), QStringLiteral("TestSelection_Remarks"))},
                {0, 300, 80, 120, 80});
    // A fresh load is always sorted by file name, ascending.
    Grid->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    FNotice.clear();
    readFolder();
    fillRows();
    // FirstVisibleRow respects the filter that fillRows applied.
    Grid->SelectRow(Grid->FirstVisibleRow());
    showStatus();
}

void TFTestSelection::fillRows()
{
    // The order the user sorted by stays.
    const int sortColumn = Grid->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder sortOrder = Grid->horizontalHeader()->sortIndicatorOrder();
    // Sorting is off while rows are added so no row moves during the inserts. The entry index i
    // given to AddRow is read back through RowNumber, which keeps grid rows mapped to entries
    // after any sort.
    Grid->setSortingEnabled(false);
    Grid->clearSelection();
    Grid->clearContents();
    Grid->setRowCount(0);
    FViewList.clear();
    for (int i = 0; i < int(FTests.Entries.size()); ++i) {
        const TTestListEntry &e = FTests.Entries[size_t(i)];
        // FViewList takes every name, readable or not.
        FViewList << e.Name;
        if (e.Ok())
            Grid->AddRow({e.Name, e.Name, dateText(e.Header.Testdatum), e.Header.Sportler, UnitText(e.LoadUnit),
                          SplitDelimited(e.Header.Bemerkung).join(QLatin1Char(' '))},
                         i);
        else
            Grid->AddRow({e.Name, e.Name, QString(), QString(), QString(), e.Error}, i, true);
    }
    // The grid is hidden when there are no rows, so the status text stands alone.
    Grid->setVisible(Grid->rowCount() > 0);
    Grid->sortItems(sortColumn, sortOrder);
    Grid->setSortingEnabled(true);
    Grid->horizontalHeader()->setSortIndicator(sortColumn, sortOrder);
    Grid->Filter(FFilter->text());
}

QStringList TFTestSelection::markedFiles() const
{
    // Rows the filter hides keep their marking too.
    QStringList files;
    // selectedRows(1) yields one index per fully selected row; indices outside the entries are
    // skipped.
    for (const QModelIndex &row : Grid->selectionModel()->selectedRows(1)) {
        const int index = Grid->RowNumber(row.row());
        if (index >= 0 && index < int(FTests.Entries.size()))
            files << FTests.Entries[size_t(index)].FileName;
    }
    return files;
}

void TFTestSelection::takeChanges(const TFolderChanges &Changes)
{
    // Marking, current file and scroll position are taken before the listing changes, because
    // fillRows clears the grid. They are restored by file name, since entry indices and row
    // positions can shift.
    const QStringList marked = markedFiles();
    const int current = Grid->RowNumber(Grid->currentRow());
    const QString currentFile =
        current >= 0 && current < int(FTests.Entries.size()) ? FTests.Entries[size_t(current)].FileName : QString();
    const int scrolled = Grid->verticalScrollBar()->value();
    if (!UpdateTestListing(FTests, Changes.All()))
        return;
    fillRows();
    QList<int> rows;
    int currentRow = -1;
    QStringList gone;
    for (const QString &file : marked) {
        const int row = rowOf(file);
        if (row >= 0)
            rows << row;
        else
            gone << QFileInfo(file).completeBaseName();
    }
    if (!currentFile.isEmpty())
        currentRow = rowOf(currentFile);
    Grid->SelectRows(rows, currentRow);
    // The scroll position is restored last, so it is the one that stays after SelectRows.
    Grid->verticalScrollBar()->setValue(scrolled);
    // A marked test that went is said, so that the marking does not shrink unseen.
    if (!gone.isEmpty())
        FNotice = Translate(QStringLiteral("An anderer Stelle gelöscht oder verschoben: %1"),
                            QStringLiteral("TestSelection_GoneElsewhere"))
                      .arg(gone.join(QStringLiteral(", ")));
    showStatus();
}

int TFTestSelection::rowOf(const QString &File) const
{
    for (int r = 0; r < Grid->rowCount(); ++r) {
        const int index = Grid->RowNumber(r);
        if (index >= 0 && index < int(FTests.Entries.size()) && FTests.Entries[size_t(index)].FileName == File)
            return r;
    }
    return -1;
}

void TFTestSelection::showStatus()
{
    // Only the first applicable text is shown: folder error, then cancelled reading, then
    // unreadable files, then an empty folder. FNotice goes in front of it on its own line.
    QString text = FTests.FolderError;
    if (text.isEmpty() && FTests.Cancelled)
        text = Translate(QStringLiteral("Das Lesen wurde abgebrochen: die Liste ist unvollständig."),
                         QStringLiteral("TestSelection_Cancelled"));
    if (text.isEmpty() && FTests.FailedCount() > 0)
        text = Translate(QStringLiteral("%1 Datei(en) können nicht gelesen werden (grau)."),
                         QStringLiteral("TestSelection_Unreadable"))
                   .arg(FTests.FailedCount());
    if (text.isEmpty() && FTests.Entries.empty())
        text = Translate(QStringLiteral("Im Datenordner \"%1\" liegen keine Tests."),
                         QStringLiteral("TestSelection_Empty"))
                   .arg(QDir::toNativeSeparators(FTests.Folder));
    if (!FNotice.isEmpty())
        text = text.isEmpty() ? FNotice : FNotice + QLatin1Char('\n') + text;
    setStatus(text);
}

bool TFTestSelection::collectMarked()
{
    FSelectedFiles.clear();
    // SelectedRowsInOrder makes SelectedFiles follow the order the grid shows.
    for (int row : Grid->SelectedRowsInOrder()) {
        const int index = Grid->RowNumber(row);
        if (index >= 0 && index < int(FTests.Entries.size()))
            FSelectedFiles << FTests.Entries[size_t(index)].FileName;
    }
    if (FSelectedFiles.isEmpty())
        ShowMessageDlg(Translate(QStringLiteral("Kein Test gewählt"), QStringLiteral("TestSelection_NoTestSelected")),
                       mtError, mbOK);
    return !FSelectedFiles.isEmpty();
}

void TFTestSelection::accept()
{
    // The dialog closes only when at least one file is marked.
    if (collectMarked())
        TSelectionForm::accept();
}

void TFTestSelection::deleteMarked()
{
    if (!collectMarked())
        return;
    if (ShowMessageDlg(Translate(QStringLiteral("Ausgewählte Tests wirklich löschen?"),
                                 QStringLiteral("TestSelection_DeleteTest")) +
                           QStringLiteral("\n") +
                           Translate(QStringLiteral("Die Dateien werden in den Ordner \"Backup\" verschoben."),
                                     QStringLiteral("TestSelection_DeleteToBackup")),
                       mtWarning, mbOKCancel) != mrOk)
        return;
    // The list is reloaded whether or not every move worked, so moved files disappear at once.
    // LoadTests also clears FNotice, and the errors follow, one per line.
    const TMoveToBackupResult result = MoveTestsToBackup(DataFolder(), FSelectedFiles);
    LoadTests();
    if (!result.Errors.isEmpty())
        ShowMessageDlg(result.Errors.join(QLatin1Char('\n')), mtError, mbOK);
}

void TFTestSelection::done(int Result)
{
    // Nothing is kept between showings but the files chosen.
    FViewList.clear();
    FTests = TTestListing();
    FNotice.clear();
    // The filter is emptied so the next showing starts unfiltered.
    FFilter->clear();
    TSelectionForm::done(Result);
}
