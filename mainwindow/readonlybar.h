// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bar above the main window's pages while the active test is open read-only: who holds its
// file, and, for a lock of another host, a button that breaks it after a question.
#include <QToolBar>

class QLabel;
class TTestSession;

class TReadOnlyBar : public QToolBar
{
    Q_OBJECT
public:
    TReadOnlyBar(TTestSession &Session, QWidget *Parent);
    // Shown for a read-only active test, hidden otherwise; texts in the current language.
    void Refresh();

signals:
    // The lock was broken: the test is writable now.
    void LockBroken();

private:
    void breakLock();

    TTestSession &FSession;
    QLabel *FText = nullptr;
    QAction *FBreak = nullptr;
};
