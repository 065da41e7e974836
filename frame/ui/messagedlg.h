// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message window behind ShowMessageDlg: translated buttons on three fixed places, an icon
// by dialog type, and a width that grows with long messages.
#include "frame/ui/dialogs.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TFMessageDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int DesignedWidth = 311;

    TFMessageDlg(const QString &Msg, TMsgDlgType Type, TMsgDlgButtons Buttons, const QString &Caption,
                 QWidget *Parent = nullptr);

    // Window width for a message of Length characters on a screen AvailableWidth pixels wide.
    static int WidthForMessage(int Length, int AvailableWidth);

    // The buttons in place order; a test presses them by objectName ("Yes", "OK", …).
    QList<QPushButton *> Buttons() const { return FButtons; }
    int Run();

private:
    void addButton(TMsgDlgBtn Kind);

    QLabel *FMessage = nullptr;
    QList<QPushButton *> FButtons;
};
