// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/componenttexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include <QVariant>
#include <optional>

namespace ComponentTexts {

namespace {
// This dynamic property holds a hint hidden by SetHintShown(false); while it exists, the tooltip
// stays empty and Hint reads this property instead.
const char *const HiddenHint = "qlxHiddenHint";

// A tab page is a child of the QStackedWidget inside a QTabWidget. For such a page this returns
// the tab widget and puts the page's index into Index; for any other component it returns null.
QTabWidget *tabWidgetOf(const QObject *Component, int *Index = nullptr)
{
    const auto *page = qobject_cast<const QWidget *>(Component);
    if (!page || !page->parentWidget())
        return nullptr;
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    if (!tabs)
        return nullptr;
    const int index = tabs->indexOf(const_cast<QWidget *>(page));
    if (index < 0)
        return nullptr;
    if (Index)
        *Index = index;
    return tabs;
}

// A QMenu with a parent widget counts as a popup of that widget, not as a form of its own.
bool isPopupOfAWidget(const QWidget *Widget)
{
    return qobject_cast<const QMenu *>(Widget) && Widget->parentWidget();
}

bool isForm(const QObject *Component)
{
    const auto *widget = qobject_cast<const QWidget *>(Component);
    return widget && widget->isWindow() && !isPopupOfAWidget(widget);
}

// The designed texts of a component and the texts translation last applied, in one dynamic
// property: a lookup by name costs a walk over every property of the class, and a form is
// translated often.
const char *const TextsRecord = "qlxTexts";

// Designed holds the texts as the program set them. Applied, once set, holds the texts as they
// were right after the last translation, so that later changes by the program can be told apart
// from the translation's.
struct TTextsRecord
{
    TDesigned Designed;
    std::optional<TDesigned> Applied;
};

TDesigned currentTexts(const QObject *Component)
{
    return TDesigned{Caption(Component), TextHint(Component),  Hint(Component),
                     Notes(Component),   HintShown(Component), Width(Component)};
}

// A field the program changed since translation applied it becomes the designed one.
template <typename T> void follow(T &Designed, const T &Applied, const T &Current, bool &Changed)
{
    // For example, if translation left the caption "Cancel" (Applied) and the program now shows
    // "Stop" (Current), "Stop" becomes the designed caption.
    if (Applied != Current) {
        Designed = Current;
        Changed = true;
    }
}
} // namespace

int Tag(const QObject *Component)
{
    // The "tag" property is read as an int, which gives 0 when it was never set.
    return Component->property("tag").toInt();
}

void SetTag(QObject *Component, int Tag)
{
    Component->setProperty("tag", Tag);
}

QWidget *OwnerForm(const QObject *Component)
{
    // The walk goes up through the parents; objects that are not widgets, such as actions, are
    // skipped. The first widget that is not a popup menu decides, and its window is the owner.
    for (const QObject *o = Component; o; o = o->parent()) {
        const auto *widget = qobject_cast<const QWidget *>(o);
        if (!widget)
            continue;
        // A popup menu is a window of its own, but its items belong to the form it pops up in.
        if (isPopupOfAWidget(widget))
            continue;
        return widget->window();
    }
    return nullptr;
}

QList<QObject *> FormComponents(QWidget *Form)
{
    // The form comes first, then each named descendant that it owns. Unnamed objects, Qt's own
    // "qt_" children and components of nested windows are left out, while items of its popup menus
    // stay in.
    QList<QObject *> result{Form};
    const QList<QObject *> children = Form->findChildren<QObject *>();
    for (QObject *child : children) {
        const QString name = child->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        if (OwnerForm(child) != Form)
            continue;
        result.append(child);
    }
    return result;
}

QString ClassName(const QObject *Component)
{
    return QString::fromLatin1(Component->metaObject()->className());
}

QString Section(const QObject *Component)
{
    const QWidget *owner = isForm(Component) ? static_cast<const QWidget *>(Component) : OwnerForm(Component);
    // For example, a button "OkBtn" on a form of class TMyForm gives "TMyForm.OkBtn"; a form puts
    // its own class name before the dot.
    return (owner ? ClassName(owner) : QString()) + QLatin1Char('.') + Component->objectName();
}

QString DictionaryClass(const QObject *Component)
{
    // Push and tool buttons share one dictionary class; every other component uses its own class
    // name.
    if (Component->inherits("QPushButton") || Component->inherits("QToolButton"))
        return QStringLiteral("TCustomButton");
    return ClassName(Component);
}

bool HasCaption(const QObject *Component)
{
    return isForm(Component) || tabWidgetOf(Component) || qobject_cast<const QAbstractButton *>(Component) ||
           qobject_cast<const QLabel *>(Component) || qobject_cast<const QGroupBox *>(Component) ||
           qobject_cast<const QAction *>(Component) || qobject_cast<const QMenu *>(Component);
}

QString Caption(const QObject *Component)
{
    // A form's window title and a tab page's tab text are checked before the widget types, since a
    // form or a page can be any widget.
    if (isForm(Component))
        return static_cast<const QWidget *>(Component)->windowTitle();
    int index = 0;
    if (QTabWidget *tabs = tabWidgetOf(Component, &index))
        return tabs->tabText(index);
    if (const auto *menu = qobject_cast<const QMenu *>(Component))
        return menu->title();
    if (const auto *button = qobject_cast<const QAbstractButton *>(Component))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(Component))
        return label->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(Component))
        return box->title();
    if (const auto *action = qobject_cast<const QAction *>(Component))
        return action->text();
    return QString();
}

