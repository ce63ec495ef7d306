#pragma once

#include "notes/ReviewNote.h"
#include "tools/FileJob.h"
#include "tools/RenderJob.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// FFmpeg's error output while grabbing stills, in the grab's scratch directory.
inline const QString stillsLogName = QStringLiteral("report.log");

// One JPEG still per note of a media file with a picture (do not call it for audio), on the job's background
// thread, one FFmpeg run per distinct note time. The stills are made in a private scratch directory under the
// temporary directory, which is gone afterwards whatever the outcome. A note past the end of the picture gets
// no still. Throws what runTool throws: CancellationError once the job is cancelled, ReviewError when FFmpeg
// fails.
QHash<QUuid, QByteArray> grabStills(const QString &ffmpeg, const QString &media, const ReviewNotes &notes,
                                    RenderJob &job, const ScratchFiles &files);
