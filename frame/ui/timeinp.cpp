// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/timeinp.h"

#include <QFocusEvent>

TCustomTimeInp::TCustomTimeInp(QWidget *Parent) : QLineEdit(Parent)
{
    // The first mask allows two hour digits. refresh() widens it when there are more hours.
    setInputMask(QStringLiteral("00:00:00; "));
    refresh();
    connect(this, &QLineEdit::editingFinished, this, &TCustomTimeInp::ValidateEdit);
}

void TCustomTimeInp::refresh()
{
    auto two = [](int Value) { return QString::number(Value).rightJustified(2, QLatin1Char('0')); };
    // The mask grows for more than 99 hours, so the text is never cut.
    const QString mask =
        QString(std::max<int>(2, QString::number(FHours).size()), QLatin1Char('0')) + QStringLiteral(":00:00; ");
    if (inputMask() != mask)
        setInputMask(mask);
    setText(two(FHours) + QLatin1Char(':') + two(FMinutes) + QLatin1Char(':') + two(FSeconds));
}

void TCustomTimeInp::SetTimeAsSeconds(int Seconds)
{
    const int x = std::max(0, Seconds);
    FHours = x / 3600;
    // For example, 3725 seconds give 1 hour, (3725 − 3600) / 60 = 2 minutes and 3725 − 120 − 3600
    // = 5 seconds. Negative input has already been clamped to 0.
    FMinutes = (x - FHours * 3600) / 60;
    FSeconds = x - FMinutes * 60 - FHours * 3600;
    refresh();
}

void TCustomTimeInp::ValidateEdit()
{
    const QString t = text();
    const int firstColon = t.indexOf(QLatin1Char(':'));
    const int lastColon = t.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    // The last two characters are the seconds. Blanks left by the mask are trimmed, and an empty
    // part fails toInt, so the old value stays.
    const int seconds = t.right(2).trimmed().toInt(&ok);
    if (ok)
        FSeconds = std::min(seconds, 59);
    if (lastColon >= 2) {
        // Minutes are the two characters before the last colon. For "01:75:05" this gives 75,
        // stored as 59.
        const int minutes = t.mid(lastColon - 2, 2).trimmed().toInt(&ok);
        if (ok)
            FMinutes = std::min(minutes, 59);
    }
    if (firstColon > 0) {
        // Hours are everything before the first colon, however many digits the mask allows.
        const int hours = t.left(firstColon).trimmed().toInt(&ok);
        if (ok && hours >= 0)
            FHours = hours;
    }
    refresh();
}

void TCustomTimeInp::focusOutEvent(QFocusEvent *Event)
{
    QLineEdit::focusOutEvent(Event);
    // Focus that leaves because another window became active or a popup opened does not validate
    // the field. Only real focus moves do.
    if (Event->reason() != Qt::ActiveWindowFocusReason && Event->reason() != Qt::PopupFocusReason)
        ValidateEdit();
}
