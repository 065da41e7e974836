// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/numinp.h"

#include "frame/numbers.h"
#include "frame/ui/dialogs.h"
#include "frame/ui/numinpkeys.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>
#include <cfloat>
#include <cmath>

namespace {
// Value range of a data type, and whether it takes fractions.
struct TTypeLimits
{
    double Min, Max;
    bool Decimals;
};

// dtInteger gets the 32-bit signed range; any type not listed gets the same limits as dtExtended.
TTypeLimits limits(TDataType Type)
{
    switch (Type) {
    case dtByte:
        return {0, 255, false};
    case dtDouble:
        return {-1.7e308, 1.7e308, true};
    case dtExtended:
        return {-DBL_MAX, DBL_MAX, true};
    case dtInteger:
        return {-2147483648.0, 2147483647.0, false};
    }
    return {-DBL_MAX, DBL_MAX, true};
}

// If the thousand separator equals the decimal separator, the other of comma and period is used,
// so grouping never looks like a decimal point.
QChar groupSeparator()
{
    const QChar thousand = ThousandSeparator();
    if (thousand != DecimalSeparator())
        return thousand;
    return DecimalSeparator() == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
}

// Example with decimal ',' and thousand '.': "-1234567.89" gives start 1 and whole "1234567";
// inserting at 4 and then 1 gives "1.234.567", and the result is "-1.234.567,89".
QString grouped(const QString &Plain)
{
    // Plain: optional "-", digits, optional "." and decimals.
    const int point = Plain.indexOf(QLatin1Char('.'));
    const int start = Plain.startsWith(QLatin1Char('-')) ? 1 : 0;
    QString whole = Plain.mid(start, (point < 0 ? Plain.size() : point) - start);
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, groupSeparator());
    QString result = Plain.left(start) + whole;
    if (point >= 0)
        result += DecimalSeparator() + Plain.mid(point + 1);
    return result;
}

// "1.5e+06" -> "1,5E6" with a signed exponent of at least MinDigits digits when Signed.
QString exponentText(const QString &Text, int MinDigits, bool Signed)
{
    // Example: "1.50E+06" with MinDigits 2 and Signed gives "1,50E+06"; "1.5e+06" with 0 and
    // unsigned gives "1,5E6". Text without 'e' only has its point replaced.
    const int e = Text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    QString mantissa = e < 0 ? Text : Text.left(e);
    mantissa.replace(QLatin1Char('.'), DecimalSeparator());
    if (e < 0)
        return mantissa;
    const int exponent = Text.mid(e + 1).toInt();
    QString digits = QString::number(std::abs(exponent)).rightJustified(std::max(MinDigits, 1), QLatin1Char('0'));
    const QString sign = exponent < 0 ? QStringLiteral("-") : (Signed ? QStringLiteral("+") : QString());
    return mantissa + QLatin1Char('E') + sign + digits;
}

QString floatText(double V, TFloatFormat Format, int Precision, int Digits)
{
    // Precision counts significant digits and is clamped to 1..17.
    const int precision = std::clamp(Precision, 1, 17);
    switch (Format) {
    case ffExponent:
        return exponentText(QString::number(V, 'E', precision - 1), Digits, true);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        // Values with more whole digits than Precision switch to the general exponent form. For
        // example, with precision 4, 123456 becomes "1.235e+05" and then "1,235E5".
        if (std::abs(V) >= std::pow(10.0, precision))
            return exponentText(QString::number(V, 'g', precision), 0, false);
        // Digits is the number of decimals here, clamped to 0..18.
        const QString plain = QString::number(V, 'f', std::clamp(Digits, 0, 18));
        if (Format == ffFixed)
            return QString(plain).replace(QLatin1Char('.'), DecimalSeparator());
        return Format == ffNumber ? grouped(plain) : grouped(plain) + QStringLiteral(" €");
    }
    case ffGeneral:
        break;
    }
    return exponentText(QString::number(V, 'g', precision), 0, false);
}

