// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/scripteddialogs.h"

#include "frame/ui/memoquery.h"

#include <QDialog>

TScriptedDialogs::TScriptedDialogs()
{
    // Each instance replaces the current provider and keeps the one it replaced. Instances must
    // therefore be destroyed in reverse order of creation.
    FPrevious = SetDialogProvider(this);
}

TScriptedDialogs::~TScriptedDialogs()
{
    SetDialogProvider(FPrevious);
}

namespace {
// Text, file and folder answers all travel in Files, with a single text or name as its only
// element.
template <typename A, typename K> A answerOf(K Kind, int Result, bool Ok, QStringList Files, QColor Color = QColor())
{
    A answer;
    answer.Kind = Kind;
    answer.Result = Result;
    answer.Ok = Ok;
    answer.Files = std::move(Files);
    answer.Color = Color;
    return answer;
}
} // namespace

void TScriptedDialogs::AnswerMessage(int Result)
{
    FAnswers.append(answerOf<TAnswer>(ak_Message, Result, true, {}));
}

void TScriptedDialogs::AnswerText(bool Ok, const QString &Text)
{
    FAnswers.append(answerOf<TAnswer>(ak_Text, 0, Ok, {Text}));
}

void TScriptedDialogs::AnswerFile(const QString &FileName)
{
    FAnswers.append(answerOf<TAnswer>(ak_File, 0, true, {FileName}));
}

void TScriptedDialogs::AnswerFiles(const QStringList &FileNames)
{
    FAnswers.append(answerOf<TAnswer>(ak_Files, 0, true, FileNames));
}

void TScriptedDialogs::AnswerColor(bool Ok, const QColor &Color)
{
    FAnswers.append(answerOf<TAnswer>(ak_Color, 0, Ok, {}, Color));
}

void TScriptedDialogs::AnswerModal(std::function<int(QDialog &)> Act)
{
    // Act may be empty. The answer is still taken, but ExecModal then returns QDialog::Rejected.
    TAnswer answer = answerOf<TAnswer>(ak_Modal, 0, true, {});
    answer.Act = std::move(Act);
    FAnswers.append(answer);
}

void TScriptedDialogs::AnswerPrint(std::function<bool(QPrinter &)> Act)
{
    TAnswer answer = answerOf<TAnswer>(ak_Print, 0, true, {});
    answer.Print = std::move(Act);
    FAnswers.append(answer);
}

QList<TScriptedDialogs::TAsked> TScriptedDialogs::Unanswered() const
{
    // Keeps the order of asking.
    QList<TAsked> result;
    for (const TAsked &asked : FAsked)
        if (!asked.Answered)
            result.append(asked);
    return result;
}

void TScriptedDialogs::Clear()
{
    // The open-succeeds setting and the open action are kept.
    FAnswers.clear();
    FAsked.clear();
    FOpened.clear();
}

bool TScriptedDialogs::take(const TAsked &Question, TAnswerKind Kind, TAnswer &Answer)
{
    // Every question is recorded, answered or not. Only the head of the queue is looked at. For
    // example, with [File, Message] queued, a message dialog asked first is recorded as unanswered
    // and gets mrCancel. The queue stays as it was, so the next file dialog still takes the File
    // answer.
    FAsked.append(Question);
    if (FAnswers.isEmpty() || FAnswers.first().Kind != Kind)
        return false;
    Answer = FAnswers.takeFirst();
    // Marks the copy that was just appended, not the caller's Question.
    FAsked.last().Answered = true;
    return true;
}

namespace {
TScriptedDialogs::TAsked question(TScriptedDialogs::TKind Kind, const QString &Caption, const QString &Text = QString(),
                                  const QString &Dir = QString(), const QString &Filter = QString())
{
    TScriptedDialogs::TAsked asked;
    asked.Kind = Kind;
    asked.Caption = Caption;
    asked.Text = Text;
    asked.Dir = Dir;
    asked.Filter = Filter;
    return asked;
}
} // namespace

int TScriptedDialogs::MessageDlg(const QString &Msg, TMsgDlgType Type, TMsgDlgButtons Buttons, const QString &Caption)
{
    // The message goes into Text, so tests can check what was shown.
    TAsked asked = question(dk_Message, Caption, Msg);
    asked.Type = Type;
    asked.Buttons = Buttons;
    TAnswer answer;
    return take(asked, ak_Message, answer) ? answer.Result : int(mrCancel);
}

