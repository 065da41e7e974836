// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_methods.h"

#include "evaluation/literaturemethods.h"
#include "evaluation/literaturemethodstable.h"
#include "evaluation/uncertainty.h"
#include "frame/translate.h"
#include "model/test.h"

#include <QJsonObject>
#include <algorithm>

// Turns the literature threshold methods of one evaluated test into JSON objects or an aligned
// text table. Both LiteratureMethodsJson and PrintLiteratureMethods compute the results anew with
// CalcLiteratureMethods and pair them with the load intervals of TThresholdIntervals by position.
void AddIntervalJson(QJsonObject &Object, const TLoadInterval &Interval)
{
    Object.insert("ci", Interval.Valid() ? QJsonValue(QJsonArray{Interval.Low, Interval.High}) : QJsonValue());
    Object.insert("share", Interval.Share);
    Object.insert("unstable", Interval.Unstable());
}

QJsonArray LiteratureMethodsJson(const TTest &Test, const TThresholdIntervals &Intervals)
{
    QJsonArray methods;
    const std::vector<TMethodResult> results = CalcLiteratureMethods(Test);
    for (std::size_t i = 0; i < results.size(); ++i) {
        const TMethodResult &r = results[i];
        // fit is null rather than an empty string when a method has no fit text.
        QJsonObject o{{"method", r.Method}, {"fit", r.Fit.isEmpty() ? QJsonValue() : QJsonValue(r.Fit)}};
        if (r.Valid) {
            o.insert("load", r.Load);
            o.insert("lactate", r.Lactate);
            o.insert("hr", r.HeartRate > 0 ? QJsonValue(r.HeartRate) : QJsonValue());
            o.insert("r2", r.R2);
            o.insert("error", QJsonValue());
        } else {
            // A failed method keeps the same keys set to null, so every object has one shape; hr
            // is likewise null when the heart rate is not positive.
            for (const char *key : {"load", "lactate", "hr", "r2"})
                o.insert(QLatin1String(key), QJsonValue());
            o.insert("error", r.Error);
        }
        // Intervals are matched to methods by index; a method without an interval at its index
        // gets a default TLoadInterval.
        AddIntervalJson(o, i < Intervals.Methods.size() ? Intervals.Methods[i] : TLoadInterval());
        methods.append(o);
    }
    return methods;
}

void PrintLiteratureMethods(QTextStream &Out, const TTest &Test, const TThresholdIntervals &Intervals)
{
    Out << "\n" << Translate(QStringLiteral("Weitere Methoden"), QStringLiteral("Methods_Title")) << "\n";
    const TGridTable t = LiteratureMethodsTable(CalcLiteratureMethods(Test), Test.LoadUnit(), &Intervals);
    std::vector<int> widths(size_t(t.Cols), 0);
    for (int c = 0; c < t.Cols; ++c)
        for (int r = 0; r < t.Rows; ++r)
            widths[size_t(c)] = std::max(widths[size_t(c)], int(t.Text(c, r).size()));
    for (int r = 0; r < t.Rows; ++r) {
        QString line;
        for (int c = 0; c < t.Cols; ++c) {
            const QString text = t.Text(c, r);
            // Method, fit and note columns are left-aligned and the others right-aligned; the
            // widths come from every row of the table.
            const bool left = c == mc_Method || c == mc_Fit || c == mc_Note;
            line += (left ? text.leftJustified(widths[size_t(c)]) : text.rightJustified(widths[size_t(c)])) +
                    QLatin1String("  ");
        }
        // Only trailing spaces are removed, so the leading padding of a right-justified cell
        // stays.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        Out << "  " << line << "\n";
    }
}
