#pragma once

#include "notes/ReviewNote.h"
#include "common/Timecode.h"

#include <QByteArray>

namespace ReviewExport {

// Notes as captions over the picture, in time order: each from its time until the next later note or 4 s
// on, whichever comes first, and at least one frame at `rate` long; a range until its last frame at `rate`
// ends, overlapping what follows. Notes at one time show together until the next later one. Blank lines inside
// a note are left out, since they would end the caption.

// SubRip: numbered cues, "HH:MM:SS,mmm --> HH:MM:SS,mmm", CRLF line ends, the text as written. SubRip has no
// place for the author, and a name put into the text would read as part of the note, so it is left out.
QByteArray noteCaptionsSrt(const ReviewNotes &notes, EditRate rate);
// WebVTT: "WEBVTT" header, "HH:MM:SS.mmm --> HH:MM:SS.mmm", LF line ends, "&", "<" and ">" escaped; a note
// with an author starts with the voice span "<v author>", the name on one line without "&", "<" and ">".
QByteArray noteCaptionsVtt(const ReviewNotes &notes, EditRate rate);

} // namespace ReviewExport
