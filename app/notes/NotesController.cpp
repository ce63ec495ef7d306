#include "notes/NotesController.h"

#include "common/BaseName.h"
#include "common/Dialogs.h"
#include "common/FailureText.h"
#include "common/MediaAlias.h"
#include "common/StatusLine.h"
#include "notes/NoteChanges.h"
#include "notes/NoteExports.h"
#include "notes/NoteMessages.h"
#include "notes/NoteText.h"
#include "notes/ReviewerName.h"
#include "playback/Transport.h"
#include "tools/ExportWriter.h"
#include "tools/JobController.h"

#include <QPointer>
#include <algorithm>

namespace {

QString describe(std::exception_ptr failure)
{
    return failureText(failure, QStringLiteral("Unknown error"));
}

// A note change already made, kept so that it can be taken back and made again.
class NoteChangeCommand final : public QUndoCommand {
public:
    using Restore = std::function<bool(const ReviewNotes &from, const ReviewNotes &to, bool undoing)>;
    NoteChangeCommand(const QString &title, ReviewNotes before, ReviewNotes after, Restore restore)
        : QUndoCommand(title), before(std::move(before)), after(std::move(after)), restore(std::move(restore))
    {
    }
    // A change that cannot be made (its note deleted in another window, the file unwritable) leaves the stack.
    void undo() override { setObsolete(!restore(after, before, true)); }
    void redo() override
    {
        if (!std::exchange(pushed, false))
            setObsolete(!restore(before, after, false));
    }

private:
    ReviewNotes before;
    ReviewNotes after;
    Restore restore;
    bool pushed = true; // pushing is not making: the change is on file already
};

bool deletedElsewhere(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ReviewError &e) {
        return e.message == noteDeletedElsewhereMessage;
    } catch (...) {
        return false;
    }
}

} // namespace

NotesController::NotesController(NotesModel &model, Transport &transport, JobController &jobs, StatusLine &status,
                                 Dialogs &dialogs, ExportWriter &exports, QObject *parent)
    : QObject(parent), model(model), transport(transport), jobs(jobs), status(status), dialogs(dialogs),
      exports(exports)
{
    // Far more than a reviewer takes back in one sitting; each holds only the notes it changed.
    changes.setUndoLimit(100);
    connect(&changes, &QUndoStack::indexChanged, this, &NotesController::changesChanged);
    watch.setInterval(200);
    connect(&watch, &QTimer::timeout, this, [this] { reloadChangedNotes(); });
    watch.start();
    // A mark made while playing takes the frame the pause settles on.
    connect(&transport, &Transport::markHeld, this, [this](qint64 time) {
        if (this->model.draft())
            mark(waitingMark, time);
    });
}

NotesController::~NotesController()
{
    // The stack empties itself as it goes, when the window that listens is half gone.
    changes.disconnect(this);
}

void NotesController::clearNoteEditor()
{
    model.setDraft(std::nullopt);
    emit noteFieldText(QString());
}

void NotesController::closeNoteEditor()
{
    if (!model.draft())
        return;
    clearNoteEditor();
}

void NotesController::loadNotes(const QString &url)
{
    model.reset(url);
    model.setFrameRate(transport.mediaHasVideo() ? transport.frameRate() : std::nullopt);
    try {
        // Stamped before reading: a write in between only causes one extra reload.
        const NotesFileStamp stamp = model.store.stamp(url);
        model.setNotes(model.store.load(url), stamp);
    } catch (...) {
        // The unreadable file is never written again while this media stays open.
        model.setWritable(false);
        status.set(notesUnreadableMessage);
        return;
    }
    clearNoteEditor();
    status.set(QString());
    followMedia(url);
}

// A file with notes gets its fingerprint recorded; one without looks for notes kept under its earlier name.
void NotesController::followMedia(const QString &url)
{
    if (model.stamp() != NotesFileStamp{}) {
        model.store.recordFingerprint(url);
        return;
    }
    std::optional<FoundNotes> found;
    try {
        found = model.store.adoptNotesOfSameMedia(url);
    } catch (...) {
        return; // the copy could not be written; the file opens without notes, and a save says why
    }
    if (!found)
        return;
    model.setNotes(std::move(found->stored.notes), found->stored.stamp);
    status.set(notesFoundMessage(found->earlierMedia));
}

bool NotesController::markAllowed() const
{
    return transport.engine() && transport.media() && !jobs.running() && !transport.showingPreview()
           && transport.availableTime() >= 0 && model.writable();
}

void NotesController::markTime()
{
    // The menu item answers whatever the button's state, so the button's rule is checked here.
    if (!markAllowed())
        return;
    waitingMark = MarkPoint::Time;
    model.setDraft(NoteDraft{transport.holdCurrentFrame(), std::nullopt, std::nullopt});
    emit focusNoteField();
}

