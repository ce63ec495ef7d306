#pragma once

#include <QtGlobal>
#include <memory>

#include <QString>
#include <optional>

#include "notes/Timecode.h"

class VideoSurface;

// The player's states as the application reads them.
enum class PlayerState { Idle, Opening, Buffering, Playing, Paused, Stopped, Ended, Error };

// The one libVLC instance and media player of the application, and the only code that speaks libVLC.
// Exists only when both could be made; releases the media player first, then the instance.
class Player {
public:
    // Nothing when libVLC or its media player cannot start.
    static std::unique_ptr<Player> create();
    ~Player();
    Player(const Player &) = delete;
    Player &operator=(const Player &) = delete;

    // libVLC's own version text.
    static const char *version();

    // Starts one local file on `surface`. True when playback was requested; decoding failures show up later
    // as the error state. Callers stop the player first.
    bool playFile(const QString &url, VideoSurface &surface);
    // Stops playback and forgets the loaded media, so nothing can resume it.
    void unload();
    // Stops playback and takes the picture off `surface`.
    void detach(VideoSurface &surface);

    // The location of the media loaded now; empty when none.
    QString mediaLocation() const;
    PlayerState state() const;
    qint64 time() const;      // ms; -1 when nothing plays
    // The time playback has reached now: libVLC moves its time only a few times a second, so while playing
    // this runs on from its last move at the playback rate. Otherwise time().
    qint64 timeNow() const;
    qint64 length() const;    // ms; 0 or -1 when not known
    double position() const;  // 0..1; negative when not known
    bool isSeekable() const;
    bool isPlaying() const;
    bool hasVideo() const;    // a video output exists

    void play();
    void setPaused(bool paused);
    void stop();
    void setTime(qint64 ms);
    void setPosition(double fraction);
    int volume() const;       // 0..100; -1 when not known
    void setVolume(int percent);
    bool isMuted() const;
    void setMuted(bool muted);
    double rate() const;      // playback speed, 1 = normal
    void setRate(double rate);
    // The frame rate of the media's video track, once libVLC knows it; nothing for audio.
    std::optional<EditRate> frameRate() const;

    struct Handles;

private:
    explicit Player(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> h;
};
