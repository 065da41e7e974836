// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Translating a form and its components by form class and component name, and writing their
// texts back in translation mode. The texts live in the resources file of the current language
// (sections "TFOptionen.btnOK"); captions without an entry there come from the dictionary.
#include <QtGlobal>

class QObject;
class QWidget;
class TAppLanguage;

namespace FormTranslator {

// Translates Form unless it carries tag 777; components with tag 777 are left alone.
void LoadFormResources(TAppLanguage &Language, QWidget *Form);
// Translates Form when the language changed since it was last translated or translation mode
// is on, and remembers the language ("ResourcesLoadedForLang").
void TranslateIfNeeded(TAppLanguage &Language, QWidget *Form);
quint32 ResourcesLoadedForLang(const QWidget *Form);

// Writes the texts of Form (translation mode only) and flushes the resources file.
void WriteFormResources(TAppLanguage &Language, QWidget *Form);
// Writes one component's section and flushes.
void WriteComponentResources(TAppLanguage &Language, QObject *Component);

} // namespace FormTranslator
