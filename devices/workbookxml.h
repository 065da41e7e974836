// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Spreadsheet workbooks as the cell sheets the CPET table reading takes: the Excel 2003 XML
// workbook (one XML file, read with QXmlStreamReader) and the Office Open XML workbook (.xlsx,
// a zip of XML parts opened with QuaZip). Only what a value table needs is read: cell texts,
// numbers, and whether a number is shown as a time or a date.
#include "devices/cpetsheet.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Cells right of this column are no part of any cart's table and are not kept.
constexpr int WorkbookMaxColumns = 1024;
// Cells and rows of a whole workbook: a cart's breath-by-breath table of a long test has a few
// hundred thousand; a workbook with more is refused rather than filling the memory.
constexpr qint64 WorkbookMaxCells = 1'000'000;

// The worksheets in workbook order. False with Error (line and reason) when the bytes are no
// such workbook or are damaged.
bool ReadExcelXmlWorkbook(const QByteArray &Bytes, std::vector<TSheet> &Sheets, QString &Error);
bool ReadXlsxWorkbook(const QByteArray &Bytes, std::vector<TSheet> &Sheets, QString &Error);

// Column index (0-based) of a cell reference such as "BH12"; -1 when it has no letters.
int WorkbookColumnOfReference(QStringView Reference);
