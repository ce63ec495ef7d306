#include "shell/Viewer.h"

#include "shell/Clock.h"
#include "shell/MainWindow.h"
#include "shell/Player.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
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

        if (state == PlayerState::Ended) {
            availableTime = std::max<qint64>(length - 1, 0);
        } else if (state == PlayerState::Playing) {
            availableTime = time;
            applyPendingSeek(length);
        } else {
            availableTime = time;
        }
        if (state == PlayerState::Ended || state == PlayerState::Error)
            settlingSeek.reset();
        finishSettlingSeek(state);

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
}

void Viewer::applyPendingSeek(qint64 length)
{
    if (!pendingSeek || !player->isSeekable())
        return;
    const qint64 target = std::min(*pendingSeek, std::max<qint64>(length - 1, 0));
    if (pendingPause)
        pauseThenSeek(target);
    else
        player->setTime(target);
    pendingSeek.reset();
    pendingPause = false;
}
