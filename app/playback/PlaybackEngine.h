#pragma once

#include "common/Timecode.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// The player's states as the application reads them.
enum class PlayerState { Idle, Opening, Buffering, Playing, Paused, Stopped, Ended, Error };

// What a player can do. VlcEngine is the real one; tests script a fake. Only Transport talks to it.
class PlaybackEngine {
public:
    virtual ~PlaybackEngine() = default;

    // Called on the main thread, soon after the player's state, time, length or video output changed (several
    // changes may come as one call), so nobody needs to poll it while nothing happens.
    virtual void setChangeListener(std::function<void()> listener) = 0;

    // Starts one local file. True when playback was requested; decoding failures show up later as the
    // error state. Callers stop the player first.
    virtual bool playFile(const QString &url) = 0;
    // Stops playback and forgets the loaded media, so nothing can resume it.
    virtual void unload() = 0;
    // Stops playback and takes the picture off the screen.
    virtual void detach() = 0;

    // The location of the media loaded now; empty when none.
    virtual QString mediaLocation() const = 0;
    virtual PlayerState state() const = 0;
    virtual qint64 time() const = 0; // ms; -1 when nothing plays
    // The time playback has reached now: while playing it may run on from the player's last reported time.
    virtual qint64 timeNow() const = 0;
    virtual qint64 length() const = 0;   // ms; 0 or -1 when not known
    virtual double position() const = 0; // 0..1; negative when not known
    virtual bool isSeekable() const = 0;
    virtual bool isPlaying() const = 0;
    virtual bool hasVideo() const = 0; // a video output exists

    virtual void play() = 0;
    virtual void setPaused(bool paused) = 0;
    virtual void stop() = 0;
    virtual void setTime(qint64 ms) = 0;
    virtual void setPosition(double fraction) = 0;
    virtual int volume() const = 0; // 0..100; -1 when not known
    virtual void setVolume(int percent) = 0;
    virtual bool isMuted() const = 0;
    virtual void setMuted(bool muted) = 0;
    virtual double rate() const = 0; // playback speed, 1 = normal
    virtual void setRate(double rate) = 0;
    // The frame rate of the media's video track, once known; nothing for audio.
    virtual std::optional<EditRate> frameRate() const = 0;
};
