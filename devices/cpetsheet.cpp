// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/cpetsheet.h"

#include "frame/translate.h"

#include <QStringList>

#include "frame/timeunits.h"
#include <cmath>

namespace {
// The table of a cart's export begins within its first rows (a person block and a summary
// may come first).
constexpr int TitleSearchRows = 200;

const TSheetCell EmptyCell;

const TSheetCell &cellAt(const TSheetRow &Row, int Column)
{
    return Column >= 0 && Column < static_cast<int>(Row.Cells.size()) ? Row.Cells[Column] : EmptyCell;
}

bool isEmpty(const TSheetCell &Cell)
{
    return !Cell.IsNumber && Cell.Text.trimmed().isEmpty();
}

struct TTableAt
{
    int TitleRow = -1;
    int TimeColumn = -1;
};

TTableAt findTable(const TSheet &Sheet)
{
    const int rows = std::min<int>(Sheet.size(), TitleSearchRows);
    for (int r = 0; r + 1 < rows; ++r) {
        const TSheetRow &row = Sheet[r];
        for (int c = 0; c < static_cast<int>(row.Cells.size()); ++c) {
            if (!IsCpetTimeTitle(row.Cells[c].Text) || !IsCpetTimeUnit(cellAt(Sheet[r + 1], c).Text))
                continue;
            int known = 0;
            for (int k = c + 1; k < static_cast<int>(row.Cells.size()); ++k)
                if (IsKnownCpetTitle(row.Cells[k].Text))
                    ++known;
            if (known >= 2)
                return TTableAt{r, c};
        }
    }
    return TTableAt{};
}

struct TColumnUse
{
    int SheetColumn = -1;
    QString Title;
    TCpetColumnMatch Match;
};

enum TTimeUnit { tu_clock, tu_seconds, tu_milliseconds, tu_minutes };

TTimeUnit timeUnitOf(const QString &Unit)
{
    const QString u = Unit.trimmed().toLower().remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    if (u == QLatin1String("s") || u == QLatin1String("sec"))
        return tu_seconds;
    if (u == QLatin1String("ms"))
        return tu_milliseconds;
    if (u == QLatin1String("min"))
        return tu_minutes;
    return tu_clock;
}

// Seconds of a time cell: a clock text ("00:56", "0:01:02"), a spreadsheet time (a day
// fraction), or a number in the column's unit.
bool cellSeconds(const TSheetCell &Cell, TTimeUnit Unit, double &Seconds)
{
    if (Cell.IsClock || (Cell.IsNumber && Unit == tu_clock)) {
        Seconds = Cell.Number * SecondsPerDay;
        return std::isfinite(Seconds) && Seconds >= 0;
    }
    if (!Cell.IsNumber && Cell.Text.contains(QLatin1Char(':')))
        return ReadCpetClock(Cell.Text, Seconds);
    double value = Cell.Number;
    if (!Cell.IsNumber && (!ReadCpetNumber(Cell.Text, value) || std::isnan(value)))
        return false;
    switch (Unit) {
    case tu_seconds:
        Seconds = value;
        break;
    case tu_milliseconds:
        Seconds = value / 1000.0;
        break;
    case tu_minutes:
        Seconds = value * 60.0;
        break;
    case tu_clock:
        return false;
    }
    return std::isfinite(Seconds) && Seconds >= 0;
}

void readPersonFields(const TSheet &Sheet, const TTableAt &Table, TCpetSource &Source)
{
    bool done[pf_ergometer + 1] = {};
    for (const TSheetRow &row : Sheet) {
        const bool besideTable = row.Line >= Sheet[Table.TitleRow].Line;
        const int end = besideTable ? std::min<int>(Table.TimeColumn, row.Cells.size()) : row.Cells.size();
        for (int c = 0; c < end; ++c) {
            const TSheetCell &label = row.Cells[c];
            if (label.IsNumber || label.Text.isEmpty())
                continue;
            const TCpetPersonField field = CpetPersonFieldOf(label.Text);
            if (field == pf_none || done[field])
                continue;
            // The value is the next filled cell to the right of its label.
            for (int k = c + 1; k < std::min(end, c + 4); ++k) {
                const TSheetCell &value = row.Cells[k];
                if (isEmpty(value))
                    continue;
                SetCpetPersonField(Source, field, value.Text);
                done[field] = true;
                break;
            }
        }
    }
}
} // namespace

bool CpetSheetHasTable(const TSheet &Sheet)
{
    return findTable(Sheet).TitleRow >= 0;
}

