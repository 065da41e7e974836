// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Lastdarstellung" (Chart3): lactate and heart rate of the load steps over their load with the
// smoothed curves, the threshold lines on the load axis, zone bands and labels. Recovery
// measurements are no load steps and stay out. The ventilatory series on two further axes
// belong to the hidden CPET controls and stay inactive.
#include "charts/chartview.h"

class TTest;
class TTrainingPlan;

class TLoadDiagram
{
public:
    explicit TLoadDiagram(TChartView *Chart);

    TChartView *Chart() const { return FChart; }
    QCPAxis *LoadAxis() const { return FLoad; }
    QCPAxis *LactateAxis() const { return FLactate; }
    QCPAxis *HeartRateAxis() const { return FHeartRate; }
    QCPAxis *SpiroLeftAxis() const { return FSpiroLeft; }
    QCPAxis *SpiroRightAxis() const { return FSpiroRight; }

    void SetAxisTitles(const TTest *Test);
    void Fill(const TTest *Test);
    // Threshold lines at the loads of the test's records; the ventilatory ones only when
    // ShowVentilatory.
    void SetThresholdLines(const TTest *Test, bool ShowVentilatory);
    void Decorate(const TTest *Test, const TTrainingPlan *Plan, bool ShowVentilatory);

private:
    TChartView *FChart;
    QCPAxis *FLoad = nullptr;
    QCPAxis *FLactate = nullptr;
    QCPAxis *FHeartRate = nullptr;
    QCPAxis *FSpiroLeft = nullptr;
    QCPAxis *FSpiroRight = nullptr;
};
