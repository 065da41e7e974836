// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/formlist.h"

#include <QWidget>

// The list is built on first use and lives until the program ends.
TFormList &TFormList::Instance()
{
    static TFormList list;
    return list;
}

void TFormList::Add(const QString &FormName)
{
    FNames.append(FormName);
    emit OnNewFormAdded(this, FormName);
}

void TFormList::AddForm(QWidget *Form)
{
    // Entries of destroyed forms are purged first. A form added twice keeps its first place.
    FForms.removeAll(nullptr);
    if (!FForms.contains(Form))
        FForms.append(Form);
}

QList<QWidget *> TFormList::Forms() const
{
    QList<QWidget *> forms;
    for (const QPointer<QWidget> &form : FForms)
        if (form)
            forms.append(form.data());
    return forms;
}
