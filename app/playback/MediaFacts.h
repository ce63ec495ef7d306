#pragma once

#include "common/SourceTimecode.h"
#include "common/Timecode.h"

#include <QString>
#include <optional>

// What the container says of a media file, read once when it is opened.
struct MediaFacts {
    qint64 durationMs = 0;              // 0 when the container does not say
    bool hasVideo = false;              // a picture stream, however short (a cover picture is none)
    std::optional<EditRate> frameRate;  // the picture's rate; none for sound or when the container has none
    SourceTimecode timecode;            // the file's own start timecode; 00:00:00:00 without one
    std::optional<QString> timecodeText; // that timecode as the file writes it, when it has one
};

// Nothing when FFmpeg's libraries cannot open the file as media.
std::optional<MediaFacts> readMediaFacts(const QString &path);
