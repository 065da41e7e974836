// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The zones of the plan editor: adding and removing a zone, the selection lists of the zone
// fields, the fields of a zone and back, and what the illustration of a zone shows.
#include "model/testtypes.h"
#include "model/trainingplan.h"
#include <QString>
#include <QStringList>

// Adds a zone next to the selected one and returns the index to select: with the last zone
// (or none) selected a new zone is appended, otherwise a copy of the selected zone is
// inserted before it.
int AddZone(TTrainingPlan &Plan, int Selected);
// Deletes the selected zone and returns the index to select (the same, or the new last one;
// -1 when no zone is left). Days keep their stored zone index.
int RemoveZone(TTrainingPlan &Plan, int Selected);

// "an": IAS, IANS, MAX. A zone referring to another threshold shows no entry.
QStringList ReferenceItems();
int ReferenceItemOf(TBezug Bezug);
// "bezüglich": load with the unit of the test, lactate, heart rate (index = TOrientierung).
QStringList QuantityItems(TMeasUnit LoadUnit);
// "zur Basis": zero, rest (index 1 = measured from the rest value).
QStringList BaseItems();
// The plan border: from (the plan starts at its date), to (it ends there).
QStringList BorderItems();

// The zone as its fields show it; percentages as whole numbers.
struct TZoneFields
{
    QString Name;
    QString Langtext;
    int Quantity = to_leist; // index of QuantityItems
    int Reference = -1;      // index of ReferenceItems, -1 none
    int Min = 0;
    int Max = 0;
    int Color = 255; // blue-green-red
    int Base = 0;    // index of BaseItems
};
TZoneFields ZoneFields(const TTrainingZone &Zone);
// Writes the fields into the zone; without a reference entry the zone keeps its reference.
void ApplyZoneFields(TTrainingZone &Zone, const TZoneFields &Fields);

// The illustration "Gewählter Trainingsbereich" for the fields.
struct TZoneIllustration
{
    bool BandMarks = false;   // two horizontal marks: lactate and heart rate
    bool LoadMarks = false;   // two vertical marks: load
    bool BaseVisible = false; // the "zur Basis" field and the percent sign after the upper bound
    QString TopLeft;
    QString TopRight;
    QString BottomLeft;
    QString BottomRight;
};
TZoneIllustration ZoneIllustration(const TZoneFields &Fields, TMeasUnit LoadUnit);
