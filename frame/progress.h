// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What long file operations report to: the progress window fills it in the GUI, tests and
// tervalo-cli pass their own or none. Core code never opens a window itself.
#include <QString>

class TProgressSink
{
public:
    virtual ~TProgressSink() = default;
    // Level 1 or 2; Percent < 0 changes only the text. Cancelled is set when the user asked
    // to stop; callers read it after each call.
    virtual void Progress(const QString &Text, bool &Cancelled, int Level, double Percent) = 0;
    virtual void SetLevels(int /*Levels*/) {}
    virtual void SetCancelEnabled(bool /*Enabled*/) {}
    virtual void Finish() {}
};
