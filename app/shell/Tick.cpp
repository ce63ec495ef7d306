#include "shell/Viewer.h"

#include "inspector/ReviewPanel.h"
#include "shell/Clock.h"
#include "shell/FrameClock.h"
#include "shell/NoteSlider.h"
#include "shell/MainWindow.h"
#include "shell/Player.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <cmath>

void Viewer::refresh()
{
    if (!player || !currentURL) {
        showIdleTransport();
    } else {
        const PlayerState state = player->state();
        const qint64 time = player->time();
        const qint64 length = player->length();
        const bool hasVideo = player->hasVideo();

        if (!preview && hasVideo)
            mediaHasVideo = true;
        // While a preview plays, the player's length is the preview's.
        if (!preview && length > 0)
            mediaLength = length;
        if (!frameRate && hasVideo)
            frameRate = player->frameRate();

        if (state == PlayerState::Ended) {
            availableTime = std::max<qint64>(length - 1, 0);
        } else if (state == PlayerState::Playing) {
            heldTime.reset();
            availableTime = time;
            applyPendingSeek(length);
        } else if (state == PlayerState::Paused && heldTime) {
            availableTime = *heldTime;
        } else {
            availableTime = time;
        }
        if (state != PlayerState::Playing && state != PlayerState::Paused)
            heldTime.reset();
        if (state == PlayerState::Ended || state == PlayerState::Error)
            settlingSeek.reset();
        // While the pause settles, settlePause makes the jump together with any waiting mark or steps.
        if (!(settleTimer && settleTimer->isActive()))
            finishSettlingSeek(state);
        // A pause from anywhere (the button, a key, the end of a step) settles onto its frame.
        if (state == PlayerState::Paused && frameRate && !heldTime && !settlingSeek && !pendingSeek
            && !(settleTimer && settleTimer->isActive()))
            startSettling();

        QPushButton *toggle = window->toggle;
        toggle->setEnabled(state != PlayerState::Opening && state != PlayerState::Buffering);
        const QString title = state == PlayerState::Playing ? QStringLiteral("Pause") : QStringLiteral("Play");
        toggle->setText(title);
        toggle->setAccessibleName(title);

        QSlider *seek = window->seek;
        seek->setEnabled(player->isSeekable() && state != PlayerState::Ended);
        if (QGuiApplication::mouseButtons() == Qt::NoButton && !seek->isSliderDown()) {
            const double position = state == PlayerState::Ended ? 1.0 : std::max(0.0, player->position());
            seek->setValue(int(std::lround(std::min(position, 1.0) * seekRange)));
        }

        window->elapsed->setText(formatClock(state == PlayerState::Ended ? length : time) + QStringLiteral(" / ")
                                 + formatClock(length));

        if (state == PlayerState::Playing || state == PlayerState::Paused)
            playedSinceLoad = true;
        const bool failed = unplayable || state == PlayerState::Error
                            || (state == PlayerState::Ended && !playedSinceLoad && length <= 0);
        QLabel *empty = window->empty;
        if (state == PlayerState::Playing || state == PlayerState::Paused) {
            empty->setText(QStringLiteral("Audio playback"));
            empty->setVisible(!hasVideo);
        } else if (failed && !reportedError) {
            empty->setText(QStringLiteral("This file could not be played"));
            empty->show();
            reportedError = true;
        }

        showTransportExtras(state == PlayerState::Ended ? length : time, length);
        smoke.sawTick(state == PlayerState::Playing && time >= 101 && hasVideo);
    }
    reloadChangedNotes();
    refreshJobProgress();
    refreshControls();
    checkSmokeVerdict();
}

void Viewer::showIdleTransport()
{
    window->toggle->setEnabled(false);
    window->seek->setEnabled(false);
    window->seek->setValue(0);
    window->elapsed->setText(QStringLiteral("0:00 / 0:00"));
    window->timecode->setText(QStringLiteral("00:00:00:00"));
    window->seek->setMarks({});
    window->seek->setValueText(QStringLiteral("0:00 of 0:00"));
}

void Viewer::showTransportExtras(qint64 time, qint64 length)
{
    // While playing, libVLC's time trails the picture by up to a few hundred milliseconds; the timecode
    // runs on from its last move instead, so it names about the frame on screen.
    const bool playing = player && player->state() == PlayerState::Playing;
    window->timecode->setText(
        transportTimecode(playing ? player->timeNow() : availableTime, mediaHasVideo ? frameRate : std::nullopt));
    QList<SliderMark> marks;
    if (length > 0 && !preview)
        for (const ReviewNote &note : inspector->notes())
            marks.append({std::clamp(double(note.time) / double(length), 0.0, 1.0), note.text});
    window->seek->setMarks(marks);
    window->seek->setValueText(formatClock(time) + QStringLiteral(" of ") + formatClock(length));
}

void Viewer::applyPendingSeek(qint64 length)
{
    if (!pendingSeek || !player->isSeekable())
        return;
    if (!frameRate && player->hasVideo())
        frameRate = player->frameRate();
    const qint64 target = frameTarget(std::min(*pendingSeek, std::max<qint64>(length - 1, 0)));
    if (pendingPause)
        pauseThenSeek(target);
    else
        player->setTime(target);
    pendingSeek.reset();
    pendingPause = false;
}
