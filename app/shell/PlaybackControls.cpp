// The Playback menu, its keys, and the transport's volume, mute, speed and full-screen controls.
#include "shell/Viewer.h"

#include "inspector/ReviewPanel.h"
#include "shell/MainWindow.h"
#include "shell/NoteSlider.h"
#include "notes/NoteMessages.h"
#include "shell/CommandCatalogue.h"
#include "shell/PlaybackKeys.h"
#include "playback/VideoSurface.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTableView>

namespace {
// Back Five and Forward Five move by this many ms.
constexpr qint64 skipMs = 5000;
// Percent added or removed by Volume Up and Down; changeVolume clamps the result to 0..100.
constexpr int volumeStep = 5;
} // namespace

void Viewer::connectPlaybackControls()
{
    // Events of the video surface and of the empty placeholder pass through this viewer's
    // eventFilter.
    window->surface->installEventFilter(this);
    window->empty->installEventFilter(this);
    connect(window->volume, &QSlider::valueChanged, this, [this](int percent) {
        transport.setVolume(percent);
    });
    connect(window->mute, &QPushButton::toggled, this, &Viewer::setMuted);
    connect(window->seek, &NoteSlider::markClicked, this, [this](int index) {
        // The index comes from the slider's marks, so it is checked against the current notes
        // before it selects a table row.
        if (index < 0 || index >= inspector->notes().size())
            return;
        inspector->notesTable->selectRow(index);
        jumpToNote();
    });
}

void Viewer::runPlaybackCommand(CommandId command)
{
    using C = CommandId;
    switch (command) {
    case C::PlayPause: togglePlay(); break;
    // The first press while paused plays at 1x. Each press while playing moves to the next shuttle
    // speed, e.g. 1.5x becomes 2x.
    case C::PlayFaster: {
        const bool playing = transport.state() == PlayerState::Playing;
        transport.setSpeed(shuttleSpeed(playing, transport.speed()));
        if (!playing)
            togglePlay();
        break;
    }
    case C::BackFive: transport.seekBy(-skipMs); break;
    case C::ForwardFive: transport.seekBy(skipMs); break;
    case C::FrameBack: stepFrames(-1); break;
    case C::FrameForward: stepFrames(1); break;
    case C::Start: seekToTime(0); break;
    case C::End:
        // Seeks to the last millisecond, e.g. 199999 for a length of 200000. Nothing happens while
        // the length is 0 or less.
        if (transport.engine() && transport.media() && transport.length() > 0)
            seekToTime(transport.length() - 1);
        break;
    case C::GoToTime: goToTime(); break;
    case C::VolumeUp: changeVolume(volumeStep); break;
    case C::VolumeDown: changeVolume(-volumeStep); break;
    case C::Mute: window->mute->toggle(); break;
    case C::SpeedDown: transport.setSpeed(stepSpeed(transport.speed(), -1)); break;
    case C::SpeedUp: transport.setSpeed(stepSpeed(transport.speed(), 1)); break;
    case C::NormalSpeed: transport.setSpeed(1.0); break;
    case C::FullScreen: toggleFullScreen(); break;
    case C::LeaveFullScreen: leaveFullScreen(); break;
    default: break;
    }
}

void Viewer::showPlaybackBadge()
{
    window->badge->setText(playbackBadge(transport.speed(), window->mute->isChecked(), transport.loop().has_value()));
    // The badge hides when playbackBadge returns nothing: at 1x, unmuted and with no loop.
    window->badge->setVisible(!window->badge->text().isEmpty());
}

void Viewer::toggleLoop()
{
    // An active loop is always cleared, even in the states where a new loop could not be set.
    if (transport.loop()) {
        transport.setLoop(std::nullopt);
        return;
    }
    // A new loop needs loaded media, no preview showing and no running job.
    if (!transport.media() || transport.showingPreview() || jobs.running())
        return;
    const std::optional<ReviewNote> note = selectedNote();
    const std::optional<NoteDraft> &draft = notes.draft();
    // The selected note's range wins over the draft's. A note without an end cannot loop.
    if (note && note->end)
        transport.setLoop(Transport::LoopRange{note->time, *note->end});
    else if (draft && draft->end)
        transport.setLoop(Transport::LoopRange{draft->time, *draft->end});
    else
        setStatus(noLoopRangeMessage);
}

void Viewer::changeVolume(int delta)
{
    // E.g. 98 + 5 gives 100 and 3 - 5 gives 0. The slider's valueChanged then sets the transport's
    // volume.
    window->volume->setValue(std::clamp(window->volume->value() + delta, 0, 100));
}

void Viewer::setMuted(bool muted)
{
    transport.setMuted(muted);
    const QString title = muted ? QStringLiteral("Unmute") : QStringLiteral("Mute");
    window->mute->setText(title);
    window->mute->setAccessibleName(title);
    // Syncs the button when muting came from elsewhere. When the button's own toggle called this,
    // the states already agree and nothing is emitted again.
    if (window->mute->isChecked() != muted)
        window->mute->setChecked(muted);
    showPlaybackBadge();
}

void Viewer::toggleFullScreen()
{
    if (window->isFullScreen()) {
        leaveFullScreen();
        return;
    }
    window->showVideoOnly(true);
    refreshControls();
}

void Viewer::leaveFullScreen()
{
    if (window->isFullScreen())
        window->showVideoOnly(false);
    refreshControls();
}
