// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start and menu window: large command buttons, the program version, the language box and
// the translation-mode switch. A command button only stores its command and closes the window;
// the main window runs the command afterwards. The language and translation-mode switches act
// at once, with the window open.
#include "frame/ui/baseform.h"
#include "mainwindow/menuaction.h"

class QComboBox;
class QLabel;
class QToolButton;
class TFMain;
class TGlowButton;

class TFMenue : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFMenue(TFMain &Main);

    // The command of the button pressed; ma_None for none.
    TMenuAction ChosenAction() const { return FChosenAction; }
    void SetChosenAction(TMenuAction Action) { FChosenAction = Action; }

    TGlowButton *btnNewTest = nullptr;
    TGlowButton *btnOptions = nullptr;
    TGlowButton *btnLoad = nullptr;
    TGlowButton *btnSave = nullptr;
    TGlowButton *BtnHelp = nullptr;
    TGlowButton *btnPrint = nullptr;
    TGlowButton *btnUpdate = nullptr;
    QLabel *lblVersion = nullptr;
    QComboBox *Langbox = nullptr;
    QToolButton *ImClose = nullptr;
    QToolButton *btnTranslationMode = nullptr;
    QToolButton *TranslationModeBadge = nullptr;

protected:
    void FormShow() override;

private:
    TGlowButton *commandButton(const char *Name, TMenuAction Action, const QString &Caption, const QString &Notes);
    void fillLanguages();
    void languageChosen(int Index);
    void toggleTranslationMode();

    TFMain &FMain;
    TMenuAction FChosenAction = ma_None;
};
