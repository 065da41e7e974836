// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every modal question the program asks goes through one provider: the message dialog, the
// file and folder dialogs, the colour dialog, the text queries, the printer dialog and the
// opening of a file with the desktop's program. The program runs with the
// widget provider; tests install TScriptedDialogs (frame/ui/scripteddialogs.h) so nothing blocks.
#include <QColor>
#include <QString>
#include <QStringList>

class QDialog;
class QPrinter;
class QWidget;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button kinds in their declared order; a set is an OR of these bits.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
    mbClose = 1u << 11,
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// Modal results as the windows return them.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
    mrClose = 11
};

class TDialogProvider
{
public:
    virtual ~TDialogProvider() = default;

    // The result of the button pressed, mrCancel when the window was closed otherwise.
    virtual int MessageDlg(const QString &Msg, TMsgDlgType Type, TMsgDlgButtons Buttons, const QString &Caption) = 0;
    // Multi-line text; on OK line breaks become Separator (a trailing one is dropped).
    virtual bool MemoInputQuery(const QString &Caption, const QString &Prompt, QString &Text,
                                const QString &Separator) = 0;
    // One-line text.
    virtual bool InputQuery(const QString &Caption, const QString &Prompt, QString &Text) = 0;

    // Filters may be Qt style ("Bilder (*.jpg *.bmp);;Alle (*)") or pairs separated by "|"
    // ("Bilder (*.jpg)|*.jpg;*.bmp|Alle|*.*"). An empty result means cancelled.
    virtual QString OpenFileName(QWidget *Parent, const QString &Caption, const QString &Dir,
                                 const QString &Filter) = 0;
    virtual QStringList OpenFileNames(QWidget *Parent, const QString &Caption, const QString &Dir,
                                      const QString &Filter) = 0;
    // The dialog asks before an existing file is chosen unless ConfirmOverwrite is false:
    // callers that ask the question themselves switch it off, so the user is asked once.
    virtual QString SaveFileName(QWidget *Parent, const QString &Caption, const QString &Dir, const QString &Filter,
                                 bool ConfirmOverwrite = true) = 0;
    virtual QString ExistingDirectory(QWidget *Parent, const QString &Caption, const QString &Dir) = 0;
    // Returns false when cancelled; Color is changed only on OK.
    virtual bool ChooseColor(QWidget *Parent, const QString &Caption, QColor &Color) = 0;
    // Shows one of the program's own windows modally (TBaseForm::ShowModal) and returns its
    // result; a scripted provider fills the window's fields instead of waiting for a user.
    virtual int ExecModal(QDialog &Dialog) = 0;
    // The printer dialog for Printer; false when cancelled.
    virtual bool PrintDialog(QWidget *Parent, QPrinter &Printer) = 0;
    // Opens a file or folder with the program the desktop has for it; false when none could.
    virtual bool OpenWithDesktop(const QString &FileName) = 0;
};

// The provider in use: the widget one unless another was installed.
TDialogProvider &Dialogs();
// Opens FileName with the desktop's program; when none can, tells the user where the file is.
bool OpenWithDesktopOrSay(const QString &FileName);
// Installs Provider (not owned); nullptr goes back to the widget provider. Returns the previous one.
TDialogProvider *SetDialogProvider(TDialogProvider *Provider);

// Turns a "|"-separated filter into Qt's form; a Qt-style filter comes back unchanged.
QString QtFileFilter(const QString &Filter);

// The program's message dialog with translated buttons.
int ShowMessageDlg(const QString &Msg, TMsgDlgType Type, TMsgDlgButtons Buttons, const QString &Caption = QString());
bool ShowMemoInputQuery(const QString &Caption, const QString &Prompt, QString &Text, const QString &Separator);
