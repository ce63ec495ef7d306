#include "playback/Transport.h"

#include "common/FrameClock.h"
#include "common/MediaAlias.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace {
// Measured with libVLC 3.0: a seek made from about 30 ms after the pause shows its own picture.
constexpr qint64 pauseSettleMs = 100;
// A pause that has not arrived by then was overtaken (playback resumed, the media ended).
constexpr qint64 pauseGiveUpMs = 3000;

// A FIFO, a device, a socket or a directory: libVLC would wait on it, or read it without end, and never fail.
// A missing path is left to the player, which reports it as it plays.
bool existsButIsNoRegularFile(const QString &path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}
} // namespace

Transport::Transport(QObject *parent) : QObject(parent)
{
    connect(&frames, &FrameSource::frameReady, this, &Transport::showPicture);
    connect(&frames, &FrameSource::framesCounted, this, &Transport::countFrames);
}

Transport::~Transport() = default;

void Transport::setEngine(std::unique_ptr<PlaybackEngine> next)
{
    player = std::move(next);
    // The engine says when something changed; while playing, the refresh tick reads the running playhead too.
    if (player)
        player->setChangeListener([this] { poll(); });
}

// ---- What plays ----

bool Transport::startMedia(const QString &source, const QString &title, std::optional<qint64> seekTo)
{
    player->stop();
    pendingSeek = seekTo;
    pendingPause = seekTo.has_value();
    settlingSeek.reset();
    held.reset();
    pauseEstimate.reset();
    // A preview has a rate of its own; the media's is the container's when it said one.
    rate = source == currentURL && facts ? facts->frameRate : std::nullopt;
    markWaiting = false;
    stepsWaiting = 0;
    playhead = -1;
    reportedError = false;
    playedSinceLoad = false;
    unplayable = false;
    resuming = false;
    pictureWanted.reset();
    picture.reset();
    sourceTitle = title;
    emit sourceLoading(title);
    if (QDir::isAbsolutePath(source) && existsButIsNoRegularFile(source)) {
        // Accepted as the media under review, and reported as unplayable by the next poll.
        player->unload();
        pendingSeek.reset();
        pendingPause = false;
        unplayable = true;
        QTimer::singleShot(0, this, &Transport::poll); // no player event will tell
        return true;
    }
    if (!player->playFile(source)) {
        pendingSeek.reset();
        pendingPause = false;
        emit sourceRefused();
        return false;
    }
    return true;
}

bool Transport::open(const QString &url)
{
    close();
    if (!player || !startMedia(url, mediaDisplayName(url), std::nullopt))
        return false;
    currentURL = url;
    // Only a regular file: FFmpeg would wait on a FIFO as libVLC would.
    if (!unplayable)
        facts = readMediaFacts(url);
    frames.open(facts && facts->hasVideo ? url : QString());
    if (facts) {
        // The container's length is exact where the player's wanders (long MP3s), and a picture stream of one
        // frame is video although the player may never open a window for it.
        hasVideo = facts->hasVideo;
        knownLength = facts->durationMs;
        rate = facts->frameRate;
        emit factsChanged();
    }
    return true;
}

void Transport::close()
{
    if (loopRange)
        setLoop(std::nullopt);
    currentURL.reset();
    facts.reset();
    counted.reset();
    frames.open(QString());
    previewSource.reset();
    hasVideo = false;
    knownLength = 0;
}

void Transport::showPreview(const QString &url, const QString &title)
{
    previewSource = url;
    if (player)
        startMedia(url, title, std::nullopt);
}

// ---- Commands ----

void Transport::togglePlay()
{
    if (!player || !currentURL)
        return;
    const PlayerState now = player->state();
    if (now == PlayerState::Ended || now == PlayerState::Error || unplayable) {
        // Reload from the beginning rather than seek in a finished or failed media.
        if (previewSource)
            startMedia(*previewSource, sourceTitle, std::nullopt);
        else
            startMedia(*currentURL, mediaDisplayName(*currentURL), std::nullopt);
        return;
    }
    if (now == PlayerState::Playing) {
        pausePlayback();
    } else if (now == PlayerState::Paused) {
        held.reset();
        // A jump still settling is made before playback resumes, so it is not lost.
        if (settlingSeek) {
            player->setTime(settlingSeek->time);
            settlingSeek.reset();
        }
        resuming = true;
        picture.reset();
        pictureWanted.reset();
        player->setPaused(false);
    } else {
        player->play();
    }
}

