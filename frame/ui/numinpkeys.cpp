// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/numinpkeys.h"

namespace {
bool isSign(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

void insertAt(TNumEditState &State, QChar c)
{
    State.Text.insert(State.Caret, c);
    ++State.Caret;
}

void deleteSelection(TNumEditState &State)
{
    if (State.SelLength <= 0)
        return;
    State.Text.remove(State.SelStart, State.SelLength);
    State.Caret = State.SelStart;
    State.SelLength = 0;
}

// In exponent format the rules are simpler: any selection is deleted first, then the key is
// checked against the whole text, and 'e' counts as 'E'.
TNumKeyOutcome exponentKey(TNumEditState &State, QChar Key, const TNumKeyRules &Rules)
{
    if (Key == QLatin1Char('e'))
        Key = QLatin1Char('E');
    deleteSelection(State);
    const QString &text = State.Text;
    const QChar before = State.Caret > 0 ? text.at(State.Caret - 1) : QChar();
    if (Key == QLatin1Char('\b')) {
        if (State.Caret == 0)
            return nk_Dropped;
        State.Text.remove(--State.Caret, 1);
        return nk_Changed;
    }
    // One E at most, and only right after a digit: "12" with the caret at the end takes E, but
    // "12E3", or a caret at the start, does not.
    if (Key == QLatin1Char('E') && (text.contains(QLatin1Char('E')) || !before.isDigit()))
        return nk_Refused;
    if (Key == Rules.DecimalSeparator && text.contains(Rules.DecimalSeparator))
        return nk_Refused;
    // A sign fits only at the start or directly after the E, as in "1E-5".
    if (isSign(Key) && State.Caret != 0 && before != QLatin1Char('E'))
        return nk_Refused;
    // The length limit counts every character, signs and E included, so a full text refuses even a
    // digit.
    if (text.size() >= Rules.MaxLength)
        return nk_Refused;
    insertAt(State, Key);
    return nk_Changed;
}

// Keeps minus signs, digits and the separator; the caret stays behind the same kept character.
void reduce(TNumEditState &State, QChar Separator)
{
    QString reduced;
    int caret = 0;
    for (int i = 0; i < State.Text.size(); ++i) {
        const QChar c = State.Text.at(i);
        if (c.isDigit() || c == QLatin1Char('-') || c == Separator) {
            reduced += c;
            // Only kept characters before the old caret move it: "+12" with the caret at 3 becomes
            // "12" with the caret at 2. A '+' or 'E' left by an earlier key is dropped here.
            if (i < State.Caret)
                ++caret;
        }
    }
    State.Text = reduced;
    State.Caret = caret;
}

// Counts digits in the half-open range [From, To), so a minus sign never counts.
int digitCount(const QString &Text, int From, int To)
{
    int count = 0;
    for (int i = From; i < To; ++i)
        if (Text.at(i).isDigit())
            ++count;
    return count;
}
} // namespace

TNumKeyOutcome FilterNumKey(TNumEditState &State, QChar Key, const TNumKeyRules &Rules)
{
    // Any other character is dropped quietly instead of refused with a beep. For a type without
    // decimals, the separator and E are dropped the same way.
    const bool allowed = Key == QLatin1Char('\b') || isSign(Key) || Key.isDigit() || Key == QLatin1Char('E') ||
                         Key == QLatin1Char('e') || Key == Rules.DecimalSeparator;
    if (!allowed)
        return nk_Dropped;
    const bool decimalKey = Key == QLatin1Char('E') || Key == QLatin1Char('e') || Key == Rules.DecimalSeparator;
    if (decimalKey && !Rules.HasDecimals)
        return nk_Dropped;
    if (Rules.Exponent)
        return exponentKey(State, Key, Rules);

    const QChar sep = Rules.DecimalSeparator;
    const bool hadSelection = State.SelLength > 0;
    if (hadSelection) {
        const int sepAt = State.Text.indexOf(sep);
        // A selection over the separator takes the decimals with it.
        if (sepAt >= State.SelStart && sepAt < State.SelStart + State.SelLength)
            State.SelLength = State.Text.size() - State.SelStart;
        deleteSelection(State);
    }
    // Normalizes the text before counting, so the limits below are checked on digits alone.
    reduce(State, sep);
    const QString &text = State.Text;
    const int sepAt = text.indexOf(sep);
    const int intDigits = digitCount(text, 0, sepAt < 0 ? text.size() : sepAt);
    const int decDigits = sepAt < 0 ? 0 : digitCount(text, sepAt + 1, text.size());
    // Digits allowed before the separator: with MaxLength 12 and Decimals 2 that is 10.
    const int intRoom = Rules.MaxLength - Rules.Decimals;

    if (Key == QLatin1Char('\b')) {
        if (hadSelection)
            return nk_Changed;
        if (State.Caret == 0)
            return nk_Changed;
        // Deleting the separator would merge the decimals into the whole part. With 10 places
        // there, "1234567890,12" keeps its separator, because 12 digits would not fit.
        if (text.at(State.Caret - 1) == sep && intDigits + decDigits > intRoom)
            return nk_Refused;
        State.Text.remove(--State.Caret, 1);
        return nk_Changed;
    }
    if (Key == sep) {
        // The separator may not leave more than Decimals characters behind it. In "12345" with the
        // caret after "12", three follow, so the key is refused.
        if (Rules.Decimals <= 0 || sepAt >= 0 || text.size() - State.Caret > Rules.Decimals)
            return nk_Refused;
        insertAt(State, sep);
        return nk_Changed;
    }
    if (Key == QLatin1Char('-')) {
        if (State.Caret != 0 || text.startsWith(QLatin1Char('-')))
            return nk_Refused;
        insertAt(State, Key);
        return nk_Changed;
    }
    if (Key.isDigit()) {
        const bool inDecimals = sepAt >= 0 && State.Caret > sepAt;
        if (inDecimals) {
            if (decDigits >= Rules.Decimals)
                return nk_Refused;
        } else if (intDigits >= intRoom) {
            // Where only the separator fits, the digit becomes it.
            if (sepAt < 0 && Rules.Decimals > 0 && State.Caret == text.size()) {
                // With 10 places full, typing 5 at the end of "1234567890" gives "1234567890,",
                // and the 5 itself is not added.
                insertAt(State, sep);
                return nk_Changed;
            }
            return nk_Refused;
        }
        insertAt(State, Key);
        return nk_Changed;
    }
    // "+" and "E" go in as typed; leaving the field judges them.
    insertAt(State, Key);
    return nk_Changed;
}
