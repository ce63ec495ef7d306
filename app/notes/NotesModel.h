#pragma once

#include "notes/ReviewNote.h"
#include "notes/ReviewStore.h"
#include "common/Timecode.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

// The note being written: its media time (its in point), its out point when it covers a range, and the id of
// the saved note being edited (none for a new note).
struct NoteDraft {
    qint64 time = 0;
    std::optional<QUuid> id;
    std::optional<qint64> end{};

    friend bool operator==(const NoteDraft &, const NoteDraft &) = default;
};

// The open media's notes as this window knows them: the list, the draft, whether they may be written, and the
// stamp of the notes file as last read or written here. The store behind them keeps them on disk.
class NotesModel final : public QObject {
    Q_OBJECT

public:
    explicit NotesModel(QObject *parent = nullptr);

    ReviewStore store; // root: <generic data>/Ostrivan/Review Notes

    // The media whose notes these are; none while no media is open.
    const std::optional<QString> &media() const { return currentMedia; }
    const ReviewNotes &notes() const { return list; }
    const std::optional<NoteDraft> &draft() const { return noteDraft; }
    bool writable() const { return notesWritable; }
    const NotesFileStamp &stamp() const { return notesStamp; }
    // The media's frame rate, for the length of a range (its last frame counts); none for audio.
    const std::optional<EditRate> &frameRate() const { return rate; }
    void setFrameRate(std::optional<EditRate> next) { rate = next; }
    // "N open of M".
    QString openCount() const;
    // The note with `id`, if listed.
    std::optional<ReviewNote> find(const QUuid &id) const;

    // Empties everything for `media` (none: no media open): no notes, no draft, writable.
    void reset(const std::optional<QString> &media);
    void setNotes(ReviewNotes notes);
    void setNotes(ReviewNotes notes, const NotesFileStamp &stamp);
    void setStamp(const NotesFileStamp &stamp) { notesStamp = stamp; }
    void setDraft(std::optional<NoteDraft> draft);
    void setWritable(bool writable);

signals:
    // The list is about to be replaced (a view keeps its selection by id across the change).
    void notesAboutToChange();
    void notesChanged();
    // Anything a control's state depends on: the media, the list, the draft or writability.
    void changed();

private:
    std::optional<QString> currentMedia;
    ReviewNotes list;
    std::optional<NoteDraft> noteDraft;
    bool notesWritable = true;
    std::optional<EditRate> rate;
    NotesFileStamp notesStamp;
};
