// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/readonlybar.h"

#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "model/testsession.h"

#include <QAction>
#include <QLabel>

// The bar starts hidden, and Refresh alone decides when it shows.
TReadOnlyBar::TReadOnlyBar(TTestSession &Session, QWidget *Parent) : QToolBar(Parent), FSession(Session)
{
    setObjectName(QStringLiteral("ReadOnlyBar"));
    setMovable(false);
    setFloatable(false);
    // The object name in the selector restricts the colours to this bar, not to toolbars inside
    // it.
    setStyleSheet(QStringLiteral("QToolBar#ReadOnlyBar { background: #fff3bf; border-bottom: 1px solid #e0c050; }"));
    FText = new QLabel(this);
    FText->setObjectName(QStringLiteral("lblReadOnly"));
    FText->setContentsMargins(8, 4, 8, 4);
    addWidget(FText);
    FBreak = addAction(QString());
    FBreak->setObjectName(QStringLiteral("actBreakLock"));
    connect(FBreak, &QAction::triggered, this, &TReadOnlyBar::breakLock);
    hide();
}

void TReadOnlyBar::Refresh()
{
    const bool readOnly = FSession.ActiveReadOnly();
    // The texts are rewritten only when the bar is shown. Each Refresh sets them again, so the
    // language is current.
    if (readOnly) {
        FText->setText(Translate(QStringLiteral("Nur lesen: dieser Test ist %1. Änderungen lassen sich unter "
                                                "einem anderen Namen speichern."),
                                 QStringLiteral("FMain_ReadOnlyBar"))
                           .arg(FSession.LockHolderText()));
        FBreak->setText(Translate(QStringLiteral("Sperre aufheben"), QStringLiteral("FMain_BreakLock")));
        // The break button is visible only when the session reports the lock as breakable.
        FBreak->setVisible(FSession.LockBreakable());
    }
    setVisible(readOnly);
}

void TReadOnlyBar::breakLock()
{
    const QString question =
        Translate(QStringLiteral("Dieser Test ist %1. Arbeitet dort noch jemand daran, geht beim Speichern eine der "
                                 "beiden Fassungen verloren. Sperre trotzdem aufheben?"),
                  QStringLiteral("FMain_BreakLockQuestion"))
            .arg(FSession.LockHolderText());
    // Any answer but Yes leaves the lock alone.
    if (Dialogs().MessageDlg(question, mtWarning, mbYesNo, QString()) != mrYes)
        return;
    // LockBroken is emitted only on success. Refresh runs either way, hiding the bar once the test
    // is no longer read-only.
    if (FSession.BreakActiveLock())
        emit LockBroken();
    Refresh();
}
