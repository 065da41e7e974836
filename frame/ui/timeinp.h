// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A masked field for hours, minutes and seconds ("01:02:05").
#include <QLineEdit>

class TCustomTimeInp : public QLineEdit
{
    Q_OBJECT
public:
    explicit TCustomTimeInp(QWidget *Parent = nullptr);

    int TimeAsSeconds() const { return FHours * 3600 + FMinutes * 60 + FSeconds; }
    void SetTimeAsSeconds(int Seconds);
    int Hours() const { return FHours; }
    int Seconds() const { return FSeconds; }
    void SetAlignment(Qt::Alignment Alignment) { setAlignment(Alignment); }

    // Takes hours, minutes and seconds from the typed text: minutes and seconds above 59
    // become 59, a part that is no number keeps its value.
    void ValidateEdit();

protected:
    void focusOutEvent(QFocusEvent *Event) override;

private:
    void refresh();

    int FHours = 0;
    int FMinutes = 0;
    int FSeconds = 0;
};

class TTimeInp : public TCustomTimeInp
{
    Q_OBJECT
public:
    using TCustomTimeInp::TCustomTimeInp;
};
