// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The multi-line text query behind ShowMemoInputQuery.
#include <QDialog>

class QLabel;
class QPlainTextEdit;

// Line breaks of Text become Separator (compared without regard to case); a separator left at
// the end is removed once.
QString JoinMemoLines(const QString &Text, const QString &Separator);

class TFMemoQuery : public QDialog
{
    Q_OBJECT
public:
    TFMemoQuery(const QString &Caption, const QString &Prompt, const QString &Text, QWidget *Parent = nullptr);
    QPlainTextEdit *Memo() const { return FMemo; }
    // The memo's text joined with Separator.
    QString Result(const QString &Separator) const;

private:
    QPlainTextEdit *FMemo = nullptr;
};
