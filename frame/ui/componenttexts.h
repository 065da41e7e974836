// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the translation engine reads and writes on a component: caption, hint, text hint,
// notes, width and tag, whatever Qt class holds them. A component is a named object below a
// form (objectName is the component name; Qt's own "qt_" children are not components).
#include <QList>
#include <QString>

class QObject;
class QWidget;

namespace ComponentTexts {

int Tag(const QObject *Component);
void SetTag(QObject *Component, int Tag);

// The form a component belongs to: its nearest top-level window; a popup menu and its items
// belong to the window of the widget the menu pops up from.
QWidget *OwnerForm(const QObject *Component);
// The form itself first, then its components in creation order.
QList<QObject *> FormComponents(QWidget *Form);
// "TFOptionen.btnOK"; for the form itself its class and its own name.
QString Section(const QObject *Component);
QString ClassName(const QObject *Component);
// Dictionary section of the component's class; every push or tool button shares one.
QString DictionaryClass(const QObject *Component);

bool HasCaption(const QObject *Component);
QString Caption(const QObject *Component);
void SetCaption(QObject *Component, const QString &Caption);

bool HasTextHint(const QObject *Component);
QString TextHint(const QObject *Component);
void SetTextHint(QObject *Component, const QString &Hint);

QString Hint(const QObject *Component);
void SetHint(QObject *Component, const QString &Hint);
bool HintShown(const QObject *Component);
void SetHintShown(QObject *Component, bool Shown);

// Glow buttons carry a "Notes" property.
bool HasNotes(const QObject *Component);
QString Notes(const QObject *Component);
void SetNotes(QObject *Component, const QString &Notes);

bool IsTabSheet(const QObject *Component);
// Width the engine may set: controls outside layouts that are neither forms nor tab sheets.
bool HasFreeWidth(const QObject *Component);
int Width(const QObject *Component);
void SetWidth(QObject *Component, int Width);

// Performs a button's or menu item's click; false for other components.
bool Click(QObject *Component);

// The texts the form was designed with, kept the first time a component is translated, so
// switching back to German restores them without a German resources file. A text the program
// set itself after the last translation becomes the new designed text.
struct TDesigned
{
    QString Caption;
    QString TextHint;
    QString Hint;
    QString Notes;
    bool HintShown = true;
    int Width = 0;
};
TDesigned Designed(QObject *Component);
// Records the component's current texts as the ones last applied by translation.
void MarkApplied(QObject *Component);

} // namespace ComponentTexts
