// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/baseform.h"

#include "frame/language.h"
#include "frame/ui/dialogs.h"
#include "frame/ui/formlist.h"
#include "frame/ui/formtranslator.h"
#include "frame/ui/languagewindows.h"

#include <QFont>

void FormCreated(QWidget *Form)
{
    // The form is registered with the form list twice, once as a widget and once by its
    // objectName.
    TFormList::Instance().AddForm(Form);
    TFormList::Instance().Add(Form->objectName());
    Form->setFont(QFont(QStringLiteral("Arial"), 8));
    // A ResourcesLoadedForLang of 0 is the value before any translation.
    Form->setProperty("ResourcesLoadedForLang", 0u);
    FormBeforeShow(Form);
}

void FormBeforeShow(QWidget *Form)
{
    TAppLanguage *language = TAppLanguage::Instance();
    // Without an application language, nothing is translated or redirected.
    if (!language)
        return;
    FormTranslator::TranslateIfNeeded(*language, Form);
    // In translation mode the form is also handed to the language windows.
    if (language->TranslationMode())
        if (TLanguageWindows *windows = TLanguageWindows::Instance())
            windows->RedirectForm(Form);
}

void FormWriteBack(QWidget *Form)
{
    TAppLanguage *language = TAppLanguage::Instance();
    // Outside translation mode there is nothing to write back.
    if (!language || !language->TranslationMode())
        return;
    FormTranslator::WriteFormResources(*language, Form);
    if (TLanguageWindows *windows = TLanguageWindows::Instance())
        windows->RestoreForm(Form);
}

TBaseForm::TBaseForm(QWidget *Parent) : QDialog(Parent)
{
}

TBaseForm::~TBaseForm()
{
    // Only a form that went through FinishCreate writes its texts back when it is destroyed.
    if (FCreated)
        FormWriteBack(this);
}

quint32 TBaseForm::ResourcesLoadedForLang() const
{
    return FormTranslator::ResourcesLoadedForLang(this);
}

int TBaseForm::GetFormsCount()
{
    return TFormList::Instance().Count();
}

void TBaseForm::FinishCreate()
{
    // The steps run once; later calls, such as those from each show, return at once.
    if (FCreated)
        return;
    FCreated = true;
    FormCreated(this);
}

void TBaseForm::showEvent(QShowEvent *Event)
{
    // During ShowModal these steps have just run, so the show event that the modal run causes does
    // not repeat them.
    if (!FInShowModal) {
        FinishCreate();
        FormBeforeShow(this);
        FormShow();
    }
    QDialog::showEvent(Event);
}

int TBaseForm::ShowModal()
{
    FinishCreate();
    FormBeforeShow(this);
    FormShow();
    // FInShowModal is set only around the modal run, which is what makes showEvent skip its steps.
    FInShowModal = true;
    const int result = Dialogs().ExecModal(*this);
    FInShowModal = false;
    // After the modal run, the texts are written back in translation mode.
    FormWriteBack(this);
    return result;
}
