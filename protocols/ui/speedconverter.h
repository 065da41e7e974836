// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speed converter: a running speed in km/h, m/s or miles per hour, or the time for one of
// the distances from 25 m to the marathon; the value typed last is the source and every other
// field follows. The data-entry grid opens it for the load of a treadmill step.
#include "frame/ui/baseform.h"
#include "protocols/speedconversion.h"
#include <array>

class QComboBox;
class QFrame;
class QPushButton;
class TNumInp;
class TTimeInp;

class TFSpeedConverter : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFSpeedConverter(QWidget *Parent = nullptr);

    double GetSpeed(TSpeedUnit Source, TSpeedUnit Target, double Value) const
    {
        return ::GetSpeed(Source, Target, Value);
    }
    // The source converted into Target.
    double GetSelectedSpeed(TSpeedUnit Target) const { return ::GetSpeed(FSourceUnit, Target, FSourceValue); }
    // Makes that speed field the source, sets its value and converts.
    void Presetkmh(double Value);
    void Presetmph(double Value);
    void Presetms(double Value);
    TSpeedUnit SourceUnit() const { return FSourceUnit; }
    // The window stays on top of all others (its own look, with no OK and Cancel), or is an
    // ordinary window with them; the main window makes it ordinary.
    void SetStayOnTop(bool OnTop);
    // Converts from the field changed last.
    void Convert();
    // Whether the user changed a field since the last preset: only then OK has a new speed.
    bool Changed() const;

    TNumInp *kmhInp = nullptr;
    TNumInp *msInp = nullptr;
    TNumInp *mhInp = nullptr;
    // The rows of "Strecken": a time and the distance it is run over.
    std::array<TTimeInp *, 3> RaceTimes{};
    std::array<QComboBox *, 3> RaceDistances{};
    QPushButton *btnCalc = nullptr;
    QFrame *ButtonPanel = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    // The field changed last, the source of the conversion.
    QWidget *Focused = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject *Object, QEvent *Event) override;

private:
    void preset(TNumInp *Input, double Value);
    void retagTimes();
    double numericValue(const TNumInp *Input) const;

    QWidget *FPresetField = nullptr;
    QString FPresetText;
    TSpeedUnit FSourceUnit = ts_user;
    double FSourceValue = 0;
    bool FOnTop = true;
    bool FFilling = false;
};
