// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of the program's windows: Arial 8, a place in the form list, translation when
// created and before modal showing, and the translation-mode hooks. A derived window builds its
// widgets (each with its component name as objectName) and then calls FinishCreate(); a window
// that cannot derive from it (a QMainWindow) calls FormCreated/FormWriteBack itself.
#include <QDialog>

class TBaseForm : public QDialog
{
    Q_OBJECT
public:
    explicit TBaseForm(QWidget *Parent = nullptr);
    ~TBaseForm() override;

    // The language the texts were last translated for; 0 before the first translation.
    quint32 ResourcesLoadedForLang() const;
    // Translates when needed, shows modally, and in translation mode writes the texts after.
    int ShowModal();
    static int GetFormsCount();

protected:
    // Registers and translates the form once its widgets exist; showing calls it when missed.
    void FinishCreate();
    // Runs on every showing, after translation (and before the provider shows a modal form).
    virtual void FormShow() {}
    void showEvent(QShowEvent *Event) override;

private:
    bool FCreated = false;
    bool FInShowModal = false;
};

// The form base's steps for any top-level window.
void FormCreated(QWidget *Form);
void FormBeforeShow(QWidget *Form);
// In translation mode: writes the texts and gives the components their clicks back.
void FormWriteBack(QWidget *Form);
