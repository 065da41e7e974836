#pragma once
// What the comparison grid shows: per loaded test its name and date, and load, heart rate
// (and lactate at IAS, IANS and the maximum) at 2, 4 and 6 mmol/l, IAS, IANS and the maximum,
// as stored in each test. Row 0 the headings, row i + 1 test i; column 0 carries the test's
// comparison colour.
#include "model/resulttable.h"
#include <QList>

class TTest;

TGridTable ComparisonTable(const QList<const TTest *> &Tests);
