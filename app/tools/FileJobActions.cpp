/*
 * Starts and finishes the viewer's file jobs: the work renders through renderFile with scratch
 * files fetched on the main thread, and the finish either reports an export or plays the rendered
 * preview as the current media.
 */
#include "shell/Viewer.h"

#include "inspector/ReviewPanel.h"
#include "shell/MediaAlias.h"
#include "shell/Player.h"
#include "tools/ScratchFiles.h"

#include <QFileInfo>

ScratchFiles Viewer::scratchFiles() const
{
    return systemScratchFiles();
}

void Viewer::startFileJob(const QString &extension, const std::optional<QString> &destination, qint64 start,
                          const QString &status, FileRender render)
{
    // Everything the work needs is captured here, on the main thread.
    startJob(
        status,
        [extension, destination, render = std::move(render), files = scratchFiles()](RenderJob &running) {
            return renderFile(running, extension, destination, render, files);
        },
        [this, destination, start](const QString &output) { finishFileJob(output, destination, start); });
}

void Viewer::finishFileJob(const QString &output, const std::optional<QString> &destination, qint64 start)
{
    // An export leaves playback alone and only reports completion.
    if (destination) {
        inspector->setStatus(QStringLiteral("Export complete."));
        return;
    }
    // With no current URL the title is "Preview • " with nothing after it.
    const QString title = QStringLiteral("Preview • ") + (currentURL ? mediaDisplayName(*currentURL) : QString());
    // Only once the newer preview is loaded does the older one's directory go.
    replacePreview(PreviewShown{output, start}, [&] {
        // Without a player no media is started.
        if (player)
            startMedia(output, title, std::nullopt);
    });
    inspector->setStatus(QStringLiteral("Playing the rendered preview."));
}
