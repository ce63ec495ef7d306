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

    try {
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
    } catch (const CancellationError &) {
        throw;
    } catch (...) {
        // A full disk is named as such, not as a fault of the media or the tool.
        if (failedForLackOfSpace(std::current_exception(), scratch.path()))
            throw ReviewError{notEnoughSpaceMessage};
        throw;
    }
}
