#pragma once

#include "notes/ReviewNote.h"
#include "common/Timecode.h"

#include <QByteArray>

namespace ReviewExport {

// Notes as captions over the picture, in time order: each from its time until the next later note or 4 s
// on, whichever comes first, and at least one frame at `rate` long. Notes at one time show together until
// the next later one. Blank lines inside a note are left out, since they would end the caption.

// SubRip: numbered cues, "HH:MM:SS,mmm --> HH:MM:SS,mmm", CRLF line ends, the text as written.
QByteArray noteCaptionsSrt(const ReviewNotes &notes, EditRate rate);
// WebVTT: "WEBVTT" header, "HH:MM:SS.mmm --> HH:MM:SS.mmm", LF line ends, "&", "<" and ">" escaped.
QByteArray noteCaptionsVtt(const ReviewNotes &notes, EditRate rate);

} // namespace ReviewExport