void NotesController::markIn()
{
    if (!markAllowed())
        return;
    waitingMark = MarkPoint::In;
    mark(MarkPoint::In, transport.holdCurrentFrame());
    emit focusNoteField();
}

void NotesController::markOut()
{
    if (!markAllowed())
        return;
    if (!model.draft()) {
        status.set(noInPointMessage);
        return;
    }
    waitingMark = MarkPoint::Out;
    mark(MarkPoint::Out, transport.holdCurrentFrame());
    emit focusNoteField();
}

void NotesController::mark(MarkPoint point, qint64 at)
{
    std::optional<NoteDraft> draft = model.draft();
    if (point == MarkPoint::Time || !draft) {
        // A mark while playing takes the frame the pause settles on; an edited note keeps its id.
        if (point == MarkPoint::Time && draft && draft->id)
            return;
        model.setDraft(NoteDraft{at, std::nullopt, std::nullopt});
        return;
    }
    if ((point == MarkPoint::In && draft->end && at > *draft->end) || (point == MarkPoint::Out && at < draft->time)) {
        status.set(outBeforeInMessage);
        return;
    }
    (point == MarkPoint::In ? draft->time : draft->end.emplace()) = at;
    model.setDraft(draft);
}

void NotesController::toggleDone(const std::optional<ReviewNote> &note)
{
    const std::optional<QString> media = transport.media();
    if (!note || !media || !model.writable() || jobs.running())
        return;
    try {
        const StoredNotes stored = changeNotes(*media, note->id, noteDoneChange, [&](ReviewNotes current) {
            return withNoteDone(std::move(current), note->id, !note->done);
        });
        model.setNotes(stored.notes, stored.stamp);
    } catch (...) {
        const bool gone = deletedElsewhere(std::current_exception());
        if (gone)
            reloadChangedNotes(true);
        status.set(gone ? noteDeletedElsewhereMessage : noteSaveFailedPrefix + describe(std::current_exception()));
    }
}

void NotesController::askReviewerName(std::function<void()> then)
{
    QWidget *parent = dialogs.window();
    if (!parent)
        return;
    TextRequest request;
    request.title = QStringLiteral("Reviewer Name");
    request.label = QStringLiteral("Your name, kept with each note you write:");
    request.text = storedReviewerName().value_or(accountName());
    dialogs.provider.askText(parent, request, [then = std::move(then)](std::optional<QString> answer) {
        // Asked once: without an answer the notes carry no name, and the question does not come back.
        storeReviewerName(answer.value_or(QString()));
        if (then)
            then();
    });
}

void NotesController::editNote(const std::optional<ReviewNote> &note)
{
    if (!note || !model.writable())
        return;
    model.setDraft(NoteDraft{note->time, note->id, note->end});
    emit noteFieldText(note->text);
    if (dialogs.window())
        emit focusNoteField();
}

void NotesController::saveNote(const QString &typed)
{
    const std::optional<QString> media = transport.media();
    if (!model.draft() || !media || !model.writable() || jobs.running())
        return;
    const QString text = trimNoteText(typed);
    if (text.isEmpty()) {
        status.set(emptyNoteMessage);
        return;
    }
    if (noteTooLong(text)) {
        status.set(noteTooLongMessage);
        return;
    }
    // Applied to the file as it is now, so another window's notes are kept; an edited note goes by its id.
    const NoteDraft draft = *model.draft();
    if (!draft.id && !storedReviewerName() && dialogs.window()) {
        QPointer<NotesController> self(this);
        askReviewerName([self, typed] {
            if (self)
                self->saveNote(typed);
        });
        return;
    }
    const QUuid target = draft.id ? *draft.id : QUuid::createUuid();
    // An edit changes the range only when the reviewer moved it, so another window's change of it stays.
    const std::optional<ReviewNote> before = draft.id ? model.find(*draft.id) : std::nullopt;
    const bool spanMoved = before && (before->time != draft.time || before->end != draft.end);
    StoredNotes stored;
    try {
        stored = changeNotes(*media, target, draft.id ? noteEditChange : noteAddChange, [&](ReviewNotes current) {
            if (!draft.id)
                return withNoteAdded(std::move(current), ReviewNote{target, draft.time, text, draft.end, false,
                                                                    storedReviewerName().value_or(QString())});
            current = withNoteText(std::move(current), target, text);
            return spanMoved ? withNoteSpan(std::move(current), target, draft.time, draft.end) : current;
        });
    } catch (...) {
        if (!deletedElsewhere(std::current_exception())) {
            status.set(noteSaveFailedPrefix + describe(std::current_exception()));
            return;
        }
        // The text stays in the field as a new note at the same time; Add keeps it, nothing comes back unasked.
        model.setDraft(NoteDraft{draft.time, std::nullopt, draft.end});
        reloadChangedNotes(true);
        status.set(noteDeletedElsewhereMessage);
        return;
    }
    model.setNotes(stored.notes, stored.stamp);
    clearNoteEditor();
    emit selectNote(target);
    status.set(noteSavedMessage);
}

