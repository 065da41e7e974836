// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/fmenue.h"

#include "frame/language.h"
#include "frame/translate.h"
#include "frame/ui/glowbutton.h"
#include "frame/version.h"
#include "mainwindow/fmain.h"
#include "model/test.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

namespace {
QLabel *label(const QString &Name, const QString &Caption, QWidget *Parent)
{
    auto *l = new QLabel(Caption, Parent);
    l->setObjectName(Name);
    return l;
}

QIcon themeIcon(const char *Name, QStyle::StandardPixmap Fallback, const QStyle *Style)
{
    return QIcon::fromTheme(QString::fromLatin1(Name), Style->standardIcon(Fallback));
}
} // namespace

// The constructor builds three rows from top to bottom: the title block with the close button, a
// grid of command buttons, and a bottom bar with the version, the translation-mode controls and
// the language box. Signals are connected only after every widget exists. The badge starts hidden,
// and FormShow decides its visibility each time the window opens.
TFMenue::TFMenue(TFMain &Main) : TBaseForm(&Main), FMain(Main)
{
    setObjectName(QStringLiteral("FMenue"));
    setWindowTitle(QStringLiteral("Menü"));
    // The window has no frame and no title bar, so ImClose stands in for the title bar's close
    // button.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The id selector matches only the widget named FMenue, so the white background and border
    // apply to the window itself and not to its children.
    setStyleSheet(QStringLiteral("#FMenue { background-color: white; border: 1px solid #8FA9BF; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 12, 12, 16);
    auto *top = new QHBoxLayout;
    auto *title = label(QStringLiteral("lblProduct"), QStringLiteral("Tervalo"), this);
    title->setProperty("tag", 777); // the product name
    QFont big = title->font();
    big.setPointSize(22);
    big.setBold(true);
    title->setFont(big);
    title->setStyleSheet(QStringLiteral("color: #1F3A52;"));
    auto *subtitle = label(QStringLiteral("lblSubtitle"), QStringLiteral("Laktat-Leistungsdiagnostik"), this);
    subtitle->setStyleSheet(QStringLiteral("color: #5A6B7A;"));
    auto *titles = new QVBoxLayout;
    titles->addWidget(title);
    titles->addWidget(subtitle);
    top->addLayout(titles);
    top->addStretch();
    ImClose = new QToolButton(this);
    ImClose->setObjectName(QStringLiteral("ImClose"));
    ImClose->setAutoRaise(true);
    ImClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    ImClose->setToolTip(QStringLiteral("Schließen"));
    top->addWidget(ImClose, 0, Qt::AlignTop);
    layout->addLayout(top);
    layout->addSpacing(10);

    // The command buttons share one grid. The captions and notes below are the German source
    // texts.
    auto *buttons = new QGridLayout;
    buttons->setHorizontalSpacing(14);
    buttons->setVerticalSpacing(10);
    // Each command button only stores its action and accepts the window. Running the command is
    // left to whoever opened the menu and reads ChosenAction.
    btnNewTest = commandButton("btnNewTest", ma_NewTest, QStringLiteral("Neuer Test"),
                               QStringLiteral("Hier legen Sie eine neue Diagnostik an!"));
    btnLoad = commandButton("btnLoad", ma_OpenTests, QStringLiteral("Test laden"),
                            QStringLiteral("Laden Sie eine bestehende Diagnostik"));
    btnSave = commandButton("btnSave", ma_SaveTest, QStringLiteral("Test speichern"),
                            QStringLiteral("Speichern Sie Ihre Diagnostik"));
    btnPrint = commandButton("btnPrint", ma_Print, QStringLiteral("Drucken"),
                             QStringLiteral("Drucken Sie die Diagnostik aus"));
    btnOptions = commandButton("btnOptions", ma_Options, QStringLiteral("Optionen"),
                               QStringLiteral("Legen Sie hier die Grundeinstellungen fest"));
    BtnHelp = commandButton("BtnHelp", ma_Help, QStringLiteral("Hilfe"), QStringLiteral("Programmhilfe und Handbuch"));
    btnUpdate = commandButton("btnUpdate", ma_Update, QStringLiteral("Update"), QStringLiteral("Auf Update prüfen"));
    // Each icon comes from the desktop theme when it has that name, otherwise from a standard
    // pixmap of the widget style.
    btnNewTest->setIcon(themeIcon("document-new", QStyle::SP_FileIcon, style()));
    btnLoad->setIcon(themeIcon("document-open", QStyle::SP_DialogOpenButton, style()));
    btnSave->setIcon(themeIcon("document-save", QStyle::SP_DialogSaveButton, style()));
    btnPrint->setIcon(themeIcon("document-print", QStyle::SP_FileDialogContentsView, style()));
    btnOptions->setIcon(themeIcon("preferences-system", QStyle::SP_FileDialogDetailedView, style()));
    BtnHelp->setIcon(themeIcon("help-contents", QStyle::SP_DialogHelpButton, style()));
    btnUpdate->setIcon(themeIcon("system-software-update", QStyle::SP_BrowserReload, style()));
    // The order of this array is the reading order of the grid.
    TGlowButton *const order[] = {btnNewTest, btnLoad, btnSave, btnPrint, btnOptions, BtnHelp, btnUpdate};
    // The buttons fill the grid two to a row: index i goes to row i / 2 and column i % 2. With
    // seven buttons, btnUpdate (i = 6) sits alone at row 3, column 0.
    for (int i = 0; i < int(std::size(order)); ++i)
        buttons->addWidget(order[i], i / 2, i % 2);
    layout->addLayout(buttons);
    layout->addSpacing(14);

    auto *bottom = new QHBoxLayout;
    // The version text stays empty here; FormShow writes it each time the window is shown.
    lblVersion = label(QStringLiteral("Label6"), QString(), this);
    lblVersion->setProperty("tag", 777); // the version
    lblVersion->setStyleSheet(QStringLiteral("color: #5A6B7A;"));
    bottom->addWidget(lblVersion);
    bottom->addStretch();
    // The badge is a button and not a plain label, so a click on it switches translation mode off
    // again, just like btnTranslationMode.
    TranslationModeBadge = new QToolButton(this);
    TranslationModeBadge->setObjectName(QStringLiteral("Image2"));
    TranslationModeBadge->setProperty("tag", 888);
    TranslationModeBadge->setText(QStringLiteral("Übersetzungsmodus"));
    TranslationModeBadge->setStyleSheet(
        QStringLiteral("QToolButton { color: white; background-color: #D9822B; border-radius: 3px; "
                       "padding: 2px 6px; }"));
    bottom->addWidget(TranslationModeBadge);
    btnTranslationMode = new QToolButton(this);
    btnTranslationMode->setObjectName(QStringLiteral("Image3"));
    btnTranslationMode->setProperty("tag", 888);
    btnTranslationMode->setAutoRaise(true);
    btnTranslationMode->setIcon(themeIcon("preferences-desktop-locale", QStyle::SP_FileDialogInfoView, style()));
    btnTranslationMode->setToolTip(QStringLiteral("Übersetzungsmodus ein- oder ausschalten"));
    bottom->addWidget(btnTranslationMode);
    auto *languageLabel = label(QStringLiteral("lblLanguage"), QStringLiteral("Sprache / Language"), this);
    languageLabel->setProperty("tag", 777); // reads in both languages
    bottom->addWidget(languageLabel);
    Langbox = new QComboBox(this);
    Langbox->setObjectName(QStringLiteral("Langbox"));
    Langbox->setMinimumWidth(170);
    bottom->addWidget(Langbox);
    layout->addLayout(bottom);

    // Closing through ImClose clears the stored command before rejecting. A command set earlier
    // with SetChosenAction is therefore never reported.
    connect(ImClose, &QToolButton::clicked, this, [this] {
        FChosenAction = ma_None;
        reject();
    });
    connect(btnTranslationMode, &QToolButton::clicked, this, &TFMenue::toggleTranslationMode);
    connect(TranslationModeBadge, &QToolButton::clicked, this, &TFMenue::toggleTranslationMode);
    // This reacts to every change of the current index. fillLanguages blocks the box's signals so
    // that refilling it does not count as a choice.
    connect(Langbox, &QComboBox::currentIndexChanged, this, &TFMenue::languageChosen);
    // The badge is hidden here; FormShow and toggleTranslationMode show it only while translation
    // mode is on.
    TranslationModeBadge->hide();
    FinishCreate();
}

// Every command button has a fixed 28-pixel icon and a minimum width of 260, so the grid columns
// line up. The action is stored before accept() so it is already in place when the window closes.
TGlowButton *TFMenue::commandButton(const char *Name, TMenuAction Action, const QString &Caption, const QString &Notes)
{
    auto *button = new TGlowButton(Caption, Notes, this);
    button->setObjectName(QString::fromLatin1(Name));
    button->setIconSize(QSize(28, 28));
    button->setMinimumWidth(260);
    connect(button, &QPushButton::clicked, this, [this, Action] {
        FChosenAction = Action;
        accept();
    });
    return button;
}

// This runs each time the window is shown and brings every piece of state up to date. It clears
// the last command, writes the version, enables the commands and refills the language list.
void TFMenue::FormShow()
{
    FChosenAction = ma_None;
    lblVersion->setText(QStringLiteral("V") + FileVersionText());
    // Printing and saving need a test with more than one main step.
    const TTest *test = FMain.ActTest();
    // There is no active test, or its MainStepCount is 0 or 1: Print and Save are disabled. A test
    // with 2 main steps enables both.
    const bool printable = test && test->MainStepCount() > 1;
    btnPrint->setEnabled(printable);
    btnSave->setEnabled(printable);
    // A command that is greyed out says why.
    const QString why = printable ? QString()
                                  : Translate(QStringLiteral("Speichern und Drucken brauchen einen Test mit mindestens "
                                                             "zwei Stufen in der Hauptbelastung."),
                                              QStringLiteral("FMenue_NeedsMainSteps"));
    btnPrint->setToolTip(why);
    btnSave->setToolTip(why);
    // The list is rebuilt on every showing, so its texts and its selection follow the current
    // language.
    fillLanguages();
    // Load and New test do not depend on the active test and are always enabled.
    btnLoad->setEnabled(true);
    btnNewTest->setEnabled(true);
    const TAppLanguage *language = TAppLanguage::Instance();
    TranslationModeBadge->setVisible(language && language->TranslationMode());
    // The badge's visibility can differ from the last showing, so the window is resized to fit its
    // contents.
    adjustSize();
}

// Fills the box with the languages from the language engine. Each item's data is its LCID, which
// languageChosen passes on to SetLanguage.
void TFMenue::fillLanguages()
{
    // Without the blocker, clear, addItem and setCurrentIndex would emit currentIndexChanged. That
    // would call languageChosen and set and save a language during the refill.
    const QSignalBlocker block(Langbox);
    Langbox->clear();
    const TAppLanguage *language = TAppLanguage::Instance();
    // Without a language engine the box stays empty.
    if (!language)
        return;
    for (const TAppLanguage::TLanguageItem &item : language->GetLanguages(false, false))
        Langbox->addItem(item.Text, item.LCID);
    // findData returns -1 when the current language is not in the list. setCurrentIndex(-1) then
    // leaves the box with no item selected.
    Langbox->setCurrentIndex(Langbox->findData(language->Language()));
}

// Switches the program language at once, while the menu stays open.
void TFMenue::languageChosen(int Index)
{
    TAppLanguage *language = TAppLanguage::Instance();
    // An index of -1 means that no item is current, which happens after a clear; nothing is
    // changed then.
    if (!language || Index < 0)
        return;
    // Every open window is translated and the main window refills its texts (through the
    // engine's change signal); the menu stays open.
    language->SetLanguage(Langbox->itemData(Index).toUInt());
    // The choice is saved right after it is set.
    language->SaveSettings();
}

// Both the badge and btnTranslationMode call this. The badge is shown exactly while the mode is
// on, the same rule FormShow applies.
void TFMenue::toggleTranslationMode()
{
    TAppLanguage *language = TAppLanguage::Instance();
    if (!language)
        return;
    language->SetTranslationMode(!language->TranslationMode());
    TranslationModeBadge->setVisible(language->TranslationMode());
}
