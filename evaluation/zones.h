// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bounds of a training zone applied to a test.
#include "model/schwelle.h"

class TTest;
struct TTrainingZone;

// The point at the lower (Min %) or upper (Max %) bound of a zone; the initial record for none.
TSchwelle CalcTB(const TTest &Test, const TTrainingZone *TB, bool Lower);
