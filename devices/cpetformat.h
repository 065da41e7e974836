// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The metabolic-cart exports the CPET import understands, and how a file is recognised as one
// of them: by what it holds (a zip of workbook parts, a spreadsheet XML workbook, the ini-like
// sections of one cart, a table with column titles), never by its name.
#include <QByteArray>
#include <QString>

enum TCpetFormat {
    cf_unknown,
    cf_ViaSys, // the tab-separated export with athlete block, marker lines and summary
    cf_Vyntus, // tab-separated title row + unit row (Vyntus/SentrySuite)
    cf_Cortex, // Excel 2003 XML workbook (Cortex MetaSoft)
    cf_Cosmed, // Office Open XML workbook (COSMED)
    cf_Zan,    // ini-like sections with scaled integer rows (ZAN)
};

// Short key for machine-readable output ("viasys", "vyntus", "cortex", "cosmed", "zan").
QString CpetFormatKey(TCpetFormat Format);
// The name a user reads, translated.
QString CpetFormatName(TCpetFormat Format);
// "ViaSys text, Vyntus/SentrySuite text, …": every format the import tries, in that order.
QString CpetFormatsTried();

// What a first look at the bytes says. Format is the format whose marks the file carries
// (cf_unknown when none); the reader of that format still checks the whole layout. When no
// format fits, Line (0-based, -1 for a file that has no lines to speak of) and Detail say
// where and why.
struct TCpetRecognition
{
    TCpetFormat Format = cf_unknown;
    int Line = -1;
    QString LineText;
    QString Detail;
};
TCpetRecognition RecogniseCpetExport(const QByteArray &Bytes);

// "<file> is not a CPET export (formats tried: …). <where it fails>" in the program language.
QString NotACpetExportText(const QString &FileName, const TCpetRecognition &Recognition);
