// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the result grid, the zone grid and the training calendar of the main window show, as
// tables of texts and cell colours. Row 0 and column 0 are the headers.
#include <QString>
#include <vector>

class TTest;
class TTrainingPlan;

struct TGridTable
{
    int Cols = 0;
    int Rows = 0;
    std::vector<QString> Texts;
    std::vector<int> Colors; // blue-green-red, -1 for none

    void Resize(int NewCols, int NewRows);
    QString Text(int Col, int Row) const;
    int Color(int Col, int Row) const;
    void Set(int Col, int Row, const QString &Text);
    void SetColor(int Col, int Row, int Color);
};

// Columns of the result grid; rc_None for no column (no threshold line is dragged).
enum TResultColumn { rc_None = -1, rc_2mmol = 1, rc_4mmol, rc_6mmol, rc_IAS, rc_IANS, rc_MAX };
constexpr int ResultColIASColor = 0x85E0A7;
constexpr int ResultColIANSColor = 0xBE93C5;

// The result grid: loads, lactates, heart rates, % of the maximal load, energy and pace or
// load per kg at 2, 4 and 6 mmol/l, IAS, IANS and the maximum. DragColumn is the column of a
// threshold line being dragged (rc_None: none): its IAS and IANS values get their share of the
// maximum appended. Without a test only the headers are filled.
TGridTable ResultTable(const TTest *Test, int DragColumn = rc_None);

// The zone grid: one column per zone of Plan with its load, lactate, heart-rate, energy and
// pace ranges. Heart rates are rounded to the nearest multiple of HRRoundValue.
TGridTable ZoneTable(const TTest *Test, const TTrainingPlan &Plan, int HRRoundValue);

// The training calendar: date, zone, load and heart-rate range, duration and content per
// day. Row 0 holds the column headers; at least one day row.
TGridTable ScheduleTable(const TTest *Test, const TTrainingPlan &Plan);

// The share of the training time per zone, for the pie of the calendar page.
struct TPieSlice
{
    QString Label; // zone name + ": "
    int Percent = 0;
    int Color = 0; // blue-green-red
};
std::vector<TPieSlice> PlanPieSlices(const TTrainingPlan &Plan);

// The label of the pace / per-kg row for a load unit ("pro 1000 m", "Watt/kg", ...).
QString PerUnitRowCaption(int LoadUnit);
