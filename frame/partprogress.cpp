// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/partprogress.h"

void TPartProgress::Progress(const QString &Text, bool &Cancelled, int Level, double Percent)
{
    double percent = Percent;
    QString text = Text;
    // Only the first part can report 0, which starts the whole (and clears an old cancel).
    if (Level != 2 && Percent >= 0)
        percent = (FPart * 100.0 + Percent) / FParts;
    if (FParts > 1)
        text += QStringLiteral(" (%1/%2)").arg(FPart + 1).arg(FParts);
    FOuter->Progress(text, Cancelled, Level, percent);
    FCancelled = FCancelled || Cancelled;
}
