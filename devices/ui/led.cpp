// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/ui/led.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <memory>

namespace {
// Counts the live lamps that share the picture sheet. The sheet exists only while this count is
// above zero.
int GUsers = 0;
std::unique_ptr<QPixmap> GPictures;

// Paints a 24 x 52 pixel sheet of eight lamps. Column 0 holds the unlit lamps and column 1 the lit
// ones, with one row per shade. Each lamp is a 10 pixel disc (w - 2) with a radial highlight.
QPixmap drawPictures()
{
    const int w = TLEDBitmap::LampWidth, h = TLEDBitmap::LampHeight;
    QPixmap pictures(2 * w, 4 * h);
    pictures.fill(Qt::transparent);
    QPainter p(&pictures);
    p.setRenderHint(QPainter::Antialiasing);
    // Unlit and lit shades of red, green, yellow and the grey of a disabled lamp.
    const QColor shades[4][2] = {{QColor(110, 20, 20), QColor(255, 40, 40)},
                                 {QColor(20, 90, 20), QColor(40, 230, 40)},
                                 {QColor(120, 110, 20), QColor(255, 235, 40)},
                                 {QColor(150, 150, 150), QColor(150, 150, 150)}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column) {
            const QRectF lamp(column * w + 1.0, row * h + 1.5, w - 2.0, w - 2.0);
            // The highlight centre is the disc's middle moved 1.5 pixels up and left, with a
            // radius of 10 / 1.6 = 6.25 pixels. Lit cells are lightened by 160 against 120 for
            // unlit ones, so they glow more.
            QRadialGradient glow(lamp.center() - QPointF(1.5, 1.5), lamp.width() / 1.6);
            glow.setColorAt(0, shades[row][column].lighter(column == 1 ? 160 : 120));
            glow.setColorAt(1, shades[row][column]);
            p.setBrush(glow);
            p.setPen(QPen(QColor(60, 60, 60), 1));
            p.drawEllipse(lamp);
        }
    return pictures;
}
} // namespace

void TLEDBitmap::Acquire()
{
    // Only the first user draws the sheet; later users just raise the count.
    if (GUsers++ == 0)
        GPictures = std::make_unique<QPixmap>(drawPictures());
}

void TLEDBitmap::Release()
{
    // The first test keeps an unmatched Release from driving the count below zero. The last user
    // to release frees the sheet.
    if (GUsers > 0 && --GUsers == 0)
        GPictures.reset();
}

int TLEDBitmap::Users()
{
    return GUsers;
}

QPixmap TLEDBitmap::Lamp(bool Lit, int Row)
{
    // When no lamp has acquired the sheet there is nothing to cut from, so an empty picture is
    // returned.
    if (!GPictures)
        return QPixmap();
    // Cuts one 12 x 13 cell out of the sheet, with Row clamped to 0..3. For example, a lit lamp in
    // row 2 is the cell at x 12, y 26.
    return GPictures->copy(Lit ? LampWidth : 0, qBound(0, Row, 3) * LampHeight, LampWidth, LampHeight);
}

// ---------------------------------------------------------------- TLED

TLED::TLED(QWidget *Parent) : QWidget(Parent)
{
    // Each lamp holds one reference on the shared sheet for its whole life, matched by the Release
    // in the destructor.
    TLEDBitmap::Acquire();
    setFixedSize(TLEDBitmap::LampWidth, TLEDBitmap::LampHeight);
}

TLED::~TLED()
{
    TLEDBitmap::Release();
}

void TLED::SetLit(bool Lit)
{
    // An unchanged state neither repaints nor signals.
    if (Lit == FLit)
        return;
    FLit = Lit;
    // repaint draws at once, before any listener of OnChangeState hears of the change.
    repaint();
    emit OnChangeState(this);
}

void TLED::SetColor(TLEDColor Color)
{
    if (Color == FColor)
        return;
    FColor = Color;
    repaint();
    emit OnChangeState(this);
}

bool TLED::ChangeState()
{
    SetLit(!FLit);
    return FLit;
}

TLEDColor TLED::ChangeColor()
{
    // Steps through the three colours by value, so yellow (2) wraps to red (0). Only the unlit
    // colour changes; the lit colour is set on its own.
    SetColor(TLEDColor((int(FColor) + 1) % 3));
    return FColor;
}

int TLED::PictureColumn() const
{
    // A disabled lamp always shows the unlit column, whatever its state.
    return isEnabled() && FLit ? 1 : 0;
}

int TLED::PictureRow() const
{
    if (!isEnabled())
        return 3;
    // A lit lamp uses the row of its lit colour, an unlit one the row of its plain colour.
    return int(FLit ? FLitColor : FColor);
}

void TLED::PaintLamp(QPainter &Painter, const QRect &Rect) const
{
    Painter.drawPixmap(Rect.topLeft(), TLEDBitmap::Lamp(PictureColumn() == 1, PictureRow()));
}

void TLED::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintLamp(painter, rect());
}

void TLED::changeEvent(QEvent *Event)
{
    QWidget::changeEvent(Event);
    // Enabling or disabling changes the picture, so listeners are told of it as well.
    if (Event->type() == QEvent::EnabledChange)
        emit OnChangeState(this);
}

