// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Synthesised mouse drags on a widget: press, moves in steps, release, as a user does it.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <functional>

inline void SendMouse(QWidget *Widget, QEvent::Type Type, const QPointF &Pos, Qt::MouseButton Button,
                      Qt::MouseButtons Buttons)
{
    QMouseEvent event(Type, Pos, Widget->mapToGlobal(Pos), Button, Buttons, Qt::NoModifier);
    QApplication::sendEvent(Widget, &event);
}

// Drags from From to To in Steps moves; AfterMove runs after each move (to look at the live state).
inline void MouseDrag(QWidget *Widget, const QPointF &From, const QPointF &To, int Steps = 5,
                      const std::function<void(int)> &AfterMove = {})
{
    SendMouse(Widget, QEvent::MouseButtonPress, From, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= Steps; ++i) {
        const QPointF p = From + (To - From) * (double(i) / Steps);
        SendMouse(Widget, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        if (AfterMove)
            AfterMove(i);
    }
    SendMouse(Widget, QEvent::MouseButtonRelease, To, Qt::LeftButton, Qt::NoButton);
}
