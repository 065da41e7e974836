// SPDX-License-Identifier: GPL-3.0-or-later
// Step detection on the load column of a CPET value table, and the step table built from it.
#include "devices/cpetreader.h"

#include "devices/cpetsource.h"
#include "frame/numbers.h"

#include <cmath>

namespace {
enum TLoadState { ls_none, ls_rising, ls_steady, ls_falling, ls_nearZero };
} // namespace

void TCpetReader::addStepEnd(int Row)
{
    // StepCount is one byte; a noisy load column must not push the count past it. A row that
    // already ends a step (a recovery limit and a load change at once) ends it only once.
    if (static_cast<int>(StepEndPos.size()) >= MaxSteps)
        return;
    if (!StepEndPos.empty() && StepEndPos.back() == Row)
        return;
    StepEndPos.push_back(Row);
    Testdaten.StepCount = static_cast<std::uint8_t>(StepEndPos.size());
}

bool TCpetReader::detectSteps()
{
    StepEndPos.clear();
    Testdaten.StepCount = 0;
    const int lastRow = CountRawValues();
    const int first = Testdaten.MainStartPos + 1;
    if (first > lastRow)
        return true;
    const int loadColumn = LoadColumn();
    double p = 0, m = 0;
    TLoadState s = ls_none, q = ls_none;
    int pauseStartTime = 0, pauseStartRow = 0, recoveryStart = 0;
    bool recovery60 = false, recovery180 = false, recovery300 = false;
    for (int r = first; r <= lastRow; ++r) {
        double v = 0;
        const QString text = ValueGrid.Cell(loadColumn, r);
        // A cart without a load column leaves its cells empty: no load.
        if (!text.isEmpty() && (!TryStrToFloat(text, v) || !std::isfinite(v))) {
            FLastError = CpetCellText(FFilename, FRowLine.at(r), ValueGrid.Cell(loadColumn, 0), text);
            return false;
        }
        const int t = RowSeconds(r);
        if (v >= m)
            m = v;
        if (0.95 * p > v) {
            s = ls_falling;
            if (v < 0.05 * m)
                s = ls_nearZero;
        }
        if (v > 1.05 * p)
            s = ls_rising;
        if (std::fabs(v - p) < 0.05 * v && v > 0.1 * m)
            s = ls_steady;
        ValueGrid.SetCell(PauseColumn, r, QStringLiteral("0"));
        if (q != ls_nearZero && s == ls_nearZero) {
            pauseStartTime = t;
            pauseStartRow = r;
        } else if (q == ls_nearZero && s != ls_nearZero && pauseStartTime > 0 && pauseStartRow > 1) {
            ValueGrid.SetCell(PauseColumn, pauseStartRow - 1, QString::number(t - pauseStartTime));
        }
        if ((s != q && q == ls_steady) || (q == ls_rising && s == ls_nearZero) || (q == ls_rising && s == ls_rising))
            addStepEnd(r - 1);
        if (r == Testdaten.MainEndPos + 1) {
            recoveryStart = t;
        } else if (r > Testdaten.MainEndPos + 1) {
            const int since = t - recoveryStart;
            if (!recovery60 && since > 60) {
                recovery60 = true;
                addStepEnd(r - 1);
            }
            if (!recovery180 && since > 180) {
                recovery180 = true;
                addStepEnd(r - 1);
            }
            if (!recovery300 && since > 300) {
                recovery300 = true;
                addStepEnd(r - 1);
            }
        }
        p = v;
        q = s;
    }
    addStepEnd(lastRow);
    return true;
}

void TCpetReader::fillStepGrid()
{
    const int steps = std::max<int>(Testdaten.StepCount, 1);
    StepGrid.SetSize(steps + 1, ValueColumns);
    for (int c = 1; c < ValueColumns; ++c)
        StepGrid.SetCell(0, c, ValueGrid.Cell(c, 0));
    for (int k = 1; k <= Testdaten.StepCount; ++k) {
        const int row = StepEndPos[k - 1];
        StepGrid.SetCell(k, 0, QStringLiteral("Stufe %1").arg(k));
        for (int c = 1; c < ValueColumns; ++c)
            StepGrid.SetCell(k, c, ValueGrid.Cell(c, row));
        StepGrid.SetObject(k, TimeColumn, RowSeconds(row));
    }
}