// ---------------------------------------------------------------- TLEDLabel

TLEDLabel::TLEDLabel(QWidget *Parent) : TLED(Parent)
{
    // Undoes the fixed lamp size set by TLED so the caption can widen the widget.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    resize(97, 17);
    // Lays out the rectangles now, since the resize above need not deliver a resize event before
    // the widget is shown.
    layoutRects();
}

void TLEDLabel::SetLit(bool Lit)
{
    const QString &caption = FStateCaption[Lit ? 1 : 0];
    // An empty state caption leaves the current caption in place.
    if (!caption.isEmpty())
        SetCaption(caption);
    // The caption is applied even when the lit state itself does not change.
    TLED::SetLit(Lit);
}

void TLEDLabel::SetCaption(const QString &Caption)
{
    if (Caption == FCaption)
        return;
    FCaption = Caption;
    setAccessibleName(Caption);
    update();
}

void TLEDLabel::SetUnLitCaption(const QString &Caption)
{
    FStateCaption[0] = Caption;
    // The new caption shows at once only when the lamp is currently in that state.
    if (!Lit())
        SetCaption(Caption);
}

void TLEDLabel::SetLitCaption(const QString &Caption)
{
    FStateCaption[1] = Caption;
    if (Lit())
        SetCaption(Caption);
}

void TLEDLabel::SetAlignment(TCaptionAlignment Alignment)
{
    FAlignment = Alignment;
    layoutRects();
    update();
}

void TLEDLabel::resizeEvent(QResizeEvent *Event)
{
    TLED::resizeEvent(Event);
    layoutRects();
}

void TLEDLabel::layoutRects()
{
    const int w = width(), h = height();
    const int lw = TLEDBitmap::LampWidth, lh = TLEDBitmap::LampHeight;
    // For example, at 97 x 17 pixels middleY = 2 and middleX = 42. With caRight the lamp sits at
    // 0,2 and the text spans x 15..96. With caLeft the lamp sits at x 85 and the text spans x
    // 0..81.
    const int middleY = (h - lh) / 2, middleX = (w - lw) / 2;
    switch (FAlignment) {
    case caLeft:
        FLEDRect = QRect(w - lw, middleY, lw, lh);
        FTextRect = QRect(QPoint(0, 0), QPoint(w - 15 - 1, h - 1));
        break;
    case caRight:
        FLEDRect = QRect(0, middleY, lw, lh);
        FTextRect = QRect(QPoint(15, 0), QPoint(w - 1, h - 1));
        break;
    case caTop:
        FLEDRect = QRect(middleX, h - lh, lw, lh);
        FTextRect = QRect(QPoint(0, 0), QPoint(w - 1, h - 16 - 1));
        break;
    case caBottom:
        FLEDRect = QRect(middleX, 0, lw, lh);
        FTextRect = QRect(QPoint(0, 16), QPoint(w - 1, h - 1));
        break;
    }
}

void TLEDLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Covers the whole widget with the parent's background colour first, so the earlier caption is
    // cleared before the new one is drawn.
    if (parentWidget())
        painter.fillRect(rect(), parentWidget()->palette().color(parentWidget()->backgroundRole()));
    PaintLamp(painter, FLEDRect);
    painter.setFont(font());
    // The text is aligned towards the lamp. For example, caLeft right-aligns it next to the lamp
    // on the right.
    const Qt::Alignment align = FAlignment == caTop      ? Qt::AlignHCenter | Qt::AlignBottom
                                : FAlignment == caBottom ? Qt::AlignHCenter | Qt::AlignTop
                                : FAlignment == caLeft   ? Qt::AlignRight | Qt::AlignVCenter
                                                         : Qt::AlignLeft | Qt::AlignVCenter;
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(FTextRect, int(align) | Qt::TextSingleLine, FCaption);
        return;
    }
    // Engraved: highlight one pixel right and down, then the shadow in place.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawText(FTextRect.translated(1, 1), int(align) | Qt::TextSingleLine, FCaption);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawText(FTextRect, int(align) | Qt::TextSingleLine, FCaption);
}

// ---------------------------------------------------------------- TLEDLabelTimer

TLEDLabelTimer::TLEDLabelTimer(QWidget *Parent) : TLEDLabel(Parent)
{
    FFlashTimer.setSingleShot(true);
    // Going through the virtual SetLit(false) also stops the timer and switches to the unlit
    // caption.
    connect(&FFlashTimer, &QTimer::timeout, this, [this] { SetLit(false); });
}

void TLEDLabelTimer::SetTimerFlashBack(int Milliseconds)
{
    // A negative time counts as 0, which leaves the lamp lit.
    FTimerFlashBack = qMax(0, Milliseconds);
    FFlashTimer.setInterval(FTimerFlashBack);
}

void TLEDLabelTimer::SetLit(bool Lit)
{
    if (Lit) {
        // Each lighting restarts the wait from the full time, even when the lamp was already lit.
        FFlashTimer.stop();
        if (FTimerFlashBack > 0)
            FFlashTimer.start(FTimerFlashBack);
    } else {
        // Turning the lamp off by hand cancels a pending flash-back.
        FFlashTimer.stop();
    }
    TLEDLabel::SetLit(Lit);
}
