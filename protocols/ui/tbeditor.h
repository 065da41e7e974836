// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The training-plan editor: the zones of a plan with their fields and illustration, the
// calendar of training days, the recommendations and the share of training time per zone.
// It edits a working copy; the caller's plan receives the edits on OK and on
// "Zwischenspeichern" and is the source of "Wiederherstellen". The rules are the core's
// (model/trainingplancalendar.h, model/trainingplanzones.h); the window holds widgets and wiring.
#include "frame/ui/baseform.h"
#include "model/testtypes.h"
#include "model/trainingplan.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TCalendarGrid;
class TPieChart;
class TZoneIllustrationView;
class TZoneList;

class TFTBEditor : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFTBEditor(QWidget *Parent = nullptr);

    // The caller's plan (not owned): copied into the working copy, the last zone selected.
    void SetWorkPlan(TTrainingPlan *Plan);
    TTrainingPlan *WorkPlan() const { return FWorkPlan; }
    // The caller's plan is gone; the controls keep showing what they showed.
    void ForgetWorkPlan() { FWorkPlan = nullptr; }
    void SetTestLoadUnit(TMeasUnit Unit) { FTestLoadUnit = Unit; }

    // The working copy the controls edit.
    TTrainingPlan WorkingCopy;
    // The zone shown in the zone fields, nullptr for none.
    TTrainingZone *actTB = nullptr;
    // The zone last dropped onto the calendar.
    int ActTBIndex = -1;

    // Actions of the buttons, also called by tests.
    void AddZoneClicked();
    void DeleteZoneClicked();
    void SaveIntermediate(); // "Zwischenspeichern"
    void RestoreClicked();   // "Wiederherstellen"
    void TodayClicked();     // "Heute"
    // Calendar to plan; false (message shown, plan unchanged) for an unusable day count.
    bool CalendarToPlan();
    void RebuildCalendar();

signals:
    // "Zwischenspeichern" wrote the working copy into the caller's plan.
    void workPlanChanged();

public:
    // Widgets, by their component names.
    QLineEdit *EdTitle = nullptr;
    TZoneList *ZoneList = nullptr;
    QPushButton *btnAddTB = nullptr;
    QPushButton *btnDelTB = nullptr;
    QLineEdit *EdTBName = nullptr;
    QSpinBox *seMin = nullptr;
    QSpinBox *seMax = nullptr;
    QLabel *lblPercentUpper = nullptr;
    QLabel *lblPercentLoad = nullptr;
    QComboBox *cbBezug = nullptr;
    QComboBox *cbOrientierung = nullptr;
    QLabel *lblBase = nullptr;
    QComboBox *cbBase = nullptr;
    QPushButton *btnColor = nullptr;
    QPlainTextEdit *memTBDescription = nullptr;
    TZoneIllustrationView *pnlIllustration = nullptr;
    QLineEdit *edDays = nullptr;
    QComboBox *cbBorder = nullptr;
    QDateEdit *dtpDate = nullptr;
    QPushButton *btnToday = nullptr;
    QLabel *lblTotalTime = nullptr;
    QTabWidget *Pages = nullptr;
    TCalendarGrid *CalendarGrid = nullptr;
    QMenu *CalendarPopup = nullptr;
    QPlainTextEdit *RecommendationsText = nullptr;
    TPieChart *ZonePie = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnRestore = nullptr;

protected:
    void FormShow() override;

private:
    QWidget *createZoneArea();
    QWidget *createCalendarArea();
    void fillSelectionLists();
    void fillZoneList(int Select);
    void zoneSelected(int Row);
    void zoneToFields();
    void fieldsToZone();
    void chooseColor();
    void showIllustration();
    void insertDay();
    void deleteDay();
    void removeTraining();
    void zoneDropped(int Row, int Zone);
    void calendarChangedByControl();
    void okClicked();
    int currentDay() const;

    TTrainingPlan *FWorkPlan = nullptr;
    TMeasUnit FTestLoadUnit = mgu_ActWatt;
    int FColor = 255;
    bool FFilling = false;
};
