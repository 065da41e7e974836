// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dialog provider with answers given in advance, for tests: it records every question and
// answers from its queue; a question without a matching answer is recorded as unanswered and
// gets the cancel answer (mrCancel, false, empty name).
#include "frame/ui/dialogs.h"

#include <QList>
#include <functional>

class TScriptedDialogs final : public TDialogProvider
{
public:
    enum TKind {
        dk_Message,
        dk_MemoQuery,
        dk_InputQuery,
        dk_OpenFile,
        dk_OpenFiles,
        dk_SaveFile,
        dk_Directory,
        dk_Color,
        dk_Modal,
        dk_Print
    };

    struct TAsked
    {
        TKind Kind = dk_Message;
        QString Caption;
        QString Text;   // message or prompt
        QString Preset; // text given to a query
        TMsgDlgType Type = mtCustom;
        TMsgDlgButtons Buttons = 0;
        QString Dir;
        QString Filter;
        bool ConfirmOverwrite = false; // a save dialog that asks itself before overwriting
        bool Answered = false;
    };

    // Installs itself as the provider; the destructor puts the previous one back.
    TScriptedDialogs();
    ~TScriptedDialogs() override;

    // Answers are used in the order given.
    void AnswerMessage(int Result);
    // For memo queries Text is what the user typed (line breaks become the separator).
    void AnswerText(bool Ok, const QString &Text = QString());
    void AnswerFile(const QString &FileName); // open, save or folder; empty = cancel
    void AnswerFiles(const QStringList &FileNames);
    void AnswerColor(bool Ok, const QColor &Color = QColor());
    // For a window shown modally: Act fills its fields or presses its buttons and returns the
    // modal result (QDialog::Rejected when unanswered).
    void AnswerModal(std::function<int(QDialog &)> Act);
    // For the printer dialog: Act sets the printer up (e.g. to a file) and returns whether the
    // user pressed "Print"; unanswered, the dialog is cancelled.
    void AnswerPrint(std::function<bool(QPrinter &)> Act);
    // Files and folders the program asked the desktop to open, in order; they open when
    // OpenSucceeds (the default), else the desktop "has no program" for them.
    const QStringList &Opened() const { return FOpened; }
    void SetOpenSucceeds(bool Succeeds) { FOpenSucceeds = Succeeds; }
    // What the user does in the program the desktop opened, before coming back.
    void SetOpenAction(std::function<void(const QString &FileName)> Act) { FOpenAction = std::move(Act); }

    const QList<TAsked> &Asked() const { return FAsked; }
    QList<TAsked> Unanswered() const;
    int PendingAnswers() const { return FAnswers.size(); }
    void Clear();

    int MessageDlg(const QString &Msg, TMsgDlgType Type, TMsgDlgButtons Buttons, const QString &Caption) override;
    bool MemoInputQuery(const QString &Caption, const QString &Prompt, QString &Text,
                        const QString &Separator) override;
    bool InputQuery(const QString &Caption, const QString &Prompt, QString &Text) override;
    QString OpenFileName(QWidget *Parent, const QString &Caption, const QString &Dir, const QString &Filter) override;
    QStringList OpenFileNames(QWidget *Parent, const QString &Caption, const QString &Dir,
                              const QString &Filter) override;
    QString SaveFileName(QWidget *Parent, const QString &Caption, const QString &Dir, const QString &Filter,
                         bool ConfirmOverwrite = true) override;
    QString ExistingDirectory(QWidget *Parent, const QString &Caption, const QString &Dir) override;
    bool ChooseColor(QWidget *Parent, const QString &Caption, QColor &Color) override;
    int ExecModal(QDialog &Dialog) override;
    bool PrintDialog(QWidget *Parent, QPrinter &Printer) override;
    bool OpenWithDesktop(const QString &FileName) override;

private:
    enum TAnswerKind { ak_Message, ak_Text, ak_File, ak_Files, ak_Color, ak_Modal, ak_Print };
    struct TAnswer
    {
        TAnswerKind Kind = ak_Message;
        int Result = 0;
        bool Ok = false;
        QStringList Files;
        QColor Color;
        std::function<int(QDialog &)> Act;
        std::function<bool(QPrinter &)> Print;
    };
    // Records the question and takes the next answer when it is of the wanted kind.
    bool take(const TAsked &Question, TAnswerKind Kind, TAnswer &Answer);

    QList<TAnswer> FAnswers;
    QList<TAsked> FAsked;
    QStringList FOpened;
    bool FOpenSucceeds = true;
    std::function<void(const QString &)> FOpenAction;
    TDialogProvider *FPrevious = nullptr;
};
