// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/comparisontable.h"

#include "evaluation/comparison.h"
#include "frame/numbers.h"
#include "model/unitcaptions.h"

#include <QStringList>

#include <algorithm>

namespace {

// Formats Value with Decimals places and a leading '+' when it is positive; e.g. -0.04 at one
// decimal rounds to a text with no nonzero digit, so the plain 0.0 text is returned instead,
// dropping any minus sign.
QString signedFixed(double Value, int Decimals)
{
    const QString text = FloatToStrFixed(Value, Decimals);
    // A change that rounds to zero gets no sign.
    if (std::none_of(text.begin(), text.end(), [](QChar C) { return C.isDigit() && C != QLatin1Char('0'); }))
        return FloatToStrFixed(0.0, Decimals);
    // Negative values already carry the minus from the formatted text; only positive ones get '+'.
    return Value > 0 ? QLatin1Char('+') + text : text;
}

// Row 0 gets First in column 0 and one caption per comparison column in columns 1 to
// ComparisonColumnCount.
void setHeaders(TGridTable &T, const QString &First)
{
    T.Set(0, 0, First);
    for (int c = 0; c < ComparisonColumnCount; ++c)
        T.Set(c + 1, 0, ComparisonColumnCaption(TComparisonColumn(c)));
}

} // namespace

QString SignedChangeText(double Absolute, int Decimals, const QString &Unit, bool PercentValid, double Percent)
{
    QString text = signedFixed(Absolute, Decimals) + QLatin1Char(' ') + Unit;
    // The percentage always uses one decimal, whatever Decimals the absolute change uses.
    if (PercentValid)
        text += QStringLiteral(" (") + signedFixed(Percent, 1) + QStringLiteral(" %)");
    return text;
}

TGridTable ComparisonTable(const TComparison &Comparison)
{
    TGridTable t;
    // One name column plus the comparison columns, and one header row plus one row per comparison
    // row.
    t.Resize(ComparisonColumnCount + 1, int(Comparison.Rows.size()) + 1);
    setHeaders(t, QStringLiteral("Test"));
    const QString hr = UnitCaption(mgu_HR, true);
    const QString lactate = UnitCaption(mgu_Lactate, true);
    for (size_t i = 0; i < Comparison.Rows.size(); ++i) {
        const TComparisonRow &row = Comparison.Rows[i];
        const int r = int(i) + 1;
        t.Set(0, r, row.Name);
        t.SetColor(0, r, row.Color);
        // Each test has its own load unit, so the unit text is taken per row.
        const QString unit = UnitText(row.LoadUnit);
        for (int c = 0; c < ComparisonColumnCount; ++c) {
            const TComparisonValue &v = row.Values[size_t(c)];
            // A point that is not valid leaves its cell empty.
            if (!v.Valid)
                continue;
            QString text = FloatToStrFixed(v.Last, 1) + QLatin1Char(' ') + unit + QLatin1Char(' ') +
                           FloatToStrFixed(v.HF, 0) + QLatin1Char(' ') + hr;
            // Only IAS, IANS and the maximum add their lactate; these are the enum's last three
            // columns, so the comparison relies on that order.
            if (c >= cc_IAS)
                text += QLatin1Char(' ') + FloatToStrFixed(v.Lactat, 1) + QLatin1Char(' ') + lactate;
            t.Set(c + 1, r, text);
        }
    }
    return t;
}

TGridTable ComparisonTable(const QList<const TTest *> &Tests)
{
    // Compares the tests as last evaluated; nothing is evaluated again here.
    return ComparisonTable(CompareTests(std::vector<const TTest *>(Tests.begin(), Tests.end())));
}

TGridTable ComparisonDeltaTable(const TComparison &Comparison)
{
    TGridTable t;
    t.Resize(ComparisonColumnCount + 1, int(Comparison.Deltas.size()) + 1);
    setHeaders(t, QString());
    const QString hr = UnitText(mgu_HR);
    for (size_t i = 0; i < Comparison.Deltas.size(); ++i) {
        const TComparisonDelta &d = Comparison.Deltas[i];
        // FromRow and ToRow index Rows directly, so each delta must name existing rows.
        const TComparisonRow &from = Comparison.Rows[size_t(d.FromRow)];
        const TComparisonRow &to = Comparison.Rows[size_t(d.ToRow)];
        const int r = int(i) + 1;
        // The label joins the earlier test's name with the later test's date.
        t.Set(0, r, from.Name + QStringLiteral(" → ") + FormatUnitValue(mgu_Datetime, to.TestDate));
        const QString unit = UnitText(to.LoadUnit);
        for (size_t c = 0; c < size_t(ComparisonColumnCount); ++c) {
            QStringList parts;
            const TComparisonChange &load = d.Load[c];
            const TComparisonChange &rate = d.HeartRate[c];
            if (load.Valid)
                parts << SignedChangeText(load.Absolute, 1, unit, load.PercentValid, load.Percent);
            if (rate.Valid)
                parts << SignedChangeText(rate.Absolute, 0, hr, rate.PercentValid, rate.Percent);
            // Load change first, then heart rate; a column with neither gets an empty text.
            t.Set(int(c) + 1, r, parts.join(QStringLiteral(", ")));
        }
    }
    return t;
}
