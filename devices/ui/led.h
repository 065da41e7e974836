// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Signal lamps: TLED (the lamp alone), TLEDLabel (a lamp with a caption that may follow its
// state) and TLEDLabelTimer (a lamp label that goes dark by itself a while after being lit).
// The reader window lights one, "neuer Wert", when the analyser announces a measurement.
#include <QRect>
#include <QTimer>
#include <QWidget>

enum TLEDColor { lcRed = 0, lcGreen = 1, lcYellow = 2 };
// The side of the lamp the caption stands on is the opposite one: caLeft puts the lamp right.
enum TCaptionAlignment { caLeft = 0, caRight = 1, caTop = 2, caBottom = 3 };

// The lamp pictures: 2 columns (unlit, lit) x 4 rows (red, green, yellow, disabled grey) of
// 12 x 13 pixels, drawn once for all lamps and released with the last one.
class TLEDBitmap
{
public:
    static constexpr int LampWidth = 12;
    static constexpr int LampHeight = 13;
    static void Acquire();
    static void Release();
    static int Users();
    // The picture of one lamp; Row 3 is the disabled lamp.
    static QPixmap Lamp(bool Lit, int Row);
};

class TLED : public QWidget
{
    Q_OBJECT
public:
    explicit TLED(QWidget *Parent = nullptr);
    ~TLED() override;

    bool Lit() const { return FLit; }
    virtual void SetLit(bool Lit);
    TLEDColor Color() const { return FColor; }
    void SetColor(TLEDColor Color);
    void SetLitColor(TLEDColor Color) { FLitColor = Color; }
    // Inverts Lit / cycles the unlit colour red -> green -> yellow -> red; returns the new value.
    bool ChangeState();
    TLEDColor ChangeColor();
    // The picture shown now: column Lit (0 when disabled), row LitColor, Color or 3 (disabled).
    int PictureColumn() const;
    int PictureRow() const;

signals:
    void OnChangeState(QObject *Sender);

protected:
    void paintEvent(QPaintEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void PaintLamp(QPainter &Painter, const QRect &Rect) const;

private:
    bool FLit = false;
    TLEDColor FColor = lcRed;
    TLEDColor FLitColor = lcRed;
};

class TLEDLabel : public TLED
{
    Q_OBJECT
public:
    explicit TLEDLabel(QWidget *Parent = nullptr);

    void SetLit(bool Lit) override;
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Caption);
    void SetUnLitCaption(const QString &Caption);
    void SetLitCaption(const QString &Caption);
    void SetAlignment(TCaptionAlignment Alignment);
    QRect LEDRect() const { return FLEDRect; }
    QRect TextRect() const { return FTextRect; }
    QSize sizeHint() const override { return QSize(97, 17); }

protected:
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    void layoutRects();

    TCaptionAlignment FAlignment = caRight;
    QRect FLEDRect;
    QRect FTextRect;
    QString FCaption;
    QString FStateCaption[2];
};

class TLEDLabelTimer : public TLEDLabel
{
    Q_OBJECT
public:
    explicit TLEDLabelTimer(QWidget *Parent = nullptr);

    // Lighting restarts the wait; after TimerFlashBack ms the lamp goes dark (0: stays lit).
    void SetLit(bool Lit) override;
    void SetTimerFlashBack(int Milliseconds);

private:
    QTimer FFlashTimer;
    int FTimerFlashBack = 0;
};
