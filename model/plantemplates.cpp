/*
 * Lists template files in a folder by their extension, and renames old two-letter language folders
 * to the three-letter names. Folder names are matched without regard to case, so a three-letter
 * folder in any spelling stops the rename.
 */
#include "model/plantemplates.h"

#include <QDir>
#include <QFileInfo>

namespace {

// An entry of Parent whose name equals Name without regard to case, or an empty text.
QString entryNamed(const QDir &Parent, const QString &Name)
{
    const QStringList entries = Parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(Name, Qt::CaseInsensitive) == 0)
            return entry;
    return QString();
}

void migrate(const QDir &Parent, const QString &Old, const QString &New)
{
    if (!entryNamed(Parent, New).isEmpty())
        return;
    const QString old = entryNamed(Parent, Old);
    if (old.isEmpty())
        return;
    QString target = New;
    // entryNamed sees folders only, so this counts up past a non-folder entry with the name: a
    // file "DEU" makes the target "DEU (2)", then "DEU (3)".
    for (int n = 2; QFileInfo::exists(Parent.filePath(target)); ++n)
        target = New + QStringLiteral(" (%1)").arg(n);
    // The result is not checked; when the rename fails the old folder stays as it is.
    QDir(Parent).rename(old, target);
}

} // namespace

void MigrateTemplateLanguageFolders(const QString &TrainingProfilesFolder)
{
    const QDir parent(TrainingProfilesFolder);
    if (!parent.exists())
        return;
    migrate(parent, QStringLiteral("De"), QStringLiteral("DEU"));
    migrate(parent, QStringLiteral("En"), QStringLiteral("ENG"));
}

QStringList TemplateNames(const QString &Folder, const QString &Extension)
{
    QStringList names;
    const QFileInfoList files = QDir(Folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files)
        if (file.suffix().compare(Extension, Qt::CaseInsensitive) == 0)
            names << file.fileName();
    return names;
}
