// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's front door: the menu window and its commands, opening tests through the
// test selection, a new test for a person with its step profile, the options window and the
// progress window of long file operations.
#include "mainwindow/fmain.h"

#include "frame/language.h"
#include "frame/options.h"
#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "frame/ui/optionen.h"
#include "frame/ui/progressform.h"
#include "frame/version.h"
#include "mainwindow/fmenue.h"
#include "mainwindow/personselection.h"
#include "mainwindow/stepgrid.h"
#include "mainwindow/testselection.h"
#include "model/stepgridrules.h"
#include "model/test.h"
#include "protocols/profilelayout.h"
#include "protocols/ui/fprotokoll.h"

#include <QFileInfo>
#include <QPushButton>

void TFMain::createFrontWindows()
{
    // A language chosen in the menu window (or anywhere else) refills the window's texts.
    if (TAppLanguage *language = TAppLanguage::Instance())
        connect(language, &TAppLanguage::OnLanguageChanged, this, &TFMain::LanguageSwitched, Qt::UniqueConnection);
    FProtokoll = new TFProtokoll(this);
    FTestSelection = new TFTestSelection(this);
    FPersonSelection = new TFPersonSelection(this);
}

TFProgressform *TFMain::progress()
{
    if (!FProgress)
        FProgress = new TFProgressform(this);
    return FProgress;
}

TMenuAction TFMain::ShowMenu()
{
    if (!FMenue)
        FMenue = new TFMenue(*this);
    FMenue->ShowModal();
    const TMenuAction action = FMenue->ChosenAction();
    FMenue->SetChosenAction(ma_None);
    return action;
}

QStringList TFMain::chooseTestFiles(const QString &Folder)
{
    if (FOptions->UseFileDialogForLoad) {
        const QStringList files = Dialogs().OpenFileNames(
            this, Translate(QStringLiteral("Tests öffnen"), QStringLiteral("Filedialog_opentests")),
            FOpenDialogDir.isEmpty() ? Folder : FOpenDialogDir,
            Translate(QStringLiteral("Tervalo Dateien"), QStringLiteral("FMain_TervaloFiles")) +
                QStringLiteral(" (*.itf)|*.itf"));
        if (!files.isEmpty())
            FOpenDialogDir = QFileInfo(files.first()).absolutePath();
        return files;
    }
    FTestSelection->SetDataFolder(Folder);
    return FTestSelection->ShowModal() == QDialog::Accepted ? FTestSelection->SelectedFiles() : QStringList();
}

void TFMain::NewTestForPerson()
{
    FPersonSelection->SetDataFolder(databaseFolder());
    if (FPersonSelection->ShowModal() != QDialog::Accepted)
        return;
    // The person's data come along; remarks and date are the new test's own.
    CommitGrid();
    detachGrid(); // an untouched start test gives way
    FSession.NewTestForPerson(FPersonSelection->GetHeader(), NowAsDayNumber());
    rebuildTestBox(FSession.Tests().Count() - 1);
    switchTest(FSession.ActiveIndex());
    ProfileAction();
}

void TFMain::ProfileAction()
{
    TTest *test = ActTest();
    if (!test || FProfileButton->isHidden())
        return;
    CommitGrid();
    FProtokoll->SetShowRestOption(false);
    const bool accepted = FProtokoll->ShowModal() == QDialog::Accepted && FProtokoll->Profile();
    // The values shown are for this test only: what was not saved in the window is dropped
    // again, so the next test starts from the profile's file.
    const TProfile profile = accepted ? *FProtokoll->Profile() : TProfile();
    if (FProtokoll->Profile())
        FProtokoll->ReloadProfiles(FProtokoll->Profile()->Name());
    if (accepted) {
        if (!LayoutDropsValues(*test, profile) ||
            Dialogs().MessageDlg(
                Translate(QStringLiteral("Der Test hat mehr Stufen als das Protokoll: alle Stufen werden "
                                         "neu angelegt und die Messwerte gehen verloren. Fortfahren?"),
                          QStringLiteral("FMain_ProfileDropsValues")),
                mtWarning, mbYesNo, QString()) == mrYes) {
            FSession.Edit(ek_Profile, [&profile](TTest &Test) { LayOutSteps(Test, profile); });
            ShowTest();
            // Ready for typing: the heart rate of the rest step.
            activateWindow();
            FMainGrid->setFocus();
            FMainGrid->SetCurrentGridCell(sc_HR, 1);
            return;
        }
    }
    ShowTest();
}

void TFMain::ShowOptions()
{
    if (!FOptionen)
        FOptionen = new TFOptionen(FOptions.get(), this);
    FOptionen->ShowModal();
    FOpenDialogDir.clear();
    ShowVersion();
    FillResultAndZoneGrids();
    fillZoneDisplays();
}

void TFMain::ShowUpdateInfo()
{
    Dialogs().MessageDlg(
        Translate(QStringLiteral("Tervalo wird über die Paketverwaltung Ihres Systems aktualisiert. "
                                 "Neue Versionen erhalten Sie dort."),
                  QStringLiteral("FMain_UpdatesByPackageManager")) +
            QStringLiteral("\n\n") +
            Translate(QStringLiteral("Installierte Version:"), QStringLiteral("FMain_InstalledVersion")) +
            QStringLiteral(" ") + FileVersionText(),
        mtInformation, mbOK, QString());
}
