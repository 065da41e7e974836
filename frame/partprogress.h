// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Progress of one part of a longer operation (file i of n): the part's level-1 reports are
// mapped into its share of the whole, so the window moves on from file to file and closes
// only at the end of the last one. Level-2 reports pass as they are.
#include "frame/progress.h"

class TPartProgress : public TProgressSink
{
public:
    TPartProgress(TProgressSink *Outer, int Part, int Parts) : FOuter(Outer), FPart(Part), FParts(Parts > 0 ? Parts : 1)
    {
    }

    void Progress(const QString &Text, bool &Cancelled, int Level, double Percent) override;
    void SetLevels(int Levels) override { FOuter->SetLevels(Levels); }
    void SetCancelEnabled(bool Enabled) override { FOuter->SetCancelEnabled(Enabled); }
    // The user asked to stop during this part.
    bool Cancelled() const { return FCancelled; }

private:
    TProgressSink *FOuter;
    int FPart;
    int FParts;
    bool FCancelled = false;
};
