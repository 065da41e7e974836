// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A panel that lines up its buttons from the left or the right edge, a gap apart, all as
// high as the first; optionally each as wide as its caption.
#include <QFrame>

enum TOrderDirection { od_left, od_right, od_center };

class TAutoSizePanel : public QFrame
{
    Q_OBJECT
public:
    explicit TAutoSizePanel(QWidget *Parent = nullptr);

    void SetAutoSizeButtons(bool On);
    void SetGap(int Gap);
    void SetOrderDirection(TOrderDirection Direction);
    void SetButtonMinWidth(int Width);

    // Lays the buttons out now (it also happens on every resize, show and new button).
    void OrderButtons();

protected:
    void resizeEvent(QResizeEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    void childEvent(QChildEvent *Event) override;

private:
    int FGap = 5;
    bool FAutoSizeButtons = false;
    TOrderDirection FOrderDirection = od_left;
    int FButtonMinWidth = 0;
    bool FOrdering = false;
};
