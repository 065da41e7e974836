// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ids of a test's charts: each chart's objectName in the main window, and the name of the
// image component with which a report template places it. Templates and translations use
// them, so they never change.
#include <QLatin1String>

inline constexpr QLatin1String ChartIdLactate("Chart1");        // lactate and heart rate over time
inline constexpr QLatin1String ChartIdCpet("Chart2");           // the CPET diagram (none in a report)
inline constexpr QLatin1String ChartIdLoad("Chart3");           // lactate and heart rate over load
inline constexpr QLatin1String ChartIdAssessment("Chart4");     // the assessment bars
inline constexpr QLatin1String ChartIdZonePie("Chart5");        // share of training time per zone
inline constexpr QLatin1String ChartIdComparison("QuerChart1"); // the comparison of the loaded tests
