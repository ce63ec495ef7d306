#pragma once

#include "common/FrameTimes.h"
#include "common/Timecode.h"
#include "playback/FrameSource.h"
#include "playback/MediaFacts.h"
#include "playback/PlaybackEngine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QTimer;

// The one owner of time: what plays (the media under review or a rendered preview in its place), its state,
// the frame on screen once paused, the frame rate, the speed, and every seek, frame step and waiting mark.
// It alone talks to the engine, and reads it (poll) whenever the engine says something changed.
class Transport : public QObject {
    Q_OBJECT

public:
    explicit Transport(QObject *parent = nullptr);
    ~Transport() override;

    // None when the playback engine could not start; every command is then ignored.
    void setEngine(std::unique_ptr<PlaybackEngine> next);
    PlaybackEngine *engine() const { return player.get(); }

    // ---- What plays ----
    // Loads `url` as the media under review; false when the engine refused it.
    bool open(const QString &url);
    // Forgets the media under review (the engine keeps what it plays until the next load).
    void close();
    // Plays a rendered preview in place of the media, titled `title`.
    void showPreview(const QString &url, const QString &title);
    const std::optional<QString> &media() const { return currentURL; }
    bool showingPreview() const { return previewSource.has_value(); }
    const QString &title() const { return sourceTitle; }

    // ---- Commands ----
    void togglePlay();
    // A seek to `fraction` (0..1) of the length, as the position slider asks.
    void seekToPosition(double fraction);
    // While the position slider is dragged on a paused picture: shows the frame at `fraction` (0..1) from our own
    // decoder, without moving the player; the release seeks (seekToPosition).
    void scrubTo(double fraction);
    // Shows the frame on screen at `t`, paused; from a preview, goes back to the media first.
    void seekToTime(qint64 t);
    // `delta` ms on from the playhead; keeps playing when playing.
    void seekBy(qint64 delta);
    // Shows the frame `count` frames on (back when negative), paused; while playing, pauses first.
    void stepFrames(int count);
    // Pauses a playing player and settles onto the frame it stopped at.
    void pausePlayback();
    // For a mark: pauses, and answers the frame the pause will hold; markHeld follows once it has settled
    // when that could still change.
    qint64 holdCurrentFrame();
    // Plays from the frame at `in` through the frame at `out` over and over, until set to nothing; at the end of
    // the out frame playback goes back to the in frame.
    struct LoopRange {
        qint64 in = 0;
        qint64 out = 0;
        friend bool operator==(const LoopRange &, const LoopRange &) = default;
    };
    void setLoop(std::optional<LoopRange> range);
    const std::optional<LoopRange> &loop() const { return loopRange; }
    void setSpeed(double next);
    void setVolume(int percent);
    void setMuted(bool muted);
    // Stops playback and takes the picture off the screen.
    void detach();

    // Reads the engine: state, time, length, video; makes waiting seeks. Runs on every change the engine reports,
    // and from the refresh tick while playing.
    void poll();

    // ---- What it knows ----
    PlayerState state() const;
    bool hasVideoNow() const;           // the engine shows a video output now (the preview's, while one plays)
    qint64 availableTime() const { return playhead; } // -1 = not known
    qint64 timeNow() const;             // while playing, runs on from the engine's last time
    qint64 playerTime() const;          // the engine's own time; -1 when nothing plays
    qint64 length() const;              // the engine's length (the preview's while one plays)
    double position() const;
    bool isSeekable() const;
    qint64 mediaLength() const { return knownLength; } // the media's own length once known; 0 = not known
    bool mediaHasVideo() const { return hasVideo; }
    const std::optional<EditRate> &frameRate() const { return rate; }
    // Where the frames of what plays fall: at the rate, or counted one by one once the media's frames have
    // been read and its rate varies. None for audio.
    std::optional<FrameTimes> frameTimes() const;
    // The file's own start timecode (00:00:00:00 when it has none): what the timecode label counts from.
    const SourceTimecode &sourceTimecode() const { return facts ? facts->timecode : noTimecode; }
    // The container's word on the media under review; kept while a preview plays in its place.
    const std::optional<MediaFacts> &mediaFacts() const { return facts; }
    const std::optional<qint64> &heldTime() const { return held; }
    double speed() const { return playbackSpeed; }
    // The media could not be played (no regular file, an engine error, an end without playing).
    bool failed() const;
    // A seek waiting for playback to run, and whether it pauses there.
    const std::optional<qint64> &pendingSeekTime() const { return pendingSeek; }
    bool pendingSeekPauses() const { return pendingPause; }
    // The failure of this load has been said.
    bool failureReported() const { return reportedError; }
    // A mark waits for the pause to settle.
    bool markPending() const { return markWaiting; }
    // While paused on a frame, the picture on screen comes from our own decoder: the held frame whose picture
    // is shown now (it may still be on its way). Nothing while the player's own picture shows.
    const std::optional<qint64> &pictureTime() const { return picture; }
    // What the decoded frames kept around the playhead take.
    qint64 cachedPictureBytes() const { return frames.cachedBytes(); }
    // The time the timecode label names: the running playhead while playing, else the frame on screen.
    qint64 labelTime() const;
    // The start of the frame showing at `t` (`t` itself for audio).
    qint64 frameTarget(qint64 t) const;

signals:
    void stateChanged(PlayerState state);
    void timeChanged(qint64 time);
    // A precise seek to the start of a frame was made; the picture follows.
    void frameHeld(qint64 time);
    // A waiting mark took the frame the pause settled on.
    void markHeld(qint64 time);
    // A new source is loading under `title`; refused when the engine would not take it.
    void sourceLoading(const QString &title);
    void sourceRefused();
    // The media could not be played; said once per load.
    void playbackFailed();
    // The rendered preview is no longer what plays (the media was loaded again in its place).
    void previewLeft();
    // The media's own facts (video, length) became known.
    void factsChanged();
    void speedChanged(double speed);
    void loopChanged();
    // Our own picture of the held frame `time` is ready to show in place of the player's.
    void pictureShown(qint64 time, const QImage &image);

private:
    bool startMedia(const QString &source, const QString &title, std::optional<qint64> seekTo);
    void applyPendingSeek(qint64 length);
    void pauseThenSeek(qint64 t);
    void finishSettlingSeek(PlayerState state);
    void holdFrame(qint64 t);
    void showFramePaused(qint64 t);
    qint64 steppedFrom(qint64 t, int count) const;
    void settlePause();
    void startSettling();
    void showPicture(qint64 requestedUs, qint64 frameUs, const QImage &image);
    bool decodesPictures() const;
    qint64 middleUs(qint64 frameStart) const; // inside the frame, whatever the container rounded its time to
    void countFrames(const QString &path, const std::vector<qint64> &startsUs);
    bool settling() const;
    void keepLooping();

