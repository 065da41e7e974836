// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A large command button with a caption and a second line of note text below it, lit up while
// the mouse is over it. The note is the "Notes" text the translation engine reads and writes.
#include <QPushButton>

class TGlowButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString Notes READ Notes WRITE SetNotes)
public:
    explicit TGlowButton(const QString &Caption = QString(), const QString &Notes = QString(),
                         QWidget *Parent = nullptr);

    QString Notes() const { return FNotes; }
    void SetNotes(const QString &Notes);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void enterEvent(QEnterEvent *Event) override;
    void leaveEvent(QEvent *Event) override;
    void hideEvent(QHideEvent *Event) override;

private:
    QString FNotes;
    bool FHover = false;
};
