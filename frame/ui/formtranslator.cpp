// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/formtranslator.h"

#include "frame/inifile.h"
#include "frame/language.h"
#include "frame/ui/componenttexts.h"

#include <QVariant>
#include <QWidget>

using namespace ComponentTexts;

namespace FormTranslator {

namespace {
// These are the keys inside each component's section; loading and writing must use the same
// strings.
const QString KeyType = QStringLiteral("Type");
const QString KeyCaption = QStringLiteral("Caption");
const QString KeyTextHint = QStringLiteral("TextHint");
const QString KeyTooltip = QStringLiteral("Tooltip");
const QString KeyTooltipActive = QStringLiteral("Tooltip active");
const QString KeyWidth = QStringLiteral("Width");
const QString KeyNotes = QStringLiteral("Notes");

bool skipped(const QObject *Component)
{
    // Tag 777 on a form or component keeps it out of both loading and writing.
    return Tag(Component) == TAppLanguage::CommonExceptTranslationTag;
}

void loadComponent(TAppLanguage &Language, TIniFile &Ini, QObject *Component)
{
    const QString section = Section(Component);
    // The designed texts are the defaults for every read, so a missing key brings back the
    // designed text instead of keeping the previous language's.
    const TDesigned designed = Designed(Component);

    if (HasNotes(Component))
        SetNotes(Component, Ini.ReadString(section, KeyNotes, designed.Notes));

    if (HasCaption(Component)) {
        const QString stored = Ini.ReadString(section, KeyCaption, designed.Caption);
        QString caption = stored;
        // A stored caption equal but for letter case is no translation: ask the dictionary.
        if (stored.compare(designed.Caption, Qt::CaseInsensitive) == 0) {
            caption = Language.DictionaryText(DictionaryClass(Component), designed.Caption);
            if (caption.isEmpty())
                caption = Language.DictionaryText(QStringLiteral("Stringtable"), designed.Caption);
            if (caption.isEmpty())
                caption = designed.Caption;
        }
        SetCaption(Component, caption);
    }

    if (HasTextHint(Component))
        SetTextHint(Component, Ini.ReadString(section, KeyTextHint, designed.TextHint));

    // Width and tooltip keys are applied only to widgets; other components take only notes,
    // caption and text hint.
    if (qobject_cast<QWidget *>(Component)) {
        if (HasFreeWidth(Component))
            SetWidth(Component, Ini.ReadInteger(section, KeyWidth, designed.Width));
        SetHint(Component, Ini.ReadString(section, KeyTooltip, designed.Hint));
        SetHintShown(Component, Ini.ReadBool(section, KeyTooltipActive, designed.HintShown));
    }
    // This runs last, so the texts just set count as the translation's own and not as texts the
    // program set.
    MarkApplied(Component);
}

void writeComponent(TIniFile &Ini, QObject *Component)
{
    const QString section = Section(Component);
    const bool control = qobject_cast<QWidget *>(Component) != nullptr;
    const bool anyText = !Caption(Component).isEmpty() || !Hint(Component).isEmpty() || !TextHint(Component).isEmpty();
    // A widget with any caption, hint or text hint gets a fresh section; erasing it first drops
    // keys left from an earlier write. Any other component gets only a non-empty caption, and its
    // other keys stay.
    if (control && anyText) {
        Ini.EraseSection(section);
        Ini.WriteString(section, KeyType, ClassName(Component));
        Ini.WriteString(section, KeyTooltip, Hint(Component));
        Ini.WriteBool(section, KeyTooltipActive, HintShown(Component));
        // Width is written for every such widget, though loading reads it back only when
        // HasFreeWidth holds.
        Ini.WriteInteger(section, KeyWidth, Width(Component));
        if (HasCaption(Component))
            Ini.WriteString(section, KeyCaption, Caption(Component));
        if (HasTextHint(Component))
            Ini.WriteString(section, KeyTextHint, TextHint(Component));
        if (HasNotes(Component))
            Ini.WriteString(section, KeyNotes, Notes(Component));
    } else if (HasCaption(Component) && !Caption(Component).isEmpty()) {
        Ini.WriteString(section, KeyCaption, Caption(Component));
    }
}
} // namespace

void LoadFormResources(TAppLanguage &Language, QWidget *Form)
{
    if (!Form || skipped(Form))
        return;
    TIniFile &ini = Language.ResourceIni();
    // The form comes first in this list, so its own caption is loaded with the rest; tag 777 is
    // checked for each component separately.
    for (QObject *component : FormComponents(Form)) {
        if (skipped(component))
            continue;
        loadComponent(Language, ini, component);
    }
}

quint32 ResourcesLoadedForLang(const QWidget *Form)
{
    // A form without the property reads as 0.
    return Form->property("ResourcesLoadedForLang").toUInt();
}

void TranslateIfNeeded(TAppLanguage &Language, QWidget *Form)
{
    // In translation mode the form reloads every time, so edited resources show at once. The
    // language is stored even when nothing was loaded.
    if (Language.Language() != ResourcesLoadedForLang(Form) || Language.TranslationMode())
        LoadFormResources(Language, Form);
    Form->setProperty("ResourcesLoadedForLang", Language.Language());
}

void WriteFormResources(TAppLanguage &Language, QWidget *Form)
{
    if (!Form || !Language.TranslationMode() || skipped(Form))
        return;
    // The header is written before any section, and the file is flushed once after all components.
    Language.WriteResourceHeader();
    TIniFile &ini = Language.ResourceIni();
    for (QObject *component : FormComponents(Form))
        if (!skipped(component))
            writeComponent(ini, component);
    ini.UpdateFile();
}

void WriteComponentResources(TAppLanguage &Language, QObject *Component)
{
    // Unlike WriteFormResources, this does not check translation mode.
    if (skipped(Component))
        return;
    TIniFile &ini = Language.ResourceIni();
    writeComponent(ini, Component);
    ini.UpdateFile();
}

} // namespace FormTranslator
