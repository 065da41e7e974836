// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress window of long file operations: one or two levels, each with a bar, a label and
// a list of messages, and a cancel button whose flag callers read on their next report.
#include "frame/progress.h"
#include "frame/ui/baseform.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

class TFProgressform : public TBaseForm, public TProgressSink
{
    Q_OBJECT
public:
    explicit TFProgressform(QWidget *Parent = nullptr);

    // Level 1 or 2. A value >= 0 is stored as the level's progress and sets its bar; exactly 0
    // clears the cancelled flag; from 100 on the window closes, otherwise it shows at once.
    void Progress(const QString &Text, bool &Cancelled, int Level, double Percent) override;
    void SetLevels(int Levels) override;
    void SetCancelEnabled(bool Enabled) override { SetHandleCancelButton(Enabled); }
    void Finish() override { hide(); }

    int Levels() const { return FLevels; }
    QString Title() const;
    void SetTitle(const QString &Title);
    bool HandleCancelButton() const;
    void SetHandleCancelButton(bool Show);
    bool Canceled() const { return FCanceled; }
    double GetProgress(int Level) const;

signals:
    // The cancel button was pressed (also when no report follows to read the flag).
    void CancelClicked();

private:
    QLabel *FTitle = nullptr;
    QProgressBar *FBar[2] = {};
    QLabel *FLabel[2] = {};
    QListWidget *FList[2] = {};
    QPushButton *FCancel = nullptr;
    int FLevels = 1;
    bool FCanceled = false;
    double FProgress[2] = {0, 0};
};
