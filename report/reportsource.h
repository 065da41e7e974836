// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything a report is filled from, taken in the report language when the report is
// started: the general data of the test, the step-data, comparison and training-plan grids
// with their texts, the result and zone tables, the logo, and the tests the charts are drawn
// from. The same texts the main window's grids show, from the same core functions.
#include "evaluation/comparison.h"
#include "model/trainingplan.h"
#include "report/drawoptions.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <vector>

class TTest;
struct TOptions;

// How a grid row wants to be printed when a template binds its first column.
struct TRowFormat
{
    bool Set = false;
    double FontSize = 8; // points
    int FontColor = 0;   // blue-green-red
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Background = 0xFFFFFF;
    int Borders = 0; // TBorderSide bits
};

// A grid as a pipeline reads it: row 0 holds the headings.
struct TReportGrid
{
    TGridTable Grid;
    std::vector<TRowFormat> RowFormats; // per row; missing rows have none
    TRowFormat RowFormat(int Row) const;
};

struct TReportSource
{
    bool SinglePrint = true;
    QList<QPair<QString, QVariant>> GeneralData; // JIT_Generaldata, field name and value in order
    TReportGrid StepGrid;                        // data-entry grid (single) or comparison grid (multi)
    TReportGrid PlanGrid;                        // training calendar
    TReportTable ResultTable;                    // "Schwellenwerte"
    TReportTable ZoneTable;                      // "Trainingsbereiche"
    TReportTable MethodsTable;                   // "Weitere Methoden" of the test
    TTrainingPlan Plan;                          // the working training plan
    QString LogoPath;
    QString PdfFolder; // where the report's PDF is proposed (the settings' report folder)
    QString PdfName;   // the file name proposed: "Athlete_yyyy_MM_dd.pdf"

    // What the charts are drawn from; owned by the caller and alive while the report is.
    const TTest *Test = nullptr; // single print
    QList<const TTest *> Tests;  // multi print, in list order
    int HRRoundValue = 1;
    // The comparison chart: the compared tests and what the chart shows besides the curves.
    TComparison Comparison;
    TComparisonChartChoice ComparisonChoice;
};

// The report of one test with the working plan Plan. The test must have been evaluated.
TReportSource SingleReportSource(TTest &Test, const TTrainingPlan &Plan, const TOptions &Options);
// The comparison report of Tests (evaluated, in list order). The general data and the
// training plan are those of Active (the first test when null).
TReportSource MultiReportSource(const QList<TTest *> &Tests, const TOptions &Options, const TTest *Active = nullptr,
                                const TComparisonChartChoice &Choice = {});

// The data-entry grid of a test as its pipeline reads it: headings, one row per step, and the
// row formats that mark the rest and recovery rows.
TReportGrid StepDataGrid(TTest &Test);
// The value of a general-data field (compared without regard to case); invalid when unknown.
QVariant GeneralDataValue(const TReportSource &Source, const QString &Field);
// The names of the general-data fields, in order.
const QStringList &GeneralDataFieldNames();