    std::unique_ptr<PlaybackEngine> player;
    std::optional<MediaFacts> facts;     // the container's word on the media under review, read at open
    static constexpr SourceTimecode noTimecode{};
    std::optional<QString> currentURL;   // the media file under review (absolute path)
    std::optional<QString> previewSource; // a rendered preview playing in its place
    QString sourceTitle;
    bool hasVideo = false;   // the media has shown a video output
    qint64 knownLength = 0;  // the media's length (ms) once the engine tells it
    qint64 playhead = -1;    // last read from the engine; -1 = not known
    PlayerState lastState = PlayerState::Idle;
    std::optional<qint64> pendingSeek; // a seek to make once playback runs
    bool pendingPause = false;         // pause right after that seek
    bool reportedError = false;        // the playback failure has been said since the last load
    // libVLC 3 ends, rather than fails, on a missing or undecodable file; without this it would read as a
    // file that played to its end.
    bool playedSinceLoad = false;
    bool unplayable = false; // the media is no regular file, so it was never handed to the player
    // Play was asked for on a paused player: until it reads Playing, its Paused is the old pause, not a new one.
    bool resuming = false;
    // A seek asked for while playing, or while a pause is still landing, made once the pause has settled:
    // libVLC 3 keeps showing the old picture when the seek and the pause reach a playing player together,
    // although its time then reads right.
    struct SettlingSeek {
        qint64 time = 0;
        QElapsedTimer paused;
    };
    std::optional<SettlingSeek> settlingSeek;
    // libVLC's time after a pause may name an earlier frame than the one on screen; so once a pause has
    // settled the player is sent to the start of the frame its time names, and the mark, the timecode and
    // the picture then agree.
    std::optional<EditRate> rate;        // the video rate; none for audio or while not known
    std::optional<FrameTimes> counted;   // the media's frames, once read from the container
    std::optional<qint64> held;          // paused on a frame: the start of the frame on screen
    bool markWaiting = false;            // a mark made while playing takes the frame once the pause settles
    int stepsWaiting = 0;                // frame steps asked for before the pause settled
    std::optional<qint64> pauseEstimate; // the playhead when the pause being settled was asked for
    QElapsedTimer pauseSeen;             // since the pause being settled was asked for or first seen
    std::unique_ptr<QTimer> settleTimer;
    double playbackSpeed = 1.0;
    std::optional<LoopRange> loopRange;
    std::unique_ptr<QTimer> loopTimer; // fires just before the out frame ends
    FrameSource frames;                  // our own decoder, for the held frame's picture
    std::optional<qint64> pictureWanted; // the held frame whose picture was asked for
    std::optional<qint64> scrubWanted;   // the frame a slider drag asked to see
    std::optional<qint64> picture;       // the held frame whose picture is on screen
    // What the label said when a held frame's picture was asked for: it names that until the picture is up,
    // since the player's own picture of a seek may still be an earlier frame.
    std::optional<qint64> labelWaiting;

    friend struct TransportProbe; // tests set the playhead between polls
};
