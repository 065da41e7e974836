// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/diskwatch.h"

#include "mainwindow/fmain.h"
#include "mainwindow/stepgrid.h"
#include "mainwindow/testbox.h"
#include "model/foldertracker.h"
#include "model/test.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>

TDiskWatch::TDiskWatch(TFMain &Main) : QObject(&Main), FMain(Main)
{
    FTracker = new TFolderTracker(this);
    connect(FTracker, &TFolderTracker::Changed, this, [this] { Check(); });
    // Opening, closing and saving under a new name change the files to follow.
    TChangeNotifier &changes = Main.Session().Notifier();
    connect(&changes, &TChangeNotifier::ActiveTestChanged, this, &TDiskWatch::follow);
    connect(&changes, &TChangeNotifier::EditStateChanged, this, &TDiskWatch::follow);
    Main.installEventFilter(this);
    follow();
}

void TDiskWatch::follow()
{
    QStringList folders;
    const TTests &tests = FMain.Session().Tests();
    for (int i = 0; i < tests.Count(); ++i)
        if (!tests.Items(i)->Filename().isEmpty())
            folders << QFileInfo(tests.Items(i)->Filename()).absolutePath();
    FTracker->Track(folders);
}

void TDiskWatch::Check()
{
    // A modal window (a question, the test selection) may be working with the tests.
    if (QApplication::activeModalWidget()) {
        FPending = true;
        return;
    }
    FPending = FMain.TakeDiskChanges();
}

bool TDiskWatch::eventFilter(QObject *Object, QEvent *Event)
{
    if (Object == &FMain && Event->type() == QEvent::WindowActivate) {
        // Recheck reports (and so checks) when a file changed; a check left waiting runs too.
        if (FTracker->Recheck().IsEmpty() && FPending)
            Check();
    }
    return QObject::eventFilter(Object, Event);
}

// ---------------------------------------------------------------- the window's part

bool TFMain::TakeDiskChanges()
{
    // What is being typed into the grid is the user's: the active test is not read again under it.
    const bool typing = FMainGrid->Typing();
    const TDiskRefresh refresh = FSession.TakeDiskChanges(typing ? FSession.ActiveIndex() : -1);
    FDiskErrors = refresh.Errors;
    if (refresh.Reloaded.contains(FSession.ActiveIndex())) {
        rebuildTestBox(FSession.ActiveIndex());
        ShowTest();
    } else if (!refresh.Reloaded.isEmpty()) {
        rebuildTestBox(FSession.ActiveIndex());
    }
    // The active test is looked at again once the typing is done.
    return typing && !FSession.ChangedElsewhere().isEmpty();
}
