#pragma once
// The training-plan templates offered in the main window: the .tpr files of the language
// folder below "Training Profiles".
#include <QString>
#include <QStringList>

// Renames a leftover two-letter language folder ("De", "En") to the three-letter name ("DEU",
// "ENG") when that does not exist yet. A name already taken gets a numbered suffix.
void MigrateTemplateLanguageFolders(const QString &TrainingProfilesFolder);
// File names (with extension, without folder) of the files in Folder with the extension
// Extension (without regard to case), sorted: the plan templates, or the report templates.
QStringList TemplateNames(const QString &Folder, const QString &Extension = QStringLiteral("tpr"));
