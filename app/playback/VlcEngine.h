#pragma once

#include "playback/PlaybackEngine.h"

#include <memory>

class VideoSurface;

// The one libVLC instance and media player of the application, and the only code that speaks libVLC.
// Exists only when both could be made; releases the media player first, then the instance.
class VlcEngine final : public PlaybackEngine {
public:
    // Nothing when libVLC or its media player cannot start. Pictures go to `surface`, which outlives it.
    static std::unique_ptr<VlcEngine> create(VideoSurface &surface);
    ~VlcEngine() override;
    VlcEngine(const VlcEngine &) = delete;
    VlcEngine &operator=(const VlcEngine &) = delete;

    // libVLC's own version text.
    static const char *version();

    void setChangeListener(std::function<void()> listener) override;
    bool playFile(const QString &url) override;
    void unload() override;
    void detach() override;

    // The location of the media loaded now; empty when none.
    QString mediaLocation() const override;
    PlayerState state() const override;
    qint64 time() const override;      // ms; -1 when nothing plays
    // The time playback has reached now: libVLC moves its time only a few times a second, so while playing
    // this runs on from its last move at the playback rate. Otherwise time().
    qint64 timeNow() const override;
    qint64 length() const override;    // ms; 0 or -1 when not known
    double position() const override;  // 0..1; negative when not known
    bool isSeekable() const override;
    bool isPlaying() const override;
    bool hasVideo() const override;    // a video output exists

    void play() override;
    void setPaused(bool paused) override;
    void stop() override;
    void setTime(qint64 ms) override;
    void setPosition(double fraction) override;
    int volume() const override;       // 0..100; -1 when not known
    void setVolume(int percent) override;
    bool isMuted() const override;
    void setMuted(bool muted) override;
    double rate() const override;      // playback speed, 1 = normal
    void setRate(double rate) override;
    // The frame rate of the media's video track, once libVLC knows it; nothing for audio.
    std::optional<EditRate> frameRate() const override;

    struct Handles;

private:
    VlcEngine(std::unique_ptr<Handles> handles, VideoSurface &surface);
    std::unique_ptr<Handles> h;
    VideoSurface &surface;
};
