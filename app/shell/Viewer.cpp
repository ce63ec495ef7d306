#include "shell/Viewer.h"

#include "common/FrameClock.h"
#include "common/MediaAlias.h"
#include "effects/MediaEffect.h"
#include "inspector/BusySpinner.h"
#include "inspector/NoteField.h"
#include "inspector/ReviewPanel.h"
#include "shell/MainWindow.h"
#include "shell/NoteSlider.h"
#include "shell/QtDialogProvider.h"
#include "shell/ResumePoints.h"
#include "playback/VideoSurface.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QTabBar>
#include <QTimer>
#include <utility>

Viewer::Viewer(std::unique_ptr<DialogProvider> dialogs, QObject *parent)
    : QObject(parent),
      dialogProvider(dialogs ? std::move(dialogs) : std::make_unique<QtDialogProvider>()),
      dialogSeam(*dialogProvider, [this] { return dialogParent(); }),
      jobs(status),
      exports(dialogSeam, status, [this] { return transport.media(); }),
      notesActions(notes, transport, jobs, status, dialogSeam, exports),
      effectsActions(effects, transport, jobs, status, exports),
      speechActions(speech, transport, jobs, status, exports, effectsActions),
      reportActions(transport, jobs, exports),
      window(std::make_unique<MainWindow>(seekRange, notes, speech)),
      inspector(window->inspector)
{
    notesActions.setReportExport([this](const NoteExportFormat &format, const ReviewNotes &list, const QString &base,
                                        bool leaveDoneOut) {
        reportActions.exportReviewReport(format, list, base, leaveDoneOut);
    });
    connectModels();
    buildCommands();
}

Viewer::~Viewer()
{
    // The player draws into the window, so it goes first; then the window, without this Viewer watching: its
    // children's last events (hide, removal) must not reach a filter that reads a half-destroyed window.
    transport.setEngine(nullptr);
    window->removeEventFilter(this);
    window->surface->removeEventFilter(this);
    window->empty->removeEventFilter(this);
    window.reset();
}

QWidget *Viewer::dialogParent() const
{
    return launched ? window.get() : nullptr;
}

// Every control's state follows the models and the transport: each change that a rule reads refreshes them.
void Viewer::connectModels()
{
    connect(&status, &StatusLine::changed, inspector, &ReviewPanel::setStatus);
    connect(&notes, &NotesModel::changed, this, &Viewer::refreshControls);
    connect(&speech, &SpeechModel::changed, this, &Viewer::refreshControls);
    connect(&effects, &EffectsModel::changed, this, &Viewer::refreshControls);
    // The effect pop-up is the effect model's one input.
    connect(inspector->effect, &QComboBox::currentIndexChanged, &effects, &EffectsModel::setSelectedEffect);
    connect(&jobs, &JobController::runningChanged, this, [this](bool running) {
        if (running) {
            inspector->spinner->show();
            inspector->progress->setValue(0);
        }
        refreshControls();
    });
    connect(&jobs, &JobController::finishing, this, [this](bool succeeded) {
        inspector->spinner->hide();
        // A bar still following the job fills on success before it goes.
        if (succeeded && !inspector->progress->isHidden())
            inspector->progress->setValue(inspector->progress->maximum());
        inspector->progress->hide();
    });
    connect(&jobs, &JobController::progressChanged, this, &Viewer::refreshJobProgress);
    connect(&transport, &Transport::stateChanged, this, &Viewer::refreshControls);
    connect(&transport, &Transport::timeChanged, this, &Viewer::showTransport);
    connect(&transport, &Transport::factsChanged, this, &Viewer::refreshControls);
    connect(&transport, &Transport::timeChanged, this, [this, known = false](qint64 time) mutable {
        // Mark Time waits for the playhead to be known.
        if (std::exchange(known, time >= 0) != (time >= 0))
            refreshControls();
    });
    // The label names the frame whose picture is on screen: with our own decoder, once that picture is there.
    const auto showLabel = [this] {
        window->timecode->setText(transportTimecode(transport.labelTime(), transport.frameTimes(), transport.sourceTimecode()));
    };
    connect(&transport, &Transport::frameHeld, this, showLabel);
    connect(&transport, &Transport::pictureShown, this, [this, showLabel](qint64, const QImage &image) {
        window->surface->showStill(image);
        showLabel();
    });
    connect(&transport, &Transport::stateChanged, this, [this](PlayerState state) {
        if (state == PlayerState::Playing)
            window->surface->showStill({});
    });
    connect(&transport, &Transport::sourceLoading, this, [this](const QString &title) {
        window->surface->showStill({});
        window->filename->setText(title);
        window->empty->setText(QStringLiteral("Opening media…"));
        window->empty->show();
    });
    connect(&transport, &Transport::sourceRefused, this,
            [this] { window->empty->setText(QStringLiteral("This file could not be opened")); });
    connect(&transport, &Transport::playbackFailed, this, [this] {
        window->empty->setText(QStringLiteral("This file could not be played"));
        window->empty->show();
    });
    connect(&transport, &Transport::speedChanged, this, &Viewer::showPlaybackBadge);
    connect(&transport, &Transport::loopChanged, this, [this] {
        showPlaybackBadge();
        actions.at(CommandId::LoopRange)->setChecked(transport.loop().has_value());
    });
    inspector->toggleDone = [this](const ReviewNote &note) { notesActions.toggleDone(note); };
    connect(&notesActions, &NotesController::noteFieldText, inspector->note, &NoteField::setText);
    connect(&notesActions, &NotesController::focusNoteField, this, &Viewer::focusNoteField);
    connect(&notesActions, &NotesController::selectNote, inspector, qOverload<const QUuid &>(&ReviewPanel::selectNote));
    connect(&notes, &NotesModel::notesChanged, this, &Viewer::showTransport);
    connect(&notesActions, &NotesController::changesChanged, this, &Viewer::refreshControls);
    // A seek asked for while the player still loads the file may land in the file before it: a resume waits
    // until this file's own time runs.
    connect(&transport, &Transport::timeChanged, this, [this](qint64 time) {
        if (pendingResume && time >= 0 && transport.state() == PlayerState::Playing && transport.isSeekable())
            transport.seekToTime(*std::exchange(pendingResume, std::nullopt)); // holds that frame, paused
    });
}

