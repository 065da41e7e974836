// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/quellixform.h"

#include "frame/language.h"
#include "frame/ui/dialogs.h"
#include "frame/ui/formlist.h"
#include "frame/ui/formtranslator.h"
#include "frame/ui/languagewindows.h"

#include <QFont>

// Registers the form in the form list both as a widget and by its object name. It sets
// ResourcesLoadedForLang to 0 and then translates the form through QlxFormBeforeShow.
void QlxFormCreated(QWidget *Form)
{
    TQlxFormList::Instance().AddForm(Form);
    TQlxFormList::Instance().Add(Form->objectName());
    Form->setFont(QFont(QStringLiteral("Arial"), 8));
    Form->setProperty("ResourcesLoadedForLang", 0u);
    QlxFormBeforeShow(Form);
}

// Without a language object nothing is translated. In translation mode, the form is also handed to
// the language windows.
void QlxFormBeforeShow(QWidget *Form)
{
    TAppLanguage *language = TAppLanguage::Instance();
    if (!language)
        return;
    FormTranslator::TranslateIfNeeded(*language, Form);
    if (language->TranslationMode())
        if (TLanguageWindows *windows = TLanguageWindows::Instance())
            windows->RedirectForm(Form);
}

// Writes the form's texts back only in translation mode, then gives the form back from the
// language windows.
void QlxFormWriteBack(QWidget *Form)
{
    TAppLanguage *language = TAppLanguage::Instance();
    if (!language || !language->TranslationMode())
        return;
    FormTranslator::WriteFormResources(*language, Form);
    if (TLanguageWindows *windows = TLanguageWindows::Instance())
        windows->RestoreForm(Form);
}

TQuellixForm::TQuellixForm(QWidget *Parent) : QDialog(Parent)
{
}

// A form that was never shown or finished was never registered, so there is nothing to write back.
TQuellixForm::~TQuellixForm()
{
    if (FCreated)
        QlxFormWriteBack(this);
}

quint32 TQuellixForm::ResourcesLoadedForLang() const
{
    return FormTranslator::ResourcesLoadedForLang(this);
}

int TQuellixForm::GetFormsCount()
{
    return TQlxFormList::Instance().Count();
}

void TQuellixForm::FinishCreate()
{
    // The FCreated flag makes this a one-time step, so the first show, whether plain or modal,
    // registers the form.
    if (FCreated)
        return;
    FCreated = true;
    QlxFormCreated(this);
}

void TQuellixForm::showEvent(QShowEvent *Event)
{
    // ShowModal has already done this setup, so the show that the modal run triggers skips it.
    if (!FInShowModal) {
        FinishCreate();
        QlxFormBeforeShow(this);
        FormShow();
    }
    QDialog::showEvent(Event);
}

int TQuellixForm::ShowModal()
{
    FinishCreate();
    QlxFormBeforeShow(this);
    FormShow();
    FInShowModal = true;
    // The modal run goes through the dialog provider, so a scripted provider can answer it. The
    // texts are written back only after the window has closed.
    const int result = Dialogs().ExecModal(*this);
    FInShowModal = false;
    QlxFormWriteBack(this);
    return result;
}
