#pragma once

#include <QObject>
#include <QString>

// The status line's text: every outcome the reviewer reads ends here, and the inspector shows it.
class StatusLine final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    const QString &text() const { return current; }
    void set(const QString &text)
    {
        current = text;
        emit changed(current);
    }

signals:
    void changed(const QString &text);

private:
    QString current;
};
