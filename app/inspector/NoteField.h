#pragma once

#include <QPlainTextEdit>

// The note being written: one line to start with, growing to a few as the reviewer writes (Shift+Return starts
// a new line, long lines wrap), then scrolling. Return saves, as in a one-line field; Tab leaves.
class NoteField final : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit NoteField(QWidget *parent = nullptr);

    // The text with its line breaks as '\n'. Text set here and not changed since comes back exactly as it was
    // set (a note read from a file keeps its CR LF or no-break spaces when saved unchanged).
    QString text() const;
    void setText(const QString &text);

    static constexpr int maxShownLines = 4;

signals:
    void returnPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitHeight();
    QString setWith;
};