bool TScriptedDialogs::MemoInputQuery(const QString &Caption, const QString &Prompt, QString &Text,
                                      const QString &Separator)
{
    TAsked asked = question(dk_MemoQuery, Caption, Prompt);
    asked.Preset = Text;
    TAnswer answer;
    // Answered with Ok false, the answer is used up, false is returned and Text keeps its preset.
    if (!take(asked, ak_Text, answer) || !answer.Ok)
        return false;
    // The answered text becomes the memo's lines joined with Separator. An empty Files list gives
    // an empty text.
    Text = JoinMemoLines(answer.Files.value(0), Separator);
    return true;
}

bool TScriptedDialogs::InputQuery(const QString &Caption, const QString &Prompt, QString &Text)
{
    TAsked asked = question(dk_InputQuery, Caption, Prompt);
    asked.Preset = Text;
    TAnswer answer;
    if (!take(asked, ak_Text, answer) || !answer.Ok)
        return false;
    Text = answer.Files.value(0);
    return true;
}

QString TScriptedDialogs::OpenFileName(QWidget *, const QString &Caption, const QString &Dir, const QString &Filter)
{
    TAnswer answer;
    // An empty answered name reads to the caller the same as a cancelled dialog.
    return take(question(dk_OpenFile, Caption, QString(), Dir, Filter), ak_File, answer) ? answer.Files.value(0)
                                                                                         : QString();
}

QStringList TScriptedDialogs::OpenFileNames(QWidget *, const QString &Caption, const QString &Dir,
                                            const QString &Filter)
{
    TAnswer answer;
    return take(question(dk_OpenFiles, Caption, QString(), Dir, Filter), ak_Files, answer) ? answer.Files
                                                                                           : QStringList();
}

QString TScriptedDialogs::SaveFileName(QWidget *, const QString &Caption, const QString &Dir, const QString &Filter,
                                       bool ConfirmOverwrite)
{
    TAsked asked = question(dk_SaveFile, Caption, QString(), Dir, Filter);
    // ConfirmOverwrite is only recorded; no overwrite question is asked.
    asked.ConfirmOverwrite = ConfirmOverwrite;
    TAnswer answer;
    return take(asked, ak_File, answer) ? answer.Files.value(0) : QString();
}

QString TScriptedDialogs::ExistingDirectory(QWidget *, const QString &Caption, const QString &Dir)
{
    TAnswer answer;
    // Folder dialogs take the same ak_File answers, so AnswerFile serves open, save and folder
    // dialogs alike.
    return take(question(dk_Directory, Caption, QString(), Dir), ak_File, answer) ? answer.Files.value(0) : QString();
}

bool TScriptedDialogs::ChooseColor(QWidget *, const QString &Caption, QColor &Color)
{
    TAnswer answer;
    if (!take(question(dk_Color, Caption), ak_Color, answer) || !answer.Ok)
        return false;
    // Color is changed only by an answer with Ok true.
    Color = answer.Color;
    return true;
}

int TScriptedDialogs::ExecModal(QDialog &Dialog)
{
    TAnswer answer;
    // The window's title and object name are recorded as Caption and Text, so tests can tell which
    // window was asked for. The window itself is never shown.
    if (!take(question(dk_Modal, Dialog.windowTitle(), Dialog.objectName()), ak_Modal, answer) || !answer.Act)
        return QDialog::Rejected;
    return answer.Act(Dialog);
}

bool TScriptedDialogs::PrintDialog(QWidget *, QPrinter &Printer)
{
    TAnswer answer;
    // True only when an answer is queued, it carries an action, and that action returns true.
    return take(question(dk_Print, QString()), ak_Print, answer) && answer.Print && answer.Print(Printer);
}

bool TScriptedDialogs::OpenWithDesktop(const QString &FileName)
{
    // Every request is recorded, even when opening fails. The open action runs only when opening
    // succeeds.
    FOpened << FileName;
    if (FOpenSucceeds && FOpenAction)
        FOpenAction(FileName);
    return FOpenSucceeds;
}
