// SPDX-License-Identifier: GPL-3.0-or-later
// Vyntus/SentrySuite text export: a few "label:<tab>value" lines, then a tab-separated table
// with a title row ("Tid", "Last", "HF", "V'O2", …) and a unit row ("min", "W", "1/min", …).
#include "devices/cpetcarts.h"
#include "devices/cpetsheet.h"
#include "devices/rawimport_text.h"

QString ReadVyntusExport(const QByteArray &Bytes, const QString &FileName, TCpetSource &Source)
{
    Source.Format = cf_Vyntus;
    QStringList lines = DeviceTextLines(Bytes);
    // Every row of the table has a field for every column; a last row with fewer fields was
    // cut off inside it, and its last number may be cut too.
    if (lines.size() >= 2) {
        const int fields = int(lines.last().count(QLatin1Char('\t'))) + 1;
        const int expected = int(lines.at(lines.size() - 2).count(QLatin1Char('\t'))) + 1;
        if (fields < expected && !lines.last().isEmpty()) {
            Source.Warnings << CpetCutRowText(FileName, int(lines.size()) - 1, fields, expected);
            lines.removeLast();
        }
    }
    return ReadCpetSheet(TabSeparatedSheet(lines), FileName, Source);
}