void SetCaption(QObject *Component, const QString &Caption)
{
    if (isForm(Component)) {
        static_cast<QWidget *>(Component)->setWindowTitle(Caption);
        return;
    }
    int index = 0;
    // The order of checks matches Caption, so Caption reads back what is set here; a component of
    // none of these types is left unchanged.
    if (QTabWidget *tabs = tabWidgetOf(Component, &index))
        tabs->setTabText(index, Caption);
    else if (auto *menu = qobject_cast<QMenu *>(Component))
        menu->setTitle(Caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(Component))
        button->setText(Caption);
    else if (auto *label = qobject_cast<QLabel *>(Component))
        label->setText(Caption);
    else if (auto *box = qobject_cast<QGroupBox *>(Component))
        box->setTitle(Caption);
    else if (auto *action = qobject_cast<QAction *>(Component))
        action->setText(Caption);
}

bool HasTextHint(const QObject *Component)
{
    return qobject_cast<const QLineEdit *>(Component) || qobject_cast<const QPlainTextEdit *>(Component) ||
           qobject_cast<const QTextEdit *>(Component);
}

QString TextHint(const QObject *Component)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(Component))
        return edit->placeholderText();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(Component))
        return memo->placeholderText();
    if (const auto *text = qobject_cast<const QTextEdit *>(Component))
        return text->placeholderText();
    return QString();
}

void SetTextHint(QObject *Component, const QString &Hint)
{
    if (auto *edit = qobject_cast<QLineEdit *>(Component))
        edit->setPlaceholderText(Hint);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(Component))
        memo->setPlaceholderText(Hint);
    else if (auto *text = qobject_cast<QTextEdit *>(Component))
        text->setPlaceholderText(Hint);
}

QString Hint(const QObject *Component)
{
    const QVariant hidden = Component->property(HiddenHint);
    // A hidden hint, when there is one, takes precedence over the tooltip.
    if (hidden.isValid())
        return hidden.toString();
    if (const auto *widget = qobject_cast<const QWidget *>(Component))
        return widget->toolTip();
    if (const auto *action = qobject_cast<const QAction *>(Component))
        return action->toolTip() == QString(action->text()).remove(QLatin1Char('&')) ? QString() : action->toolTip();
    return QString();
}

static void setToolTip(QObject *Component, const QString &Text)
{
    if (auto *widget = qobject_cast<QWidget *>(Component))
        widget->setToolTip(Text);
    else if (auto *action = qobject_cast<QAction *>(Component))
        action->setToolTip(Text);
}

void SetHint(QObject *Component, const QString &Hint)
{
    // While the hint is hidden, a new hint goes only into the property, so it stays invisible
    // until SetHintShown(true).
    if (Component->property(HiddenHint).isValid())
        Component->setProperty(HiddenHint, Hint);
    else
        setToolTip(Component, Hint);
}

bool HintShown(const QObject *Component)
{
    // A component whose hint was never hidden counts as shown.
    return !Component->property(HiddenHint).isValid();
}