void Transport::seekToPosition(double fraction)
{
    if (!player || !player->isSeekable())
        return;
    settlingSeek.reset(); // the reviewer's newer choice wins
    const qint64 total = player->length();
    if (rate && total > 0 && player->state() == PlayerState::Paused && !previewSource) {
        showFramePaused(frameTarget(std::min(qint64(std::llround(fraction * double(total))), total - 1)));
        return;
    }
    held.reset();
    player->setPosition(fraction);
}

void Transport::seekToTime(qint64 t)
{
    if (!player || !currentURL)
        return;
    // A note or a typed time shows the frame on screen at it: a precise seek to a time inside a frame would
    // show the next one. A deferred seek is snapped when it is made, once the frame rate is known.
    const qint64 original = t;
    t = frameTarget(t);
    if (!previewSource) {
        const PlayerState now = player->state();
        if (now != PlayerState::Ended && now != PlayerState::Error && player->isSeekable()) {
            if (now == PlayerState::Playing) {
                pauseThenSeek(t);
            } else {
                showFramePaused(t);
                player->setPaused(true);
            }
        } else {
            startMedia(*currentURL, mediaDisplayName(*currentURL), original);
        }
        return;
    }
    // Only once the media is loaded again does the preview's folder go, so the player never reads a removed file.
    previewSource.reset();
    startMedia(*currentURL, mediaDisplayName(*currentURL), original);
    emit previewLeft();
}

void Transport::seekBy(qint64 delta)
{
    if (!player || !currentURL)
        return;
    const qint64 total = player->length();
    qint64 target = std::max<qint64>(0, std::max<qint64>(playhead, 0) + delta);
    if (total > 0)
        target = std::min(target, total - 1);
    if (player->state() == PlayerState::Playing && !previewSource)
        player->setTime(target); // keeps playing
    else
        seekToTime(target);
}

void Transport::setSpeed(double next)
{
    playbackSpeed = next;
    if (player)
        player->setRate(next);
    emit speedChanged(next);
}

void Transport::setLoop(std::optional<LoopRange> range)
{
    if (range && (!player || !currentURL || previewSource))
        range.reset();
    loopRange = range;
    if (!loopTimer) {
        loopTimer = std::make_unique<QTimer>();
        loopTimer->setSingleShot(true);
        loopTimer->setTimerType(Qt::PreciseTimer);
        connect(loopTimer.get(), &QTimer::timeout, this, &Transport::keepLooping);
    }
    loopTimer->stop();
    emit loopChanged();
    if (!loopRange)
        return;

    // From the in frame, playing.
    const qint64 in = frameTarget(loopRange->in);
    const PlayerState now = player->state();
    if (now == PlayerState::Playing) {
        player->setTime(in);
        keepLooping();
    } else if (now == PlayerState::Paused && player->isSeekable()) {
        held.reset();
        picture.reset();
        pictureWanted.reset();
        player->setTime(in);
        resuming = true;
        player->setPaused(false);
    } else {
        startMedia(*currentURL, mediaDisplayName(*currentURL), in);
        pendingPause = false;
    }
}

void Transport::keepLooping()
{
    if (!loopRange || !player || previewSource)
        return;
    if (const PlayerState now = player->state(); now != PlayerState::Playing) {
        // A jump still loading (a slow machine) is watched on; a pause or an end stops the watch until play.
        if (now == PlayerState::Opening || now == PlayerState::Buffering)
            loopTimer->start(20);
        return;
    }
    const qint64 in = frameTarget(loopRange->in);
    // The end of the out frame: the start of the frame after it.
    const qint64 end = rate ? steppedFrom(loopRange->out, 1) : loopRange->out;
    const qint64 outEnd = end > loopRange->out ? end : loopRange->out + 40;
    // Early by a frame and a little: libVLC 3 plays on for some 60 ms after a jump is asked for while playing,
    // and its picture runs ahead of its time.
    const qint64 leadMs = 15 + (rate ? std::max<qint64>(end - loopRange->out, 0) : 0);
    const qint64 now = player->timeNow();
    if (now >= outEnd - leadMs || now < in - 500) {
        player->setTime(in);
        loopTimer->start(int(std::max<qint64>(10, (outEnd - in) / 2)));
        return;
    }
    loopTimer->start(int(std::max<qint64>(1, qint64(double(outEnd - leadMs - now) / std::max(playbackSpeed, 0.1)))));
}

