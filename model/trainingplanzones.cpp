// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/trainingplanzones.h"

#include "frame/translate.h"
#include "model/unitcaptions.h"

#include <cmath>

namespace {

// The threshold each entry of the reference list stands for.
const TBezug ReferenceBezug[] = {tb_IAS, tb_IANS, tb_Max};

} // namespace

int AddZone(TTrainingPlan &Plan, int Selected)
{
    // Selected at or past the last zone, or negative, appends a new default zone: with 3 zones and
    // 2 selected the new zone gets index 3; with no zones and -1 selected it gets 0.
    if (Selected < 0 || Selected >= Plan.CountTB() - 1) {
        Plan.AddTB();
        return Plan.CountTB() - 1;
    }
    // InsertTB copies the selected zone and puts the copy at Selected, so the original moves to
    // Selected + 1: with 0 selected the copy becomes zone 0.
    Plan.InsertTB(Selected);
    return Selected;
}

int RemoveZone(TTrainingPlan &Plan, int Selected)
{
    if (!Plan.ZoneAt(Selected))
        return std::min(Selected, Plan.CountTB() - 1);
    Plan.DeleteTB(Selected);
    // With 3 zones and 2 deleted, the result is 1; deleting the only zone gives -1.
    return std::min(Selected, Plan.CountTB() - 1);
}

QStringList ReferenceItems()
{
    return {Translate(QStringLiteral("IAS"), QStringLiteral("General_IAS")),
            Translate(QStringLiteral("IANS"), QStringLiteral("General_IANS")),
            Translate(QStringLiteral("MAX"), QStringLiteral("General_Max"))};
}

int ReferenceItemOf(TBezug Bezug)
{
    for (int i = 0; i < 3; ++i)
        if (ReferenceBezug[i] == Bezug)
            return i;
    // A reference outside the three listed thresholds gives -1, which ApplyZoneFields leaves
    // untouched.
    return -1;
}

QStringList QuantityItems(TMeasUnit LoadUnit)
{
    return {Translate(QStringLiteral("Belastung"), QStringLiteral("General_Load")) + QStringLiteral(" [") +
                UnitText(LoadUnit) + QLatin1Char(']'),
            UnitCaption(mgu_Lactate, false), UnitCaption(mgu_HR, false)};
}

QStringList BaseItems()
{
    return {Translate(QStringLiteral("Null"), QStringLiteral("General_Null")),
            Translate(QStringLiteral("Ruhe"), QStringLiteral("General_Ruhe"))};
}

QStringList BorderItems()
{
    return {Translate(QStringLiteral("ab"), QStringLiteral("General_from")),
            Translate(QStringLiteral("bis"), QStringLiteral("General_to"))};
}

TZoneFields ZoneFields(const TTrainingZone &Zone)
{
    TZoneFields f;
    f.Name = Zone.Name;
    f.Langtext = Zone.Langtext;
    f.Quantity = Zone.Orientierung;
    f.Reference = ReferenceItemOf(Zone.Bezug);
    // Truncated toward zero: 92.7 gives 92, so writing the fields back loses the fraction.
    f.Min = int(std::trunc(Zone.Min));
    f.Max = int(std::trunc(Zone.Max));
    f.Color = Zone.Farbe;
    f.Base = Zone.BezugRuhe ? 1 : 0;
    return f;
}

void ApplyZoneFields(TTrainingZone &Zone, const TZoneFields &Fields)
{
    Zone.Name = Fields.Name;
    Zone.Langtext = Fields.Langtext;
    // A quantity outside the orientations keeps the zone's orientation, as an unlisted reference
    // keeps its reference.
    if (Fields.Quantity >= to_leist && Fields.Quantity <= to_HF)
        Zone.Orientierung = TOrientierung(Fields.Quantity);
    if (Fields.Reference >= 0 && Fields.Reference < 3)
        Zone.Bezug = ReferenceBezug[Fields.Reference];
    Zone.Min = Fields.Min;
    Zone.Max = Fields.Max;
    Zone.Farbe = Fields.Color;
    // Only Base 1 means measured from rest; any other index means from zero.
    Zone.BezugRuhe = Fields.Base == 1;
}

TZoneIllustration ZoneIllustration(const TZoneFields &Fields, TMeasUnit LoadUnit)
{
    const QStringList quantities = QuantityItems(LoadUnit);
    // value() gives an empty text for an index outside the list, so a reference of -1 leaves
    // TopRight starting with a space.
    const QString quantity = quantities.value(Fields.Quantity);
    const QString reference = ReferenceItems().value(Fields.Reference);
    TZoneIllustration il;
    const bool load = Fields.Quantity == to_leist;
    il.BandMarks = !load;
    il.LoadMarks = load;
    il.BaseVisible = !load;
    il.TopRight = reference + QLatin1Char(' ') + quantity;
    // A load zone is shown as 0% to 100% of load with vertical marks and no base field; lactate
    // and heart rate show 100% over 0% and the base with the quantity.
    if (load) {
        il.TopLeft = QStringLiteral("0%");
        il.BottomLeft = QStringLiteral("0%");
        il.BottomRight = QStringLiteral("100%");
    } else {
        il.TopLeft = QStringLiteral("100%");
        il.BottomLeft = QStringLiteral("0%");
        il.BottomRight = BaseItems().value(Fields.Base) + QStringLiteral(" - ") + quantity;
    }
    return il;
}
