// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The forms that take part in translation, in creation order: their names (as the form list
// has always held them) and the live windows the language switch retranslates.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

class TFormList : public QObject
{
    Q_OBJECT
public:
    // The program's one list.
    static TFormList &Instance();

    // Appends the name and fires OnNewFormAdded.
    void Add(const QString &FormName);
    int Count() const { return FNames.size(); }

    // Live forms, oldest first; destroyed ones drop out by themselves.
    void AddForm(QWidget *Form);
    QList<QWidget *> Forms() const;

signals:
    void OnNewFormAdded(QObject *Sender, const QString &Title);

private:
    QStringList FNames;
    QList<QPointer<QWidget>> FForms;
};
