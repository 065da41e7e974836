// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line field for numbers of a chosen type and range: it lets through only keys that can
// make a number, shows the value formatted, and refuses to be left with an invalid text.
#include <QColor>
#include <QLineEdit>
#include <functional>

enum TDataType { dtByte, dtDouble, dtExtended, dtInteger };
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

class TCustomNumInp : public QLineEdit
{
    Q_OBJECT
public:
    using TErrorHandler = std::function<void(TCustomNumInp *Sender)>;

    explicit TCustomNumInp(QWidget *Parent = nullptr);

    // Whether a value of the type may have decimals.
    static bool TypeHasDecimals(TDataType Type);

    double Value() const { return FValue; }
    // Takes V when it differs and passes the range check (which shows its message).
    void SetValue(double V);
    double Min() const { return FMin; }
    void SetMin(double Min);
    double Max() const { return FMax; }
    void SetMax(double Max);
    void SetDataType(TDataType Type);
    int Decimals() const { return FDecimals; }
    void SetDecimals(int Decimals);
    void SetDigits(int Digits);
    TFloatFormat NumericType() const { return FNumericType; }
    void SetNumericType(TFloatFormat Format);
    void SetNegativeColor(const QColor &Color);
    void SetValidate(bool Validate);
    void SetTabOnEnterKey(bool Tab) { FTabOnEnterKey = Tab; }
    void SetTimeFormat(bool Time);
    bool IsValid() const { return FIsValid; }
    void SetOnRangeError(TErrorHandler Handler) { FOnRangeError = std::move(Handler); }
    void SetOnFormatError(TErrorHandler Handler) { FOnFormatError = std::move(Handler); }

    QString AsText() const { return text(); }
    // A number in the program's format, clamped into the range; other texts are ignored.
    void SetAsText(const QString &Text);
    void SetRangeValue(double V);

    // What leaving the field does: false (text restored, message shown) when the text is no
    // number or out of range.
    bool ValidateLeave();
    // The text for a value in the current type and format.
    QString FormatValue(double V) const;
    int MaxTextLength() const;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;

private:
    double clamp(double V) const;
    bool rangeAccepts(double V);
    void refresh();
    void paste();

    Qt::Alignment FAlignment = Qt::AlignLeft;
    int FDecimals = 2;
    int FDigits = 12;
    double FMin = 0, FMax = 0;
    double LMin, LMax;
    QColor FNegColor = Qt::red;
    TFloatFormat FNumericType = ffGeneral;
    QColor OldColor;
    TDataType FDataType = dtExtended;
    bool FTabOnEnterKey = true;
    int FTextMargin = 0;
    double FValue = 0;
    QString OldText;
    bool FValidate = true;
    TErrorHandler FOnRangeError, FOnFormatError;
    bool FTimeFormat = false;
    bool FIsValid = true;
    bool FLeaving = false;
};

class TNumInp : public TCustomNumInp
{
    Q_OBJECT
public:
    using TCustomNumInp::TCustomNumInp;
};
