#pragma once

#include "notes/NoteExportFormats.h"
#include "notes/NotesModel.h"

#include <QObject>
#include <QTimer>
#include <QUndoStack>
#include <functional>
#include <optional>

class Dialogs;
class ExportWriter;
class JobController;
class StatusLine;
class Transport;

// The reviewer's note actions: mark, write, edit, delete, jump, export; and the watch on the notes file that
// shows another window's changes.
class NotesController final : public QObject {
    Q_OBJECT

public:
    // Makes the review report of `notes` for the media under review, named from `base`; with `leaveDoneOut`, of
    // the open ones.
    using ReportExport = std::function<void(const NoteExportFormat &format, const ReviewNotes &notes, const QString &base,
                                            bool leaveDoneOut)>;

    NotesController(NotesModel &model, Transport &transport, JobController &jobs, StatusLine &status,
                    Dialogs &dialogs, ExportWriter &exports, QObject *parent = nullptr);
    ~NotesController() override;

    void setReportExport(ReportExport report) { exportReport = std::move(report); }

    // Reads `url`'s notes once the player has accepted it.
    void loadNotes(const QString &url);
    void markTime();
    // The draft's in and out points at the frame on screen. An in point opens a draft when none is open; an
    // out point needs one, and never goes before its in point.
    void markIn();
    void markOut();
    // Ticks the note off, or opens it again.
    void toggleDone(const std::optional<ReviewNote> &note);
    // "Reviewer Name…": asks for the name kept with each new note.
    void askReviewerName(std::function<void()> then = {});
    // Saves the draft with `text` (the note field's text).
    void saveNote(const QString &text);
    void editNote(const std::optional<ReviewNote> &note);
    void deleteNote(const std::optional<ReviewNote> &note);
    void jumpToNote(const std::optional<ReviewNote> &note);
    // Escape in the note field: drops the open draft or edit; saved notes stay as they are.
    void closeNoteEditor();
    // Ends the draft and empties the note field.
    void clearNoteEditor();
    // The export pop-up's format at `index` of the export catalogue.
    void exportNotes(int index);
    // The notes file, when another process changed it (or `always`).
    void reloadChangedNotes(bool always = false);
    // This window's note changes (added, edited, deleted, ticked off), taken back and made again one at a time,
    // each on the notes file as it is then, so another window's notes stay.
    void undoChange();
    void redoChange();
    bool canUndo() const { return changes.canUndo(); }
    bool canRedo() const { return changes.canRedo(); }
    // Another file is opened: its changes are not these.
    void forgetChanges() { changes.clear(); }

signals:
    // The note field should show `text` (an edit) or nothing (the editor closed).
    void noteFieldText(const QString &text);
    // Where the keyboard focus should go next.
    void focusNoteField();
    // A note to select in the table (the one just saved).
    void selectNote(const QUuid &id);
    // Whether there is a change to undo or redo may have changed.
    void changesChanged();

private:
    void followMedia(const QString &url);
    // Applies `change` to the notes file under its lock and keeps what it did to the notes of `id` for Undo,
    // named `title`. Throws as ReviewStore::update.
    StoredNotes changeNotes(const QString &media, const QUuid &id, const QString &title,
                            const std::function<ReviewNotes(ReviewNotes)> &change);
    // Takes the notes of `id` from `from` to `to` on the file (an undo or redo); false when it could not.
    bool restoreNotes(const QString &media, const QUuid &id, const ReviewNotes &from, const ReviewNotes &to,
                      const QString &done);
    bool markAllowed() const;
    enum class MarkPoint { Time, In, Out };
    void mark(MarkPoint point, qint64 at);
    MarkPoint waitingMark = MarkPoint::Time; // which point a mark made while playing sets once the pause settles
    void exportAs(const NoteExportFormat &format, const ReviewNotes &notes, const QString &base,
                  const NoteExportSettings &settings);
    void askDoneNotesThenReport(const NoteExportFormat &format, const ReviewNotes &notes, const QString &base);
    void askFrameRateThenExport(const NoteExportFormat &format, const ReviewNotes &notes, const QString &base,
                                NoteExportSettings settings, std::optional<double> mediaFrameRate);

    NotesModel &model;
    Transport &transport;
    JobController &jobs;
    StatusLine &status;
    Dialogs &dialogs;
    ExportWriter &exports;
    ReportExport exportReport;
    QUndoStack changes;
    QTimer watch; // a stat per tick: cheap, and unlike a directory watch it sees a rename-replace as one change
};
