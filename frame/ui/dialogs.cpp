// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/dialogs.h"

#include "frame/translate.h"
#include "frame/ui/memoquery.h"
#include "frame/ui/messagedlg.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QPrintDialog>
#include <QUrl>

namespace {
// Asks the user with real windows.
class TWidgetDialogs final : public TDialogProvider
{
public:
    // The program's own message window is built on the stack and run here, and its Run result is
    // passed straight back to the caller.
    int MessageDlg(const QString &Msg, TMsgDlgType Type, TMsgDlgButtons Buttons, const QString &Caption) override
    {
        TFMessageDlg dialog(Msg, Type, Buttons, Caption);
        return dialog.Run();
    }

    bool MemoInputQuery(const QString &Caption, const QString &Prompt, QString &Text, const QString &Separator) override
    {
        // Parenting to the active window keeps the query above whichever window asked. On cancel
        // the caller's Text stays untouched and false comes back; only on OK does Text get the
        // lines joined by Separator.
        TFMemoQuery query(Caption, Prompt, Text, QApplication::activeWindow());
        if (query.exec() != QDialog::Accepted)
            return false;
        Text = query.Result(Separator);
        return true;
    }

    bool InputQuery(const QString &Caption, const QString &Prompt, QString &Text) override
    {
        // ok starts false, so the answer counts only when the dialog reports a confirmation. A
        // confirmed empty answer still replaces Text.
        bool ok = false;
        const QString answer =
            QInputDialog::getText(QApplication::activeWindow(), Caption, Prompt, QLineEdit::Normal, Text, &ok);
        if (ok)
            Text = answer;
        return ok;
    }

    QString OpenFileName(QWidget *Parent, const QString &Caption, const QString &Dir, const QString &Filter) override
    {
        // Both open dialogs pass the filter through QtFileFilter, so callers may use either filter
        // style.
        return QFileDialog::getOpenFileName(Parent, Caption, Dir, QtFileFilter(Filter));
    }

    QStringList OpenFileNames(QWidget *Parent, const QString &Caption, const QString &Dir,
                              const QString &Filter) override
    {
        return QFileDialog::getOpenFileNames(Parent, Caption, Dir, QtFileFilter(Filter));
    }

    QString SaveFileName(QWidget *Parent, const QString &Caption, const QString &Dir, const QString &Filter,
                         bool ConfirmOverwrite) override
    {
        // A dialog object is used here instead of the static helper because the overwrite option
        // and a preselected file must be set before exec.
        QFileDialog dialog(Parent, Caption, Dir, QtFileFilter(Filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !ConfirmOverwrite);
        // Dir may name the proposed file; the dialog then opens in its folder with the name filled in.
        const QFileInfo proposed(Dir);
        // Example: Dir "out/report.csv", which is not an existing folder, opens in the absolute
        // path of "out" with "report.csv" filled in. An empty Dir, or one that names an existing
        // folder, stays the start directory. A folder that does not exist is treated as a file
        // name too.
        if (!Dir.isEmpty() && !proposed.isDir()) {
            dialog.setDirectory(proposed.absolutePath());
            dialog.selectFile(proposed.fileName());
        }
        // A rejected dialog and an accepted one with no selection both give an empty string, which
        // callers read as cancelled.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    }

    QString ExistingDirectory(QWidget *Parent, const QString &Caption, const QString &Dir) override
    {
        return QFileDialog::getExistingDirectory(Parent, Caption, Dir);
    }

    bool ChooseColor(QWidget *Parent, const QString &Caption, QColor &Color) override
    {
        const QColor chosen = QColorDialog::getColor(Color, Parent, Caption);
        // getColor signals a cancel with an invalid colour, so validity is the cancel test, and
        // Color keeps its old value.
        if (!chosen.isValid())
            return false;
        Color = chosen;
        return true;
    }

    // The widget provider just runs the dialog's own modal loop and returns its result code.
    int ExecModal(QDialog &Dialog) override { return Dialog.exec(); }

    bool PrintDialog(QWidget *Parent, QPrinter &Printer) override
    {
        QPrintDialog dialog(&Printer, Parent);
        return dialog.exec() == QDialog::Accepted;
    }

    bool OpenWithDesktop(const QString &FileName) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(FileName));
    }
};

// The widget provider is built on first use and lives until exit. It is used whenever no provider
// is installed.
TWidgetDialogs &widgetDialogs()
{
    static TWidgetDialogs dialogs;
    return dialogs;
}

// A reference to the pointer itself is returned so SetDialogProvider can assign through it.
// nullptr means the widget provider.
TDialogProvider *&installed()
{
    static TDialogProvider *provider = nullptr;
    return provider;
}
} // namespace

TDialogProvider &Dialogs()
{
    // The installed pointer is read on each call, so installing or clearing a provider affects the
    // very next question.
    return installed() ? *installed() : widgetDialogs();
}

bool OpenWithDesktopOrSay(const QString &FileName)
{
    if (Dialogs().OpenWithDesktop(FileName))
        return true;
    // The notice also goes through Dialogs(), so a scripted provider answers it instead of a
    // blocking window. The path is shown with native separators.
    Dialogs().MessageDlg(Translate(QStringLiteral("Kein Programm konnte „%1“ öffnen. Die Datei liegt dort bereit."),
                                   QStringLiteral("Dialogs_NothingOpens"))
                             .arg(QDir::toNativeSeparators(FileName)),
                         mtInformation, mbOK, QString());
    return false;
}

TDialogProvider *SetDialogProvider(TDialogProvider *Provider)
{
    TDialogProvider *previous = installed();
    // The provider is only stored, not copied, so it must stay alive while installed. Returning
    // the previous one lets a caller restore it afterwards.
    installed() = Provider;
    return previous;
}

QString QtFileFilter(const QString &Filter)
{
    // Any text without "|", the empty string included, is taken to be Qt style already.
    if (!Filter.contains(QLatin1Char('|')))
        return Filter;
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in description/pattern pairs; a trailing description with no patterns is
    // dropped, because the loop needs i + 1 inside the list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        // Qt reads the patterns from the last bracket of the description.
        const int open = description.lastIndexOf(QLatin1Char('('));
        // Trace: "Bilder (*.jpg)|*.jpg;*.bmp|Alle|*.*" gives "Bilder (*.jpg *.bmp);;Alle (*.*)".
        // The old bracket is cut at its last "(", and open > 0 keeps a description that starts
        // with "(".
        if (open > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        QString patterns = parts.at(i + 1).trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

// Both Show functions only forward to the provider currently in use.
int ShowMessageDlg(const QString &Msg, TMsgDlgType Type, TMsgDlgButtons Buttons, const QString &Caption)
{
    return Dialogs().MessageDlg(Msg, Type, Buttons, Caption);
}

bool ShowMemoInputQuery(const QString &Caption, const QString &Prompt, QString &Text, const QString &Separator)
{
    return Dialogs().MemoInputQuery(Caption, Prompt, Text, Separator);
}
