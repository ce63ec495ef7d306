#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class Dialogs;
class StatusLine;

// Where exports go: a save panel proposing a name, then a write that never replaces a file.
class ExportWriter final : public QObject {
    Q_OBJECT

public:
    // `mediaFile` answers the media under review, whose folder a save panel opens in until the reviewer has
    // saved somewhere.
    ExportWriter(Dialogs &dialogs, StatusLine &status, std::function<std::optional<QString>()> mediaFile,
                 QObject *parent = nullptr);

    // A save panel proposing baseName.extension, in the folder last saved to (kept in the settings) while it
    // exists, else the media's; `chosen` runs only when a path is confirmed and this lives.
    void chooseDestination(const QString &baseName, const QString &extension,
                           std::function<void(const QString &destination)> chosen);
    // Writes through a scratch directory beside `destination` and never replaces a file; reports on the status line.
    void write(const QByteArray &bytes, const QString &destination, const QString &successMessage);

    // Forgets the folder last saved to.
    static void forgetSaveFolder();

private:
    QString startFolder() const;

    Dialogs &dialogs;
    StatusLine &status;
    std::function<std::optional<QString>()> mediaFile;
};
