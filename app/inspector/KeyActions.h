#pragma once

#include <QHash>
#include <QObject>
#include <functional>

class QWidget;

// Keys that act while one widget has the focus. It claims them before any window-wide shortcut, so Return in
// a table jumps there whatever else Return is bound to.
class KeyActions final : public QObject {
    Q_OBJECT
public:
    // The widget's key actions, made on first use and owned by the widget.
    static KeyActions *on(QWidget *widget);
    void bind(int key, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyActions(QWidget *widget);
    QHash<int, std::function<void()>> actions;
};
