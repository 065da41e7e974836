// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comparison chart (ChartIdComparison): every test's lactate (solid) and heart rate (dashed) over
// its load in the test's colour, one load axis per load unit, the chosen threshold marked on
// every test's axis, the 2-4 mmol/l band, and a legend above the plot that names every test.
// The page "Testvergleiche" and the comparison report draw it alike.
#include "evaluation/comparison.h"
#include <QList>

class QCPAxis;
class TChartView;

class TComparisonDiagram
{
public:
    // Prepares Chart (axes, legend row) for the comparison.
    explicit TComparisonDiagram(TChartView *Chart);

    // Builds the series, load axes, marks and band of Comparison as Choice says.
    void Build(const TComparison &Comparison, const TComparisonChartChoice &Choice);
    // Only the marks, or only the band, again (a change of the threshold or of the band option).
    void DrawMarks(const TComparison &Comparison, TComparisonMark Mark);
    void DrawBand(bool Show);

    TChartView *Chart() const { return FChart; }
    // The load axes in the order they were created; each holds its load unit in the property
    // UnitProperty.
    const QList<QCPAxis *> &LoadAxes() const { return FLoadAxes; }
    QCPAxis *LactateAxis() const;
    QCPAxis *HeartRateAxis() const;
    static const char *const UnitProperty;

private:
    QCPAxis *loadAxis(TMeasUnit Unit);

    TChartView *FChart;
    QList<QCPAxis *> FLoadAxes;
};
