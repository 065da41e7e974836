// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a literature method reached its answer, for drawing it: the fitted curve it read the
// answer from and the lines it built on it (the chord of the Dmax family, the level of a fixed
// lactate, the broken line of the turn points, the line through the origin of the smallest
// lactate/load ratio). The methods page and the report draw the same geometry from here.
#include "evaluation/literaturemethods.h"
#include <QString>
#include <vector>

struct TMethodConstruction
{
    bool Valid = false; // false: the method has no answer on these steps
    double Load = 0;    // the answer
    double Lactate = 0;
    TMethodCurve Curve;              // the fitted curve
    std::vector<TMethodCurve> Lines; // the construction, each a polyline in load and lactate
};

TMethodConstruction LiteratureMethodConstruction(const TLactateSteps &Steps, const QString &Method);
