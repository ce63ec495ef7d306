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

// The notes of `id` in `notes`, in list order (more than one only in a file edited by hand).
ReviewNotes notesOf(const ReviewNotes &notes, const QUuid &id);
// `notes` with the notes of `id` taken from `from` to `to` (each as notesOf gave them; empty: not listed), for
// undoing and redoing a change. From none, `to` is added unless `id` is listed again; to none, the notes of
// `id` go; otherwise only the fields that differ between the first of `from` and of `to` are set on the first
// note of `id`, so a change another window made to the others stays. Throws as withNoteText when `from` is
// not empty and `id` is not listed.
ReviewNotes withNotesChanged(ReviewNotes notes, const QUuid &id, const ReviewNotes &from, const ReviewNotes &to);
