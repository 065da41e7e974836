// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line field for numbers of a chosen type and range: it lets through only keys that can
// make a number, shows the value formatted, and refuses to be left with an invalid text.
#include <QColor>
#include <QLineEdit>
#include <functional>

enum TDataType { dtByte, dtDouble, dtExtended, dtInteger, dtLongint, dtReal, dtShortint, dtSingle, dtWord, dtCardinal };
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

class TCustomNumInp : public QLineEdit
{
    Q_OBJECT
public:
    using TErrorHandler = std::function<void(TCustomNumInp *Sender)>;

    explicit TCustomNumInp(QWidget *Parent = nullptr);

    // The limits of a type (values are held as double, so the extended type ends at its range).
    static double TypeMin(TDataType Type);
    static double TypeMax(TDataType Type);
    static bool TypeHasDecimals(TDataType Type);

    double Value() const { return FValue; }
    // Takes V when it differs and passes the range check (which shows its message).
    void SetValue(double V);
    double Min() const { return FMin; }
    void SetMin(double Min);
    double Max() const { return FMax; }
    void SetMax(double Max);
    TDataType DataType() const { return FDataType; }
    void SetDataType(TDataType Type);
    int Decimals() const { return FDecimals; }
    void SetDecimals(int Decimals);
    int Digits() const { return FDigits; }
    void SetDigits(int Digits);
    TFloatFormat NumericType() const { return FNumericType; }
    void SetNumericType(TFloatFormat Format);
    QColor NegativeColor() const { return FNegColor; }
    void SetNegativeColor(const QColor &Color);
    bool Validate() const { return FValidate; }
    void SetValidate(bool Validate);
    bool TabOnEnterKey() const { return FTabOnEnterKey; }
    void SetTabOnEnterKey(bool Tab) { FTabOnEnterKey = Tab; }
    bool TimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(bool Time);
    bool Empty() const { return FEmpty; }
    void SetEmpty(bool Empty) { FEmpty = Empty; }
    bool IsValid() const { return FIsValid; }
    void SetOnRangeError(TErrorHandler Handler) { FOnRangeError = std::move(Handler); }
    void SetOnFormatError(TErrorHandler Handler) { FOnFormatError = std::move(Handler); }

    // 0 when the value lies outside the type's limits.
    quint8 AsByte() const;
    qint8 AsShortInt() const;
    quint16 AsWord() const;
    qint32 AsInteger() const;
    qint32 AsLongint() const;
    quint32 AsCardinal() const;
    float AsSingle() const;
    double AsDouble() const;
    double AsReal() const;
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
    bool FEmpty = false;
    bool FIsValid = true;
    bool FLeaving = false;
};

class TNumInp : public TCustomNumInp
{
    Q_OBJECT
public:
    using TCustomNumInp::TCustomNumInp;
};
