// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Estimate of the maximal oxygen uptake from the maximal load of a test.
#include <QString>

class TTest;

// "VO2max(abs) = … l/min", or with rel "VO2max(rel) = … ml/min/kg" (70 kg without a weight);
// empty without a maximal load.
QString VO2max(const TTest &Test, bool rel);
