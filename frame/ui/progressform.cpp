// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/progressform.h"

#include "frame/translate.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <cmath>

TFProgressform::TFProgressform(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("FProgressform"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Shown while the caller works: input goes to the cancel button only.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Fortschritt"));

    auto *layout = new QGridLayout(this);
    FTitle = new QLabel(QStringLiteral("Fortschritt"), this);
    FTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = FTitle->font();
    titleFont.setBold(true);
    FTitle->setFont(titleFont);
    layout->addWidget(FTitle, 0, 0, 1, 2);
    // Each level has its label and bar in the left column and a list beside them spanning both
    // rows. Level 2 uses rows 3 and 4, and the cancel button sits in row 5.
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        FLabel[i] = new QLabel(this);
        FLabel[i]->setObjectName(QStringLiteral("lblProgress") + n);
        FLabel[i]->setProperty("tag", 777); // shows the callers' texts
        FBar[i] = new QProgressBar(this);
        FBar[i]->setObjectName(QStringLiteral("ProgressBar") + n);
        FBar[i]->setRange(0, 100);
        FBar[i]->setValue(0);
        FList[i] = new QListWidget(this);
        FList[i]->setObjectName(QStringLiteral("lbMessages") + n);
        layout->addWidget(FLabel[i], 1 + 2 * i, 0);
        layout->addWidget(FBar[i], 2 + 2 * i, 0);
        layout->addWidget(FList[i], 1 + 2 * i, 1, 2, 1);
    }
    FCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    // The flag is what Progress hands back to the caller; the signal serves anyone who reacts at
    // once.
    connect(FCancel, &QPushButton::clicked, this, [this] {
        FCanceled = true;
        emit CancelClicked();
    });
    layout->addWidget(FCancel, 5, 0, 1, 2, Qt::AlignCenter);
    resize(460, 220);
    SetLevels(1);
    FinishCreate();
}

void TFProgressform::SetLevels(int Levels)
{
    // Clamped to 1 or 2, so 0 gives one level and 3 gives two.
    FLevels = std::clamp(Levels, 1, 2);
    const bool two = FLevels == 2;
    FBar[1]->setVisible(two);
    FLabel[1]->setVisible(two);
    FList[0]->setVisible(two);
}

QString TFProgressform::Title() const
{
    return FTitle->text();
}

void TFProgressform::SetTitle(const QString &Title)
{
    FTitle->setText(Title);
}

bool TFProgressform::HandleCancelButton() const
{
    // isHidden reflects only an explicit hide, so the answer holds even before the window is first
    // shown.
    return !FCancel->isHidden();
}

void TFProgressform::SetHandleCancelButton(bool Show)
{
    FCancel->setVisible(Show);
}

double TFProgressform::GetProgress(int Level) const
{
    // Any level other than 2 reads the first slot.
    return Level == 2 ? FProgress[1] : FProgress[0];
}

void TFProgressform::Progress(const QString &Text, bool &Cancelled, int Level, double Percent)
{
    // Level 2 goes to the second row and every other value to the first. A negative Percent adds
    // the text but keeps the stored value and the bar.
    const int i = Level == 2 ? 1 : 0;
    if (Percent >= 0)
        FProgress[i] = Percent;
    FList[i]->addItem(Text);
    FList[i]->setCurrentRow(FList[i]->count() - 1);
    if (Percent >= 0)
        FBar[i]->setValue(int(std::trunc(std::min(Percent, 100.0))));
    FLabel[i]->setText(Text);
    // A call at 0 starts a new run and clears an earlier cancel.
    if (Percent == 0)
        FCanceled = false;
    // Set before the close check, so the call that hides the window still reports a cancel.
    Cancelled = FCanceled;
    // The bar's whole number decides: 99.5 still shows (as 99), 100 closes.
    if (std::trunc(Percent) > 99) {
        hide();
        return;
    }
    if (!isVisible()) {
        // Centred on the primary screen only when the window first appears.
        if (const QScreen *screen = QApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        show();
    }
    // Paints at once, since the caller's work keeps the event loop from doing it.
    repaint();
    // Lets a click on the cancel button through; the window is modal, so nothing else runs.
    QApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}
