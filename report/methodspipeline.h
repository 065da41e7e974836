// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "JitMethoden": one record per literature method of the report's test, with the fields of the
// methods table ("Weitere Methoden"): the method, the load, lactate and heart rate it gives and
// the R² of its fit; a method without an answer says why in the note.
#include "report/reportpipeline.h"

// "Method_Name", "Method_Load", "Method_Lactate", "Method_HeartRate", "Method_R2", "Method_Note".
const QStringList &MethodsFieldNames();
std::unique_ptr<TReportPipeline> CreateMethodsPipeline(const TReportSource &Source);
