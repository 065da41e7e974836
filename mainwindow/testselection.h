// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The test selection: the tests of the data folder, read header-only, to open one or several
// of them, narrowed by a text filter; marked tests can be deleted (moved into the folder's
// "Backup" folder). Rebuilt on every showing; while shown it follows the folder.
#include "mainwindow/selectionform.h"

#include <QStringList>

class QLabel;
class QPushButton;

class TFTestSelection : public TSelectionForm
{
    Q_OBJECT
public:
    explicit TFTestSelection(QWidget *Parent = nullptr);

    // Reads the data folder into the grid (every showing, and after a deletion).
    void LoadTests();
    // After OK: the full paths of the marked rows, in the order the grid shows them.
    QStringList SelectedFiles() const { return FSelectedFiles; }
    // The file names found, without folder and extension.
    QStringList ViewList() const { return FViewList; }

    void accept() override;
    void done(int Result) override;

protected:
    void FormShow() override;
    void takeChanges(const TFolderChanges &Changes) override;

private:
    // The rows of Tests(), in the order the user sorted by, filtered.
    void fillRows();
    QStringList markedFiles() const;
    // The grid row of the test File, -1 when it is not listed.
    int rowOf(const QString &File) const;
    // Rebuilds SelectedFiles from the marked rows; false, with the message, when none is.
    bool collectMarked();
    void deleteMarked();
    void showStatus();

    QStringList FViewList;
    QStringList FSelectedFiles;
    QString FNotice; // marked tests that went while the window was open
    QLabel *FMulti = nullptr;
    QPushButton *FDelete = nullptr;
};