void Viewer::focusNoteField()
{
    // Where the reviewer was when the note opened: the notes (editing one) or the video (marking a time).
    const QWidget *from = window->focusWidget();
    if (from != inspector->note && from != inspector->save)
        noteOpenedFromTable = from == inspector->notesTable || from == inspector->edit;
    inspector->tabs->setCurrentIndex(0);
    inspector->changeTab();
    inspector->note->setFocus();
}

void Viewer::leaveNoteField()
{
    if (noteOpenedFromTable)
        inspector->notesTable->setFocus(Qt::OtherFocusReason);
    else
        window->surface->setFocus(Qt::OtherFocusReason);
}

void Viewer::openMedia(const QString &url)
{
    if (jobs.running())
        return;
    effects.replacePreview(std::nullopt, [&] {
        clearReviewState();
        if (transport.open(url)) {
            window->setWindowTitle(mediaDisplayName(url) + QStringLiteral(" — Ostrivan Media Viewer"));
            notesActions.loadNotes(url);
            resumePosition(url);
        }
    });
    showTransport();
    refreshControls();
}

void Viewer::rememberPosition()
{
    const std::optional<QString> &media = transport.media();
    if (!media || transport.showingPreview() || transport.failed())
        return;
    // Not known yet (never played): the point kept from before stays.
    // Paused, the frame asked for, which the picture on screen may still be on its way to.
    if (const qint64 left = transport.heldTime().value_or(transport.labelTime()); left >= 0)
        storeResumePoint(*media, resumePoint(left, transport.mediaLength()));
}

void Viewer::resumePosition(const QString &url)
{
    // The smoke check watches playback from the start.
    if (smoke.url)
        return;
    const auto left = storedResumePoint(url);
    const auto at = left ? resumePoint(*left, transport.mediaLength()) : std::nullopt;
    if (!at)
        return;
    pendingResume = at; // made once the file plays (connectModels)
}

void Viewer::clearReviewState()
{
    pendingResume.reset();
    rememberPosition();
    transport.close();
    window->setWindowTitle(QStringLiteral("Ostrivan Media Viewer"));
    speech.setResult(std::nullopt);
    notes.reset(std::nullopt);
    notesActions.clearNoteEditor();
    notesActions.forgetChanges();
}

void Viewer::saveNote()
{
    notesActions.saveNote(inspector->note->text());
}

void Viewer::exportNotes()
{
    // The title item carries no format.
    const QVariant chosen = inspector->exportNotes->currentData();
    // The pop-up always shows its title again.
    inspector->exportNotes->setCurrentIndex(0);
    if (chosen.isValid())
        notesActions.exportNotes(chosen.toInt());
}

void Viewer::effectChanged()
{
    inspector->effectDetails->setText(effectDescription(effectForIndex(inspector->effect->currentIndex())));
}

void Viewer::analyzeSpeech()
{
    speechActions.analyzeSpeech(inspector->language->currentIndex());
}

std::optional<ReviewNote> Viewer::selectedNote() const
{
    return inspector->selectedNote();
}

std::optional<SpeechClip> Viewer::selectedClip() const
{
    return inspector->selectedClip();
}

void Viewer::refreshJobProgress(const std::optional<JobProgress> &reading)
{
    QProgressBar *bar = inspector->progress;
    if (!reading) {
        bar->hide();
        return;
    }
    // Never backwards: between its last program and its end a job moves or removes the file it was followed by.
    bar->setValue(std::max(bar->value(), int(reading->fraction * 100)));
    bar->setFormat(progressFormat(reading->secondsLeft));
    bar->setAccessibleDescription(bar->text()); // the time left, for a screen reader
    bar->show();
}
