#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class Dialogs;
class StatusLine;

// Where exports go: a save panel proposing a name, then a write that never replaces a file.
class ExportWriter final : public QObject {
    Q_OBJECT

public:
    ExportWriter(Dialogs &dialogs, StatusLine &status, QObject *parent = nullptr);

    // A save panel proposing baseName.extension; `chosen` runs only when a path is confirmed and this lives.
    void chooseDestination(const QString &baseName, const QString &extension,
                           std::function<void(const QString &destination)> chosen);
    // Writes through a scratch directory beside `destination` and never replaces a file; reports on the status line.
    void write(const QByteArray &bytes, const QString &destination, const QString &successMessage);

private:
    Dialogs &dialogs;
    StatusLine &status;
};
