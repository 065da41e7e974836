// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/cpetsheet.h"

#include "devices/devicelines.h"
#include "frame/translate.h"

#include <QStringList>

#include "frame/timeunits.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The table of a cart's export begins within its first rows (a person block and a summary
// may come first).
constexpr int TitleSearchRows = 200;

// The shared blank cell that cellAt hands out for a missing column: not a number and with empty
// text, so isEmpty holds for it and ReadCpetNumber reads it as None.
const TSheetCell EmptyCell;

// Never returns null. A column the row does not hold yields EmptyCell, so callers can read Text
// and Number without checking.
const TSheetCell &cellAt(const TSheetRow &Row, int Column)
{
    const TSheetCell *cell = Row.Find(Column);
    return cell ? *cell : EmptyCell;
}

bool isEmpty(const TSheetCell &Cell)
{
    // A numeric cell always counts as filled, even when it holds 0. A text cell counts only when
    // it has more than blanks.
    return !Cell.IsNumber && Cell.Text.trimmed().isEmpty();
}

// Where the table stands in the sheet; -1 in both fields means no table was found.
struct TTableAt
{
    int TitleRow = -1;
    int TimeColumn = -1;
};

// Checks cells in row order, then column order, and returns the first one that qualifies. It needs
// three things: a time title, a time unit in the same column one row down, and at least two known
// titles to its right in the same row.
TTableAt findTable(const TSheet &Sheet)
{
    const int rows = std::min<int>(Sheet.size(), TitleSearchRows);
    // The unit row must also lie within the searched rows, so a time title in the last searched
    // row is never taken.
    for (int r = 0; r + 1 < rows; ++r) {
        const TSheetRow &row = Sheet[r];
        for (size_t i = 0; i < row.Cells.size(); ++i) {
            const TSheetCell &cell = row.Cells[i];
            if (!IsCpetTimeTitle(cell.Text) || !IsCpetTimeUnit(cellAt(Sheet[r + 1], cell.Column).Text))
                continue;
            // Only titles to the right of the time column count. For example, "Zeit | VO2 | VCO2"
            // gives known = 2 and qualifies.
            int known = 0;
            for (size_t k = i + 1; k < row.Cells.size(); ++k)
                if (IsKnownCpetTitle(row.Cells[k].Text))
                    ++known;
            if (known >= 2)
                return TTableAt{r, cell.Column};
        }
    }
    return TTableAt{};
}

// A table column kept for reading. It holds its sheet column, its trimmed title for error
// messages, and the match naming the value-table column and the factor.
struct TColumnUse
{
    int SheetColumn = -1;
    QString Title;
    TCpetColumnMatch Match;
};

enum TTimeUnit { tu_clock, tu_seconds, tu_milliseconds, tu_minutes };

// Brackets and case are dropped, so "[S]" gives seconds. Anything unrecognised, including an empty
// unit or "hh:mm:ss", means clock values.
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
    // Clock cells, and numeric cells in a clock column, are day fractions: 0.5 gives 43200 s.
    if (Cell.IsClock || (Cell.IsNumber && Unit == tu_clock)) {
        Seconds = Cell.Number * SecondsPerDay;
        return std::isfinite(Seconds) && Seconds >= 0;
    }
    // Text with a colon is read as a clock text, whatever unit the column names.
    if (!Cell.IsNumber && Cell.Text.contains(QLatin1Char(':')))
        return ReadCpetClock(Cell.Text, Seconds);
    double value = Cell.Number;
    // Blank or dash text reads as None (NaN) and is refused here, because every row needs a time.
    if (!Cell.IsNumber && (!ReadCpetNumber(Cell.Text, value) || std::isnan(value)))
        return false;
    // The number is scaled by the column unit: 1500 in a ms column gives 1.5 s, and 2 in a min
    // column gives 120 s.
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
    // A plain number written as text in a clock column is not a time.
    case tu_clock:
        return false;
    }
    return std::isfinite(Seconds) && Seconds >= 0;
}

