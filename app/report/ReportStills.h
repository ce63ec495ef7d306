#pragma once

#include "common/Timecode.h"
#include "notes/ReviewNote.h"
#include "tools/RenderJob.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

// The widest still a report shows, in pixels; narrower pictures keep their size.
inline constexpr int stillWidth = 640;

// One JPEG still per note of a media file with a picture (do not call it for audio), on the job's background
// thread, from our own decoder: the frame on screen at the note's time, the one the reviewer saw when marking
// (at the media's frame rate `rate` when known), scaled down to at most stillWidth wide. A note past the end of
// the picture gets no still. Throws CancellationError once the job is cancelled (asked between stills), and
// ReviewError when the picture cannot be decoded.
QHash<QUuid, QByteArray> grabStills(const QString &media, std::optional<EditRate> rate, const ReviewNotes &notes,
                                    RenderJob &job);
