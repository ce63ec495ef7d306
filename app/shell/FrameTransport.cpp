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
        settleTimer->setInterval(20);
        connect(settleTimer.get(), &QTimer::timeout, this, &Viewer::settlePause);
    }
    settleTimer->start();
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

void Viewer::settlePause()
{
    const auto stop = [this] {
        settleTimer->stop();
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
        return;
    }
    if (pendingSeek)
        return; // that seek holds its own frame when it is made
    settleTimer->stop();
    if (settlingSeek)
        finishSettlingSeek(state); // a jump asked for while playing: made now rather than on the next tick
    if (!heldTime) {
        const qint64 now = std::exchange(pauseEstimate, std::nullopt).value_or(player->time());
        if (frameRate) {
            const qint64 held = frameTarget(now);
            holdFrame(held);
            // On a loaded machine libVLC may still be finishing the pause and keep the old picture after
            // this seek; the same seek once more, a moment later, shows the held frame.
            QTimer::singleShot(250, this, [this, held] {
                if (player && heldTime == held && player->state() == PlayerState::Paused)
                    player->setTime(held);
            });
        } else {
            availableTime = now;
        }
    }
    if (markWaiting && noteDraft && !noteDraft->id) {
        noteDraft->time = availableTime;
        inspector->draft->setText(QStringLiteral("Note at ") + formatNoteTime(availableTime));
    }
    markWaiting = false;
    if (const int steps = std::exchange(stepsWaiting, 0))
        stepFrames(steps);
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
    const qint64 length = player->length();
    qint64 frame = frameShowingAt(*heldTime, *frameRate) + count;
    if (length > 0)
        frame = std::min(frame, lastFrame(length, *frameRate));
    holdFrame(frameTimeMs(std::max<qint64>(frame, 0), *frameRate));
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
