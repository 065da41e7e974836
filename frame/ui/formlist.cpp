// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/formlist.h"

#include <QWidget>

TQlxFormList &TQlxFormList::Instance()
{
    static TQlxFormList list;
    return list;
}

void TQlxFormList::Add(const QString &FormName)
{
    FNames.append(FormName);
    emit OnNewFormAdded(this, FormName);
}

void TQlxFormList::AddForm(QWidget *Form)
{
    FForms.removeAll(nullptr);
    if (!FForms.contains(Form))
        FForms.append(Form);
}

QList<QWidget *> TQlxFormList::Forms() const
{
    QList<QWidget *> forms;
    for (const QPointer<QWidget> &form : FForms)
        if (form)
            forms.append(form.data());
    return forms;
}
