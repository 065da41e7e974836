// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data-entry grid as rows of texts: what a row shows of a step, how typed rows go back
// into the steps, and the row operations of its popup. The window only moves texts around.
#include "frame/measunit.h"
#include <QString>
#include <array>
#include <vector>

class T_Steps;
class TTest;
struct TSchwelle;

enum TStepColumn { sc_Load = 0, sc_Time = 1, sc_HR = 2, sc_Lactate = 3, sc_Borg = 4 };
constexpr int StepColumnCount = 5;
using TStepRow = std::array<QString, StepColumnCount>;

// The column headings of the grid for a test in LoadUnit, in the current language.
std::array<QString, StepColumnCount> StepGridHeaders(TMeasUnit LoadUnit);

// "nn:ss" of a time in seconds: minutes within the hour and seconds.
QString MinSecOfSeconds(double Seconds);

// The texts of one step. A lactate below 0.1 (absolute) is first set to 0 in the step itself.
TStepRow StepRowTexts(TSchwelle &Step, TMeasUnit LoadUnit);
// All rows of a test, one per step.
std::vector<TStepRow> StepRows(TTest &Test);

// Writes typed rows into the steps: row i goes into step i, rows beyond the steps become new
// steps in the initial state; steps beyond the rows (added since the grid was filled) stay. A cell that still shows
// what its step holds keeps the step's value; an edited cell is normalised in place to the form the grid shows (load in
// the load unit's format, time "mm:ss", heart rate whole, lactate two decimals; unreadable texts become zero) and
// stored. Values the grid does not show (pauses, respiratory and metabolic values, blood pressure) are kept. True when
// a step changed; the TTest overload then marks the test as changed.
bool WriteBackStepRows(std::vector<TStepRow> &Rows, T_Steps &Steps, TMeasUnit LoadUnit);
bool WriteBackStepRows(std::vector<TStepRow> &Rows, TTest &Test);
// Whether the cell Col of Row differs from what step Index shows (a row without a step is
// all typed).
bool IsEditedCell(const TStepRow &Row, const T_Steps &Steps, int Index, int Col, TMeasUnit LoadUnit);

// Why Text cannot go into cell Col of grid row Row (1-based; row r holds step r - 1), or empty
// when it can. Rows holds the texts of all grid rows (rows typed but not yet written back
// count with their texts). Refused are a load, heart rate or lactate outside its plausible
// range, and a time not later than the row above or not earlier than the row below. The
// message names the row, the column and the value.
QString StepCellRefusal(const std::vector<TStepRow> &Rows, const TTest &Test, int Row, int Col, const QString &Text);

// The row that Arrow Down in the last row appends below Rows, for the grid's current row
// (1-based, header row 0): zeros, or when CurrentRow > 1 the first step's load x CurrentRow.
// Its time follows the last row's by the last step length (180 s when there is none), so a
// new row never starts out of order.
TStepRow ProposedAppendRow(const std::vector<TStepRow> &Rows, const TTest &Test, int CurrentRow);

// The operations below mark the test as changed when they change it.
// Deletes step Index; the end of load moves up when it was at or below it.
void DeleteStep(TTest &Test, int Index);
// Row popup on grid row Row (1-based): delete or insert the step of that row; nothing for
// row 1. An inserted step takes load and time of the row but no heart rate, lactate or
// rating. The end of load is kept within the steps afterwards.
void DeleteStepRow(TTest &Test, int Row);
void InsertStepRow(TTest &Test, int Row);
// "hier Ende der Belastung setzen" on grid row Row.
void SetLoadEndAtRow(TTest &Test, int Row);

// Which phase the step of a grid row belongs to, for its marker.
enum TStepPhase { sp_Rest, sp_Load, sp_Recovery };
TStepPhase PhaseOfRow(const TTest &Test, int Row);

// A rating the Borg scale (6 to 20) holds; a step not rated stores 0 and shows an empty cell.
bool IsBorgRating(int Value);
// The question Delete asks before it removes step Index when the step holds measured values
// (heart rate, lactate or a rating): it names the row and what the row shows. Empty for a
// step without measured values.
QString StepDeleteQuestion(const TTest &Test, int Index);
// Background colour (blue-green-red) of a Borg rating: green over yellow to red, lightened;
// -1 (no colour) for a step not rated.
int BorgColor(int Rating);
