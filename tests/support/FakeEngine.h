/*
 * Implements PlaybackEngine in memory for tests: the public fields are what the player reports,
 * and each control call appends a Call and updates those fields as a player would. A test sets the
 * fields, calls changed() to fire the listener the code under test registered, then reads calls or
 * valuesOf. Volume and mute setters and the readers add nothing to calls; setPosition and setRate
 * record scaled integers.
 */
#pragma once

#include "playback/PlaybackEngine.h"

#include <QString>
#include <utility>
#include <vector>

// A scripted player: a test sets what it reports and reads back what it was asked to do.
class FakeEngine final : public PlaybackEngine {
public:
    // One recorded request; value stays 0 for calls that take no argument.
    struct Call {
        QString what;
        qint64 value = 0;
        friend bool operator==(const Call &, const Call &) = default;
    };

    // What it reports; a test changes these between polls.
    PlayerState playerState = PlayerState::Idle;
    // -1 means no time is known; position() returns -1 while now is negative or total is not
    // positive.
    qint64 now = -1;
    qint64 total = 0;
    bool video = false;
    bool seekable = true;
    std::optional<EditRate> videoRate;
    // When false, playFile still records the call and stores the url, but returns false and leaves
    // the state.
    bool acceptsFiles = true;
    // What it was asked, in order (volume, mute and the readers are not recorded).
    std::vector<Call> calls;
    QString loaded;
    double speed = 1.0;
    int percent = -1;
    bool muted = false;

    std::function<void()> listener;
    // As the real player does after a change.
    void changed() const
    {
        if (listener)
            listener();
    }

    // Every call named `what`, with its values in order.
    std::vector<qint64> valuesOf(const QString &what) const
    {
        std::vector<qint64> values;
        for (const Call &call : calls)
            if (call.what == what)
                values.push_back(call.value);
        return values;
    }

    void setChangeListener(std::function<void()> value) override { listener = std::move(value); }
    bool playFile(const QString &url) override
    {
        calls.push_back({"playFile", 0});
        // The url is stored before the acceptsFiles check, so mediaLocation reports it even for a
        // refused file.
        loaded = url;
        if (!acceptsFiles)
            return false;
        // Opening, not Playing: a test moves the state on itself.
        playerState = PlayerState::Opening;
        return true;
    }
    void unload() override
    {
        calls.push_back({"unload", 0});
        loaded.clear();
        playerState = PlayerState::Stopped;
    }
    void detach() override
    {
        calls.push_back({"detach", 0});
        playerState = PlayerState::Stopped;
    }
    QString mediaLocation() const override { return loaded; }
    PlayerState state() const override { return playerState; }
    qint64 time() const override { return now; }
    qint64 timeNow() const override { return now; }
    qint64 length() const override { return total; }
    double position() const override { return total > 0 && now >= 0 ? double(now) / double(total) : -1.0; }
    bool isSeekable() const override { return seekable; }
    bool isPlaying() const override { return playerState == PlayerState::Playing; }
    bool hasVideo() const override { return video; }
    void play() override
    {
        calls.push_back({"play", 0});
        playerState = PlayerState::Playing;
    }
    void setPaused(bool paused) override
    {
        calls.push_back({paused ? "pause" : "resume", 0});
        // From Idle, Opening or Stopped, pause and resume only record the call.
        if (playerState == PlayerState::Playing || playerState == PlayerState::Paused)
            playerState = paused ? PlayerState::Paused : PlayerState::Playing;
    }
    void stop() override
    {
        calls.push_back({"stop", 0});
        playerState = PlayerState::Stopped;
    }
    void setTime(qint64 ms) override
    {
        calls.push_back({"setTime", ms});
        now = ms;
    }
    void setPosition(double fraction) override
    {
        // Recorded in ten-thousandths and truncated, so 0.25 becomes 2500; now becomes 0.25 ×
        // total, also truncated.
        calls.push_back({"setPosition", qint64(fraction * 10000)});
        now = qint64(fraction * double(total));
    }
    int volume() const override { return percent; }
    void setVolume(int value) override { percent = value; }
    bool isMuted() const override { return muted; }
    void setMuted(bool value) override { muted = value; }
    double rate() const override { return speed; }
    void setRate(double value) override
    {
        // Recorded in hundredths, so 1.5 becomes 150.
        calls.push_back({"setRate", qint64(value * 100)});
        speed = value;
    }
    std::optional<EditRate> frameRate() const override { return videoRate; }
};
