// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/inilangeditform.h"

#include "frame/language.h"
#include "frame/lcid.h"
#include "frame/ui/componenttexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

using namespace ComponentTexts;

TFIniLangEditForm::TFIniLangEditForm(QObject *Component, TAppLanguage &Language, QWidget *Parent)
    : QDialog(Parent), FComponent(Component), FLanguage(Language)
{
    // The dialog edits one component while the form stays visible: caption and width edits apply
    // as they are typed, accept applies the rest, and reject puts back the old values.
    setObjectName(QStringLiteral("FIniLangEditForm"));
    setWindowTitle(QStringLiteral("Translate this component to ") + Language.CurrentLanguageExtension());
    // The old values are taken before any edit so reject can restore them; the old caption is also
    // the dictionary key in accept.
    FOldCaption = Caption(Component);
    FOldHint = Hint(Component);
    FOldHintShown = HintShown(Component);
    // FOldBounds stays invalid for components that are not widgets, and reject checks for that.
    if (const auto *widget = qobject_cast<QWidget *>(Component))
        FOldBounds = widget->geometry();

    auto *layout = new QVBoxLayout(this);
    const QWidget *owner = OwnerForm(Component);
    FTitle =
        new QLabel(QLatin1Char('"') + FOldCaption.trimmed() + QStringLiteral("\" (Name: ") + Component->objectName() +
                       QStringLiteral(") on form \"") + (owner ? ClassName(owner) : QString()) + QLatin1Char('"'),
                   this);
    FTitle->setObjectName(QStringLiteral("lblTitle"));
    layout->addWidget(FTitle);

    auto *fields = new QFormLayout;
    FCaption = new QLineEdit(FOldCaption, this);
    FCaption->setObjectName(QStringLiteral("edCaption"));
    FCaption->setEnabled(HasCaption(Component));
    fields->addRow(QStringLiteral("Caption property"), FCaption);
    // textEdited fires only on user edits, not on the initial text, so opening the dialog leaves
    // the component as it was.
    connect(FCaption, &QLineEdit::textEdited, this, [this](const QString &Text) { SetCaption(FComponent, Text); });

    FHint = new QLineEdit(FOldHint, this);
    FHint->setObjectName(QStringLiteral("edHint"));
    FHintActive = new QCheckBox(QStringLiteral("hint active"), this);
    FHintActive->setObjectName(QStringLiteral("cbHintActive"));
    FHintActive->setChecked(FOldHintShown);
    auto *hintRow = new QHBoxLayout;
    hintRow->addWidget(FHint);
    hintRow->addWidget(FHintActive);
    fields->addRow(QStringLiteral("Hint:"), hintRow);

    FTextHint = new QLineEdit(TextHint(Component), this);
    FTextHint->setObjectName(QStringLiteral("edTextHint"));
    FTextHint->setEnabled(HasTextHint(Component));
    fields->addRow(QStringLiteral("TextHint property"), FTextHint);

    FNotesShown = Notes(Component);
    // CRLF is replaced before LF so a Windows break becomes one blank. The shown text is kept so
    // accept can tell whether it was edited.
    FNotesShown.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    FNotes = new QLineEdit(FNotesShown, this);
    FNotes->setObjectName(QStringLiteral("edNotes"));
    FNotes->setEnabled(HasNotes(Component));
    fields->addRow(QStringLiteral("Notes property"), FNotes);

    FWidth = new QSpinBox(this);
    FWidth->setObjectName(QStringLiteral("seWidth"));
    FWidth->setRange(0, 10000);
    // The value is set before the connect, so filling in the current width does not call SetWidth.
    FWidth->setValue(Width(Component));
    const auto *widget = qobject_cast<QWidget *>(Component);
    // Width can be edited for any widget with a parent widget that is not a tab sheet; layouts are
    // not checked here.
    FWidth->setEnabled(widget && widget->parentWidget() && !IsTabSheet(Component));
    fields->addRow(QStringLiteral("Control width:"), FWidth);
    connect(FWidth, qOverload<int>(&QSpinBox::valueChanged), this, [this](int Value) { SetWidth(FComponent, Value); });
    layout->addLayout(fields);

    FDictionary = new QCheckBox(QStringLiteral("Write to a base dictionary"), this);
    FDictionary->setObjectName(QStringLiteral("cbDictionary"));
    // The box can be ticked only when the prior language is NativeLanguage.
    FDictionary->setEnabled(Language.PriorLanguage() == NativeLanguage);
    layout->addWidget(FDictionary);
    FOmit = new QCheckBox(QStringLiteral("Omit this component next time I click it"), this);
    FOmit->setObjectName(QStringLiteral("cbOmit"));
    layout->addWidget(FOmit);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("CANCEL"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool TFIniLangEditForm::Omit() const
{
    return FOmit->isChecked();
}

bool TFIniLangEditForm::WriteToDictionary() const
{
    // A box that is ticked but disabled still writes nothing.
    return FDictionary->isEnabled() && FDictionary->isChecked();
}

void TFIniLangEditForm::accept()
{
    // Caption and text hint are written only where the component has them; hint and hint state are
    // always written.
    if (HasCaption(FComponent))
        SetCaption(FComponent, FCaption->text());
    SetHint(FComponent, FHint->text());
    SetHintShown(FComponent, FHintActive->isChecked());
    if (HasTextHint(FComponent))
        SetTextHint(FComponent, FTextHint->text());
    // The notes line shows line breaks as blanks: only an edited line replaces the notes.
    if (HasNotes(FComponent) && FNotes->text() != FNotesShown)
        SetNotes(FComponent, FNotes->text());
    if (Omit())
        SetTag(FComponent, TAppLanguage::CommonExceptEditTag);
    if (WriteToDictionary())
        FLanguage.WriteDictionary(DictionaryClass(FComponent), FOldCaption, FCaption->text());
    QDialog::accept();
}

void TFIniLangEditForm::reject()
{
    // Only caption, hint, hint state and widget geometry need restoring, because text hint and
    // notes change only in accept.
    SetCaption(FComponent, FOldCaption);
    SetHint(FComponent, FOldHint);
    SetHintShown(FComponent, FOldHintShown);
    if (auto *widget = qobject_cast<QWidget *>(FComponent); widget && FOldBounds.isValid())
        widget->setGeometry(FOldBounds);
    QDialog::reject();
}
