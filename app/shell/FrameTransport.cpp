// Frame-accurate transport: holding the frame on screen once paused, frame steps and "Go to Time…".
#include "shell/Viewer.h"

#include "inspector/ReviewPanel.h"
#include "notes/TimeForms.h"
#include "shell/FrameClock.h"
#include "shell/MainWindow.h"
#include "shell/Player.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {
// Measured with libVLC 3.0: a seek made from about 30 ms after the pause shows its own picture.
constexpr qint64 pauseSettleMs = 100;
// A pause that has not arrived by then was overtaken (playback resumed, the media ended).
constexpr qint64 pauseGiveUpMs = 3000;
} // namespace

qint64 Viewer::frameTarget(qint64 t) const
{
    if (!frameRate)
        return t;
    qint64 frame = frameShowingAt(t, *frameRate);
    if (const qint64 length = player && !preview ? player->length() : 0; length > 0)
        frame = std::min(frame, lastFrame(length, *frameRate));
    return frameTimeMs(frame, *frameRate);
}

void Viewer::holdFrame(qint64 t)
{
    player->setTime(t);
    heldTime = t;
    availableTime = t;
    window->timecode->setText(transportTimecode(t, frameRate));
}

void Viewer::startSettling()
{
    pauseSeen.start();
    if (!settleTimer) {
        settleTimer = std::make_unique<QTimer>();
        settleTimer->setSingleShot(true);
        settleTimer->setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5% late, on the path to the picture
        connect(settleTimer.get(), &QTimer::timeout, this, &Viewer::settlePause);
    }
    settleTimer->start(int(pauseSettleMs));
}

void Viewer::pausePlayback()
{
    // libVLC's own time lags the picture by up to a few hundred milliseconds; the time reached at the
    // request is nearer the frame the reviewer sees stop.
    if (frameRate)
        pauseEstimate = player->timeNow();
    player->setPaused(true);
    if (frameRate)
        startSettling();
}

void Viewer::showFramePaused(qint64 t)
{
    // libVLC 3 keeps showing the old picture (or runs on a few frames) when a seek reaches it while its pause
    // is still landing, although its time then reads right: such a seek waits for the settle.
    if (settlingSeek) {
        settlingSeek->time = t;
    } else if (settleTimer && settleTimer->isActive() && !heldTime) {
        settlingSeek = SettlingSeek{t, pauseSeen};
    } else {
        holdFrame(t);
    }
}

qint64 Viewer::steppedFrom(qint64 t, int count) const
{
    qint64 frame = frameShowingAt(t, *frameRate) + count;
    if (const qint64 length = player->length(); length > 0)
        frame = std::min(frame, lastFrame(length, *frameRate));
    return frameTimeMs(std::max<qint64>(frame, 0), *frameRate);
}

void Viewer::settlePause()
{
    const auto stop = [this] {
        markWaiting = false;
        stepsWaiting = 0;
        pauseEstimate.reset();
    };
    if (!player || !currentURL) {
        stop();
        return;
    }
    const PlayerState state = player->state();
    if (state != PlayerState::Paused || pauseSeen.elapsed() < pauseSettleMs) {
        if (pauseSeen.elapsed() > pauseGiveUpMs)
            stop();
        else
            settleTimer->start(int(std::max<qint64>(10, pauseSettleMs - pauseSeen.elapsed())));
        return;
    }
    if (pendingSeek) {
        settleTimer->start(20); // that seek holds its own frame when it is made
        return;
    }
    // One seek now, to where the pause, a jump asked for meanwhile and the waiting steps lead together: a
    // second seek right behind the first may leave the first one's picture on screen.
    const std::optional<qint64> jump = settlingSeek ? std::optional(settlingSeek->time) : std::nullopt;
    settlingSeek.reset();
    const std::optional<qint64> estimate = std::exchange(pauseEstimate, std::nullopt);
    const qint64 stopped = heldTime ? *heldTime : frameTarget(estimate.value_or(player->time()));
    // A mark takes the frame playback stopped at, even when a jump follows it.
    if (markWaiting && noteDraft && !noteDraft->id) {
        noteDraft->time = stopped;
        inspector->draft->setText(QStringLiteral("Note at ") + formatNoteTime(stopped));
    }
    markWaiting = false;
    std::optional<qint64> target = jump;
    const bool pauseFrameOnly = !jump && !heldTime && !stepsWaiting;
    if (!jump && !heldTime)
        target = stopped;
    if (const int steps = std::exchange(stepsWaiting, 0); steps && frameRate && !preview)
        target = steppedFrom(target.value_or(stopped), steps);
    if (!target)
        return;
    if (!frameRate && !jump) {
        availableTime = *target; // audio: the pause's own time, no seek
        return;
    }
    holdFrame(*target);
    if (pauseFrameOnly) {
        // On a loaded machine libVLC may still be finishing the pause and keep the old picture after this
        // seek; the same seek once more, a moment later, shows the held frame.
        QTimer::singleShot(250, this, [this, held = *target] {
            if (player && heldTime == held && player->state() == PlayerState::Paused)
                player->setTime(held);
        });
    }
}

void Viewer::stepFrames(int count)
{
    if (!player || !currentURL || !frameRate || count == 0)
        return;
    const PlayerState state = player->state();
    if (state == PlayerState::Playing || (state == PlayerState::Paused && !heldTime)) {
        // Step from the frame the pause settles on.
        stepsWaiting += count;
        if (state == PlayerState::Playing)
            pausePlayback();
        else if (!settleTimer || !settleTimer->isActive())
            startSettling();
        return;
    }
    if (state != PlayerState::Paused || preview)
        return;
    holdFrame(steppedFrom(*heldTime, count));
}

void Viewer::goToTime()
{
    if (!player || !currentURL || !launched)
        return;
    TextRequest request;
    request.title = QStringLiteral("Go to Time");
    request.label = frameRate ? QStringLiteral("Timecode (HH:MM:SS:FF), frame number (#120) or seconds (75.5):")
                              : QStringLiteral("Time (M:SS.mmm) or seconds (75.5):");
    request.text = frameRate ? formatTimecode(frameShowingAt(std::max<qint64>(availableTime, 0), *frameRate), *frameRate)
                             : formatNoteTime(std::max<qint64>(availableTime, 0));
    QPointer<Viewer> self(this);
    const QString media = *currentURL;
    dialogs().askText(dialogParent(), request, [self, media](std::optional<QString> answer) {
        if (!answer || !self || self->currentURL != media)
            return;
        const auto target = parseGoToTime(*answer, self->frameRate, self->player->length());
        if (!target) {
            self->setStatus(self->frameRate
                                ? QStringLiteral("Enter a timecode (HH:MM:SS:FF), a frame number (#120) or seconds "
                                                 "(75.5) within the media.")
                                : QStringLiteral("Enter a time (M:SS.mmm) or seconds (75.5) within the media."));
            return;
        }
        self->seekToTime(*target);
    });
}
