// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One heart rate at a moment of a recording, whatever device or file it came from.

struct THeartRateSample
{
    double Seconds = 0; // from the start of the recording
    double HF = 0;      // 1/min
    // What a bike computer or watch records beside it; 0 where the recording has none.
    double Cadence = 0; // 1/min
    double Speed = 0;   // m/s
    double Power = 0;   // W
};
