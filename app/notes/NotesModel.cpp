/*
 * Holds this window's notes list, draft, writability and file stamp for the open media, and
 * reports each change by signal. Replacing the list goes through setNotes, which emits
 * notesAboutToChange before and notesChanged and changed after. Draft and writability changes emit
 * only changed.
 */
#include "notes/NotesModel.h"

#include <QStandardPaths>
#include <algorithm>

NotesModel::NotesModel(QObject *parent) : QObject(parent)
{
    store.root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                 + QStringLiteral("/Ostrivan/Review Notes");
}

std::optional<ReviewNote> NotesModel::find(const QUuid &id) const
{
    const auto found = std::find_if(list.cbegin(), list.cend(), [&](const ReviewNote &n) { return n.id == id; });
    // Hands back a copy, so later list changes do not reach it.
    return found == list.cend() ? std::nullopt : std::optional(*found);
}

void NotesModel::reset(const std::optional<QString> &media)
{
    currentMedia = media;
    emit notesAboutToChange();
    list.clear();
    noteDraft.reset();
    notesWritable = true;
    notesStamp = {};
    emit notesChanged();
    emit changed();
}

void NotesModel::setNotes(ReviewNotes notes)
{
    emit notesAboutToChange();
    list = std::move(notes);
    emit notesChanged();
    emit changed();
}

void NotesModel::setNotes(ReviewNotes notes, const NotesFileStamp &stamp)
{
    // The stamp is set before setNotes emits, so slots on notesChanged already see the new stamp.
    notesStamp = stamp;
    setNotes(std::move(notes));
}

void NotesModel::setDraft(std::optional<NoteDraft> draft)
{
    noteDraft = std::move(draft);
    emit changed();
}

void NotesModel::setWritable(bool writable)
{
    notesWritable = writable;
    emit changed();
}

QString NotesModel::openCount() const
{
    // Notes not ticked off: three notes with one done give "2 open of 3".
    const auto open = std::count_if(list.cbegin(), list.cend(), [](const ReviewNote &n) { return !n.done; });
    return QStringLiteral("%1 open of %2").arg(open).arg(list.size());
}