// Scans every row of the sheet. Rows from the title row down are read only left of the time
// column; rows above use all columns. The first label of each field, in row order, wins.
void readPersonFields(const TSheet &Sheet, const TTableAt &Table, TCpetSource &Source)
{
    // Indexed by TCpetPersonField; pf_ergometer is its last enumerator, so each field has a slot.
    bool done[pf_ergometer + 1] = {};
    for (const TSheetRow &row : Sheet) {
        // Compares source lines rather than indexes to decide whether the row lies beside the
        // table.
        const bool besideTable = row.Line >= Sheet[Table.TitleRow].Line;
        const int end = besideTable ? Table.TimeColumn : std::numeric_limits<int>::max();
        // Cells are sorted by column, so reading stops at the first cell at or past the time
        // column.
        for (size_t i = 0; i < row.Cells.size() && row.Cells[i].Column < end; ++i) {
            const TSheetCell &label = row.Cells[i];
            if (label.IsNumber || label.Text.isEmpty())
                continue;
            const TCpetPersonField field = CpetPersonFieldOf(label.Text);
            if (field == pf_none || done[field])
                continue;
            // The value is the next filled cell to the right of its label, at most three columns on.
            const int last = std::min(end - 1, label.Column + 3);
            // The value is looked for at most three columns to the right of the label. Example: a
            // label in column 2 searches columns 3 to 5; beside a time column at 4, it searches
            // only column 3.
            for (size_t k = i + 1; k < row.Cells.size() && row.Cells[k].Column <= last; ++k) {
                const TSheetCell &value = row.Cells[k];
                if (isEmpty(value))
                    continue;
                // A numeric cell passes its Text, which SetCpetPersonField parses like written
                // text.
                SetCpetPersonField(Source, field, value.Text);
                done[field] = true;
                break;
            }
        }
    }
}
} // namespace

// A binary search, which needs Cells sorted by column with one cell per column, as At keeps them.
const TSheetCell *TSheetRow::Find(int Column) const
{
    const auto at = std::lower_bound(Cells.begin(), Cells.end(), Column,
                                     [](const TSheetCell &Cell, int C) { return Cell.Column < C; });
    return at != Cells.end() && at->Column == Column ? &*at : nullptr;
}

TSheetCell &TSheetRow::At(int Column)
{
    // Cells come in column order; a damaged file that goes back is put in its place.
    if (Cells.empty() || Cells.back().Column < Column) {
        // Appending past the last column is the common case and skips the search.
        Cells.emplace_back();
        Cells.back().Column = Column;
        return Cells.back();
    }
    // An earlier column is found by binary search. An existing cell is returned, else a new one is
    // inserted at its sorted place. A returned reference stays valid only until the next insertion
    // into the row.
    const auto at = std::lower_bound(Cells.begin(), Cells.end(), Column,
                                     [](const TSheetCell &Cell, int C) { return Cell.Column < C; });
    if (at != Cells.end() && at->Column == Column)
        return *at;
    TSheetCell cell;
    cell.Column = Column;
    return *Cells.insert(at, cell);
}

bool CpetSheetHasTable(const TSheet &Sheet)
{
    // A table is present exactly when findTable finds a title row.
    return findTable(Sheet).TitleRow >= 0;
}

TSheet TabSeparatedSheet(const TDeviceLines &Lines, int Count)
{
    TSheet sheet;
    // Count is clipped to the available lines; a negative Count gives an empty sheet.
    Count = std::min(Count, Lines.size());
    sheet.reserve(size_t(std::max(Count, 0)));
    for (int i = 0; i < Count; ++i) {
        TSheetRow row;
        row.Line = i;
        // A field's index becomes its column, and empty fields are not stored. "a\t\tb" gives
        // cells in columns 0 and 2. Every cell is text, with IsNumber false.
        const QList<QStringView> fields = Lines.view(i).split(QLatin1Char('\t'));
        for (int f = 0; f < fields.size(); ++f)
            if (!fields.at(f).isEmpty())
                row.At(f).Text = fields.at(f).toString();
        sheet.push_back(std::move(row));
    }
    return sheet;
}

