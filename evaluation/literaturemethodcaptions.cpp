// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/literaturemethodcaptions.h"

#include "frame/numbers.h"
#include "frame/translate.h"

namespace {

// The level of "OBLA2.0" and the addition of "Bsln+1.0", as the program writes numbers.
QString NumberOf(const QString &Method, int From)
{
    return FloatToStrFixed(Method.mid(From).toDouble(), 1);
}

} // namespace

// Only the two prefixed families get a built caption; every other method name, known or not, is
// its own caption.
QString LiteratureMethodCaption(const QString &Method)
{
    // The addition is to the rest lactate: the IANS model "Basislaktat + 1,0 mmol/l" adds to
    // the lactate at the IAS, so the two must not share a name.
    if (Method.startsWith(QLatin1String("Bsln+")))
        return Translate("Ruhelaktat + %1", "Methods_Name_Bsln").arg(NumberOf(Method, 5));
    // The level follows the four prefix letters, so "OBLA2.0" becomes "OBLA 2.0" before
    // translation.
    if (Method.startsWith(QLatin1String("OBLA")))
        return Translate("OBLA %1", "Methods_Name_OBLA").arg(NumberOf(Method, 4));
    return Method;
}

// Unlike the caption, a name not matched here yields an empty definition rather than the name
// itself.
QString LiteratureMethodDefinition(const QString &Method)
{
    // The same prefix rule as the caption, reading from character 5: "Bsln+1.5" puts 1.5 into the
    // text.
    if (Method.startsWith(QLatin1String("Bsln+")))
        return Translate("Belastung, bei der die Lactatkurve das Ruhelaktat (Stufe 0) + %1 mmol/l erreicht. "
                         "Das IANS-Modell \"Basislaktat + 1,0 mmol/l\" addiert dagegen zum Lactat an der IAS.",
                         "Methods_Def_Bsln")
            .arg(NumberOf(Method, 5));
    if (Method.startsWith(QLatin1String("OBLA")))
        return Translate("Belastung, bei der die Lactatkurve (Polynom 3. Grades) %1 mmol/l erreicht",
                         "Methods_Def_OBLA")
            .arg(NumberOf(Method, 4));
    // From here on, names must match exactly, case included, so "loglog" or "DMax" falls through
    // to the empty definition.
    if (Method == QLatin1String("LogLog"))
        return Translate("Knickpunkt einer stetigen zweiteiligen Geraden durch log Lactat über log Belastung (Beaver)",
                         "Methods_Def_LogLog");
    if (Method == QLatin1String("Dmax"))
        return Translate("Punkt der Lactatkurve (Polynom 3. Grades) mit dem größten Abstand von der Geraden zwischen "
                         "erster und letzter Stufe (Cheng)",
                         "Methods_Def_Dmax");
    if (Method == QLatin1String("ModDmax"))
        return Translate(
            "Wie Dmax; die Gerade beginnt an der Stufe vor dem ersten Anstieg um mindestens 0,4 mmol/l (Bishop)",
            "Methods_Def_ModDmax");
    if (Method == QLatin1String("ExpDmax"))
        return Translate("Wie Dmax, auf einer Exponentialanpassung der Lactatwerte", "Methods_Def_ExpDmax");
    if (Method == QLatin1String("LogPolyModDmax"))
        return Translate("Wie Dmax; die Gerade beginnt am LogLog-Punkt (Polynom 3. Grades)",
                         "Methods_Def_LogPolyModDmax");
    if (Method == QLatin1String("LogExpModDmax"))
        return Translate("Wie Dmax; die Gerade beginnt am LogLog-Punkt (Exponentialanpassung)",
                         "Methods_Def_LogExpModDmax");
    if (Method == QLatin1String("LTP1"))
        return Translate("Erster Knickpunkt einer stetigen dreiteiligen Geraden durch die Lactatwerte",
                         "Methods_Def_LTP1");
    if (Method == QLatin1String("LTP2"))
        return Translate("Zweiter Knickpunkt einer stetigen dreiteiligen Geraden durch die Lactatwerte",
                         "Methods_Def_LTP2");
    if (Method == QLatin1String("LTratio"))
        return Translate("Belastung mit dem kleinsten Verhältnis von Lactat zu Belastung auf einem natürlichen Spline",
                         "Methods_Def_LTratio");
    // Reached by any name that none of the checks above matched, including an empty one.
    return QString();
}