void NotesController::deleteNote(const std::optional<ReviewNote> &note)
{
    const std::optional<QString> media = transport.media();
    if (!note || !media || !dialogs.window() || !model.writable())
        return;
    AlertRequest alert;
    alert.message = QStringLiteral("Delete this review note?");
    alert.informative = note->text;
    alert.buttons = {QStringLiteral("Delete"), QStringLiteral("Cancel")};
    QPointer<NotesController> self(this);
    const QUuid id = note->id;
    dialogs.provider.showAlert(dialogs.window(), alert, [self, media = *media, id](AlertAnswer answer) {
        // The reviewer may have opened another file while the alert was up.
        if (answer.button != 0 || !self || self->transport.media() != media)
            return;
        StoredNotes stored;
        try {
            stored = self->changeNotes(media, id, noteDeleteChange,
                                       [&](ReviewNotes current) { return withoutNote(std::move(current), id); });
        } catch (...) {
            const bool gone = deletedElsewhere(std::current_exception());
            if (gone)
                self->reloadChangedNotes(true);
            self->status.set(gone ? noteDeletedElsewhereMessage
                                  : noteDeleteFailedPrefix + describe(std::current_exception()));
            return;
        }
        self->model.setNotes(stored.notes, stored.stamp);
        if (self->model.draft() && self->model.draft()->id == id)
            self->clearNoteEditor();
        self->status.set(noteDeletedMessage);
    });
}

StoredNotes NotesController::changeNotes(const QString &media, const QUuid &id, const QString &title,
                                         const std::function<ReviewNotes(ReviewNotes)> &change)
{
    ReviewNotes before;
    ReviewNotes after;
    StoredNotes stored = model.store.update(media, [&](ReviewNotes current) {
        before = notesOf(current, id);
        current = change(std::move(current));
        after = notesOf(current, id);
        return current;
    });
    if (before != after) {
        QPointer<NotesController> self(this);
        changes.push(new NoteChangeCommand(title, before, after, [self, media, id, title](const ReviewNotes &from, const ReviewNotes &to, bool undoing) {
            return self && self->restoreNotes(media, id, from, to, (undoing ? noteUndonePrefix : noteRedonePrefix) + title + QLatin1Char('.'));
        }));
    }
    return stored;
}

bool NotesController::restoreNotes(const QString &media, const QUuid &id, const ReviewNotes &from,
                                   const ReviewNotes &to, const QString &done)
{
    if (transport.media() != media || model.media() != media || !model.writable())
        return false;
    StoredNotes stored;
    try {
        stored = model.store.update(media, [&](ReviewNotes current) { return withNotesChanged(std::move(current), id, from, to); });
    } catch (...) {
        const bool gone = deletedElsewhere(std::current_exception());
        if (gone)
            reloadChangedNotes(true);
        status.set(gone ? noteDeletedElsewhereMessage : noteSaveFailedPrefix + describe(std::current_exception()));
        return false;
    }
    model.setNotes(stored.notes, stored.stamp);
    if (to.isEmpty() && model.draft() && model.draft()->id == id)
        clearNoteEditor();
    if (!to.isEmpty())
        emit selectNote(id);
    status.set(done);
    return true;
}

void NotesController::undoChange()
{
    if (transport.media() && model.writable() && !jobs.running())
        changes.undo();
}

void NotesController::redoChange()
{
    if (transport.media() && model.writable() && !jobs.running())
        changes.redo();
}

// Another window (or process) rewrote this media's notes file, so the table shows the file again. The draft
// and the selected note stay.
void NotesController::reloadChangedNotes(bool always)
{
    const std::optional<QString> media = transport.media();
    if (!media || !model.writable() || model.media() != media)
        return;
    const NotesFileStamp now = model.store.stamp(*media);
    if (now == model.stamp() && !always)
        return;
    ReviewNotes notes;
    try {
        notes = model.store.load(*media);
    } catch (...) {
        return; // left to the next save, which reports it and writes nothing
    }
    model.setNotes(std::move(notes), now);
}

void NotesController::jumpToNote(const std::optional<ReviewNote> &note)
{
    if (note)
        transport.seekToTime(note->time);
}