QString ReadCpetSheet(const TSheet &Sheet, const QString &FileName, TCpetSource &Source)
{
    const TTableAt table = findTable(Sheet);
    // With no table, the layout message is built with Line -1, so it quotes no line.
    if (table.TitleRow < 0)
        return CpetLayoutText(
            FileName, Source.Format, -1, QString(),
            Translate(QStringLiteral("Es gibt keine Tabelle mit einer Zeitspalte, Spaltentiteln und Einheiten."),
                      QStringLiteral("Cpet_NoTable")));
    const TSheetRow &titles = Sheet[table.TitleRow];
    const TSheetRow &units = Sheet[table.TitleRow + 1];

    std::vector<TColumnUse> uses;
    int phaseColumn = -1, markerColumn = -1;
    // The time column's unit decides how every time cell below it is read.
    const TTimeUnit timeUnit = timeUnitOf(cellAt(units, table.TimeColumn).Text);
    // Indexed by value-table column. It marks targets already filled by an absolute column, so
    // that per-kilogram columns give way to them.
    bool taken[CpetValueColumns + 1] = {};
    // Only columns to the right of the time column are used. The first phase column and the first
    // marker column win.
    for (const TSheetCell &titleCell : titles.Cells) {
        const int c = titleCell.Column;
        if (c <= table.TimeColumn)
            continue;
        const QString &title = titleCell.Text;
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
        // Per-kilogram kinds pass this test and are kept for the second pass.
        if (match.Kind != ck_value && match.Kind != ck_vo2PerKg && match.Kind != ck_vco2PerKg) {
            // A quantity the table holds, in a unit it cannot convert: the user hears of it.
            if (match.Kind == ck_none && IsKnownCpetTitle(title))
                Source.LeftOut << QStringLiteral("%1 [%2]").arg(title.trimmed(), cellAt(units, c).Text.trimmed());
            continue;
        }
        uses.push_back(TColumnUse{c, title.trimmed(), match});
        if (match.Kind == ck_value)
            taken[match.Column] = true;
    }
    // Per-kilogram uptake only where the cart has no absolute column, and only with a weight.
    readPersonFields(Sheet, table, Source);
    // Person fields were just read, so Gewicht is known when per-kilogram columns are scaled
    // below.
    std::vector<TColumnUse> used;
    for (const TColumnUse &use : uses) {
        if (use.Match.Kind != ck_value) {
            if (taken[use.Match.Column] || Source.Gewicht <= 0)
                continue;
            TColumnUse perKg = use;
            // Scaling the factor by the weight makes the value absolute: 40 per kg at 75 kg, with
            // factor 1, gives 3000.
            perKg.Match.Factor *= Source.Gewicht;
            // Marking the target drops any later per-kilogram column aimed at the same value-table
            // column.
            taken[use.Match.Column] = true;
            used.push_back(perKg);
            continue;
        }
        // The first column of a kind counts; later ones with the same meaning stay out.
        bool first = true;
        // The first absolute column of a kind, in title order, counts; later ones with the same
        // target are dropped.
        for (const TColumnUse &u : used)
            first = first && u.Match.Column != use.Match.Column;
        if (first)
            used.push_back(use);
    }
    // Present gets one bit for each value-table column that is filled.
    for (const TColumnUse &use : used)
        Source.Present.set(use.Match.Column);

    const QString timeTitle = cellAt(titles, table.TimeColumn).Text.trimmed();
    bool started = false;
    // Data starts two rows below the title row, after the unit row.
    for (size_t r = table.TitleRow + 2; r < Sheet.size(); ++r) {
        const TSheetRow &row = Sheet[r];
        const TSheetCell &time = cellAt(row, table.TimeColumn);
        // Leading blank time cells are skipped. The first blank after data ends the table, and all
        // rows beyond it are ignored.
        if (isEmpty(time)) {
            // Blank rows between the units and the values are skipped; after them the table ends.
            if (started)
                break;
            continue;
        }
        started = true;
        TCpetSourceRow out;
        out.Line = row.Line;
        // One unreadable time stops the whole read with a message; rows already added stay in
        // Source.Rows.
        if (!cellSeconds(time, timeUnit, out.Seconds))
            return CpetTimeCellText(FileName, row.Line, timeTitle, time.Text);
        for (const TColumnUse &use : used) {
            const TSheetCell &cell = cellAt(row, use.SheetColumn);
            // An empty or dash cell reads as None, which stays NaN after the factor.
            double value = cell.Number;
            if (!cell.IsNumber && !ReadCpetNumber(cell.Text, value))
                return CpetCellText(FileName, row.Line, use.Title, cell.Text);
            out.Values[use.Match.Column] = value * use.Match.Factor;
        }
        // Unrecognised phase or marker texts give ph_none or cm_none.
        if (phaseColumn >= 0)
            out.Phase = CpetPhaseOf(cellAt(row, phaseColumn).Text);
        if (markerColumn >= 0)
            out.Marker = CpetMarkerOf(cellAt(row, markerColumn).Text);
        Source.Rows.push_back(out);
    }
    // An empty string means the read worked.
    return QString();
}
