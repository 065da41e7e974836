// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/literaturemethodstable.h"

#include "evaluation/literaturemethodcaptions.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "model/unitcaptions.h"

#include <cmath>

// Returns an empty text when the interval is not valid, so the interval cell stays blank;
// otherwise it gives low and high in the load unit, joined by a dash.
QString IntervalText(const TLoadInterval &Interval, TMeasUnit LoadUnit)
{
    if (!Interval.Valid())
        return QString();
    return FormatUnitValue(LoadUnit, Interval.Low) + QStringLiteral(" – ") + FormatUnitValue(LoadUnit, Interval.High);
}

// The share of draws is shown as a whole percentage, e.g. a Share of 0.374 gives 37.
QString UnstableText(const TLoadInterval &Interval)
{
    if (!Interval.Unstable())
        return QString();
    return Translate(QStringLiteral("instabil: %1 % der Ziehungen"), QStringLiteral("Methods_Unstable"))
        .arg(std::lround(Interval.Share * 100));
}

// Row 0 holds the column headers and result i goes to row i + 1.
TGridTable LiteratureMethodsTable(const std::vector<TMethodResult> &Results, TMeasUnit LoadUnit,
                                  const TThresholdIntervals *Intervals)
{
    TGridTable t;
    t.Resize(mc_Count, int(Results.size()) + 1);
    t.Set(mc_Method, 0, Translate(QStringLiteral("Methode"), QStringLiteral("Methods_Method")));
    t.Set(mc_Load, 0, UnitCaptionWithUnit(LoadUnit, true));
    t.Set(mc_Interval, 0, Translate(QStringLiteral("95-%-Intervall"), QStringLiteral("Methods_Interval")));
    t.Set(mc_Lactate, 0, Translate(QStringLiteral("Laktat [mmol/l]"), QStringLiteral("Methods_Lactate")));
    t.Set(mc_HeartRate, 0, Translate(QStringLiteral("HF [1/min]"), QStringLiteral("Methods_HeartRate")));
    t.Set(mc_Fit, 0, Translate(QStringLiteral("Anpassung"), QStringLiteral("Methods_Fit")));
    t.Set(mc_R2, 0, QStringLiteral("R²"));
    t.Set(mc_Note, 0, Translate(QStringLiteral("Hinweis"), QStringLiteral("Methods_Note")));
    for (int i = 0; i < int(Results.size()); ++i) {
        const TMethodResult &r = Results[size_t(i)];
        const int row = i + 1;
        t.Set(mc_Method, row, LiteratureMethodCaption(r.Method));
        t.Set(mc_Fit, row, r.Fit);
        // Intervals are matched to results by position, so Intervals->Methods must follow the
        // order of Results; a null pointer or a shorter list gives a default interval.
        const TLoadInterval interval =
            Intervals && size_t(i) < Intervals->Methods.size() ? Intervals->Methods[size_t(i)] : TLoadInterval();
        // A method without an answer shows only its caption, its fit and the reason; its other
        // cells stay empty.
        if (!r.Valid) {
            t.Set(mc_Note, row, r.Error);
            continue;
        }
        t.Set(mc_Interval, row, IntervalText(interval, LoadUnit));
        if (Intervals && interval.Unstable())
            t.Set(mc_Note, row, UnstableText(interval));
        t.Set(mc_Load, row, FormatUnitValue(LoadUnit, r.Load));
        t.Set(mc_Lactate, row, FloatToStrFixed(r.Lactate, 2));
        // A heart rate of 0 means none was measured, and the cell is left empty.
        if (r.HeartRate > 0)
            t.Set(mc_HeartRate, row, QString::number(std::lround(r.HeartRate)));
        t.Set(mc_R2, row, FloatToStrFixed(r.R2, 4));
    }
    return t;
}
