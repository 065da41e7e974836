// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/trainingplantemplates.h"

#include "frame/translate.h"
#include "model/testsession.h"

#include <QDir>
#include <QFileInfo>

namespace {

// An entry of Parent whose name equals Name without regard to case, or an empty text.
QString entryNamed(const QDir &Parent, const QString &Name)
{
    // Only folders are looked at, and the first whose name matches in any case is returned with
    // its own spelling.
    const QStringList entries = Parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(Name, Qt::CaseInsensitive) == 0)
            return entry;
    return QString();
}

void migrate(const QDir &Parent, const QString &Old, const QString &New)
{
    // When the new folder exists in any spelling, nothing is renamed, so the migration runs at
    // most once per language.
    if (!entryNamed(Parent, New).isEmpty())
        return;
    const QString old = entryNamed(Parent, Old);
    if (old.isEmpty())
        return;
    QString target = New;
    // A plain file may already carry the new name; the folder then becomes "DEU (2)", "DEU (3)"
    // and so on, up to the first free name.
    for (int n = 2; QFileInfo::exists(Parent.filePath(target)); ++n)
        target = New + QStringLiteral(" (%1)").arg(n);
    QDir(Parent).rename(old, target);
}

} // namespace

void MigrateTemplateLanguageFolders(const QString &TrainingPlansFolder)
{
    const QDir parent(TrainingPlansFolder);
    if (!parent.exists())
        return;
    migrate(parent, QStringLiteral("De"), QStringLiteral("DEU"));
    migrate(parent, QStringLiteral("En"), QStringLiteral("ENG"));
}

QStringList TemplateNames(const QString &Folder, const QString &Extension)
{
    QStringList names;
    // Files only, sorted by name without regard to case; the suffix is the text after the last
    // dot, so "a.b.tpr" matches while a name with no dot has an empty suffix.
    const QFileInfoList files = QDir(Folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files)
        if (file.suffix().compare(Extension, Qt::CaseInsensitive) == 0)
            names << file.fileName();
    return names;
}

QString TemplateDisplayName(const QString &FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    // "Week.TPR" is shown as "Week"; any other ending is shown whole.
    if (name.endsWith(QStringLiteral(".tpr"), Qt::CaseInsensitive))
        return name.left(name.size() - 4);
    return name;
}

QString ProposedTemplateName(const QString &PlanFileName)
{
    // When SafeFileNamePart leaves nothing of the base name, "Plan.tpr" is proposed.
    const QString base = SafeFileNamePart(QFileInfo(PlanFileName).completeBaseName());
    return (base.isEmpty() ? QStringLiteral("Plan") : base) + QStringLiteral(".tpr");
}

QString TemplateSaveFile(const QString &Folder, const QString &Chosen, QString *Error)
{
    const auto refuse = [&](const QString &Reason) {
        if (Error)
            *Error = Reason;
        return QString();
    };
    // canonicalFilePath is empty for a folder that does not exist, which is refused before any
    // name is judged.
    const QString folder = QFileInfo(Folder).canonicalFilePath();
    if (folder.isEmpty())
        return refuse(
            Translate(QStringLiteral("Der Vorlagenordner \"%1\" fehlt."), QStringLiteral("FMain_TemplateFolderMissing"))
                .arg(QDir::toNativeSeparators(Folder)));
    // A relative name is taken inside the folder, while an absolute one keeps its own path and is
    // then judged by the folder it leads to.
    const QFileInfo chosen(QDir(folder), Chosen.trimmed());
    QString name = chosen.fileName();
    // The folder the name leads to, with links and ".." resolved, must be the template folder.
    const QString target = QFileInfo(chosen.absolutePath()).canonicalFilePath();
    // Names such as "sub/x" or "../x", and any name whose folder does not exist, give a parent
    // that differs from the template folder and are refused.
    if (Chosen.trimmed().isEmpty() || target != folder)
        return refuse(Translate(QStringLiteral("Vorlagen werden nur im Vorlagenordner \"%1\" gespeichert."),
                                QStringLiteral("FMain_TemplateOutsideFolder"))
                          .arg(QDir::toNativeSeparators(Folder)));
    if (!name.endsWith(QStringLiteral(".tpr"), Qt::CaseInsensitive))
        name += QStringLiteral(".tpr");
    // A name SafeFileNamePart would alter is refused rather than silently changed, and so is a
    // name that is only the extension.
    if (SafeFileNamePart(name) != name || name.compare(QStringLiteral(".tpr"), Qt::CaseInsensitive) == 0)
        return refuse(Translate(QStringLiteral("\"%1\" ist kein gültiger Name für eine Vorlage."),
                                QStringLiteral("FMain_TemplateBadName"))
                          .arg(name));
    return QDir(folder).filePath(name);
}
