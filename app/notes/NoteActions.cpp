#include "common/FailureText.h"
#include "inspector/ReviewPanel.h"
#include "notes/NoteChanges.h"
#include "notes/NoteText.h"
#include "notes/TimeForms.h"
#include "shell/Player.h"
#include "shell/Viewer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

namespace {

QString describe(std::exception_ptr failure)
{
    return failureText(failure, QStringLiteral("Unknown error"));
}

void setSaveTitle(ReviewPanel &panel, const QString &title)
{
    panel.save->setText(title);
    panel.save->setAccessibleName(title);
}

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

void selectNote(ReviewPanel &panel, const QUuid &id)
{
    const auto row = std::find_if(panel.notes().cbegin(), panel.notes().cend(), [&](const ReviewNote &n) { return n.id == id; })
                     - panel.notes().cbegin();
    if (row < panel.notes().size())
        panel.selectNote(int(row));
}

} // namespace

std::optional<ReviewNote> Viewer::selectedNote() const
{
    // The table may be filtered: its row maps to the entry of the whole list.
    const int row = inspector->selectedNoteIndex();
    if (row < 0 || row >= inspector->notes().size())
        return std::nullopt;
    return inspector->notes().at(row);
}

void Viewer::clearNoteEditor()
{
    noteDraft.reset();
    inspector->note->clear();
    setSaveTitle(*inspector, QStringLiteral("Add"));
    inspector->draft->setText(currentURL ? QStringLiteral("Mark the playhead, then write a note.")
                                         : QStringLiteral("Open a file to start reviewing."));
}

void Viewer::closeNoteEditor()
{
    if (!noteDraft)
        return;
    clearNoteEditor();
    refreshControls();
    // The note field is disabled now; the focus goes where the notes are.
    inspector->notesTable->setFocus();
}

// Called by openMedia once the player has accepted `url`.
void Viewer::loadNotes(const QString &url)
{
    try {
        // Stamped before reading: a write in between only causes one extra reload.
        notesStamp = noteStore.stamp(url);
        inspector->setNotes(noteStore.load(url));
    } catch (...) {
        // The unreadable file is never written again while this media stays open.
        notesWritable = false;
        inspector->setStatus(QStringLiteral("Saved notes could not be read. The existing file was preserved."));
        return;
    }
    clearNoteEditor();
    inspector->setStatus(QString());
}

void Viewer::markTime()
{
    // The menu item answers even while the button is disabled, so its state is checked here.
    if (!player || !inspector->mark->isEnabled())
        return;
    // On video the draft takes the frame the pause settles on (settlePause); until then it shows the last tick's time.
    const bool playing = player->isPlaying();
    if (playing)
        pausePlayback();
    markWaiting = frameRate && (playing || !heldTime);
    if (markWaiting)
        startSettling();
    // The frame the pause will hold is known now, so a note saved at once keeps it too.
    const qint64 t = playing && frameRate && pauseEstimate ? frameTarget(*pauseEstimate) : availableTime;
    noteDraft = NoteDraft{t, std::nullopt};
    setSaveTitle(*inspector, QStringLiteral("Add"));
    inspector->draft->setText(QStringLiteral("Note at ") + formatNoteTime(t));
    inspector->tabs->setCurrentIndex(0);
    inspector->changeTab();
    refreshControls();
    inspector->note->setFocus();
}

void Viewer::editNote()
{
    const auto note = selectedNote();
    if (!note || !notesWritable)
        return;
    noteDraft = NoteDraft{note->time, note->id};
    setSaveTitle(*inspector, QStringLiteral("Save"));
    inspector->draft->setText(QStringLiteral("Editing note at ") + formatNoteTime(note->time));
    inspector->note->setText(note->text);
    refreshControls();
    if (launched)
        inspector->note->setFocus();
}

