// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/inputwin.h"

#include "frame/ui/autosizepanel.h"
#include "frame/ui/numinp.h"
#include "frame/ui/timeinp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

// The constructor creates all four input fields at once; FormShow later shows only the field for
// the current mode, so every Get call reuses this one window. FinishCreate comes last, after every
// child widget exists.
TFInputWin::TFInputWin(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("FInputWin"));
    setWindowTitle(QStringLiteral("Dateneingabe"));
    auto *layout = new QVBoxLayout(this);
    FPrompt = new QLabel(this);
    FPrompt->setObjectName(QStringLiteral("lblPrompt"));
    // 777 is one of the two tags (777/888) that RedirectForm skips, so in translation mode a click
    // on the prompt opens no component editor; run() sets the prompt's text on each call.
    FPrompt->setProperty("tag", 777); // the caller's text
    FPrompt->setWordWrap(true);
    layout->addWidget(FPrompt);

    FText = new QLineEdit(this);
    FText->setObjectName(QStringLiteral("edText"));
    FNumber = new TNumInp(this);
    FNumber->setObjectName(QStringLiteral("edNumber"));
    // With tab-on-Enter off, Enter falls through to QLineEdit's own handling instead of moving
    // focus, so it can reach the dialog's default OK button.
    FNumber->SetTabOnEnterKey(false);
    FSpin = new QSpinBox(this);
    FSpin->setObjectName(QStringLiteral("seInteger"));
    FTime = new TTimeInp(this);
    FTime->setObjectName(QStringLiteral("edTime"));
    for (QWidget *field : {static_cast<QWidget *>(FText), static_cast<QWidget *>(FNumber),
                           static_cast<QWidget *>(FSpin), static_cast<QWidget *>(FTime)})
        layout->addWidget(field);

    FButtons = new TAutoSizePanel(this);
    FButtons->setObjectName(QStringLiteral("pnlButtons"));
    FButtons->SetGap(5);
    FButtons->SetOrderDirection(od_left);
    FButtons->setMinimumHeight(33);
    FOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), FButtons);
    FOK->setObjectName(QStringLiteral("btnOK"));
    FOK->setDefault(true);
    FOK->setGeometry(0, 4, 90, 25);
    FCancel =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Abbrechen"), FButtons);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    FCancel->setGeometry(100, 4, 90, 25);
    layout->addWidget(FButtons);
    connect(FOK, &QPushButton::clicked, this, &TFInputWin::accept);
    connect(FCancel, &QPushButton::clicked, this, &TFInputWin::reject);
    resize(320, 140);
    FinishCreate();
}

// This relies on run() having set FInputModus and DefaultValue before ShowModal. FCanceled is
// reset here and set again by run() once the window closes.
void TFInputWin::FormShow()
{
    if (!FTitelString.isEmpty())
        setWindowTitle(FTitelString);
    // Exactly one field is visible for each mode; im_none shows no field at all.
    FText->setVisible(FInputModus == im_text);
    FNumber->setVisible(FInputModus == im_float || FInputModus == im_integer);
    FSpin->setVisible(FInputModus == im_integerspin);
    FTime->setVisible(FInputModus == im_IntegerSeconds);
    FCanceled = false;
    switch (FInputModus) {
    case im_text:
        FText->setText(DefaultValue.toString());
        FText->selectAll();
        FText->setFocus();
        break;
    case im_float:
        // The data type is set before the decimals because SetDecimals forces 0 whenever the
        // current type has no decimals.
        FNumber->SetDataType(dtExtended);
        FNumber->SetDecimals(4);
        FNumber->SetValue(DefaultValue.toDouble());
        FNumber->setFocus();
        break;
    case im_integer:
        // SetDataType(dtInteger) forces the decimals to 0 and narrows the limits to 32-bit
        // integers; a value left over from an earlier float call that lies outside that range is
        // reset to 0.
        FNumber->SetDataType(dtInteger);
        FNumber->SetValue(DefaultValue.toDouble());
        FNumber->setFocus();
        break;
    case im_integerspin:
        FSpin->setValue(DefaultValue.toInt());
        FSpin->setFocus();
        break;
    case im_IntegerSeconds:
        FTime->SetTimeAsSeconds(DefaultValue.toInt());
        FTime->setFocus();
        break;
    case im_none:
        break;
    }
}

void TFInputWin::accept()
{
    // A number that does not convert or is out of range keeps the window open.
    if ((FInputModus == im_float || FInputModus == im_integer) && !FNumber->ValidateLeave())
        return;
    if (FInputModus == im_IntegerSeconds)
        FTime->ValidateEdit();
    TBaseForm::accept();
}

// Any result other than Accepted, including closing the window, counts as cancelled, so the Get
// methods return their Fail value.
bool TFInputWin::run(TInputMode Mode, const QString &Title, const QVariant &Default)
{
    FInputModus = Mode;
    FPrompt->setText(Title);
    DefaultValue = Default;
    const bool ok = ShowModal() == QDialog::Accepted;
    FCanceled = !ok;
    return ok;
}

QString TFInputWin::GetText(const QString &Title, const QString &Default, const QString &Fail)
{
    return run(im_text, Title, Default) ? FText->text() : Fail;
}

double TFInputWin::GetNumeric(const QString &Title, double Default, double Fail)
{
    return run(im_float, Title, Default) ? FNumber->Value() : Fail;
}

int TFInputWin::GetInteger(const QString &Title, int Default, int Fail)
{
    // ValidateLeave has already rounded the value for a whole-number type (typed 2.6 becomes 3),
    // so trunc only converts the double to int.
    return run(im_integer, Title, Default) ? int(std::trunc(FNumber->Value())) : Fail;
}

int TFInputWin::GetIntegerSpin(const QString &Title, int Default, int Fail, QPair<double, double> SpinMinMax)
{
    // The range is set before run() because QSpinBox::setValue clamps into the current range; for
    // example, (0.9, 10.7) gives 0..10, and a Default of 12 then shows as 10.
    FSpin->setRange(int(std::trunc(SpinMinMax.first)), int(std::trunc(SpinMinMax.second)));
    return run(im_integerspin, Title, Default) ? FSpin->value() : Fail;
}

int TFInputWin::GetSeconds(const QString &Title, int Default, int Fail)
{
    return run(im_IntegerSeconds, Title, Default) ? FTime->TimeAsSeconds() : Fail;
}