// "h:mm:ss" or "mm:ss" or plain seconds.
bool timeTextSeconds(const QString &Text, double &Seconds)
{
    // Each part is folded in as total*60+value, so "1:02:03" gives 3723 and "90" gives 90. More
    // than three parts are refused.
    const QStringList parts = Text.split(QLatin1Char(':'));
    if (parts.size() > 3)
        return false;
    double total = 0;
    for (const QString &part : parts) {
        double value = 0;
        if (!TryStrToFloat(part, value))
            return false;
        total = total * 60 + value;
    }
    Seconds = total;
    return true;
}
} // namespace

TCustomNumInp::TCustomNumInp(QWidget *Parent) : QLineEdit(Parent)
{
    // The limits come from the initial FDataType. The text margin is a quarter of the smaller of
    // the application and widget font heights. OldText takes the first formatted text as the
    // baseline that Escape restores.
    const TTypeLimits l = limits(FDataType);
    LMin = l.Min;
    LMax = l.Max;
    OldColor = palette().color(QPalette::Text);
    const int height = std::min(QFontMetrics(QApplication::font()).height(), fontMetrics().height());
    FTextMargin = height / 4;
    setTextMargins(FTextMargin, 0, FTextMargin, 0);
    resize(85, sizeHint().height());
    refresh();
    OldText = text();
}

bool TCustomNumInp::TypeHasDecimals(TDataType Type)
{
    return limits(Type).Decimals;
}

int TCustomNumInp::MaxTextLength() const
{
    // The exponent form allows FDecimals+3 more characters; for example, FDigits 10 and FDecimals
    // 4 give 17.
    return FNumericType == ffExponent ? FDigits + FDecimals + 3 : FDigits;
}

QString TCustomNumInp::FormatValue(double V) const
{
    if (FTimeFormat) {
        // The time form drops the sign and rounds to whole seconds, and hours are capped at
        // 99999999; for example, 3725 becomes "1:02:05".
        const qint64 total = qint64(std::llround(std::abs(V)));
        const qint64 hours = std::min<qint64>(total / 3600, 99999999);
        return QString::number(hours) + QLatin1Char(':') +
               QString::number(total % 3600 / 60).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':') +
               QString::number(total % 60).rightJustified(2, QLatin1Char('0'));
    }
    if (TypeHasDecimals(FDataType))
        return floatText(V, FNumericType, FDigits, FDecimals);
    // Whole-number types are rounded and grouped only in the ffNumber format.
    const QString plain = QString::number(std::llround(V));
    return FNumericType == ffNumber ? grouped(plain) : plain;
}

void TCustomNumInp::refresh()
{
    setText(FormatValue(FValue));
    QPalette p = palette();
    // Negative values are drawn in FNegColor; zero and positive values use the color saved at
    // construction.
    p.setColor(QPalette::Text, FValue < 0 ? FNegColor : OldColor);
    setPalette(p);
}

double TCustomNumInp::clamp(double V) const
{
    // FMin equal to FMax means no range is set, and the type's limits apply instead.
    const bool range = FMin != FMax;
    return std::clamp(V, range ? FMin : LMin, range ? FMax : LMax);
}

bool TCustomNumInp::rangeAccepts(double V)
{
    // Values always pass when validation is off or no range is set.
    if (!FValidate || FMin == FMax || (V >= FMin && V <= FMax))
        return true;
    // The error is reported only while the window is visible. An FOnRangeError handler replaces
    // the message box.
    if (window()->isVisible()) {
        if (FOnRangeError) {
            FOnRangeError(this);
        } else {
            const QString message = window()->objectName() + QLatin1Char('.') + objectName() + QStringLiteral("\n\n") +
                                    QStringLiteral("Value must be between ") + FormatValue(FMin) +
                                    QStringLiteral(" and ") + FormatValue(FMax) + QStringLiteral(" !");
            // At 80 characters the message stays within the message window's designed width.
            ShowMessageDlg(message.left(80), mtError, mbOK);
        }
    }
    return false;
}

