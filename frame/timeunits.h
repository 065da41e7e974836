// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two time scales of the program. Step, threshold and raw-value times (Zeit) are seconds
// from the start of the test; dates, clock times and the X of the time curves and the time
// axes are days and day fractions, as the test files store them (TDateTime).
constexpr double SecondsPerDay = 86400.0;
constexpr double MillisecondsPerDay = 86400000.0;

constexpr double SecondsToDays(double Seconds)
{
    return Seconds / SecondsPerDay;
}
constexpr double DaysToSeconds(double Days)
{
    return Days * SecondsPerDay;
}
