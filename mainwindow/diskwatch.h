// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Follows the files of the tests open in the main window. When another workstation or program
// saves one of them, the test is read again unless it has unsaved changes (its save asks
// then); a removed file is left to the comparison to name. File-system events start the check,
// and so does every activation of the window, for network drives that send no events. While a
// modal window is open nothing is read again under it: the check waits for the next activation.
#include <QObject>

class TFMain;
class TFolderTracker;

class TDiskWatch : public QObject
{
    Q_OBJECT
public:
    explicit TDiskWatch(TFMain &Main);

    // Checks the open tests' files now (when the window is free), else at the next activation.
    void Check();

protected:
    bool eventFilter(QObject *Object, QEvent *Event) override;

private:
    // Tracks the folders of the open tests' files.
    void follow();

    TFMain &FMain;
    TFolderTracker *FTracker = nullptr;
    bool FPending = false;
};