void TCustomNumInp::SetValue(double V)
{
    // OldText is taken before the check, so an unchanged or refused value still resets the Escape
    // baseline to the current text.
    OldText = text();
    if (V != FValue && rangeAccepts(V)) {
        FValue = V;
        refresh();
        // An edit undone later goes back to this value, not to the one before it.
        OldText = text();
    }
}

void TCustomNumInp::SetMin(double Min)
{
    // The new minimum is kept at or above the type's lower limit. If it passes FMax, the maximum
    // falls back to the type's upper limit; for example, SetMin(20) with FMax 10 gives 20..LMax.
    // The value is then clamped.
    FMin = std::max(Min, LMin);
    if (FMin > FMax)
        FMax = LMax;
    FValue = clamp(FValue);
    refresh();
}

void TCustomNumInp::SetMax(double Max)
{
    // This mirrors SetMin: if the new maximum lies below FMin, the minimum falls back to the
    // type's lower limit.
    FMax = std::min(Max, LMax);
    if (FMax < FMin)
        FMin = LMin;
    FValue = clamp(FValue);
    refresh();
}

void TCustomNumInp::SetDataType(TDataType Type)
{
    FDataType = Type;
    const TTypeLimits l = limits(Type);
    // A type without decimals forces 0 decimals and leaves only ffGeneral or ffNumber, the two
    // formats that SetNumericType still accepts for it.
    if (!l.Decimals) {
        FDecimals = 0;
        if (FNumericType != ffNumber)
            FNumericType = ffGeneral;
    }
    LMin = l.Min;
    LMax = l.Max;
    // The user range is pulled inside the new type's limits. A value outside those limits is reset
    // to 0, not clamped.
    FMin = std::clamp(FMin, LMin, LMax);
    FMax = std::clamp(FMax, LMin, LMax);
    if (FValue < LMin || FValue > LMax)
        FValue = 0;
    refresh();
}

void TCustomNumInp::SetDecimals(int Decimals)
{
    FDecimals = TypeHasDecimals(FDataType) ? std::clamp(Decimals, 0, 18) : 0;
    refresh();
}

void TCustomNumInp::SetDigits(int Digits)
{
    FDigits = std::clamp(Digits, 1, 30);
    refresh();
}

void TCustomNumInp::SetNumericType(TFloatFormat Format)
{
    // For whole-number types, formats other than general and number are ignored.
    if (!TypeHasDecimals(FDataType) && Format != ffGeneral && Format != ffNumber)
        return;
    FNumericType = Format;
    refresh();
}

void TCustomNumInp::SetNegativeColor(const QColor &Color)
{
    FNegColor = Color;
    refresh();
}

void TCustomNumInp::SetValidate(bool Validate)
{
    // The value is clamped only when validation switches from off to on.
    if (Validate && !FValidate) {
        FValidate = true;
        FValue = clamp(FValue);
        refresh();
    }
    FValidate = Validate;
}

void TCustomNumInp::SetTimeFormat(bool Time)
{
    FTimeFormat = Time;
    refresh();
}

void TCustomNumInp::SetAsText(const QString &Text)
{
    double v = 0;
    // Text that does not parse is ignored without any message.
    if (TryStrToFloat(Text, v))
        SetValue(clamp(v));
}

void TCustomNumInp::SetRangeValue(double V)
{
    SetValue(clamp(V));
}

bool TCustomNumInp::ValidateLeave()
{
    QString t;
    // Only digits, signs, colon, E and the decimal separator are kept, so grouping and the
    // currency sign drop out. For example, "1.234,50 €" with decimal ',' becomes "1234,50". An
    // empty result counts as 0.
    for (QChar c : text())
        if (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char(':') ||
            c == QLatin1Char('E') || c == QLatin1Char('e') || c == DecimalSeparator())
            t += c;
    if (t.isEmpty())
        t = QStringLiteral("0");
    double v = 0;
    const bool converts = FTimeFormat ? timeTextSeconds(t, v) : TryStrToFloat(t, v);
    if (!converts) {
        if (FOnFormatError)
            FOnFormatError(this);
        else
            ShowMessageDlg(QLatin1Char('\'') + t + QStringLiteral("' is no valid numeric input."), mtError, mbOK);
        // On a parse failure the text goes back to the last accepted text and is selected for
        // retyping.
        setText(OldText);
        selectAll();
        FIsValid = false;
        return false;
    }
    if (!TypeHasDecimals(FDataType))
        v = double(std::llround(v));
    if (!rangeAccepts(v)) {
        setText(OldText);
        selectAll();
        FIsValid = false;
        return false;
    }
    FValue = v;
    refresh();
    OldText = text();
    FIsValid = true;
    return true;
}

