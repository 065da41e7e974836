// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window side of the translation engine: it asks the translator through the dialog
// provider, retranslates and writes the open forms, and in translation mode takes the mouse
// clicks of the forms' components to open the component editor instead.
#include "frame/language.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

class TLanguageWindows : public QObject, public TLanguageHost
{
    Q_OBJECT
public:
    // Becomes Language's host and Instance() until destroyed.
    explicit TLanguageWindows(TAppLanguage &Language);
    ~TLanguageWindows() override;
    static TLanguageWindows *Instance();

    void ShowDefaultError(const QString &Default) override;
    bool AskText(const QString &Caption, const QString &Prompt, QString &Text, const QString &Separator) override;
    bool AskYesNo(const QString &Text, bool Warning) override;
    void ShowInformation(const QString &Text) override;
    void TranslateAllForms() override;
    void WriteAllForms() override;
    void RedirectAllForms() override;
    void RestoreAllForms() override;

    // Takes the clicks of Form's components (except list and combo boxes and tags 777/888).
    void RedirectForm(QWidget *Form);
    void RestoreForm(QWidget *Form);
    void Restore(QObject *Component);
    bool IsRedirected(const QObject *Component) const;

    // What a click on a redirected component does: the component editor, and after OK the
    // omit and dictionary choices.
    void EditComponent(QObject *Component);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void redirect(QObject *Component);

    TAppLanguage &FLanguage;
    // The method list: components whose clicks are taken (and the tab bars of tab widgets).
    QList<QPointer<QObject>> FRedirected;
    bool FEditorOpen = false;
};
