// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The person selection for a new test: every person of the data folder once (read
// header-only), or a new person by name. Rebuilt on every showing; while shown it follows the
// folder, the chosen person staying chosen.
#include "mainwindow/selectionform.h"
#include "model/testheader.h"

class QLabel;

class TFPersonSelection : public TSelectionForm
{
    Q_OBJECT
public:
    explicit TFPersonSelection(QWidget *Parent = nullptr);

    // After OK: the header of the chosen person's test, or a new header with the typed name.
    T_TestHeader GetHeader() const;
    // The test whose person is chosen, nullptr for a new person.
    const TTestListEntry *SelectedTest() const;

    QLineEdit *EdName = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject *Object, QEvent *Event) override;
    void takeChanges(const TFolderChanges &Changes) override;

private:
    void fill();
    // One row per person of Tests(), filtered.
    void fillRows();
    void showStatus();
    void setSelectedTest(int Index);
    void chooseCurrentRow();
    void nameEdited();
    void filterChanged();

    int FSelectedTest = -1; // position in Tests().Entries
    QLabel *FNewAddress = nullptr;
    QString FNotice; // the chosen person's tests went while the window was open
};
