// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/comparison.h"

#include "evaluation/evaluate.h"
#include "frame/translate.h"
#include "model/test.h"
#include "model/testheader.h"
#include "model/tests.h"
#include "model/unitcaptions.h"

#include <algorithm>

namespace {

TComparisonValue valueOf(const TSchwelle &Record, bool Evaluable)
{
    TComparisonValue v;
    // A level the curve never reaches leaves the initial record (time 0, all values 0).
    v.Valid = Evaluable && (Record.Zeit > 0 || Record.Last > 0);
    if (v.Valid) {
        v.Last = Record.Last;
        v.HF = Record.HF;
        v.Lactat = Record.Lactat;
    }
    return v;
}

TComparisonChange changeOf(bool Valid, double From, double To)
{
    TComparisonChange c;
    c.Valid = Valid;
    if (!Valid)
        return c;
    // The absolute change is kept for any valid pair. The percentage needs From > 0; for example,
    // 200 to 220 gives +20 and 10 %.
    c.Absolute = To - From;
    c.PercentValid = From > 0;
    if (c.PercentValid)
        c.Percent = c.Absolute / From * 100.0;
    return c;
}

TComparisonRow rowOf(const TTest &Test, int Index)
{
    TComparisonRow row;
    // TestIndex is the position in the list given to CompareTests, which is later used to find the
    // header again; the colour is chosen by the same index.
    row.TestIndex = Index;
    row.Person = Test.Header().Sportler;
    row.TestDate = Test.Header().Testdatum;
    row.Name = ComparisonName(Test);
    row.LoadUnit = Test.LoadUnit();
    row.Color = TTests::TestColor(Index);
    row.Evaluable = TestIsEvaluable(Test);
    for (int c = 0; c < ComparisonColumnCount; ++c)
        row.Values[size_t(c)] = valueOf(ComparisonRecord(Test, TComparisonColumn(c)), row.Evaluable);

    const T_Steps &steps = Test.Steps();
    // Measured points come from steps 1 to LastMainIndex; null steps and values of 0 are skipped.
    // Fitted curves are copied only for evaluable tests.
    for (int i = 1; i <= Test.LastMainIndex(); ++i) {
        const TSchwelle *s = steps.Items(i);
        if (!s)
            continue;
        if (s->Lactat > 0)
            row.LactatePoints.push_back({s->Last, s->Lactat});
        if (s->HF > 0)
            row.HeartRatePoints.push_back({s->Last, s->HF});
    }
    if (row.Evaluable) {
        row.LactateFit = Test.Result().Curves.LoadLactate;
        row.HeartRateFit = Test.Result().Curves.LoadHeartRate;
    }
    return row;
}

TComparisonDelta deltaOf(const TComparison &C, int From, int To)
{
    const TComparisonRow &a = C.Rows[size_t(From)];
    const TComparisonRow &b = C.Rows[size_t(To)];
    TComparisonDelta d;
    d.FromRow = From;
    d.ToRow = To;
    d.Person = b.Person;
    d.SameLoadUnit = a.LoadUnit == b.LoadUnit;
    for (size_t c = 0; c < size_t(ComparisonColumnCount); ++c) {
        const TComparisonValue &x = a.Values[c];
        const TComparisonValue &y = b.Values[c];
        const bool both = x.Valid && y.Valid;
        // A load change needs both values valid and the same load unit. A heart-rate change
        // ignores the unit but needs both heart rates above 0.
        d.Load[c] = changeOf(both && d.SameLoadUnit, x.Last, y.Last);
        d.HeartRate[c] = changeOf(both && x.HF > 0 && y.HF > 0, x.HF, y.HF);
    }
    return d;
}

} // namespace

QString ComparisonName(const TTest &Test)
{
    return Test.Header().Sportler + QLatin1Char(' ') + FormatUnitValue(mgu_Datetime, Test.Header().Testdatum);
}

const TSchwelle &ComparisonRecord(const TTest &Test, TComparisonColumn Column)
{
    switch (Column) {
    case cc_2mmol:
        return Test.Result().AerobeSchwelle;
    case cc_4mmol:
        return Test.Result().AnaerobeSchwelle;
    case cc_6mmol:
        return Test.Result().SechsLactat;
    case cc_IAS:
        return Test.IAS();
    case cc_IANS:
        return Test.IANS();
    case cc_MAX:
        break;
    }
    // cc_MAX, and any value outside the listed cases, falls through to the maximum record.
    return Test.Result().MaxWert;
}

QString ComparisonColumnCaption(TComparisonColumn Column)
{
    switch (Column) {
    case cc_2mmol:
        return QStringLiteral("2 mmol/l");
    case cc_4mmol:
        return QStringLiteral("4 mmol/l");
    case cc_6mmol:
        return QStringLiteral("6 mmol/l");
    case cc_IAS:
        return Translate(QStringLiteral("IAS"), QStringLiteral("General_IAS"));
    case cc_IANS:
        return Translate(QStringLiteral("IANS"), QStringLiteral("General_IANS"));
    case cc_MAX:
        break;
    }
    return Translate(QStringLiteral("MAX"), QStringLiteral("General_Max"));
}

QString ComparisonColumnKey(TComparisonColumn Column)
{
    static const char *const keys[] = {"AerobeSchwelle", "AnaerobeSchwelle", "SechsLactat", "IAS", "IANS", "MaxWert"};
    // The array is indexed by the column value, so it must hold one key per column in the enum's
    // order.
    return QString::fromLatin1(keys[Column]);
}

TComparison CompareTests(const std::vector<const TTest *> &Tests)
{
    TComparison c;
    c.Rows.reserve(Tests.size());
    for (size_t i = 0; i < Tests.size(); ++i)
        if (Tests[i])
            c.Rows.push_back(rowOf(*Tests[i], int(i)));

    // Group the rows by person, keeping the order in which the persons first appear.
    std::vector<bool> grouped(c.Rows.size(), false);
    // Each row that is not yet grouped starts a group and collects every later ungrouped row of
    // the same person. A group of n tests yields n - 1 deltas, and a single test yields none.
    for (size_t first = 0; first < c.Rows.size(); ++first) {
        if (grouped[first])
            continue;
        std::vector<int> group;
        for (size_t j = first; j < c.Rows.size(); ++j) {
            if (!grouped[j] && SamePerson(Tests[size_t(c.Rows[j].TestIndex)]->Header(),
                                          Tests[size_t(c.Rows[first].TestIndex)]->Header())) {
                grouped[j] = true;
                group.push_back(int(j));
            }
        }
        // Consecutive means by test date; tests of one day keep their list order.
        std::stable_sort(group.begin(), group.end(),
                         [&c](int A, int B) { return c.Rows[size_t(A)].TestDate < c.Rows[size_t(B)].TestDate; });
        for (size_t k = 1; k < group.size(); ++k)
            c.Deltas.push_back(deltaOf(c, group[k - 1], group[k]));
    }
    return c;
}

TComparison EvaluateAndCompare(const std::vector<TTest *> &Tests)
{
    std::vector<const TTest *> evaluated;
    evaluated.reserve(Tests.size());
    for (TTest *test : Tests) {
        // Each non-null test is evaluated in place before the comparison; null entries are passed
        // on, and CompareTests skips them.
        if (test)
            EvaluateTest(*test);
        evaluated.push_back(test);
    }
    return CompareTests(evaluated);
}
