#include "evaluation/comparisontable.h"

#include "frame/numbers.h"
#include "frame/translate.h"
#include "model/test.h"
#include "model/tests.h"
#include "model/unitcaptions.h"

TGridTable ComparisonTable(const QList<const TTest *> &Tests)
{
    TGridTable t;
    t.Resize(7, static_cast<int>(Tests.size()) + 1);
    const QStringList headings = {
        QStringLiteral("Test"), QStringLiteral("2 mmol/l"), QStringLiteral("4 mmol/l"), QStringLiteral("6 mmol/l"),
        Translate(QStringLiteral("IAS"), QStringLiteral("General_IAS")),
        Translate(QStringLiteral("IANS"), QStringLiteral("General_IANS")),
        Translate(QStringLiteral("MAX"), QStringLiteral("General_Max")),
    };
    for (int c = 0; c < t.Cols; ++c)
        t.Set(c, 0, headings.at(c));

    const QString h = UnitCaption(mgu_HR, true);
    const QString l = UnitCaption(mgu_Lactate, true);
    for (int i = 0; i < Tests.size(); ++i) {
        const TTest *test = Tests.at(i);
        const int row = i + 1;
        t.SetColor(0, row, TTests::TestColor(i));
        if (!test)
            continue;
        const QString u = UnitText(test->LoadUnit());
        t.Set(0, row, test->Header.Sportler + QLatin1Char(' ') + FormatUnitValue(mgu_Datetime, test->Header.Testdatum));
        const TSchwelle *records[] = {&test->AerobeSchwelle, &test->AnaerobeSchwelle, &test->SechsLactat,
                                      &test->IAS, &test->IANS, &test->MaxWert};
        for (int c = 1; c <= 6; ++c) {
            const TSchwelle &r = *records[c - 1];
            QString text = FloatToStrFixed(r.Last, 1) + QLatin1Char(' ') + u + QLatin1Char(' ') +
                           FloatToStrFixed(r.HF, 0) + QLatin1Char(' ') + h;
            if (c >= 4)
                text += QLatin1Char(' ') + FloatToStrFixed(r.Lactat, 1) + QLatin1Char(' ') + l;
            t.Set(c, row, text);
        }
    }
    return t;
}
