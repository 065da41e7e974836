// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where report templates are found and where PDF files go.
#include <QString>
#include <QStringList>

// "Reports/Single Reports/" or "Reports/Multi analyse/" of the program folder, followed by the
// language abbreviation ("DEU") and "/".
QString ReportTemplateFolder(bool Single, const QString &LanguageExt);
// File names of the templates (".rtm") in Folder, sorted; empty when the folder does not exist.
QStringList ReportTemplateNames(const QString &Folder);
// Renames leftover "DE"/"EN" folders of both template folders to "DEU"/"ENG".
void MigrateReportLanguageFolders();

// The file name a report's PDF is proposed under: "Athlete_yyyy_MM_dd.pdf" as the test files are
// named, or for a comparison the translated "Testvergleich" and today's date; characters a file
// name cannot hold become "-".
QString ProposedReportPdfName(const QString &Athlete, double TestDate);
QString ProposedComparisonPdfName();

// The PDF file a report is written to: "Report.PDF" in Folder; while that name exists it is
// deleted (a file open elsewhere stays) and "Report1.PDF", "Report2.PDF", … are tried in turn.
// The first name that does not exist is returned.
QString NextReportPdfName(const QString &Folder);