void TCustomNumInp::paste()
{
    double v = 0;
    // The whole clipboard text must parse as one number, or the paste is refused with a beep.
    if (!TryStrToFloat(QApplication::clipboard()->text(), v)) {
        QApplication::beep();
        return;
    }
    const QString before = text();
    SetValue(v);
    // When the formatted value is longer than MaxTextLength, the text shown goes back to what it
    // was before the paste.
    if (text().size() > MaxTextLength()) {
        setText(before);
        QApplication::beep();
    }
}

void TCustomNumInp::keyPressEvent(QKeyEvent *Event)
{
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // When tab-on-Enter is off, Enter goes to QLineEdit, and from there it can reach a
        // dialog's default button.
        if (FTabOnEnterKey) {
            focusNextChild();
            Event->accept();
            return;
        }
        QLineEdit::keyPressEvent(Event);
        return;
    // Escape restores the text from when the field got focus or last accepted a value.
    case Qt::Key_Escape:
        setText(OldText);
        selectAll();
        Event->accept();
        return;
    // Up and Down move the focus between fields, not the caret.
    case Qt::Key_Up:
        focusPreviousChild();
        Event->accept();
        return;
    case Qt::Key_Down:
        focusNextChild();
        Event->accept();
        return;
    default:
        break;
    }
    if (Event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    const QString typed = Event->text();
    // Printable characters and backspace without Ctrl or Alt are filtered by FilterNumKey;
    // everything else goes to QLineEdit.
    const bool character = !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == QLatin1Char('\b')) &&
                           !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!character) {
        QLineEdit::keyPressEvent(Event); // copy, cut, cursor keys, delete, select all
        return;
    }
    TNumKeyRules rules;
    rules.HasDecimals = TypeHasDecimals(FDataType);
    rules.Exponent = FNumericType == ffExponent;
    rules.Decimals = FDecimals;
    rules.MaxLength = MaxTextLength();
    rules.DecimalSeparator = DecimalSeparator();
    // Each character is checked against a fresh snapshot of the text, caret and selection, so a
    // multi-character input is applied one step at a time. Refused keys beep, and dropped keys are
    // ignored without a sound.
    for (QChar key : typed) {
        TNumEditState state;
        state.Text = text();
        state.Caret = cursorPosition();
        // Without a selection, the selection starts at the caret and has length 0.
        state.SelStart = hasSelectedText() ? selectionStart() : cursorPosition();
        state.SelLength = hasSelectedText() ? selectedText().size() : 0;
        switch (FilterNumKey(state, key, rules)) {
        case nk_Changed:
            setText(state.Text);
            setCursorPosition(state.Caret);
            break;
        case nk_Refused:
            QApplication::beep();
            break;
        case nk_Dropped:
            break;
        }
    }
    Event->accept();
}

void TCustomNumInp::focusInEvent(QFocusEvent *Event)
{
    QLineEdit::focusInEvent(Event);
    OldText = text();
    // selectAll is deferred to the next event-loop pass so that it runs after the mouse press that
    // gave the focus.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void TCustomNumInp::focusOutEvent(QFocusEvent *Event)
{
    QLineEdit::focusOutEvent(Event);
    const Qt::FocusReason reason = Event->reason();
    // Switching windows and opening popups do not validate. FLeaving blocks a nested validation
    // when the error box takes the focus during ValidateLeave.
    if (FLeaving || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    FLeaving = true;
    const bool valid = ValidateLeave();
    FLeaving = false;
    // An invalid entry takes the focus back once the focus change has finished, with the text
    // selected.
    if (!valid)
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
}
