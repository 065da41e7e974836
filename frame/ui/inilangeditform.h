// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The component editor of translation mode: the translator edits a component's caption, hint,
// text hint, notes and width in place; Cancel puts everything back.
#include <QDialog>
#include <QRect>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TAppLanguage;

class TFIniLangEditForm : public QDialog
{
    Q_OBJECT
public:
    TFIniLangEditForm(QObject *Component, TAppLanguage &Language, QWidget *Parent = nullptr);

    bool Omit() const;
    bool WriteToDictionary() const;

    void accept() override;
    void reject() override;

private:
    QObject *FComponent;
    TAppLanguage &FLanguage;
    QString FOldCaption;
    QString FOldHint;
    bool FOldHintShown = true;
    QString FNotesShown;
    QRect FOldBounds;

    QLabel *FTitle = nullptr;
    QLineEdit *FCaption = nullptr;
    QLineEdit *FHint = nullptr;
    QCheckBox *FHintActive = nullptr;
    QLineEdit *FTextHint = nullptr;
    QLineEdit *FNotes = nullptr;
    QSpinBox *FWidth = nullptr;
    QCheckBox *FDictionary = nullptr;
    QCheckBox *FOmit = nullptr;
};
