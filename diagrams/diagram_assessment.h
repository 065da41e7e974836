// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Bewertung" (Chart4): the assessment bars (maximal performance, IANS, IAS) in % of the
// reference, on a fixed axis from 50 to 240 with the 100 % band.
#include "charts/chartview.h"

class TTest;

class TAssessmentDiagram
{
public:
    explicit TAssessmentDiagram(TChartView *Chart);
    TChartView *Chart() const { return FChart; }

    // Title and axis title in the current language.
    void SetTitles();
    // The bars of the test (none without a test or for a load unit without reference values).
    void DrawSetValues(const TTest *Test);

private:
    TChartView *FChart;
    QCPAxis *FValue = nullptr;
    QCPAxis *FBars = nullptr;
    QCPTextElement *FTitle = nullptr;
};
