// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four person pages of the left column (PageControl3): address, anamnesis, training
// anamnesis and test. Leaving a field asks the window to write all of them back.
#include "frame/measunit.h"
#include "model/personfields.h"
#include <QTabWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
struct T_TestHeader;

class TPersonPages : public QTabWidget
{
    Q_OBJECT
public:
    explicit TPersonPages(QWidget *Parent = nullptr);

    // Shows the header in the given display units; nullptr clears the name only.
    void ShowHeader(const T_TestHeader *Header, TMeasUnit WeightUnit, TMeasUnit HeightUnit);
    TPersonTexts Texts() const;
    QString SportText() const;

    // Refills the unit combos (weight kg/lbs, height cm/inch/feet) in the current language.
    void LangChanged();
    void SelectUnits(TMeasUnit WeightUnit, TMeasUnit HeightUnit);
    TMeasUnit WeightUnit() const;
    TMeasUnit HeightUnit() const;
    void SetSportCategories(const QStringList &Categories);

signals:
    void fieldLeft();    // a person field was left: write all of them back
    void sportLeft();    // the sport field was left (before the write-back)
    void unitsChanged(); // a unit combo was changed

protected:
    bool eventFilter(QObject *Object, QEvent *Event) override;

private:
    // A date field was left: a date out of range is refused with a message and the field
    // shows the stored one again; else the fields go back into the test.
    void dateLeft(QDateEdit *Field, double Shown, bool Birth);
    bool FRefusingDate = false;
    QLineEdit *lineEdit(const char *Name);
    QPlainTextEdit *memo(const char *Name);

    QLineEdit *edName, *edStreet, *edCity, *edPhone, *edEmail, *edBodyFat, *edTrainingSince, *edTrainingHistory,
        *edWeight, *EdHeight;
    QDateEdit *dtBirthDate, *dtTestDate;
    QComboBox *cbWeightUnit, *cbHeightUnit, *cbSportart;
    QCheckBox *cbMale;
    QLabel *lblBMI;
    QPlainTextEdit *memRemarks, *memTrainAnam, *memTestRemarks;
    double FShownGebDat = 0;
    double FShownTestdatum = 0;
    bool FShowing = false;
    // The section of the date field a digit was typed into (see eventFilter).
    int FDateSectionBeforeDigit = 0;
    bool FDateDigitTyped = false;
};
