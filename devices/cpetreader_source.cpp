// SPDX-License-Identifier: GPL-3.0-or-later
// A cart's export, already matched column by column, into the reader's records and tables:
// the same value table, marker positions and step table the ViaSys layout gives.
#include "devices/cpetreader.h"

#include "devices/cpetsource.h"
#include "frame/numbers.h"

#include <cmath>

namespace {
// Up to four decimals, without trailing zeros, with the program's decimal separator.
QString cellText(double Value)
{
    QString text = QString::number(Value, 'f', 4);
    int end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char('0'))
        --end;
    if (end > 0 && text.at(end - 1) == QLatin1Char('.'))
        --end;
    text.truncate(end);
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    const int point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        text[point] = DecimalSeparator();
    return text;
}

// "mm:ss", from an hour on "hh:mm:ss" as the ViaSys layout shows long tests.
QString timeText(int Seconds)
{
    const int h = Seconds / 3600, m = Seconds / 60 % 60, s = Seconds % 60;
    const QString ms = QStringLiteral("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return h > 0 ? QStringLiteral("%1:").arg(h, 2, 10, QLatin1Char('0')) + ms : ms;
}
} // namespace

bool TCpetReader::takeSource(const TCpetSource &Source)
{
    if (Source.Rows.empty()) {
        FLastError = CpetNoRowsText(FFilename, Source.Format);
        return false;
    }
    Warnings = Source.Warnings;
    Stammdaten.Name = Source.Name;
    Stammdaten.Vorname = Source.Vorname;
    Stammdaten.GebDat = Source.GebDat;
    Stammdaten.maennlich = Source.Maennlich;
    Stammdaten.SexKnown = Source.SexKnown;
    LeftOutColumns = Source.LeftOut;
    Testdaten.Gewicht = Source.Gewicht;
    Testdaten.Groesse = Source.Groesse;
    Testdaten.Datum = Source.Datum;
    Testdaten.Ergometer = Source.Ergometer;
    bool speed = false;
    for (const TCpetSourceRow &row : Source.Rows)
        speed = speed || row.Values[cc_speed] > 0;
    Testdaten.Laufen = Source.Treadmill || speed;

    const int rows = static_cast<int>(Source.Rows.size());
    ValueGrid.SetSize(ValueColumns, rows + 1);
    ValueGrid.SetCell(0, 0, QStringLiteral("0"));
    for (int c = 1; c <= CpetValueColumns; ++c)
        ValueGrid.SetCell(c, 0, CpetColumnTitle(static_cast<TCpetColumn>(c)));
    ValueGrid.SetCell(PauseColumn, 0, QStringLiteral("Pause"));
    FRowLine.assign(1, Source.Rows.front().Line > 0 ? Source.Rows.front().Line - 1 : 0);
    FRowLine.reserve(rows + 1);
    const QString zero = QStringLiteral("0");
    int firstReference = -1, firstMain = -1, firstRecovery = -1;
    for (int i = 0; i < rows; ++i) {
        const TCpetSourceRow &row = Source.Rows[i];
        const int r = i + 1;
        const int seconds = static_cast<int>(std::lround(std::min(row.Seconds, 1e9)));
        ValueGrid.SetCell(0, r, QString::number(r));
        ValueGrid.SetCell(TimeColumn, r, timeText(seconds));
        ValueGrid.SetObject(TimeColumn, r, seconds);
        for (int c = cc_load; c <= CpetValueColumns; ++c) {
            if (!Source.Present.test(c))
                continue;
            const double v = row.Values[c];
            ValueGrid.SetCell(c, r, std::isnan(v) ? zero : cellText(v));
        }
        FRowLine.push_back(row.Line);
        // Each phase begins where the cart's phase column first says so; a marker position
        // is the number of rows before it, as marker lines of the ViaSys layout count.
        if (row.Phase == ph_reference && firstReference < 0)
            firstReference = i;
        if (row.Phase == ph_main && firstMain < 0)
            firstMain = i;
        if (row.Phase == ph_recovery && firstRecovery < 0 && firstMain >= 0)
            firstRecovery = i;
        if (row.Marker == cm_ae && Testdaten.AEPos == 0)
            Testdaten.AEPos = r;
        if (row.Marker == cm_at && Testdaten.ATPos == 0)
            Testdaten.ATPos = r;
        if (row.Marker == cm_rcp && Testdaten.RCPPos == 0)
            Testdaten.RCPPos = r;
    }
    Testdaten.ReferenceStartPos = std::max(firstReference, 0);
    Testdaten.MainStartPos = std::max(firstMain, 0);
    Testdaten.MainEndPos = firstRecovery > 0 ? firstRecovery : rows;
    if (!detectSteps())
        return false;
    fillStepGrid();
    return true;
}
