/*
 * Gives a widget one event filter that runs a bound action for an unmodified key. on reuses the
 * filter already attached to the widget, so repeated binds share one table. The filter is the
 * widget's child and is destroyed with it.
 */
#include "inspector/KeyActions.h"

#include <QKeyEvent>
#include <QWidget>

KeyActions::KeyActions(QWidget *widget) : QObject(widget)
{
    widget->installEventFilter(this);
}

KeyActions *KeyActions::on(QWidget *widget)
{
    if (auto *existing = widget->findChild<KeyActions *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new KeyActions(widget);
}

void KeyActions::bind(int key, std::function<void()> action)
{
    // Binding the same key again replaces the earlier action.
    actions.insert(key, std::move(action));
}

bool KeyActions::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Only the keypad flag is ignored, so keypad Enter still matches; any other modifier lets the
    // key pass on.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const auto found = actions.constFind(key->key());
    if (found == actions.constEnd())
        return false;
    // Accepting the override keeps a window-wide shortcut from taking the key; the press then comes here.
    key->accept();
    // The action runs on the press alone, so it fires once even though both events are claimed.
    if (type == QEvent::KeyPress)
        found.value()();
    return true;
}
