// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaltestdata.h"

// The old steps are cleared first and one step is appended per row in order, copying Zeit, Last,
// HF and Lactat. The main phase end and the load unit are set afterwards, so HBEndIndex indexes
// the new rows; empty Rows leaves a test with no steps.
void FillSteps(TTest &Test, const std::vector<TStepRow> &Rows, int HBEndIndex, TMeasUnit LoadUnit)
{
    Test.Steps().Clear();
    for (const TStepRow &Row : Rows) {
        P_Step Step = Test.Steps().Add();
        Step->Zeit = Row.Zeit;
        Step->Last = Row.Last;
        Step->HF = Row.HF;
        Step->Lactat = Row.Lactat;
    }
    Test.SetHBEndIndex(HBEndIndex);
    Test.SetLoadUnit(LoadUnit);
}

void MakeCyclingTest(TTest &Test)
{
    // There are 11 rows and HBEndIndex 8 is the 275 W row, so the two rows with Last 0 after it
    // lie outside the main phase.
    FillSteps(Test,
              {{0, 0, 72, 0.9},
               {180, 100, 112, 1.0},
               {360, 125, 121, 1.05},
               {540, 150, 131, 1.2},
               {720, 175, 141, 1.5},
               {900, 200, 151, 2.1},
               {1080, 225, 161, 3.0},
               {1260, 250, 171, 4.4},
               {1440, 275, 181, 6.6},
               {1620, 0, 140, 7.4},
               {1800, 0, 118, 6.1}},
              8, mgu_ActWatt);
    // Header() is copied into a local, changed and written back with SetHeader; the weight only
    // takes effect through that write.
    T_TestHeader header = Test.Header();
    header.Gewicht = 75;
    Test.SetHeader(header);
}

void MakeRunningTest(TTest &Test)
{
    // There are 9 rows and HBEndIndex 7 is the 14 km/h row, leaving one row after it.
    FillSteps(Test,
              {{0, 0, 65, 0.9},
               {180, 8, 128, 1.1},
               {360, 9, 138, 1.2},
               {540, 10, 147, 1.6},
               {720, 11, 156, 2.3},
               {900, 12, 165, 3.4},
               {1080, 13, 174, 5.0},
               {1260, 14, 183, 7.2},
               {1440, 0, 150, 7.9}},
              7, mgu_Actkmh);
    T_TestHeader header = Test.Header();
    header.Gewicht = 68;
    Test.SetHeader(header);
}

void MakeLowLactateTest(TTest &Test)
{
    // There are 6 rows and HBEndIndex 5 is the last row, so no row follows the main phase and the
    // header is left untouched.
    FillSteps(Test,
              {{0, 0, 70, 0.9},
               {180, 100, 110, 0.9},
               {360, 140, 125, 1.1},
               {540, 180, 140, 1.6},
               {720, 220, 155, 2.4},
               {900, 260, 170, 3.5}},
              5, mgu_ActWatt);
}