// Writes the bytes first, so a format's refusal shows before any save panel, then asks where they go.
void NotesController::exportAs(const NoteExportFormat &format, const ReviewNotes &notes, const QString &base,
                               const NoteExportSettings &settings)
{
    QByteArray bytes;
    try {
        bytes = format.write(notes, settings);
    } catch (const ReviewError &e) {
        status.set(e.message);
        return;
    }
    QPointer<ExportWriter> writer(&exports);
    exports.chooseDestination(base + format.nameSuffix, format.extension,
                              [writer, bytes, message = format.doneMessage](const QString &destination) {
                                  if (writer)
                                      writer->write(bytes, destination, message);
                              });
}

// Asked only when some note is done: a report for the reviewer's own list, or one to hand over of what is left.
void NotesController::askDoneNotesThenReport(const NoteExportFormat &format, const ReviewNotes &notes,
                                             const QString &base)
{
    QWidget *parent = dialogs.window();
    if (!parent)
        return;
    const auto done = std::count_if(notes.cbegin(), notes.cend(), [](const ReviewNote &n) { return n.done; });
    AlertRequest alert;
    alert.message = reportNotesQuestion;
    alert.informative = QStringLiteral("%1 of %2 notes are done.").arg(done).arg(notes.size());
    alert.buttons = {QStringLiteral("Continue"), QStringLiteral("Cancel")};
    alert.choices = reportNotesChoices;
    QPointer<NotesController> self(this);
    dialogs.provider.showAlert(parent, alert, [self, format = &format, notes, base, open = notes.size() - done](AlertAnswer answer) {
        if (answer.button != 0 || !self || !self->exportReport || answer.choice < 0 || answer.choice > 1)
            return;
        const bool leaveDoneOut = answer.choice == 1;
        if (leaveDoneOut && open == 0)
            self->status.set(noOpenNotesMessage);
        else
            self->exportReport(*format, notes, base, leaveDoneOut);
    });
}

// The one frame-rate question of every format that counts frames, and the EDL's timeline start with it.
void NotesController::askFrameRateThenExport(const NoteExportFormat &format, const ReviewNotes &notes,
                                             const QString &base, NoteExportSettings settings,
                                             std::optional<double> mediaFrameRate)
{
    QWidget *parent = dialogs.window();
    if (!parent)
        return;
    const FrameRateMenu menu = frameRateMenu(mediaFrameRate);
    AlertRequest alert;
    alert.message = format.frameRateQuestion;
    alert.informative = format.frameRateDetail;
    alert.buttons = {QStringLiteral("Continue"), QStringLiteral("Cancel")};
    for (const auto &rate : menu.rates)
        alert.choices.append(rate.title);
    alert.selectedChoice = menu.selected;
    if (format.asksTimelineStart) {
        alert.fieldLabel = timelineStartLabel;
        alert.fieldText = defaultTimelineStartText;
    }
    QPointer<NotesController> self(this);
    // The catalogue lives as long as the program, so its entry may be held by address.
    dialogs.provider.showAlert(parent, alert,
                               [self, format = &format, notes, base, settings, rates = menu.rates](AlertAnswer answer) mutable {
                                   if (answer.button != 0 || !self || answer.choice < 0 || answer.choice >= rates.size())
                                       return;
                                   settings.frameRate = rates[answer.choice].rate;
                                   settings.timelineStart = answer.fieldText;
                                   self->exportAs(*format, notes, base, settings);
                               });
}

void NotesController::exportNotes(int index)
{
    const auto &formats = noteExportFormats();
    const std::optional<QString> media = transport.media();
    if (!media || jobs.running() || model.notes().isEmpty() || index < 0 || index >= formats.size())
        return;
    const NoteExportFormat &format = formats[index];
    const ReviewNotes notes = model.notes(); // what is exported, whatever happens while dialogs are up
    const QString base = baseName(mediaDisplayName(*media));
    if (format.kind != NoteExportKind::notes) {
        if (std::any_of(notes.cbegin(), notes.cend(), [](const ReviewNote &n) { return n.done; }))
            askDoneNotesThenReport(format, notes, base);
        else if (exportReport)
            exportReport(format, notes, base, false);
        return;
    }
    NoteExportSettings settings;
    settings.title = base;
    settings.media.path = *media;
    settings.media.duration = transport.mediaLength(); // kept from the media itself, also while a preview plays
    settings.media.hasVideo = transport.mediaHasVideo();
    const auto &facts = transport.mediaFacts();
    if (facts && facts->timecodeText && facts->frameRate) {
        settings.timecode = facts->timecode;
        settings.timecodeRate = *facts->frameRate;
    }
    if (facts)
        settings.mediaRate = facts->frameRate;
    if (format.frameRateQuestion.isEmpty())
        exportAs(format, notes, base, settings);
    else
        askFrameRateThenExport(format, notes, base, settings,
                               settings.mediaRate ? std::optional<double>(double(settings.mediaRate->numerator)
                                                                          / double(settings.mediaRate->denominator))
                                                  : std::nullopt);
}
