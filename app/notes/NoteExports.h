#pragma once

#include "common/ReviewError.h"
#include "common/Timecode.h"
#include "notes/ReviewNote.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The note export formats.
namespace ReviewExport {

// How many frames at `rate` a note covers: one for a point note; a range runs from its first frame through the
// frame at its end, that last frame included. Every export that gives a length counts it this way.
qint64 framesCovered(const ReviewNote &note, EditRate rate);

// Where a range note's last frame ends at `rate`, in ms; without a rate (sound) the end as marked.
qint64 rangeEndMs(qint64 end, std::optional<EditRate> rate);

// Audacity label track: "start<TAB>end<TAB>label\n" per note, the label folded onto one line. A point note's
// end is its start; a range ends where its last frame at the media's own `rate` ends.
QByteArray audacityLabels(const ReviewNotes &notes, std::optional<EditRate> rate = std::nullopt);

struct Marker {
    qint64 pos = 0;
    QString comment;
    qint64 type = 0;
    qint64 duration = 0;
};

struct FrameRate {
    QString title;
    double rate;
};
// The rates the reviewer may pick, in menu order; "24" is the default (index 1).
const QList<FrameRate> &kdenliveFrameRates();
inline constexpr int defaultKdenliveRate = 1;

// Markers at `rate`; notes that round to one frame share a marker. Throws ReviewError past the 32-bit frame range.
QList<Marker> kdenliveMarkerList(const ReviewNotes &notes, double rate);
// The markers file: pretty-printed JSON array with sorted keys and "/" unescaped.
QByteArray kdenliveMarkers(const ReviewNotes &notes, double rate);

} // namespace ReviewExport