void Viewer::saveNote()
{
    if (!noteDraft || !currentURL || !notesWritable || job)
        return;
    const QString text = trimNoteText(inspector->note->text());
    if (text.isEmpty()) {
        inspector->setStatus(QStringLiteral("Enter a note before saving."));
        return;
    }
    if (noteTooLong(text)) {
        inspector->setStatus(noteTooLongMessage);
        return;
    }
    // Applied to the file as it is now, so another window's notes are kept; an edited note goes by its id.
    const QUuid target = noteDraft->id ? *noteDraft->id : QUuid::createUuid();
    const qint64 time = noteDraft->time;
    const bool editing = noteDraft->id.has_value();
    StoredNotes stored;
    try {
        stored = noteStore.update(*currentURL, [&](ReviewNotes current) {
            return editing ? withNoteText(std::move(current), target, text)
                           : withNoteAdded(std::move(current), ReviewNote{target, time, text});
        });
    } catch (...) {
        if (!deletedElsewhere(std::current_exception())) {
            inspector->setStatus(QStringLiteral("Could not save the note. ") + describe(std::current_exception()));
            return;
        }
        // The text stays in the field as a new note at the same time; Add keeps it, nothing comes back unasked.
        noteDraft->id.reset();
        setSaveTitle(*inspector, QStringLiteral("Add"));
        inspector->draft->setText(QStringLiteral("Note at ") + formatNoteTime(time));
        reloadChangedNotes(true);
        inspector->setStatus(noteDeletedElsewhereMessage);
        refreshControls();
        return;
    }
    inspector->setNotes(stored.notes);
    notesStamp = stored.stamp;
    clearNoteEditor();
    selectNote(*inspector, target);
    inspector->setStatus(QStringLiteral("Note saved on this device."));
    refreshControls();
}

void Viewer::deleteNote()
{
    const auto note = selectedNote();
    if (!note || !currentURL || !launched || !notesWritable)
        return;
    AlertRequest alert;
    alert.message = QStringLiteral("Delete this review note?");
    alert.informative = note->text;
    alert.buttons = {QStringLiteral("Delete"), QStringLiteral("Cancel")};
    QPointer<Viewer> self(this);
    const QString media = *currentURL;
    const QUuid id = note->id;
    dialogs().showAlert(dialogParent(), alert, [self, media, id](AlertAnswer answer) {
        // The reviewer may have opened another file while the alert was up.
        if (answer.button != 0 || !self || self->currentURL != media)
            return;
        StoredNotes stored;
        try {
            stored = self->noteStore.update(media, [&](ReviewNotes current) { return withoutNote(std::move(current), id); });
        } catch (...) {
            const bool gone = deletedElsewhere(std::current_exception());
            if (gone)
                self->reloadChangedNotes(true);
            self->inspector->setStatus(gone ? noteDeletedElsewhereMessage
                                            : QStringLiteral("Could not delete the note. ") + describe(std::current_exception()));
            self->refreshControls();
            return;
        }
        self->inspector->setNotes(stored.notes);
        self->notesStamp = stored.stamp;
        if (self->noteDraft && self->noteDraft->id == id)
            self->clearNoteEditor();
        self->inspector->setStatus(QStringLiteral("Note deleted."));
        self->refreshControls();
    });
}

// From the refresh tick: another window (or process) rewrote this media's notes file, so the table shows the
// file again. The draft and the selected note stay. A stat per tick is cheap and, unlike a directory watch,
// sees a rename-replace as one change and needs no inotify (which network file systems lack).
void Viewer::reloadChangedNotes(bool always)
{
    if (!currentURL || !notesWritable)
        return;
    const NotesFileStamp now = noteStore.stamp(*currentURL);
    if (now == notesStamp && !always)
        return;
    ReviewNotes notes;
    try {
        notes = noteStore.load(*currentURL);
    } catch (...) {
        return; // left to the next save, which reports it and writes nothing
    }
    notesStamp = now;
    const auto selected = selectedNote();
    inspector->setNotes(std::move(notes));
    if (selected)
        selectNote(*inspector, selected->id);
}

void Viewer::jumpToNote()
{
    const auto note = selectedNote();
    if (!note)
        return;
    seekToTime(note->time);
}
