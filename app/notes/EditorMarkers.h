#pragma once

#include "common/ReviewError.h"
#include "notes/ReviewNote.h"
#include "common/SourceTimecode.h"
#include "common/Timecode.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace ReviewExport {

inline constexpr Timecode defaultTimelineStart{1, 0, 0, 0};

// A marker name as DaVinci Resolve can take it on one line: white space runs (line breaks included) become one
// space, "|" becomes "¦" and other control characters U+FFFD, so nothing the reviewer wrote disappears.
QString resolveMarkerName(const QString &text);

// A CMX 3600 EDL of DaVinci Resolve markers: "TITLE:" and "FCM: NON-DROP FRAME", then per marker one event of
// one frame, recorded at timeline start + the note's frame, followed by " |C:ResolveColorBlue |M:<name> |D:<n>":
// n frames, 1 for a point note, the frames a range covers (framesCovered) for a range; green instead of blue
// when every note on the marker is done.
// The source columns carry the file's own timecode `source` (counted at `rate`) + the frame, or repeat the
// record columns when it has none. A drop-frame source makes the list "FCM: DROP FRAME", both sides counted
// drop-frame with ';' before the frames. Notes starting on one frame share a marker, their texts joined by
// " / ", as long as the longest. Event numbers have the format's three digits and start again at 001 after 999.
// CRLF line ends, UTF-8. Throws ReviewError when `start` is not a timecode at `rate` or a marker would reach
// 24:00:00:00.
QByteArray resolveMarkersEdl(const ReviewNotes &notes, EditRate rate, const QString &title,
                             const Timecode &start = defaultTimelineStart,
                             const std::optional<SourceTimecode> &source = {});

// What the Final Cut Pro document says about the media.
struct FcpxmlMedia {
    QString path;       // absolute
    qint64 duration = 0; // ms; 0 or below when unknown
    int width = 0;      // 0 when unknown (audio, or not yet known): 1920 × 1080 is written
    int height = 0;
    bool hasVideo = true;
    bool hasAudio = true;
};

// An FCPXML 1.10 document: the media as one asset and one asset clip in a project of its own, a marker per
// note at its frame's exact rational time (frames × 1001/24000s at 23.976), as long as the frames it covers
// (framesCovered), "completed" 1 when done (a ticked to-do), its author as the marker's "note". The asset and the
// clip start at the file's own timecode `source` (counted at `rate`; "DF" when drop-frame), and markers count
// from there, as they lie in the clip's source time.
QByteArray finalCutMarkers(const ReviewNotes &notes, EditRate rate, const FcpxmlMedia &media,
                           const std::optional<SourceTimecode> &source = {});

} // namespace ReviewExport
