// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the test and the person selection share: the data folder read header-only (with the
// progress window while a large folder is read), the grid, the filter box, a status line that
// says what could not be read, OK and Cancel, and the background picture. While it is open it
// follows the folder: tests another workstation or program adds, changes or removes are read
// again and shown without closing the window, the marked ones staying marked.
#include "frame/ui/baseform.h"
#include "model/testlisting.h"

#include <QPixmap>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TFProgressform;
class TFolderTracker;
struct TFolderChanges;
class TSelectionGrid;

class TSelectionForm : public TBaseForm
{
    Q_OBJECT
public:
    // The folder read on the next showing.
    void SetDataFolder(const QString &Folder) { FDataFolder = Folder; }
    QString DataFolder() const { return FDataFolder; }
    // The header-only tests behind the rows.
    const TTestListing &Tests() const { return FTests; }

    TSelectionGrid *Grid = nullptr;

    void done(int Result) override;

protected:
    TSelectionForm(bool MultiSelect, QWidget *Parent);

    // Reads the data folder into Tests() and follows it from now on.
    void readFolder();
    // Tests of the folder changed elsewhere: the window reads them into Tests()
    // (UpdateTestListing) and shows them, keeping what the user chose.
    virtual void takeChanges(const TFolderChanges &Changes) = 0;
    bool event(QEvent *Event) override;
    // Shows Text below the grid; an empty text hides the line.
    void setStatus(const QString &Text);
    // The status line and the button row (Extra on the left, OK and Cancel on the right).
    void addBottom(QBoxLayout *Layout, QPushButton *Extra = nullptr);
    void paintEvent(QPaintEvent *Event) override;
    // A day number in the short date format of the program's language.
    static QString dateText(double Day);

    QLineEdit *FFilter = nullptr;
    QLabel *FStatus = nullptr;
    TTestListing FTests;

private:
    QString FDataFolder;
    TFProgressform *FProgress = nullptr;
    TFolderTracker *FTracker = nullptr;
    QPixmap FBackground;
};
