// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/drawoptions.h"

#include "frame/colors.h"

#include <algorithm>

namespace {
bool contains(const std::vector<int> &List, int Value)
{
    return std::find(List.begin(), List.end(), Value) != List.end();
}
} // namespace

int TReportTable::ColWidth(int Col) const
{
    // Any index outside ColWidths, negative ones included, gives DefaultColWidth; with three
    // entries, column 5 gives 64.
    return Col >= 0 && Col < static_cast<int>(ColWidths.size()) ? ColWidths[static_cast<size_t>(Col)] : DefaultColWidth;
}

int TReportTable::RowHeight(int Row) const
{
    return Row >= 0 && Row < static_cast<int>(RowHeights.size()) ? RowHeights[static_cast<size_t>(Row)]
                                                                 : DefaultRowHeight;
}

std::vector<TTableCell> LayoutTable(const TReportTable &Table, const TDrawOptions &Options, bool HasFont,
                                    const std::function<int(const TTableCell &)> &CharsThatFit)
{
    const TGridTable &grid = Table.Grid;
    std::vector<int> cols, rows;
    // LeaveOutLines drops columns only when VertikalTabelle is set; the row loop below drops rows
    // only when it is not.
    for (int c = 0; c < grid.Cols; ++c)
        if (!(Options.VertikalTabelle && contains(Options.LeaveOutLines, c)))
            cols.push_back(c);
    for (int r = 0; r < grid.Rows; ++r)
        if (Options.VertikalTabelle || !contains(Options.LeaveOutLines, r))
            rows.push_back(r);

    // Shares of the window's widths and heights, laid out by running sums.
    double totalWidth = 0, totalHeight = 0;
    for (int c : cols)
        totalWidth += std::max(0, Table.ColWidth(c));
    for (int r : rows)
        totalHeight += std::max(0, Table.RowHeight(r));
    std::vector<TTableCell> cells;
    // With nothing to share, no cells are returned, which also avoids dividing by zero.
    if (totalWidth <= 0 || totalHeight <= 0)
        return cells;

    double y = 0;
    for (int r : rows) {
        // Each row gets its share of the total height, and y is the running sum; heights 20, 20
        // and 40 give 0.25, 0.25 and 0.5 at y 0, 0.25 and 0.5.
        const double h = std::max(0, Table.RowHeight(r)) / totalHeight;
        double x = 0;
        for (int c : cols) {
            const double w = std::max(0, Table.ColWidth(c)) / totalWidth;
            TTableCell cell;
            cell.Col = c;
            cell.Row = r;
            cell.Rect = QRectF(x, y, w, h);
            // Fixed is judged by the row's and column's index in the grid, not by their position
            // after lines are left out.
            const bool fixedRow = r < Table.FixedRows;
            const bool fixedCol = c < Table.FixedCols;
            cell.Fixed = fixedRow || fixedCol;
            // The corner cell is both a fixed row and a fixed column and is centred, because the
            // row test comes first.
            cell.Align = fixedRow ? ta_Center : fixedCol ? ta_Left : Options.Textalignment;
            cell.VertAlign = Options.VertAlign;

            const int own = grid.Color(c, r);
            // Colourful data cells use their own colour when above zero. Every other cell takes
            // FixedColor when it is nonzero, and otherwise its own colour or white.
            if (!cell.Fixed && Options.TabellenFarbig)
                cell.Background = own > 0 ? own : WhiteColor;
            else if (Options.FixedColor != 0)
                cell.Background = Options.FixedColor;
            else
                cell.Background = own >= 1 ? own : WhiteColor;

            // Without a font, or for a heading with AutoFixedFontColor, the font colour contrasts
            // with the background; otherwise it stays -1.
            if (!HasFont || (cell.Fixed && Options.AutoFixedFontColor))
                cell.FontColor = ContrastTextColor(cell.Background);

            cell.Lines = grid.Text(c, r).split(QLatin1Char('#'));
            // Only single-line texts are cut, in chunks of fit characters: ten characters with fit
            // 4 give 4, 4 and 2. The max with 1 keeps the step positive.
            if (Options.AutoSplitLines && cell.Lines.size() == 1 && CharsThatFit) {
                const int fit = std::max(1, CharsThatFit(cell));
                const QString text = cell.Lines.first();
                cell.Lines.clear();
                for (int p = 0; p < text.size(); p += fit)
                    cell.Lines << text.mid(p, fit);
                // An empty text still yields one empty line.
                if (cell.Lines.isEmpty())
                    cell.Lines << QString();
            }
            cells.push_back(cell);
            x += w;
        }
        y += h;
    }
    return cells;
}

TDrawOptions ReportTableOptions()
{
    TDrawOptions o;
    o.TabellenFarbig = true;
    o.Textalignment = ta_Center;
    o.VertAlign = 1;
    o.FixedColor = 0;
    return o;
}
