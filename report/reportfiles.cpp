// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportfiles.h"

#include "frame/folders.h"
#include "model/plantemplates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ReportTemplateFolder(bool Single, const QString &LanguageExt)
{
    return ReportSubFolder(Single) + LanguageExt + QLatin1Char('/');
}

QStringList ReportTemplateNames(const QString &Folder)
{
    return TemplateNames(Folder, QStringLiteral("rtm"));
}

void MigrateReportLanguageFolders()
{
    MigrateTemplateLanguageFolders(ReportSubFolder(true));
    MigrateTemplateLanguageFolders(ReportSubFolder(false));
}

QString NextReportPdfName(const QString &Folder)
{
    const QDir dir(Folder);
    QString candidate = dir.filePath(QStringLiteral("Report.PDF"));
    for (int counter = 1; QFileInfo::exists(candidate); ++counter) {
        QFile::remove(candidate);
        candidate = dir.filePath(QStringLiteral("Report%1.PDF").arg(counter));
    }
    return candidate;
}
