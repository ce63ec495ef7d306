#pragma once

#include "common/ReviewError.h"
#include "notes/NoteMessages.h"
#include "notes/ReviewNote.h"

// The one change each note action makes, applied to the notes file's current contents (which another window
// may have changed since this one read them). Pure.

// The longest note text, in code points. Far above any review note; past it the reviewer is told before saving.
inline constexpr qsizetype maxNoteLength = 100000;

// True when `text` holds more than maxNoteLength code points.
bool noteTooLong(const QString &text);

// `notes` with `note` appended (the caller sorts).
ReviewNotes withNoteAdded(ReviewNotes notes, const ReviewNote &note);
// `notes` with the first note of `id` given `text`; throws ReviewError(noteDeletedElsewhereMessage) when none has it.
ReviewNotes withNoteText(ReviewNotes notes, const QUuid &id, const QString &text);
// `notes` with the first note of `id` starting at `time` and ending at `end`; throws as withNoteText.
ReviewNotes withNoteSpan(ReviewNotes notes, const QUuid &id, qint64 time, std::optional<qint64> end);
// `notes` with the first note of `id` done or open; throws as withNoteText. Only the status changes, so a text
// saved at once in another window stays.
ReviewNotes withNoteDone(ReviewNotes notes, const QUuid &id, bool done);
// `notes` without any note of `id`; throws ReviewError(noteDeletedElsewhereMessage) when none has it.
ReviewNotes withoutNote(ReviewNotes notes, const QUuid &id);
