// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportfiles.h"

#include "frame/folders.h"
#include "frame/translate.h"
#include "model/trainingplantemplates.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

// Joins the report sub folder for the report kind with the language abbreviation, so "DEU" yields
// that folder plus "DEU/".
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
    // A name that exists is removed and the next number is tried without checking the removed name
    // again, so with Report.PDF present the result is at least Report1.PDF even when the removal
    // succeeds; the loop ends only at a name that does not exist.
    for (int counter = 1; QFileInfo::exists(candidate); ++counter) {
        QFile::remove(candidate);
        candidate = dir.filePath(QStringLiteral("Report%1.PDF").arg(counter));
    }
    return candidate;
}

namespace {

// Each path separator, wildcard, quote, angle bracket, pipe or control character below a space
// becomes "-", then the ends are trimmed; "Team A:1 " gives "Team A-1", and a name that is empty
// after trimming gives "Report".
QString fileSafe(QString Name)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : Name)
        if (forbidden.contains(c) || c.unicode() < ' ')
            c = QLatin1Char('-');
    Name = Name.trimmed();
    return Name.isEmpty() ? QStringLiteral("Report") : Name;
}

QString dateOf(double Day)
{
    // Day counts days from 30 December 1899 and any fraction of a day is dropped: 2.5 floors to 2
    // and gives "1900_01_01".
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(Day))).toString(QStringLiteral("yyyy_MM_dd"));
}

} // namespace

QString ProposedReportPdfName(const QString &Athlete, double TestDate)
{
    // For the athlete "Team A:1" and TestDate 2.5 this yields "Team A-1_1900_01_01.pdf".
    return fileSafe(Athlete) + QLatin1Char('_') + dateOf(TestDate) + QStringLiteral(".pdf");
}

QString ProposedComparisonPdfName()
{
    // Today expressed in the same day count that dateOf reads, so the name carries today's date.
    const double today = double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    return fileSafe(Translate(QStringLiteral("Testvergleich"), QStringLiteral("Report_ComparisonFileName"))) +
           QLatin1Char('_') + dateOf(today) + QStringLiteral(".pdf");
}
