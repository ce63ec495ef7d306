#pragma once

#include "notes/ReviewNote.h"
#include "common/Timecode.h"

#include <QByteArray>

namespace ReviewExport {

// The notes as a spreadsheet table (RFC 4180): UTF-8 with a byte-order mark, CRLF line ends, the header
// "Time,Seconds,Timecode,Note", then one row per note in time order: the notes table's time form, seconds
// with milliseconds, timecode at `rate` from 00:00:00:00, and the text quoted with its line breaks kept.
QByteArray notesCsv(const ReviewNotes &notes, EditRate rate);

} // namespace ReviewExport
