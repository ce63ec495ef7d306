#pragma once

#include "notes/ReviewNote.h"
#include "common/SourceTimecode.h"

#include <QByteArray>
#include <optional>

namespace ReviewExport {

// The notes as a spreadsheet table (RFC 4180): UTF-8 with a byte-order mark, CRLF line ends, the header
// "Time,Seconds,Timecode,Note,End,End Timecode,Duration,Status,Author", then one row per note in time order:
// the notes table's time form, seconds with milliseconds, timecode at `rate` from the file's own start timecode
// `source` (counted at `rate`; from 00:00:00:00 without one, ';' before the frames drop-frame), and the text
// quoted with its line breaks kept. A range adds its end in the table's form, its last frame's timecode and its
// length in seconds through that last frame at `rate`; a point note leaves those three empty. Then "open" or
// "done", and the author quoted (empty when not known).
QByteArray notesCsv(const ReviewNotes &notes, EditRate rate, const std::optional<SourceTimecode> &source = {});

} // namespace ReviewExport
