// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The training-plan templates offered in the main window: the .tpr files of the language
// folder below "Training Profiles".
#include <QString>
#include <QStringList>

// Renames a leftover two-letter language folder ("De", "En") to the three-letter name ("DEU",
// "ENG") when that does not exist yet. A name already taken gets a numbered suffix.
void MigrateTemplateLanguageFolders(const QString &TrainingPlansFolder);
// File names (with extension, without folder) of the files in Folder with the extension
// Extension (without regard to case), sorted: the plan templates, or the report templates.
QStringList TemplateNames(const QString &Folder, const QString &Extension = QStringLiteral("tpr"));
// The name a template is shown by: its file name without folder and without ".tpr".
QString TemplateDisplayName(const QString &FileName);
// The file name proposed when a plan is saved as template: the plan's file name without folder
// and extension, with ".tpr" ("Plan.tpr" for a plan without a file name).
QString ProposedTemplateName(const QString &PlanFileName);
// The file a template is written to for a name chosen in the save dialog (a bare name counts
// in Folder): it must lie directly in Folder and gets ".tpr" when it lacks it. A name that
// leads elsewhere or is no usable file name gives an empty text and the reason.
QString TemplateSaveFile(const QString &Folder, const QString &Chosen, QString *Error = nullptr);
