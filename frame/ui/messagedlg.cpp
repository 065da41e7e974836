// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/messagedlg.h"

#include "frame/translate.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {
// Layout constants in pixels. The icon sits at x 16 and is 32 wide, so the message starts at x 64.
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int MessageLeft = 64;
constexpr int Margin = 12;

// Kind is the bit tested against the Buttons set, Name the objectName, Result the value passed to
// done(), Ident the translation key with Default as its fallback text, and IsDefault marks a
// button that gets the default role and the focus.
struct TButtonKind
{
    TMsgDlgBtn Kind;
    const char *Name;
    int Result;
    const char *Ident;
    const char *Default;
    bool IsDefault;
};

// Declared order decides which place a button takes.
const TButtonKind ButtonKinds[] = {
    {mbYes, "Yes", mrYes, "MessageDialogs_YES", "&Ja", true},
    {mbNo, "No", mrNo, "MessageDialogs_NO", "&Nein", false},
    {mbOK, "OK", mrOk, "MessageDialogs_OK", "&OK", true},
    {mbCancel, "Cancel", mrCancel, "MessageDialogs_Cancel", "&Abbrechen", false},
    {mbAbort, "Abort", mrAbort, "MessageDialogs_Abort", "A&bbrechen", false},
    {mbRetry, "Retry", mrRetry, "MessageDialogs_Retry", "&Wiederholen", true},
    {mbIgnore, "Ignore", mrIgnore, "MessageDialogs_Ignore", "&Ignorieren", false},
    {mbAll, "All", mrAll, "MessageDialogs_All", "A&lle", false},
    {mbNoToAll, "NoToAll", mrNoToAll, "MessageDialogs_NoToAll", "A&lle Nein", false},
    {mbYesToAll, "YesToAll", mrYesToAll, "MessageDialogs_YesToAll", "Alle &Ja", false},
    {mbHelp, "Help", mrNone, "MessageDialogs_Help", "&Hilfe", false},
    {mbClose, "Close", mrClose, "MessageDialogs_Close", "&Schließen", false},
};

// These are the x positions of the three button places. With 75-pixel buttons the last one ends at
// 256, inside the designed width of 311.
const int PlaceLeft[3] = {8, 95, 181};

// mtCustom, and any type not listed here, returns SP_CustomBase, which the constructor treats as
// "no icon".
QStyle::StandardPixmap iconFor(TMsgDlgType Type)
{
    switch (Type) {
    case mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case mtError:
        return QStyle::SP_MessageBoxCritical;
    case mtInformation:
        return QStyle::SP_MessageBoxInformation;
    case mtConfirmation:
        return QStyle::SP_MessageBoxQuestion;
    case mtCustom:
        break;
    }
    return QStyle::SP_CustomBase;
}
} // namespace

int TFMessageDlg::WidthForMessage(int Length, int AvailableWidth)
{
    // A message of up to 80 characters keeps the designed width. For example, 100 characters give
    // 4*100-60 = 340 pixels.
    if (Length <= 80)
        return DesignedWidth;
    // Long messages widen the window by 4 pixels a character; it never gets narrower than
    // designed (81 characters would otherwise give 264 pixels) nor wider than the screen.
    int width = std::max(DesignedWidth, 4 * Length - 60);
    if (AvailableWidth > DesignedWidth)
        width = std::min(width, AvailableWidth);
    return width;
}

TFMessageDlg::TFMessageDlg(const QString &Msg, TMsgDlgType Type, TMsgDlgButtons Buttons, const QString &Caption,
                           QWidget *Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("MessageDlg"));
    setLayoutDirection(QApplication::layoutDirection());
    setWindowTitle(Caption.isEmpty() ? QApplication::applicationDisplayName() : Caption);

    const QScreen *screen = QApplication::primaryScreen();
    // Without a primary screen the available width is 0, and WidthForMessage then applies no
    // screen cap.
    const int available = screen ? screen->availableGeometry().width() : 0;
    const int width = WidthForMessage(Msg.size(), available);

    int contentBottom = Margin;
    const QStyle::StandardPixmap icon = iconFor(Type);
    if (icon != QStyle::SP_CustomBase) {
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image"));
        image->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
        image->setGeometry(16, Margin, 32, 32);
        contentBottom = Margin + 32;
    }
    FMessage = new QLabel(Msg, this);
    FMessage->setObjectName(QStringLiteral("Message"));
    FMessage->setWordWrap(true);
    FMessage->setTextFormat(Qt::PlainText);
    const int labelWidth = width - MessageLeft - Margin;
    // The height comes from word-wrapping the text at the label's width, and is at least 16.
    const int labelHeight = std::max(FMessage->heightForWidth(labelWidth), 16);
    FMessage->setGeometry(MessageLeft, Margin, labelWidth, labelHeight);
    // The buttons go below whichever ends lower, the icon or the message.
    contentBottom = std::max(contentBottom, Margin + labelHeight);

    // Buttons are added in table order, not in the order of the flags, so for example Yes always
    // comes before No.
    for (const TButtonKind &kind : ButtonKinds)
        if (Buttons & kind.Kind)
            addButton(kind.Kind);

    const int buttonTop = contentBottom + 16;
    // One button in the middle place, two on their own places, three on the three places;
    // a fourth kind reuses the first place.
    for (int i = 0; i < FButtons.size(); ++i) {
        // Two buttons take x 40 and 137 instead of the three places.
        int left = PlaceLeft[i % 3];
        if (FButtons.size() == 1)
            left = PlaceLeft[1];
        else if (FButtons.size() == 2)
            left = i == 0 ? 40 : 137;
        FButtons[i]->setGeometry(left, buttonTop, ButtonWidth, ButtonHeight);
    }
    // For example, with an icon and a one-line message, contentBottom = max(44, 28) = 44, the
    // buttons start at 60, and the window is 60+25+12 = 97 high.
    setFixedSize(width, buttonTop + ButtonHeight + Margin);
}

void TFMessageDlg::addButton(TMsgDlgBtn Kind)
{
    for (const TButtonKind &kind : ButtonKinds) {
        if (kind.Kind != Kind)
            continue;
        auto *button = new QPushButton(Translate(QString::fromUtf8(kind.Default), QLatin1String(kind.Ident)), this);
        button->setObjectName(QLatin1String(kind.Name));
        // With auto-default off, only the kinds marked IsDefault become default buttons. When
        // several are present (Yes and OK), the focus ends on the last one added.
        button->setAutoDefault(false);
        if (kind.IsDefault) {
            button->setDefault(true);
            button->setFocus();
        }
        const int result = kind.Result;
        connect(button, &QPushButton::clicked, this, [this, result] {
            // Help has the result mrNone, so clicking it does not close the window.
            if (result != mrNone)
                done(result);
        });
        FButtons.append(button);
    }
}

int TFMessageDlg::Run()
{
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    const int result = exec();
    // Rejected (Escape or closing the window) is reported as mrCancel; other results are the mr
    // value passed to done().
    return result == QDialog::Rejected ? int(mrCancel) : result;
}
