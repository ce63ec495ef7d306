/*
 * Each note edit is a pure function on a copy of the notes list: the list comes in by value, one
 * note is found by id and changed, and the copy is returned. noteOf is the shared lookup; it
 * throws ReviewError with noteDeletedElsewhereMessage when the id is gone, so every edit except
 * adding fails the same way. withNotesChanged builds undo and redo from these pieces, choosing
 * add, remove or a field-by-field merge by which side is empty.
 */
#include "notes/NoteChanges.h"

#include <algorithm>
#include <iterator>

bool noteTooLong(const QString &text)
{
    if (text.size() <= maxNoteLength)
        return false; // fewer UTF-16 units than the limit: fewer code points too
    // Each surrogate pair holds one low surrogate, so subtracting their count turns UTF-16 units
    // into code points; for example, 100001 units holding 2 pairs are 99999 code points, within
    // the limit.
    const auto pairs = std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); });
    return text.size() - pairs > maxNoteLength;
}

ReviewNotes withNoteAdded(ReviewNotes notes, const ReviewNote &note)
{
    notes.append(note);
    return notes;
}

namespace {
ReviewNote &noteOf(ReviewNotes &notes, const QUuid &id)
{
    const auto it = std::find_if(notes.begin(), notes.end(), [&](const ReviewNote &n) { return n.id == id; });
    if (it == notes.end())
        throw ReviewError{noteDeletedElsewhereMessage};
    return *it;
}
} // namespace

ReviewNotes withNoteText(ReviewNotes notes, const QUuid &id, const QString &text)
{
    noteOf(notes, id).text = text;
    return notes;
}

ReviewNotes withNoteSpan(ReviewNotes notes, const QUuid &id, qint64 time, std::optional<qint64> end)
{
    ReviewNote &note = noteOf(notes, id);
    note.time = time;
    note.end = end;
    return notes;
}

ReviewNotes withNoteDone(ReviewNotes notes, const QUuid &id, bool done)
{
    noteOf(notes, id).done = done;
    return notes;
}

ReviewNotes notesOf(const ReviewNotes &notes, const QUuid &id)
{
    ReviewNotes found;
    std::copy_if(notes.cbegin(), notes.cend(), std::back_inserter(found), [&](const ReviewNote &n) { return n.id == id; });
    return found;
}

ReviewNotes withNotesChanged(ReviewNotes notes, const QUuid &id, const ReviewNotes &from, const ReviewNotes &to)
{
    if (from.isEmpty()) {
        // Undoing a delete or redoing an add puts `to` back only when no note of `id` has appeared
        // meanwhile, so replaying it never lists the id twice.
        if (notesOf(notes, id).isEmpty())
            notes.append(to);
        return notes;
    }
    if (to.isEmpty())
        return withoutNote(std::move(notes), id);
    ReviewNote &note = noteOf(notes, id);
    const ReviewNote &was = from.front();
    const ReviewNote &becomes = to.front();
    // Each field is compared between `from` and `to` rather than against the current note, so a
    // field another window changed stays unless this change touched it.
    if (was.text != becomes.text)
        note.text = becomes.text;
    if (was.time != becomes.time || was.end != becomes.end) {
        note.time = becomes.time;
        note.end = becomes.end;
    }
    if (was.done != becomes.done)
        note.done = becomes.done;
    if (was.author != becomes.author)
        note.author = becomes.author;
    return notes;
}

ReviewNotes withoutNote(ReviewNotes notes, const QUuid &id)
{
    if (notes.removeIf([&](const ReviewNote &n) { return n.id == id; }) == 0)
        throw ReviewError{noteDeletedElsewhereMessage};
    return notes;
}