void SetHintShown(QObject *Component, bool Shown)
{
    // Returning when nothing changes keeps the hidden copy from being overwritten by the empty
    // tooltip.
    if (Shown == HintShown(Component))
        return;
    // The hint is read before the state changes, so it moves between the tooltip and the property
    // unchanged.
    const QString hint = Hint(Component);
    if (Shown) {
        // An invalid QVariant removes the dynamic property, so HintShown becomes true again.
        Component->setProperty(HiddenHint, QVariant());
        setToolTip(Component, hint);
    } else {
        setToolTip(Component, QString());
        Component->setProperty(HiddenHint, hint);
    }
}

bool HasNotes(const QObject *Component)
{
    // A component has notes once a "Notes" property was set, even to an empty text.
    return Component->property("Notes").isValid();
}

QString Notes(const QObject *Component)
{
    return Component->property("Notes").toString();
}

void SetNotes(QObject *Component, const QString &Notes)
{
    Component->setProperty("Notes", Notes);
}

bool IsTabSheet(const QObject *Component)
{
    return tabWidgetOf(Component) != nullptr;
}

bool HasFreeWidth(const QObject *Component)
{
    const auto *widget = qobject_cast<const QWidget *>(Component);
    // Windows, tab pages and widgets without a parent have no free width.
    if (!widget || widget->isWindow() || IsTabSheet(Component) || !widget->parentWidget())
        return false;
    if (widget->parentWidget()->layout())
        return false; // the layout decides
    // A label that follows its text keeps its size.
    return !(qobject_cast<const QLabel *>(widget) && widget->property("AutoSize").toBool());
}

int Width(const QObject *Component)
{
    const auto *widget = qobject_cast<const QWidget *>(Component);
    return widget ? widget->width() : 0;
}

void SetWidth(QObject *Component, int Width)
{
    auto *widget = qobject_cast<QWidget *>(Component);
    // A width of zero or less, or the current width, changes nothing.
    if (!widget || Width <= 0 || Width == widget->width())
        return;
    int left = widget->x();
    // A right-aligned label keeps its right edge.
    if (const auto *label = qobject_cast<const QLabel *>(widget); label && (label->alignment() & Qt::AlignRight))
        left += widget->width() - Width;
    widget->setGeometry(left, widget->y(), Width, widget->height());
}

bool Click(QObject *Component)
{
    if (auto *button = qobject_cast<QAbstractButton *>(Component)) {
        button->click();
        return true;
    }
    if (auto *action = qobject_cast<QAction *>(Component)) {
        action->trigger();
        return true;
    }
    // Only buttons and actions can be clicked; for any other component the result is false.
    return false;
}

TDesigned Designed(QObject *Component)
{
    const QVariant stored = Component->property(TextsRecord);
    const TDesigned current = currentTexts(Component);
    // The first call records the texts as they are now as the designed texts, with nothing applied
    // yet.
    if (!stored.isValid()) {
        Component->setProperty(TextsRecord, QVariant::fromValue(TTextsRecord{current, std::nullopt}));
        return current;
    }
    TTextsRecord record = stored.value<TTextsRecord>();
    // Until MarkApplied has run, the recorded designed texts are returned as they are, even if the
    // component's texts changed since.
    if (!record.Applied)
        return record.Designed;
    TDesigned &d = record.Designed;
    const TDesigned &applied = *record.Applied;
    // Each field compares the applied value with the current one; only fields the program changed
    // after translation replace the designed value.
    bool changed = false;
    follow(d.Caption, applied.Caption, current.Caption, changed);
    follow(d.TextHint, applied.TextHint, current.TextHint, changed);
    follow(d.Hint, applied.Hint, current.Hint, changed);
    follow(d.Notes, applied.Notes, current.Notes, changed);
    follow(d.HintShown, applied.HintShown, current.HintShown, changed);
    follow(d.Width, applied.Width, current.Width, changed);
    if (changed) {
        // Until applied again, the texts shown are the designed ones.
        record.Applied = current;
        Component->setProperty(TextsRecord, QVariant::fromValue(record));
    }
    return d;
}

void MarkApplied(QObject *Component)
{
    const QVariant stored = Component->property(TextsRecord);
    // A component without a record first takes its current texts as the designed ones.
    TTextsRecord record = stored.isValid() ? stored.value<TTextsRecord>() : TTextsRecord{currentTexts(Component), {}};
    // The texts as they are now become the applied ones, so this call belongs right after the
    // translated texts are set; Designed then treats any later difference as a change by the
    // program.
    record.Applied = currentTexts(Component);
    Component->setProperty(TextsRecord, QVariant::fromValue(record));
}

} // namespace ComponentTexts