void Transport::setVolume(int percent)
{
    if (player)
        player->setVolume(percent);
}

void Transport::setMuted(bool muted)
{
    if (player)
        player->setMuted(muted);
}

void Transport::detach()
{
    if (player)
        player->detach();
}

void Transport::pausePlayback()
{
    // libVLC's own time lags the picture by up to a few hundred milliseconds; the time reached at the
    // request is nearer the frame the reviewer sees stop.
    resuming = false;
    if (rate)
        pauseEstimate = player->timeNow();
    player->setPaused(true);
    if (rate)
        startSettling();
}

qint64 Transport::holdCurrentFrame()
{
    // On video the mark takes the frame the pause settles on (markHeld); until then it is the last poll's time.
    const bool playing = player->isPlaying();
    if (playing)
        pausePlayback();
    markWaiting = rate && (playing || !held);
    if (markWaiting)
        startSettling();
    // The frame the pause will hold is known now, so a note saved at once keeps it too.
    return playing && rate && pauseEstimate ? frameTarget(*pauseEstimate) : playhead;
}

void Transport::stepFrames(int count)
{
    if (!player || !currentURL || !rate || count == 0)
        return;
    const PlayerState now = player->state();
    if (now == PlayerState::Playing || (now == PlayerState::Paused && !held)) {
        // Step from the frame the pause settles on.
        stepsWaiting += count;
        if (now == PlayerState::Playing)
            pausePlayback();
        else if (!settling())
            startSettling();
        return;
    }
    if (now == PlayerState::Ended && !previewSource && count < 0 && knownLength > 0) {
        // Played to the end: the last frame is on screen, and a step back is a step from it.
        const FrameTimes times = *frameTimes();
        seekToTime(times.startMs(std::max<qint64>(0, times.last(knownLength) + count)));
        return;
    }
    if (now != PlayerState::Paused || previewSource)
        return;
    holdFrame(steppedFrom(*held, count));
}

// ---- Polling the engine ----

void Transport::poll()
{
    if (!player || !currentURL)
        return;
    const PlayerState now = player->state();
    const qint64 time = player->time();
    const qint64 total = player->length();
    const bool videoNow = player->hasVideo();

    bool factsMoved = false;
    if (!previewSource && videoNow && !hasVideo)
        factsMoved = hasVideo = true;
    // While a preview plays, the player's length is the preview's; the container's, once read, stays.
    if (!previewSource && total > 0 && total != knownLength && !(facts && facts->durationMs > 0)) {
        knownLength = total;
        factsMoved = true;
    }
    if (!rate && videoNow)
        rate = player->frameRate();

    if (now == PlayerState::Ended) {
        playhead = std::max<qint64>(total - 1, 0);
    } else if (now == PlayerState::Playing) {
        resuming = false;
        held.reset();
        picture.reset();
        pictureWanted.reset();
        playhead = time;
        applyPendingSeek(total);
        if (loopRange && !(loopTimer && loopTimer->isActive()))
            keepLooping();
    } else if (now == PlayerState::Paused && held) {
        playhead = *held;
    } else if ((now == PlayerState::Opening || now == PlayerState::Buffering) && !playedSinceLoad) {
        playhead = -1; // nothing is on screen yet to name
    } else {
        playhead = time;
    }
    if (now != PlayerState::Playing && now != PlayerState::Paused)
        held.reset();
    if (now == PlayerState::Ended || now == PlayerState::Error)
        settlingSeek.reset();
    // While the pause settles, settlePause makes the jump together with any waiting mark or steps.
    if (!settling())
        finishSettlingSeek(now);
    // A pause from anywhere (the button, a key, the end of a step) settles onto its frame.
    if (now == PlayerState::Paused && rate && !held && !settlingSeek && !pendingSeek && !settling() && !resuming)
        startSettling();

    // A file libVLC cannot decode may read Playing for a moment before it ends, with no time or length.
    if ((now == PlayerState::Playing || now == PlayerState::Paused) && (time > 0 || total > 0))
        playedSinceLoad = true;
    const bool failedNow = failed();
    if (factsMoved)
        emit factsChanged();
    if (now != lastState) {
        lastState = now;
        emit stateChanged(now);
    }
    if (failedNow && !reportedError && now != PlayerState::Playing && now != PlayerState::Paused) {
        reportedError = true;
        emit playbackFailed();
    }
    emit timeChanged(playhead);
}

