#include "shell/PlaybackKeyFilter.h"

#include "shell/PlaybackKeys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
FocusKind focusKind(const QWidget *w)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(w))
        return line->text().isEmpty() ? FocusKind::EmptyTextField : FocusKind::TextField;
    // Where notes are written every key typed is kept, even on an empty page.
    if (qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w))
        return FocusKind::TextArea;
    if (qobject_cast<const QAbstractSpinBox *>(w))
        return FocusKind::SpinBox;
    if (qobject_cast<const QAbstractItemView *>(w))
        return FocusKind::Table;
    if (qobject_cast<const QComboBox *>(w))
        return FocusKind::ComboBox;
    return FocusKind::Other;
}
} // namespace

PlaybackKeyFilter::PlaybackKeyFilter(QWidget *window, std::vector<Key> keys, QObject *parent)
    : QObject(parent), window(window), keys(std::move(keys))
{
}

bool PlaybackKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !window)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Only the key's first receiver in the main window: not dialogs or open menus, not its propagation to
    // parents after the focused widget ignored it.
    if (!widget || widget->window() != window)
        return false;
    if (QWidget *focused = QApplication::focusWidget(); focused && focused != widget)
        return false;
    auto *press = static_cast<QKeyEvent *>(event);
    if (focusKeepsKey(focusKind(widget), press->key(), press->modifiers(), press->text()))
        return false;
    const QKeySequence pressed(QKeyCombination(press->modifiers() & ~Qt::KeypadModifier, Qt::Key(press->key())));
    for (const Key &key : keys) {
        if (key.sequence != pressed || !key.action->isEnabled())
            continue;
        if (!press->isAutoRepeat() || key.repeats)
            key.action->trigger();
        return true;
    }
    return false;
}