TSheet TabSeparatedSheet(const QStringList &Lines)
{
    TSheet sheet;
    sheet.reserve(Lines.size());
    for (int i = 0; i < Lines.size(); ++i) {
        TSheetRow row;
        row.Line = i;
        const QList<QStringView> fields = QStringView(Lines.at(i)).split(QLatin1Char('\t'));
        row.Cells.resize(fields.size());
        for (int f = 0; f < fields.size(); ++f)
            row.Cells[f].Text = fields.at(f).toString();
        sheet.push_back(std::move(row));
    }
    return sheet;
}

QString ReadCpetSheet(const TSheet &Sheet, const QString &FileName, TCpetSource &Source)
{
    const TTableAt table = findTable(Sheet);
    if (table.TitleRow < 0)
        return CpetLayoutText(
            FileName, Source.Format, -1, QString(),
            Translate(QStringLiteral("Es gibt keine Tabelle mit einer Zeitspalte, Spaltentiteln und Einheiten."),
                      QStringLiteral("Cpet_NoTable")));
    const TSheetRow &titles = Sheet[table.TitleRow];
    const TSheetRow &units = Sheet[table.TitleRow + 1];

    std::vector<TColumnUse> uses;
    int phaseColumn = -1, markerColumn = -1;
    const TTimeUnit timeUnit = timeUnitOf(cellAt(units, table.TimeColumn).Text);
    bool taken[CpetValueColumns + 1] = {};
    for (int c = table.TimeColumn + 1; c < static_cast<int>(titles.Cells.size()); ++c) {
        const QString &title = titles.Cells[c].Text;
        const TCpetColumnMatch match = MatchCpetColumn(title, cellAt(units, c).Text);
        if (match.Kind == ck_phase) {
            if (phaseColumn < 0)
                phaseColumn = c;
            continue;
        }
        if (match.Kind == ck_marker) {
            if (markerColumn < 0)
                markerColumn = c;
            continue;
        }
        if (match.Kind != ck_value && match.Kind != ck_vo2PerKg && match.Kind != ck_vco2PerKg)
            continue;
        uses.push_back(TColumnUse{c, title.trimmed(), match});
        if (match.Kind == ck_value)
            taken[match.Column] = true;
    }
    // Per-kilogram uptake only where the cart has no absolute column, and only with a weight.
    readPersonFields(Sheet, table, Source);
    std::vector<TColumnUse> used;
    for (const TColumnUse &use : uses) {
        if (use.Match.Kind != ck_value) {
            if (taken[use.Match.Column] || Source.Gewicht <= 0)
                continue;
            TColumnUse perKg = use;
            perKg.Match.Factor *= Source.Gewicht;
            taken[use.Match.Column] = true;
            used.push_back(perKg);
            continue;
        }
        // The first column of a kind counts; later ones with the same meaning stay out.
        bool first = true;
        for (const TColumnUse &u : used)
            first = first && u.Match.Column != use.Match.Column;
        if (first)
            used.push_back(use);
    }
    for (const TColumnUse &use : used)
        Source.Present.set(use.Match.Column);

    const QString timeTitle = titles.Cells[table.TimeColumn].Text.trimmed();
    bool started = false;
    for (size_t r = table.TitleRow + 2; r < Sheet.size(); ++r) {
        const TSheetRow &row = Sheet[r];
        const TSheetCell &time = cellAt(row, table.TimeColumn);
        if (isEmpty(time)) {
            // Blank rows between the units and the values are skipped; after them the table ends.
            if (started)
                break;
            continue;
        }
        started = true;
        TCpetSourceRow out;
        out.Line = row.Line;
        if (!cellSeconds(time, timeUnit, out.Seconds))
            return CpetTimeCellText(FileName, row.Line, timeTitle, time.Text);
        for (const TColumnUse &use : used) {
            const TSheetCell &cell = cellAt(row, use.SheetColumn);
            double value = cell.Number;
            if (!cell.IsNumber && !ReadCpetNumber(cell.Text, value))
                return CpetCellText(FileName, row.Line, use.Title, cell.Text);
            out.Values[use.Match.Column] = value * use.Match.Factor;
        }
        if (phaseColumn >= 0)
            out.Phase = CpetPhaseOf(cellAt(row, phaseColumn).Text);
        if (markerColumn >= 0)
            out.Marker = CpetMarkerOf(cellAt(row, markerColumn).Text);
        Source.Rows.push_back(out);
    }
    return QString();
}
