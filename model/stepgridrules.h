#pragma once
// The data-entry grid as rows of texts: what a row shows of a step, how typed rows go back
// into the steps, and the row operations of its popup. The window only moves texts around.
#include "model/measunit.h"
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

// Normalises the typed texts of the rows in place (time "mm:ss", load and lactate two decimals,
// heart rate whole, Borg general; unreadable texts become zero) and writes them into the
// steps: row i goes into step i, keeping every value the grid does not show (pauses,
// respiratory and metabolic values, blood pressure); rows beyond the steps are new steps in
// the initial state; steps beyond the rows are removed.
void WriteBackStepRows(std::vector<TStepRow> &Rows, T_Steps &Steps);
void WriteBackStepRows(std::vector<TStepRow> &Rows, TTest &Test);

// The row that Arrow Down in the last row appends, for the grid's current row (1-based,
// header row 0): zeros, or when CurrentRow > 1 the first step's load x CurrentRow and the
// second step's time x (CurrentRow - 1).
TStepRow ProposedAppendRow(const TTest &Test, int CurrentRow);

// Deletes step Index; the end of load moves up when it was at or below it.
void DeleteStep(TTest &Test, int Index);
// Row popup on grid row Row (1-based): delete or insert the step of that row; nothing for
// row 1. The end of load is kept within the steps afterwards.
void DeleteStepRow(TTest &Test, int Row);
void InsertStepRow(TTest &Test, int Row);
// "hier Ende der Belastung setzen" on grid row Row.
void SetLoadEndAtRow(TTest &Test, int Row);

// Which phase the step of a grid row belongs to, for its marker.
enum TStepPhase { sp_Rest, sp_Load, sp_Recovery };
TStepPhase PhaseOfRow(const TTest &Test, int Row);

// Background colour (blue-green-red) of a Borg rating: green over yellow to red, lightened.
int BorgColor(int Rating);
