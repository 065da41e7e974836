// SPDX-License-Identifier: GPL-3.0-or-later
// Editing the working training plan from the main window, and keeping it as a template.
#include "mainwindow/fmain.h"

#include "frame/folders.h"
#include "frame/options.h"
#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "mainwindow/diagrams.h"
#include "mainwindow/tbcontroller.h"
#include "model/test.h"
#include "model/trainingplantemplates.h"
#include "protocols/ui/tbeditor.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

TFTBEditor *TFMain::TBEditor()
{
    // The editor is created on first use and kept. While it holds a work plan, each
    // workPlanChanged pushes that plan into the session, so the test follows the editing live.
    if (!FTBEditor) {
        FTBEditor = new TFTBEditor(this);
        connect(FTBEditor, &TFTBEditor::workPlanChanged, this, [this] {
            if (const TTrainingPlan *plan = FTBEditor->WorkPlan())
                FSession.EditPlan(*plan);
        });
    }
    return FTBEditor;
}

void TFMain::EditPlan()
{
    CommitGrid();
    // The editor works on a copy; what it hands back reaches the test as one change.
    TTrainingPlan plan = FSession.TrainingPlan();
    TFTBEditor *editor = TBEditor();
    editor->SetWorkPlan(&plan);
    // Without an active test, the editor works in watts.
    editor->SetTestLoadUnit(ActTest() ? ActTest()->LoadUnit() : mgu_ActWatt);
    const bool accepted = editor->ShowModal() == QDialog::Accepted;
    // The editor's pointer to the local plan is dropped before the plan goes out of scope.
    editor->ForgetWorkPlan();
    if (accepted) {
        FSession.EditPlan(plan);
        // A template is offered only for a plan with a CountTB() above zero.
        if (plan.CountTB() > 0 &&
            Dialogs().MessageDlg(Translate(QStringLiteral("Möchten Sie diesen Plan als Vorlage ablegen?"),
                                           QStringLiteral("FMain_SaveAsTemplate")),
                                 mtInformation, mbYesNo, QString()) == mrYes)
            SavePlanAsTemplate();
    }
    // The resync and zone displays run after a cancel too, since live changes may already have
    // reached the session.
    if (FDiagrams && FDiagrams->TBController())
        FDiagrams->TBController()->ResyncTP();
    fillZoneDisplays();
}

void TFMain::SavePlanAsTemplate()
{
    TTrainingPlan &plan = FSession.TrainingPlan();
    const QString folder = TrainingPlansLangFolder();
    // The folder is created so the dialog can open in it even on first use.
    QDir().mkpath(folder);
    const QString chosen = Dialogs().SaveFileName(
        this, Translate(QStringLiteral("Trainingsplan als Vorlage speichern"), QStringLiteral("FMain_SaveTemplate")),
        QDir(folder).filePath(ProposedTemplateName(plan.Filename())), QStringLiteral("Trainingsprofile (*.tpr)|*.tpr"));
    if (chosen.isEmpty())
        return;
    QString error;
    // An empty file from TemplateSaveFile means the chosen name was refused. Its error is then
    // shown, and nothing is saved.
    const QString file = TemplateSaveFile(folder, chosen, &error);
    if (file.isEmpty() || !plan.Save(file, nullptr, &error)) {
        showError(error);
        return;
    }
    // The list is rebuilt so the new template appears. It is then selected by file name with the
    // box's signals blocked.
    InitTBList();
    const QString name = QFileInfo(file).fileName();
    {
        const QSignalBlocker block(FPlanBox);
        FPlanBox->setCurrentIndex(FPlanBox->findData(name));
    }
    FSession.PlanSavedAsTemplate();
    FOptions->LastTrainPlan = name;
}
