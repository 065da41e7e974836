// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The typing rules of the numeric field, apart from the widget: what a key does to the text
// and the caret, and whether it is refused with a beep.
#include <QString>

struct TNumEditState
{
    QString Text;
    int Caret = 0;
    int SelStart = 0;
    int SelLength = 0;
};

struct TNumKeyRules
{
    bool HasDecimals = true; // the data type has decimals
    bool Exponent = false;   // exponent display format
    int Decimals = 2;
    int MaxLength = 12;
    QChar DecimalSeparator = QLatin1Char(',');
};

enum TNumKeyOutcome {
    nk_Dropped, // not a key for this field: ignored quietly
    nk_Refused, // refused with a beep
    nk_Changed  // State holds the new text and caret
};

// Key is the typed character; backspace is '\b'.
TNumKeyOutcome FilterNumKey(TNumEditState &State, QChar Key, const TNumKeyRules &Rules);
