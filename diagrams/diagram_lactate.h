// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Laktatdiagnostik" (Chart1): lactate and heart rate over time with the core's smoothed
// curves, the raw heart-rate signal, the load profile as stairs below, the IAS and IANS lines,
// the crossing-line helpers of the manual curve fitting, the IANS guide lines, zone boxes
// and labels. Fills itself from a test; dragging is wired by whoever owns the test.
#include "charts/chartview.h"
#include <vector>

class TTest;
class TTrainingPlan;

class TLactateDiagram
{
public:
    explicit TLactateDiagram(TChartView *Chart);

    TChartView *Chart() const { return FChart; }
    QCPAxis *LactateAxis() const { return FLactate; }
    QCPAxis *HeartRateAxis() const { return FHeartRate; }
    QCPAxis *LoadAxis() const { return FLoad; }

    void SetAxisTitles(const TTest *Test);
    // Series, curves and axes from an evaluated test (nullptr clears).
    void Fill(const TTest *Test);
    // IAS and IANS lines at the test's threshold times.
    void SetThresholdLines(const TTest *Test);
    // The four crossing-line points from the test's lines.
    void SetCrossLinePoints(const TTest *Test);
    // A fitted lactate curve over load (a literature method's), drawn at the times the test
    // reaches those loads; empty Loads removes it.
    void SetMethodCurve(const TTest *Test, const std::vector<double> &Loads, const std::vector<double> &Lactates);
    // The 95 % interval of the IANS load as a band over the times the test reaches Low and
    // High; Low 0 removes it.
    void SetIANSInterval(const TTest *Test, double Low, double High);
    // Guide lines, zone boxes and bars of the working plan, and the threshold labels.
    void Decorate(const TTest *Test, const TTrainingPlan *Plan);

private:
    void createSeries();
    void decorateIANS(const TTest &Test);
    void decorateZones(const TTest &Test, const TTrainingPlan &Plan);
    void addLabels(const TTest &Test);
    void addLoadMarks(const TTest &Test);

    TChartView *FChart;
    QCPAxis *FTime = nullptr;
    QCPAxis *FLactate = nullptr;
    QCPAxis *FHeartRate = nullptr;
    QCPAxis *FLoad = nullptr;
};
