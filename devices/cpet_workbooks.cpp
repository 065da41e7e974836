// SPDX-License-Identifier: GPL-3.0-or-later
// The carts that export spreadsheet workbooks: Cortex MetaSoft as an Excel 2003 XML workbook
// (person block, summary, then the value table under a "t" / "h:mm:ss" header), COSMED as an
// .xlsx workbook (person block in the first columns, the value table beside it from "t" / "s").
// The first worksheet that holds a value table is read.
#include "devices/cpetcarts.h"
#include "devices/cpetsheet.h"
#include "devices/workbookxml.h"

namespace {
QString readFirstTable(const std::vector<TSheet> &Sheets, const QString &FileName, TCpetSource &Source)
{
    for (const TSheet &sheet : Sheets)
        if (CpetSheetHasTable(sheet))
            return ReadCpetSheet(sheet, FileName, Source);
    return ReadCpetSheet(TSheet(), FileName, Source);
}
} // namespace

QString ReadCortexExport(const QByteArray &Bytes, const QString &FileName, TCpetSource &Source)
{
    Source.Format = cf_Cortex;
    std::vector<TSheet> sheets;
    QString error;
    if (!ReadExcelXmlWorkbook(Bytes, sheets, error))
        return CpetLayoutText(FileName, Source.Format, -1, QString(), error);
    return readFirstTable(sheets, FileName, Source);
}

QString ReadCosmedExport(const QByteArray &Bytes, const QString &FileName, TCpetSource &Source)
{
    Source.Format = cf_Cosmed;
    std::vector<TSheet> sheets;
    QString error;
    if (!ReadXlsxWorkbook(Bytes, sheets, error))
        return CpetLayoutText(FileName, Source.Format, -1, QString(), error);
    return readFirstTable(sheets, FileName, Source);
}
