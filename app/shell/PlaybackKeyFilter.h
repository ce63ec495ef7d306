#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <vector>

class QAction;
class QWidget;

// Sends the Playback menu's keys to its items wherever the focus is in `window`, except keys the focused
// widget keeps (focusKeepsKey). Installed on the application, so the items' own shortcuts stay inactive
// (they only show the keys in the menu) and never fight a text field over Space.
class PlaybackKeyFilter : public QObject {
public:
    struct Key {
        QKeySequence sequence;
        QAction *action;
        bool repeats;
    };

    PlaybackKeyFilter(QWidget *window, std::vector<Key> keys, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> window;
    std::vector<Key> keys;
};
