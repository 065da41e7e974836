// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/selectionform.h"

#include "frame/displayformats.h"
#include "frame/folders.h"
#include "frame/language.h"
#include "frame/translate.h"
#include "frame/ui/progressform.h"
#include "mainwindow/selectiongrid.h"
#include "model/foldertracker.h"

#include <QBoxLayout>
#include <QDate>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <cmath>

TSelectionForm::TSelectionForm(bool MultiSelect, QWidget *Parent) : TBaseForm(Parent)
{
    // The base form holds the grid, filter, status line, an optional background and the folder
    // tracker. The tracker's changes go to the subclass's takeChanges.
    Grid = new TSelectionGrid(MultiSelect, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    FFilter = new QLineEdit(this);
    FFilter->setObjectName(QStringLiteral("edFilter"));
    FFilter->setClearButtonEnabled(true);
    FFilter->setMinimumWidth(200);
    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("lblStatus"));
    FStatus->setProperty("tag", 777); // messages of the reading
    FStatus->setWordWrap(true);
    FStatus->setStyleSheet(QStringLiteral("color: #A00000;"));
    const QString background = ProgramFolder() + QStringLiteral("Mapdata/BackCF.bmp");
    // The background is loaded only when the file exists. Otherwise paintEvent paints the usual
    // way.
    if (QFileInfo::exists(background))
        FBackground.load(background);
    FTracker = new TFolderTracker(this);
    connect(FTracker, &TFolderTracker::Changed, this, [this](const TFolderChanges &Changes) { takeChanges(Changes); });
}

void TSelectionForm::readFolder()
{
    FFilter->setPlaceholderText(Translate(QStringLiteral("Suche..."), QStringLiteral("FTestSelection_Searching")));
    // A large folder takes a while: the progress window shows once the reading lasts.
    if (!FProgress)
        FProgress = new TFProgressform(this);
    FProgress->SetTitle(Translate(QStringLiteral("Tests werden gelesen ..."), QStringLiteral("TestList_Reading")));
    // The state the tracker starts from is taken before the reading: a change made while the
    // folder is read is reported, never lost.
    FTracker->Stop();
    FTracker->Track({FDataFolder});
    // FTests is replaced as a whole by the new listing.
    FTests = ListTestFolder(FDataFolder, FProgress);
    FProgress->Finish();
}

void TSelectionForm::done(int Result)
{
    // The tracker is stopped on every close, so a closed dialog gets no further takeChanges.
    FTracker->Stop();
    TBaseForm::done(Result);
}

bool TSelectionForm::event(QEvent *Event)
{
    // On activation the tracker rechecks, so a change made while another window was active is
    // picked up.
    if (Event->type() == QEvent::WindowActivate)
        FTracker->Recheck();
    return TBaseForm::event(Event);
}

void TSelectionForm::setStatus(const QString &Text)
{
    FStatus->setText(Text);
    // An empty status is hidden, so it leaves no gap above the buttons.
    FStatus->setVisible(!Text.isEmpty());
}

void TSelectionForm::addBottom(QBoxLayout *Layout, QPushButton *Extra)
{
    // The status sits above the buttons. An Extra button goes left, and OK and Cancel go right,
    // with OK as the default.
    Layout->addWidget(FStatus);
    auto *buttons = new QHBoxLayout;
    if (Extra)
        buttons->addWidget(Extra);
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    Layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TSelectionForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TSelectionForm::reject);
}

QString TSelectionForm::dateText(double Day)
{
    return DayNumberDateText(Day);
}

void TSelectionForm::paintEvent(QPaintEvent *Event)
{
    // Without a background, the base class paints. Otherwise the picture is scaled over the whole
    // form instead.
    if (FBackground.isNull()) {
        TBaseForm::paintEvent(Event);
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(rect(), FBackground);
}
