// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lactate threshold methods of the published literature, computed beside the program's own
// threshold models so a test can be compared with them: log-log break point, fixed lactate
// (OBLA), baseline plus, the Dmax family, the two lactate turn points and the minimal
// lactate/load ratio.
#include <QString>
#include <vector>

class TTest;

// The rest value and the main steps of a test, in the test's load unit.
struct TLactateSteps
{
    bool HasBaseline = false;
    double BaselineLactate = 0;
    double BaselineHeartRate = 0;
    std::vector<double> Load; // main steps, ascending as tested
    std::vector<double> Lactate;
    std::vector<double> HeartRate; // 0 where not measured
    // Resolution of the load: LTratio is searched on this grid, and the log-log point that
    // starts the chords of the log Dmax methods is rounded to it.
    double SampleStep = 0.1;
};

// The main phase of Test: rest step 0 as the baseline, steps 1 .. the last main step that
// carry a lactate value; recovery steps are left out.
TLactateSteps LactateStepsOfTest(const TTest &Test);

struct TMethodResult
{
    QString Method;     // "LogLog", "OBLA2.0", ..., "LTratio"
    QString Fit;        // "poly3", "exp", "spline", "segmented"
    bool Valid = false; // false: no answer, Error says why
    double Load = 0;
    double Lactate = 0;
    double HeartRate = 0; // 0 when the test has no heart rates
    double R2 = 0;
    QString Error;
};

// The method names in the order they are computed.
const std::vector<QString> &LiteratureMethodNames();

// On bare steps the heart rate at a method's load is the straight line of heart rate over
// load (as the published table gives it). On an evaluated test it is the evaluation's
// (HeartRateAtLoad), the rule of every threshold the program shows.
std::vector<TMethodResult> CalcLiteratureMethods(const TLactateSteps &Steps);
std::vector<TMethodResult> CalcLiteratureMethods(const TTest &Test);

// Bishop's start of the modified Dmax: the main step before the first rise of lactate by at
// least 0.4 mmol/l; the step count when there is none.
std::size_t LactateRiseIndex(const TLactateSteps &Steps);
// Where the chords of the log Dmax methods start: the log-log point of LogLog as it is reported.
struct TChordStart
{
    double Load = 0;
    double Lactate = 0;
};
TChordStart LogLogChordStart(const TLactateSteps &Steps, const TMethodResult &LogLog);

// Makes Load, the answer of Method, the IANS as dragging the IANS line there does: the IANS
// takes the time at which the test reaches Load and the model becomes "Benutzerdefiniert"
// (tm_user), so every reader of the file keeps it. The test records Method as the IANS's
// method (none when Method is empty). The caller runs the evaluation and shows the test.
void TakeOverAsIANS(TTest &Test, const QString &Method, double Load);

// Whether the IANS of the evaluated Test still is its recorded method's answer: the model is
// "Benutzerdefiniert" and the method, on the steps as they are now, answers the IANS load (to
// half the load resolution the methods are searched at). A dragged IANS, another model or
// steps that move the method's answer end it; the evaluation then forgets the method.
bool IANSIsMethodAnswer(const TTest &Test);

// The fitted lactate curve a method used, at Load (for drawing it); 0 outside what it covers.
struct TMethodCurve
{
    std::vector<double> Load;
    std::vector<double> Lactate;
};
TMethodCurve LiteratureMethodCurve(const TLactateSteps &Steps, const QString &Method, int Points = 200);
