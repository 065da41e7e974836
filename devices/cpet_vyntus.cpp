// SPDX-License-Identifier: GPL-3.0-or-later
// Vyntus/SentrySuite text export: a few "label:<tab>value" lines, then a tab-separated table
// with a title row ("Tid", "Last", "HF", "V'O2", …) and a unit row ("min", "W", "1/min", …).
#include "devices/cpetcarts.h"
#include "devices/cpetsheet.h"
#include "devices/rawimport_text.h"

QString ReadVyntusExport(const QByteArray &Bytes, const QString &FileName, TCpetSource &Source)
{
    Source.Format = cf_Vyntus;
    return ReadCpetSheet(TabSeparatedSheet(DeviceTextLines(Bytes)), FileName, Source);
}
