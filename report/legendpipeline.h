// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The legend of a comparison report, "JitQuerLegende": one record per compared test with its
// athlete, date, sport and load unit, and the test's colour on the box named "ppLegendColor",
// so the printed comparison says which curve is whose.
#include "report/reportpipeline.h"

// The fields in order: "Legend_Number", "Legend_Athlete", "Legend_Date", "Legend_Sport",
// "Legend_LoadUnit" (the load quantity with its unit).
const QStringList &LegendFieldNames();
std::unique_ptr<TReportPipeline> CreateLegendPipeline(const TReportSource &Source);
