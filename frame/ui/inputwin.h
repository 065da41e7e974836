// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small modal window that asks for one text, number, whole number or time.
#include "frame/ui/baseform.h"

#include <QPair>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TAutoSizePanel;
class TNumInp;
class TTimeInp;

enum TInputMode { im_none, im_text, im_float, im_integer, im_integerspin, im_IntegerSeconds };

class TFInputWin : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFInputWin(QWidget *Parent = nullptr);

    // Title is the prompt above the field, Default the preset, Fail the result on cancel.
    QString GetText(const QString &Title, const QString &Default, const QString &Fail);
    double GetNumeric(const QString &Title, double Default, double Fail);
    int GetInteger(const QString &Title, int Default, int Fail);
    int GetIntegerSpin(const QString &Title, int Default, int Fail, QPair<double, double> SpinMinMax);
    int GetSeconds(const QString &Title, int Default, int Fail);

    void SetTitelString(const QString &Title) { FTitelString = Title; }
    bool Canceled() const { return FCanceled; }
    TInputMode InputModus() const { return FInputModus; }

    void accept() override;

protected:
    void FormShow() override;

private:
    bool run(TInputMode Mode, const QString &Title, const QVariant &Default);

    QLabel *FPrompt = nullptr;
    QLineEdit *FText = nullptr;
    TNumInp *FNumber = nullptr;
    QSpinBox *FSpin = nullptr;
    TTimeInp *FTime = nullptr;
    TAutoSizePanel *FButtons = nullptr;
    QPushButton *FOK = nullptr;
    QPushButton *FCancel = nullptr;

    TInputMode FInputModus = im_none;
    QString FTitelString;
    bool FCanceled = false;
    QVariant DefaultValue;
};
