// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a report template from its text form (report/TEMPLATES.md). Readers of outside input
// never throw: what cannot be used is reported with the file, the line and the problem, and
// everything else of the template is kept so the report completes where it can.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct TReportTemplate;

// False when the text is no usable template (not well formed, or not a report template); the
// part read before the fault stays in Template. Problems gets one message per fault, fatal or
// not ("Einzel.rtm, Zeile 12: ..."). FileName names the template in messages and is the folder
// relative picture files are found in.
bool ReadReportTemplate(const QByteArray &Data, const QString &FileName, TReportTemplate &Template,
                        QStringList &Problems);
// A template is a page of text; pictures are files of their own.
constexpr qint64 MaxTemplateFileSize = qint64(4) * 1024 * 1024;
// The same from a file; false with a message when it is missing, no regular file, larger than
// MaxTemplateFileSize or cannot be read.
bool LoadReportTemplate(const QString &FileName, TReportTemplate &Template, QStringList &Problems);
