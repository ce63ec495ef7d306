#pragma once

#include "common/ReviewError.h"
#include "notes/ReviewNote.h"

#include <QByteArray>

// The notes file: one compact JSON array of {"id","time","text"} objects, each followed, only when the note has
// it, by "end" (integer ms), "done" (true) and "author" (a string): a note without them keeps the bytes older
// releases wrote, and those releases ignore the new keys.
inline constexpr int maxAuthorLength = 200;

QByteArray encodeNotes(const ReviewNotes &notes);

// Strict reading: an array of objects with all three keys (others ignored, any order), "id" a UUID in the
// 8-4-4-4-12 form in either case, "time" an integer that fits 64 bits, "text" a string; when present, "end" an
// integer not before "time", "done" a boolean, "author" a string of at most maxAuthorLength characters.
// Throws ReviewError with a description on any other content.
ReviewNotes decodeNotes(const QByteArray &bytes);
