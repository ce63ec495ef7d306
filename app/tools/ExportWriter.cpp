/*
 * Lets the reviewer choose an export destination in a save panel and writes bytes there without
 * replacing a file. chooseDestination builds the request from the base name and extension, opens
 * in the remembered folder or the media's, and stores the chosen folder in the settings before
 * handing the path on. write stages the bytes in a scratch directory beside the destination, moves
 * them into place, removes the scratch directory and sets one status message whether it succeeded
 * or not.
 */
#include "tools/ExportWriter.h"

#include "common/Dialogs.h"
#include "common/StatusLine.h"
#include "common/ViewerSettings.h"
#include "tools/JobMessages.h"
#include "tools/ScratchFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

// The settings key read by startFolder, written when a path is chosen and removed by
// forgetSaveFolder.
const QString saveFolderKey = QStringLiteral("exports/folder");

QString nameFilterFor(const QString &extension)
{
    static const QHash<QString, QString> known{
        {QStringLiteral("txt"), QStringLiteral("Text files (*.txt)")},
        {QStringLiteral("json"), QStringLiteral("JSON files (*.json)")},
        {QStringLiteral("srt"), QStringLiteral("SubRip captions (*.srt)")},
        {QStringLiteral("vtt"), QStringLiteral("WebVTT captions (*.vtt)")},
        {QStringLiteral("csv"), QStringLiteral("CSV files (*.csv)")},
        {QStringLiteral("edl"), QStringLiteral("Edit decision lists (*.edl)")},
        {QStringLiteral("fcpxml"), QStringLiteral("Final Cut Pro XML (*.fcpxml)")},
        {QStringLiteral("html"), QStringLiteral("Web pages (*.html)")},
        {QStringLiteral("pdf"), QStringLiteral("PDF documents (*.pdf)")},
        {QStringLiteral("mp4"), QStringLiteral("MPEG-4 movie (*.mp4)")},
        {QStringLiteral("wav"), QStringLiteral("WAV audio (*.wav)")},
    };
    // An unknown extension gets a bare pattern, so "mkv" becomes "*.mkv".
    return known.value(extension, QStringLiteral("*.") + extension);
}

} // namespace

ExportWriter::ExportWriter(Dialogs &dialogs, StatusLine &status, std::function<std::optional<QString>()> mediaFile,
                           QObject *parent)
    : QObject(parent), dialogs(dialogs), status(status), mediaFile(std::move(mediaFile))
{
}

void ExportWriter::forgetSaveFolder()
{
    viewerSettings()->remove(saveFolderKey);
}

QString ExportWriter::startFolder() const
{
    const QString saved = viewerSettings()->value(saveFolderKey).toString();
    // A remembered folder that no longer exists falls through to the media's folder.
    if (!saved.isEmpty() && QFileInfo(saved).isDir())
        return saved;
    const std::optional<QString> media = mediaFile ? mediaFile() : std::nullopt;
    // With no media callback or no media the folder is an empty string.
    return media ? QFileInfo(*media).absolutePath() : QString();
}

void ExportWriter::chooseDestination(const QString &baseName, const QString &extension,
                                     std::function<void(const QString &)> chosen)
{
    QWidget *window = dialogs.window();
    // Without a window no panel opens and `chosen` never runs.
    if (!window)
        return;
    SaveRequest request;
    request.proposedName = baseName + QLatin1Char('.') + extension;
    request.nameFilter = nameFilterFor(extension);
    request.defaultSuffix = extension;
    request.directory = startFolder();
    QPointer<ExportWriter> self(this);
    dialogs.provider.chooseSaveFile(window, request,
                             [self, chosen = std::move(chosen)](std::optional<QString> destination) {
                                 // A cancelled or empty answer leaves the remembered folder
                                 // unchanged.
                                 if (!self || !destination || destination->isEmpty())
                                     return;
                                 // Stored before `chosen` runs, so the folder is remembered even
                                 // when the write that follows fails.
                                 viewerSettings()->setValue(saveFolderKey, QFileInfo(*destination).absolutePath());
                                 chosen(*destination);
                             });
}

void ExportWriter::write(const QByteArray &bytes, const QString &destination, const QString &successMessage)
{
    bool done = false;
    try {
        // Staging beside the destination keeps the final move on one volume.
        const QString scratch = makeScratchDirectory(QFileInfo(destination).absolutePath());
        try {
            const QString staged = QDir(scratch).filePath(QStringLiteral("export"));
            QFile file(staged);
            // NewOnly fails if the staged name exists; a short write or failed flush leaves done
            // false.
            if (file.open(QIODevice::NewOnly | QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
                && file.flush()) {
                file.close();
                // If the move throws, done stays false and the inner catch lets the scratch
                // directory still be removed.
                moveWithoutReplacing(staged, destination);
                done = true;
            }
        } catch (...) {
        }
        // The outer catch covers a failure to make or remove the scratch directory; the status
        // below is set in every case.
        removeItemQuietly(scratch);
    } catch (...) {
    }
    // The underlying error is not shown: the reviewer's way out is another name.
    status.set(done ? successMessage : exportFailedMessage);
}
