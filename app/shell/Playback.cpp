#include "shell/Viewer.h"

#include "inspector/ReviewPanel.h"
#include "shell/MainWindow.h"
#include "shell/MediaAlias.h"
#include "shell/NoteSlider.h"
#include "shell/Player.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSlider>
#include <sys/stat.h>
#include <cmath>

namespace {
QString lastPathComponent(const QString &path)
{
    return mediaDisplayName(path);
}

// A FIFO, a device, a socket or a directory: libVLC would wait on it, or read it without end, and never fail.
// A missing path is left to the player, which reports it as it plays.
bool existsButIsNoRegularFile(const QString &path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}
} // namespace

bool Viewer::startMedia(const QString &source, const QString &title, std::optional<qint64> seekTo)
{
    player->stop();
    pendingSeek = seekTo;
    pendingPause = seekTo.has_value();
    settlingSeek.reset();
    heldTime.reset();
    pauseEstimate.reset();
    frameRate.reset();
    markWaiting = false;
    stepsWaiting = 0;
    availableTime = -1;
    reportedError = false;
    playedSinceLoad = false;
    unplayable = false;
    window->filename->setText(title);
    window->empty->setText(QStringLiteral("Opening media…"));
    window->empty->show();
    if (QDir::isAbsolutePath(source) && existsButIsNoRegularFile(source)) {
        // Accepted as the media under review, and reported as unplayable by the next tick.
        player->unload();
        pendingSeek.reset();
        pendingPause = false;
        unplayable = true;
        return true;
    }
    if (!player->playFile(source, *window->surface)) {
        pendingSeek.reset();
        pendingPause = false;
        window->empty->setText(QStringLiteral("This file could not be opened"));
        return false;
    }
    return true;
}

void Viewer::openMedia(const QString &url)
{
    if (job)
        return;
    replacePreview(std::nullopt, [&] {
        clearReviewState();
        if (player && startMedia(url, lastPathComponent(url), std::nullopt)) {
            currentURL = url;
            window->setWindowTitle(lastPathComponent(url) + QStringLiteral(" — Ostrivan Media Viewer"));
            loadNotes(url);
        }
    });
    refreshControls();
}

void Viewer::clearReviewState()
{
    currentURL.reset();
    window->setWindowTitle(QStringLiteral("Ostrivan Media Viewer"));
    speech.reset();
    mediaHasVideo = false;
    mediaLength = 0;
    inspector->setClips({});
    inspector->setNotes({});
    notesWritable = true;
    clearNoteEditor();
}

void Viewer::togglePlay()
{
    if (!player || !currentURL)
        return;
    const PlayerState state = player->state();
    if (state == PlayerState::Ended || state == PlayerState::Error || unplayable) {
        // Reload from the beginning rather than seek in a finished or failed media.
        if (preview)
            startMedia(preview->url, window->filename->text(), std::nullopt);
        else
            startMedia(*currentURL, lastPathComponent(*currentURL), std::nullopt);
        return;
    }
    if (state == PlayerState::Playing) {
        pausePlayback();
    } else if (state == PlayerState::Paused) {
        heldTime.reset();
        // A jump still settling is made before playback resumes, so it is not lost.
        if (settlingSeek) {
            player->setTime(settlingSeek->time);
            settlingSeek.reset();
        }
        player->setPaused(false);
    } else {
        player->play();
    }
}

void Viewer::seekToPosition()
{
    if (!player || !player->isSeekable())
        return;
    // The handle's position, not the value: on release the value catches up only after this runs.
    settlingSeek.reset(); // the reviewer's newer choice wins
    const double fraction = double(window->seek->sliderPosition()) / double(seekRange);
    const qint64 length = player->length();
    if (frameRate && length > 0 && player->state() == PlayerState::Paused && !preview) {
        showFramePaused(frameTarget(std::min(qint64(std::llround(fraction * double(length))), length - 1)));
        return;
    }
    heldTime.reset();
    player->setPosition(fraction);
}

void Viewer::seekToTime(qint64 t)
{
    if (!player || !currentURL)
        return;
    // A note or a typed time shows the frame on screen at it: a precise seek to a time inside a frame would
    // show the next one. A deferred seek is snapped when it is made, once the frame rate is known.
    const qint64 original = t;
    t = frameTarget(t);
    if (!preview) {
        const PlayerState state = player->state();
        if (state != PlayerState::Ended && state != PlayerState::Error && player->isSeekable()) {
            if (state == PlayerState::Playing) {
                pauseThenSeek(t);
            } else {
                showFramePaused(t);
                player->setPaused(true);
            }
        } else {
            startMedia(*currentURL, lastPathComponent(*currentURL), original);
        }
    } else {
        replacePreview(std::nullopt, [&] { startMedia(*currentURL, lastPathComponent(*currentURL), original); });
    }
    refreshControls();
}

void Viewer::pauseThenSeek(qint64 t)
{
    player->setPaused(true);
    // A jump again before the pause has landed keeps that pause's clock.
    if (settlingSeek) {
        settlingSeek->time = t;
        return;
    }
    settlingSeek = SettlingSeek{t, {}};
    settlingSeek->paused.start();
    startSettling();
}

void Viewer::finishSettlingSeek(PlayerState state)
{
    // Measured with libVLC 3.0: a seek made from about 30 ms after the pause shows its own picture.
    constexpr qint64 settleMs = 100;
    if (!settlingSeek || state != PlayerState::Paused || settlingSeek->paused.elapsed() < settleMs)
        return;
    holdFrame(settlingSeek->time);
    settlingSeek.reset();
}