void Transport::applyPendingSeek(qint64 total)
{
    if (!pendingSeek || !player->isSeekable())
        return;
    if (!rate && player->hasVideo())
        rate = player->frameRate();
    const qint64 target = frameTarget(std::min(*pendingSeek, std::max<qint64>(total - 1, 0)));
    if (pendingPause)
        pauseThenSeek(target);
    else
        player->setTime(target);
    pendingSeek.reset();
    pendingPause = false;
}

void Transport::pauseThenSeek(qint64 t)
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

void Transport::finishSettlingSeek(PlayerState now)
{
    if (!settlingSeek || now != PlayerState::Paused || settlingSeek->paused.elapsed() < pauseSettleMs)
        return;
    holdFrame(settlingSeek->time);
    settlingSeek.reset();
}

// ---- Frames ----

std::optional<FrameTimes> Transport::frameTimes() const
{
    if (!rate)
        return std::nullopt;
    return counted && !previewSource ? *counted : FrameTimes(*rate);
}

void Transport::countFrames(const QString &path, const std::vector<qint64> &startsUs)
{
    if (path != currentURL || !facts || !facts->frameRate || startsUs.empty())
        return;
    counted = FrameTimes::fromStarts(*facts->frameRate, startsUs);
    emit factsChanged();
}

qint64 Transport::frameTarget(qint64 t) const
{
    if (!rate)
        return t;
    return steppedFrom(t, 0);
}

void Transport::holdFrame(qint64 t)
{
    player->setTime(t);
    held = t;
    playhead = t;
    scrubWanted.reset();
    if (decodesPictures()) {
        if (!pictureWanted || picture == pictureWanted)
            labelWaiting = player->state() == PlayerState::Playing ? player->timeNow() : (picture ? *picture : t);
        pictureWanted = t;
        frames.request(middleUs(t));
    }
    emit frameHeld(t);
}

qint64 Transport::middleUs(qint64 frameStart) const
{
    // Inside the frame: containers round frame times, and the middle is inside it either way.
    const FrameTimes times = *frameTimes();
    return times.insideUs(times.frameAt(frameStart));
}

void Transport::scrubTo(double fraction)
{
    const qint64 total = length();
    if (!decodesPictures() || state() != PlayerState::Paused || total <= 0)
        return;
    scrubWanted = frameTarget(std::min(qint64(std::llround(fraction * double(total))), total - 1));
    // The newest wins: a fast drag skips what it passed, and shows key frames until it slows down.
    frames.request(middleUs(*scrubWanted), true);
}

bool Transport::decodesPictures() const
{
    return facts && facts->hasVideo && rate && !previewSource;
}

void Transport::showPicture(qint64 requestedUs, qint64 frameUs, const QImage &image)
{
    if (scrubWanted && decodesPictures() && requestedUs == middleUs(*scrubWanted)) {
        if (!image.isNull()) {
            // A key frame on the way names itself; the label follows the picture.
            const FrameTimes times = *frameTimes();
            picture = times.startMs(times.frameAt(frameUs / 1000));
            pictureWanted.reset(); // the held frame's picture no longer matters: the drag's is on screen
            emit pictureShown(*picture, image);
        }
        return;
    }
    // Only the newest request's picture, and only while its frame is still the one held.
    if (!pictureWanted || !held || *pictureWanted != *held || !decodesPictures() || requestedUs != middleUs(*held))
        return;
    // A frame our decoder cannot make leaves the player's own picture on screen.
    if (image.isNull()) {
        picture.reset();
        pictureWanted.reset();
    } else {
        picture = *held;
    }
    emit pictureShown(*held, image);
}

