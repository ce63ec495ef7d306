#include "report/ReportStills.h"

#include "report/StillCommands.h"
#include "tools/ProcessRunner.h"
#include "tools/ScratchDirectory.h"

#include <QDir>
#include <QFile>

QHash<QUuid, QByteArray> grabStills(const QString &ffmpeg, const QString &media, const ReviewNotes &notes,
                                    RenderJob &job, const ScratchFiles &files)
{
    const ScratchDirectory scratch(files, QDir::tempPath());
    const QString log = scratch.file(stillsLogName);
    QHash<qint64, QByteArray> byTime;
    QHash<QUuid, QByteArray> stills;
    for (const ReviewNote &note : notes) {
        if (!byTime.contains(note.time)) {
            const QString output = scratch.file(QStringLiteral("still-%1.jpg").arg(byTime.size()));
            runTool(ffmpeg, stillArguments(note.time, media, output), log, job);
            QFile file(output);
            // No file: the time lies past the last frame.
            byTime.insert(note.time, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        if (const QByteArray &still = byTime[note.time]; !still.isEmpty())
            stills.insert(note.id, still);
    }
    return stills;
}
