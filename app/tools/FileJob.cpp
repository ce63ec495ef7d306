#include "tools/FileJob.h"

#include "tools/JobErrors.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>

QString renderFile(RenderJob &job, const QString &extension, const std::optional<QString> &destination,
                   const FileRender &render, const ScratchFiles &files)
{
    // An export renders beside its destination so that the final move stays on one volume.
    const QString parent = destination ? QFileInfo(*destination).absolutePath() : QDir::tempPath();
    ScratchDirectory scratch(files, parent);
    const QString output = scratch.file(QStringLiteral("preview.") + extension);

    render(output, job);
    {
        std::lock_guard lock(job.lock);
        if (job.cancelled)
            throw CancellationError{};
    }
    if (!destination) {
        scratch.keep();
        return output;
    }
    files.moveWithoutReplacing(output, *destination);
    return *destination;
}