qint64 Transport::labelTime() const
{
    if (state() == PlayerState::Playing)
        return timeNow();
    if (!decodesPictures())
        return playhead;
    if (pictureWanted && picture != pictureWanted && held == pictureWanted && labelWaiting)
        return *labelWaiting; // the held frame's picture is still on its way
    return picture ? *picture : playhead;
}

void Transport::startSettling()
{
    pauseSeen.start();
    if (!settleTimer) {
        settleTimer = std::make_unique<QTimer>();
        settleTimer->setSingleShot(true);
        settleTimer->setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5% late, on the path to the picture
        connect(settleTimer.get(), &QTimer::timeout, this, &Transport::settlePause);
    }
    settleTimer->start(int(pauseSettleMs));
}

bool Transport::settling() const
{
    return settleTimer && settleTimer->isActive();
}

void Transport::showFramePaused(qint64 t)
{
    // libVLC 3 keeps showing the old picture (or runs on a few frames) when a seek reaches it while its pause
    // is still landing, although its time then reads right: such a seek waits for the settle.
    if (settlingSeek) {
        settlingSeek->time = t;
    } else if (settling() && !held) {
        settlingSeek = SettlingSeek{t, pauseSeen};
    } else {
        holdFrame(t);
    }
}

qint64 Transport::steppedFrom(qint64 t, int count) const
{
    const FrameTimes times = *frameTimes();
    qint64 frame = times.frameAt(t) + count;
    const qint64 total = player && !previewSource ? player->length() : 0;
    if (times.count() || total > 0)
        frame = std::min(frame, times.last(total));
    return times.startMs(std::max<qint64>(frame, 0));
}

void Transport::settlePause()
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
    const PlayerState now = player->state();
    if (now != PlayerState::Paused || pauseSeen.elapsed() < pauseSettleMs) {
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
    const qint64 stopped = held ? *held : frameTarget(estimate.value_or(player->time()));
    // A mark takes the frame playback stopped at, even when a jump follows it.
    if (std::exchange(markWaiting, false))
        emit markHeld(stopped);
    std::optional<qint64> target = jump;
    const bool pauseFrameOnly = !jump && !held && !stepsWaiting;
    if (!jump && !held)
        target = stopped;
    if (const int steps = std::exchange(stepsWaiting, 0); steps && rate && !previewSource)
        target = steppedFrom(target.value_or(stopped), steps);
    if (!target)
        return;
    if (!rate && !jump) {
        playhead = *target; // audio: the pause's own time, no seek
        return;
    }
    holdFrame(*target);
    if (pauseFrameOnly) {
        // On a loaded machine libVLC may still be finishing the pause and keep the old picture after this
        // seek; the same seek once more, a moment later, shows the held frame.
        QTimer::singleShot(250, this, [this, frame = *target] {
            if (player && held == frame && player->state() == PlayerState::Paused)
                player->setTime(frame);
        });
    }
}

// ---- What it knows ----

PlayerState Transport::state() const
{
    return player ? player->state() : PlayerState::Idle;
}

bool Transport::hasVideoNow() const
{
    return player && player->hasVideo();
}

qint64 Transport::timeNow() const
{
    return player ? player->timeNow() : -1;
}

qint64 Transport::playerTime() const
{
    return player ? player->time() : -1;
}

qint64 Transport::length() const
{
    return player ? player->length() : 0;
}

double Transport::position() const
{
    return player ? player->position() : -1.0;
}

bool Transport::isSeekable() const
{
    return player && player->isSeekable();
}

bool Transport::failed() const
{
    const PlayerState now = state();
    return unplayable || now == PlayerState::Error || (now == PlayerState::Ended && !playedSinceLoad && length() <= 0);
}
