// SPDX-License-Identifier: GPL-3.0-or-later
// Vyntus/SentrySuite text export: a few "label:<tab>value" lines, then a tab-separated table
// with a title row ("Tid", "Last", "HF", "V'O2", …) and a unit row ("min", "W", "1/min", …).
#include "devices/cpetcarts.h"
#include "devices/cpetsheet.h"
#include "devices/devicelines.h"
#include "devices/rawimport_text.h"

QString ReadVyntusExport(const QByteArray &Bytes, const QString &FileName, TCpetSource &Source)
{
    Source.Format = cf_Vyntus;
    const TDeviceLines lines(Bytes);
    // Every row of the table has a field for every column; a last row with fewer fields was
    // cut off inside it, and its last number may be cut too.
    int count = lines.size();
    if (count >= 2) {
        const int fields = int(lines.view(count - 1).count(QLatin1Char('\t'))) + 1;
        const int expected = int(lines.view(count - 2).count(QLatin1Char('\t'))) + 1;
        if (fields < expected && !lines.view(count - 1).isEmpty()) {
            Source.Warnings << CpetCutRowText(FileName, count - 1, fields, expected);
            --count;
        }
    }
    return ReadCpetSheet(TabSeparatedSheet(lines, count), FileName, Source);
}
