// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A font as the settings files store it; the GUI converts it to and from QFont.
#include <QString>

struct TStoredFont
{
    QString Name = QStringLiteral("Arial");
    int Size = 8;   // points
    int Height = 0; // pixels, negative for character height as stored; 0 = unset
    int Color = 0;  // blue-green-red
    int Pitch = 0;  // 0 default, 1 variable, 2 fixed
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool operator==(const TStoredFont &o) const
    {
        return Name == o.Name && Size == o.Size && Height == o.Height && Color == o.Color && Pitch == o.Pitch &&
               Bold == o.Bold && Italic == o.Italic && Underline == o.Underline && StrikeOut == o.StrikeOut;
    }
};
