// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/profilelayout.h"

#include "frame/numbers.h"
#include "frame/translate.h"
#include "model/stepgridrules.h"
#include "model/test.h"
#include "model/unitcaptions.h"
#include "protocols/profile.h"

#include <cmath>

namespace {

double loadOfStep(const TProfile &Profile, int Step)
{
    // Step 1 carries StartLoad and each further step one Increment more: a start of 25 with an
    // increment of 25 gives 225 at step 9.
    return Profile.StartLoad() + (Step - 1) * Profile.Increment();
}

double loadPhaseSeconds(const TProfile &Profile)
{
    // Load steps follow each other without a gap: 9 steps of 160 s end at 1440 s, the 24 min of
    // ProfileSummary.
    return double(Profile.StepCount()) * Profile.Steplength();
}

// The steps a profile needs: the rest step, the load steps and the recovery steps.
int neededSteps(const TProfile &Profile)
{
    // Example: 9 load steps and 3 recovery steps need 13 steps, index 0 being the rest step.
    return Profile.StepCount() + Profile.CountRecoverySteps() + 1;
}

// A test too short to hold a layout of its own, or one longer than the profile, starts anew.
bool startsAnew(const TTest &Test, const TProfile &Profile)
{
    const int count = Test.Steps().Count();
    return count < 3 || count > neededSteps(Profile);
}

} // namespace

// Index 0, the rest step, is never written. Load steps take indices 1 to StepCount, and recovery
// steps follow them. Add grows the list until it holds exactly neededSteps, so every index used
// below exists.
void LayOutSteps(TTest &Test, const TProfile &Profile)
{
    Test.SetLoadUnit(Profile.LoadUnit());
    const int steps = Profile.StepCount();
    const int recovery = Profile.CountRecoverySteps();
    T_Steps &list = Test.Steps();
    if (startsAnew(Test, Profile))
        list.Clear();
    while (list.Count() < neededSteps(Profile))
        list.Add();
    for (int i = 1; i <= steps; ++i) {
        P_Step step = list.Items(i);
        step->Zeit = double(i) * Profile.Steplength();
        step->Last = loadOfStep(Profile, i);
    }
    for (int k = 0; k < recovery; ++k) {
        P_Step step = list.Items(steps + 1 + k);
        // Recovery times count from the end of the load phase: 60 s after a 1440 s load phase
        // gives 1500.
        step->Zeit = Profile.RecoverySteps_Sec()[size_t(k)] + loadPhaseSeconds(Profile);
        step->Last = 0;
    }
    Test.SetHBEndIndex(steps);
}

bool LayoutDropsValues(const TTest &Test, const TProfile &Profile)
{
    // Only a test that LayOutSteps would clear is reported. Lists shorter than 3 are also cleared,
    // but give false here. Every step, the rest step included, is checked.
    if (Test.Steps().Count() < 3 || !startsAnew(Test, Profile))
        return false;
    for (int i = 0; i < Test.Steps().Count(); ++i)
        if (Test.Steps()[i]->HF != 0 || Test.Steps()[i]->Lactat != 0)
            return true;
    return false;
}

QString ProfileSummary(const TProfile &Profile)
{
    const QString endLoad =
        FloatToStr(loadOfStep(Profile, Profile.StepCount())) + QLatin1Char(' ') + UnitText(Profile.LoadUnit());
    // Truncated, so 1470 s shows 24 min.
    const auto minutes = static_cast<long long>(std::trunc(loadPhaseSeconds(Profile) / 60));
    return Translate(QStringLiteral("%1 nach %2 min."), QStringLiteral("Protokoll_LastStep"))
        .arg(endLoad, QString::number(minutes));
}

TProfilePreview ProfilePreviewRows(const TProfile &Profile)
{
    TProfilePreview preview;
    preview.Header = {Translate(QStringLiteral("Stufe"), QStringLiteral("General_Step")), UnitText(Profile.LoadUnit()),
                      Translate(QStringLiteral("Zeitpunkt"), QStringLiteral("General_Timepoint"))};
    for (int i = 1; i <= Profile.StepCount(); ++i)
        preview.Rows.push_back({QString::number(i), FloatToStrFixed(loadOfStep(Profile, i), 1),
                                MinSecOfSeconds(double(i) * Profile.Steplength())});
    for (int k = 0; k < Profile.CountRecoverySteps(); ++k) {
        const int number = Profile.StepCount() + 1 + k;
        preview.Rows.push_back({QString::number(number), QStringLiteral("0"),
                                MinSecOfSeconds(Profile.RecoverySteps_Sec()[size_t(k)] + loadPhaseSeconds(Profile))});
    }
    // A profile without steps still gives one empty row for the grid.
    if (preview.Rows.empty())
        preview.Rows.push_back({QString(), QString(), QString()});
    return preview;
}
