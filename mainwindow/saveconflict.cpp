// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/saveconflict.h"

#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "model/testfile.h"
#include "model/testsession.h"

// Yes saves this version and No reloads. Any other result counts as cc_Cancel, so nothing is
// saved.
TConflictChoice AskAboutChangedFile(const QString &File)
{
    const QString question =
        TestFileChangedText(File) + QStringLiteral("\n\n") +
        Translate(QStringLiteral("Ja: Ihre Fassung speichern; die andere bleibt im Ordner \"Backup\" erhalten.\n"
                                 "Nein: den Test neu laden; Ihre Änderungen gehen verloren.\n"
                                 "Abbrechen: nichts speichern (mit \"Speichern\" unter einem anderen Namen bleiben "
                                 "beide Fassungen)."),
                  QStringLiteral("FMain_ChangedElsewhereChoice"));
    // The question names the changed file first, then what each button does.
    switch (Dialogs().MessageDlg(question, mtWarning, mbYesNoCancel, TTestSession::ProductCaption())) {
    case mrYes:
        return cc_Overwrite;
    case mrNo:
        return cc_Reload;
    default:
        return cc_Cancel;
    }
}
