// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/languagewindows.h"

#include "frame/ui/componenttexts.h"
#include "frame/ui/dialogs.h"
#include "frame/ui/formlist.h"
#include "frame/ui/formtranslator.h"
#include "frame/ui/inilangeditform.h"

#include <QComboBox>
#include <QEvent>
#include <QListView>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace {
// Holds one pointer only: the most recently constructed TLanguageWindows. It is cleared only by
// the destructor of the object it points to.
TLanguageWindows *instance = nullptr;
}

TLanguageWindows::TLanguageWindows(TAppLanguage &Language) : FLanguage(Language)
{
    instance = this;
    FLanguage.SetHost(this);
}

TLanguageWindows::~TLanguageWindows()
{
    // The event filters are removed from every still-living component before the language loses
    // its host.
    RestoreAllForms();
    // The host is cleared only if it is still this object, so a host registered later stays in
    // place.
    if (FLanguage.Host() == this)
        FLanguage.SetHost(nullptr);
    if (instance == this)
        instance = nullptr;
}

TLanguageWindows *TLanguageWindows::Instance()
{
    return instance;
}

void TLanguageWindows::ShowDefaultError(const QString &Default)
{
    ShowMessageDlg(Default, mtError, mbOK);
}

bool TLanguageWindows::AskText(const QString &Caption, const QString &Prompt, QString &Text, const QString &Separator)
{
    return ShowMemoInputQuery(Caption, Prompt, Text, Separator);
}

bool TLanguageWindows::AskYesNo(const QString &Text, bool Warning)
{
    return ShowMessageDlg(Text, Warning ? mtWarning : mtInformation, mbYesNo) == mrYes;
}

void TLanguageWindows::ShowInformation(const QString &Text)
{
    ShowMessageDlg(Text, mtInformation, mbOK);
}

void TLanguageWindows::TranslateAllForms()
{
    // Each registered form gets its texts for the current language and is stamped with that
    // language in the ResourcesLoadedForLang property.
    for (QWidget *form : TFormList::Instance().Forms()) {
        FormTranslator::LoadFormResources(FLanguage, form);
        form->setProperty("ResourcesLoadedForLang", FLanguage.Language());
    }
}

void TLanguageWindows::WriteAllForms()
{
    for (QWidget *form : TFormList::Instance().Forms())
        FormTranslator::WriteFormResources(FLanguage, form);
}

void TLanguageWindows::RedirectAllForms()
{
    for (QWidget *form : TFormList::Instance().Forms())
        RedirectForm(form);
}

void TLanguageWindows::RestoreAllForms()
{
    // Entries whose component has been destroyed are null QPointers and are skipped.
    for (const QPointer<QObject> &component : FRedirected)
        if (component)
            component->removeEventFilter(this);
    FRedirected.clear();
}

void TLanguageWindows::redirect(QObject *Component)
{
    // Duplicates are ignored, so no component is added to FRedirected twice.
    if (IsRedirected(Component))
        return;
    Component->installEventFilter(this);
    FRedirected.append(Component);
}

void TLanguageWindows::RedirectForm(QWidget *Form)
{
    using namespace ComponentTexts;
    for (QObject *component : FormComponents(Form)) {
        // The form itself and any non-widget objects are skipped, as are list views, combo boxes
        // and the two exception tags.
        if (component == Form || !component->isWidgetType())
            continue;
        if (qobject_cast<QListView *>(component) || qobject_cast<QComboBox *>(component))
            continue;
        const int tag = Tag(component);
        if (tag == TAppLanguage::CommonExceptEditTag || tag == TAppLanguage::CommonExceptTranslationTag)
            continue;
        redirect(component);
        // A click on a tab edits the active page.
        if (auto *tabs = qobject_cast<QTabWidget *>(component))
            redirect(tabs->tabBar());
    }
}

void TLanguageWindows::RestoreForm(QWidget *Form)
{
    // The loop runs backwards so that removeAt does not shift the entries still to be visited. It
    // also drops the null entries of destroyed components.
    for (int i = FRedirected.size() - 1; i >= 0; --i) {
        QObject *component = FRedirected.at(i);
        if (!component) {
            FRedirected.removeAt(i);
        } else if (ComponentTexts::OwnerForm(component) == Form) {
            component->removeEventFilter(this);
            FRedirected.removeAt(i);
        }
    }
}

void TLanguageWindows::Restore(QObject *Component)
{
    Component->removeEventFilter(this);
    FRedirected.removeAll(Component);
}

bool TLanguageWindows::IsRedirected(const QObject *Component) const
{
    for (const QPointer<QObject> &component : FRedirected)
        if (component == Component)
            return true;
    return false;
}

bool TLanguageWindows::eventFilter(QObject *Watched, QEvent *Event)
{
    const QEvent::Type type = Event->type();
    // Outside translation mode, and for all other event types, the event goes on unchanged.
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) || !FLanguage.TranslationMode())
        return QObject::eventFilter(Watched, Event);
    QObject *target = Watched;
    // A click on a tab bar is turned into a click on the current page of its tab widget, or on the
    // tab widget itself when it has no page.
    if (auto *bar = qobject_cast<QTabBar *>(Watched))
        if (auto *tabs = qobject_cast<QTabWidget *>(bar->parentWidget()))
            target = tabs->currentWidget() ? static_cast<QObject *>(tabs->currentWidget()) : tabs;
    if (auto *tabs = qobject_cast<QTabWidget *>(Watched); tabs && tabs->currentWidget())
        target = tabs->currentWidget();
    const int tag = ComponentTexts::Tag(target);
    // Only a single press opens the editor, and not while one is already running inside exec().
    // Double clicks and presses on excepted tags are still swallowed by the return below, so the
    // component never reacts to them in translation mode.
    if (type == QEvent::MouseButtonPress && !FEditorOpen && tag != TAppLanguage::CommonExceptEditTag &&
        tag != TAppLanguage::CommonExceptTranslationTag)
        EditComponent(target);
    return true;
}

void TLanguageWindows::EditComponent(QObject *Component)
{
    // This guarded pointer becomes null if the component is destroyed while the modal editor runs;
    // nothing is applied in that case.
    QPointer<QObject> component(Component);
    TFIniLangEditForm editor(Component, FLanguage);
    FEditorOpen = true;
    const int result = editor.exec();
    FEditorOpen = false;
    if (result != QDialog::Accepted || !component)
        return;
    FLanguage.SetChanged(true);
    ComponentTexts::MarkApplied(Component);
    if (editor.WriteToDictionary()) {
        FormTranslator::WriteComponentResources(FLanguage, Component);
        // After the dictionary has been written, the owner form is reloaded so it shows the
        // dictionary texts.
        FormTranslator::LoadFormResources(FLanguage, ComponentTexts::OwnerForm(Component));
    }
    if (editor.Omit()) {
        // Restore comes before Click, so the component leaves the method list before its click is
        // replayed.
        Restore(Component);
        ComponentTexts::Click(Component);
    }
}
