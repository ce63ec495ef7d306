#include "playback/VlcEngine.h"

#include "common/FrameClock.h"
#include "playback/VideoSurface.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vlc/vlc.h>
extern "C" {
#include <libavutil/log.h>
}

namespace {
struct InstanceRelease {
    void operator()(libvlc_instance_t *p) const { libvlc_release(p); }
};
struct PlayerRelease {
    void operator()(libvlc_media_player_t *p) const { libvlc_media_player_release(p); }
};
struct MediaRelease {
    void operator()(libvlc_media_t *p) const { libvlc_media_release(p); }
};

// libVLC's log is noise a user cannot act on (decoder retries, missing VDPAU, no sound server); it goes to
// standard error only when OSTRIVAN_VLC_LOG is set.
void forwardLog(void *, int level, const libvlc_log_t *, const char *format, va_list args)
{
    if (level < LIBVLC_WARNING)
        return;
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
}

void silenceLog(void *, int, const libvlc_log_t *, const char *, va_list) {}

// libVLC's decoders ("[h264 @ …] get_buffer() failed") write through libavutil's log, past libVLC's own; the
// process shares that library with them, so the same choice is made there.
void silenceCodecLog(void *, int, const char *, va_list) {}

void chooseLogs(libvlc_instance_t *instance)
{
    const bool quiet = qEnvironmentVariableIsEmpty("OSTRIVAN_VLC_LOG");
    av_log_set_callback(quiet ? &silenceCodecLog : &av_log_default_callback);
    libvlc_log_set(instance, quiet ? &silenceLog : &forwardLog, nullptr);
}

} // namespace

struct VlcEngine::Handles {
    // Written by libVLC's event thread: its last time and when it arrived (steady clock, ns). Declared first
    // so they outlive the media player whose events write them.
    std::atomic<qint64> lastTime{-1};
    std::atomic<qint64> lastTimeAt{0};
    // Lives on the main thread; libVLC's events post one call to it at a time (a burst of events is one call).
    std::unique_ptr<QObject> notifier = std::make_unique<QObject>();
    std::atomic<bool> changePosted{false};
    std::function<void()> listener; // main thread only
    // Declared in this order so the media player goes before the instance.
    std::unique_ptr<libvlc_instance_t, InstanceRelease> instance;
    std::unique_ptr<libvlc_media_player_t, PlayerRelease> player;
};

namespace {
qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// On libVLC's event thread: hands the change to the main thread, unless a call is already on its way.
void postChange(VlcEngine::Handles *handles)
{
    if (handles->changePosted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        handles->notifier.get(),
        [handles] {
            handles->changePosted.store(false);
            if (handles->listener)
                handles->listener();
        },
        Qt::QueuedConnection);
}

void timeChanged(const libvlc_event_t *event, void *opaque)
{
    auto *handles = static_cast<VlcEngine::Handles *>(opaque);
    handles->lastTimeAt.store(steadyNs());
    handles->lastTime.store(event->u.media_player_time_changed.new_time);
    postChange(handles);
}

void stateChanged(const libvlc_event_t *, void *opaque)
{
    postChange(static_cast<VlcEngine::Handles *>(opaque));
}

constexpr std::array stateEvents{libvlc_MediaPlayerOpening,   libvlc_MediaPlayerBuffering, libvlc_MediaPlayerPlaying,
                                 libvlc_MediaPlayerPaused,    libvlc_MediaPlayerStopped,   libvlc_MediaPlayerEndReached,
                                 libvlc_MediaPlayerEncounteredError, libvlc_MediaPlayerLengthChanged,
                                 libvlc_MediaPlayerVout,      libvlc_MediaPlayerSeekableChanged};
} // namespace

VlcEngine::VlcEngine(std::unique_ptr<Handles> handles, VideoSurface &surface)
    : h(std::move(handles)), surface(surface)
{
}

VlcEngine::~VlcEngine() = default;

const char *VlcEngine::version()
{
    return libvlc_get_version();
}

std::unique_ptr<VlcEngine> VlcEngine::create(VideoSurface &surface)
{
    static constexpr std::array<const char *, 4> options{"--ignore-config", "--no-media-library",
                                                         "--no-video-title-show", "--no-osd"};
    // libVLC takes non-const strings; give it private copies and free them in every outcome.
    std::array<std::unique_ptr<char, decltype(&std::free)>, options.size()> copies{
        {{nullptr, &std::free}, {nullptr, &std::free}, {nullptr, &std::free}, {nullptr, &std::free}}};
    std::array<const char *, options.size()> argv{};
    for (std::size_t i = 0; i < options.size(); ++i) {
        copies[i].reset(strdup(options[i]));
        argv[i] = copies[i].get();
    }
    auto handles = std::make_unique<Handles>();
    handles->instance.reset(libvlc_new(static_cast<int>(argv.size()), argv.data()));
    if (!handles->instance)
        return nullptr;
    chooseLogs(handles->instance.get());
    handles->player.reset(libvlc_media_player_new(handles->instance.get()));
    if (!handles->player)
        return nullptr;
    libvlc_event_manager_t *events = libvlc_media_player_event_manager(handles->player.get());
    libvlc_event_attach(events, libvlc_MediaPlayerTimeChanged, &timeChanged, handles.get());
    for (const libvlc_event_e type : stateEvents)
        libvlc_event_attach(events, type, &stateChanged, handles.get());
    return std::unique_ptr<VlcEngine>(new VlcEngine(std::move(handles), surface));
}

void VlcEngine::setChangeListener(std::function<void()> listener)
{
    h->listener = std::move(listener);
}

bool VlcEngine::playFile(const QString &url)
{
    // Only local files: a web address or an empty location is refused without touching the player.
    if (!QDir::isAbsolutePath(url))
        return false;
    const std::unique_ptr<libvlc_media_t, MediaRelease> media(
        libvlc_media_new_path(h->instance.get(), QFile::encodeName(url).constData()));
    if (!media)
        return false;
    libvlc_media_player_t *player = h->player.get();
    if (VideoSurface::drawsNatively()) {
        libvlc_media_player_set_xwindow(player, static_cast<uint32_t>(surface.winId()));
    } else {
        // Off X11 libVLC must not open a window of its own: frames come through the callbacks.
        libvlc_video_set_format_callbacks(player, &VideoSurface::setFormat, &VideoSurface::cleanupFormat);
        libvlc_video_set_callbacks(player, &VideoSurface::lockFrame, nullptr, &VideoSurface::displayFrame, &surface);
    }
    // Clicks and keys on the picture go to the window (double-click for full screen), not to libVLC.
    libvlc_video_set_mouse_input(player, 0);
    libvlc_video_set_key_input(player, 0);
    h->lastTime.store(-1);
    libvlc_media_player_set_media(player, media.get());
    return libvlc_media_player_play(player) == 0;
}

void VlcEngine::unload()
{
    libvlc_media_player_stop(h->player.get());
    libvlc_media_player_set_media(h->player.get(), nullptr);
}

void VlcEngine::detach()
{
    libvlc_media_player_stop(h->player.get());
    if (VideoSurface::drawsNatively())
        libvlc_media_player_set_xwindow(h->player.get(), 0);
    else
        surface.clearFrame(); // the callbacks stay installed (they never open a window); only the picture goes
}

PlayerState VlcEngine::state() const
{
    switch (libvlc_media_player_get_state(h->player.get())) {
    case libvlc_Opening: return PlayerState::Opening;
    case libvlc_Buffering: return PlayerState::Buffering;
    case libvlc_Playing: return PlayerState::Playing;
    case libvlc_Paused: return PlayerState::Paused;
    case libvlc_Stopped: return PlayerState::Stopped;
    case libvlc_Ended: return PlayerState::Ended;
    case libvlc_Error: return PlayerState::Error;
    case libvlc_NothingSpecial: break;
    }
    return PlayerState::Idle;
}

QString VlcEngine::mediaLocation() const
{
    const std::unique_ptr<libvlc_media_t, MediaRelease> media(libvlc_media_player_get_media(h->player.get()));
    if (!media)
        return {};
    const std::unique_ptr<char, decltype(&std::free)> location(libvlc_media_get_mrl(media.get()), &std::free);
    return location ? QString::fromUtf8(location.get()) : QString();
}

qint64 VlcEngine::time() const { return libvlc_media_player_get_time(h->player.get()); }
qint64 VlcEngine::timeNow() const
{
    const qint64 last = h->lastTime.load();
    if (!isPlaying() || last < 0)
        return time();
    const qint64 since = steadyNs() - h->lastTimeAt.load();
    return last + qint64(double(since) / 1e6 * rate());
}

qint64 VlcEngine::length() const { return libvlc_media_player_get_length(h->player.get()); }
double VlcEngine::position() const { return double(libvlc_media_player_get_position(h->player.get())); }
bool VlcEngine::isSeekable() const { return libvlc_media_player_is_seekable(h->player.get()) != 0; }
bool VlcEngine::isPlaying() const { return libvlc_media_player_is_playing(h->player.get()) != 0; }
bool VlcEngine::hasVideo() const { return libvlc_media_player_has_vout(h->player.get()) != 0; }
void VlcEngine::play() { libvlc_media_player_play(h->player.get()); }
void VlcEngine::setPaused(bool paused) { libvlc_media_player_set_pause(h->player.get(), paused ? 1 : 0); }
void VlcEngine::stop() { libvlc_media_player_stop(h->player.get()); }
void VlcEngine::setTime(qint64 ms) { libvlc_media_player_set_time(h->player.get(), ms); }
void VlcEngine::setPosition(double fraction) { libvlc_media_player_set_position(h->player.get(), float(fraction)); }
int VlcEngine::volume() const { return libvlc_audio_get_volume(h->player.get()); }
void VlcEngine::setVolume(int percent) { libvlc_audio_set_volume(h->player.get(), percent); }
bool VlcEngine::isMuted() const { return libvlc_audio_get_mute(h->player.get()) == 1; }
void VlcEngine::setMuted(bool muted) { libvlc_audio_set_mute(h->player.get(), muted ? 1 : 0); }
double VlcEngine::rate() const { return double(libvlc_media_player_get_rate(h->player.get())); }
void VlcEngine::setRate(double rate) { libvlc_media_player_set_rate(h->player.get(), float(rate)); }

std::optional<EditRate> VlcEngine::frameRate() const
{
    const std::unique_ptr<libvlc_media_t, MediaRelease> media(libvlc_media_player_get_media(h->player.get()));
    if (!media)
        return std::nullopt;
    libvlc_media_track_t **tracks = nullptr;
    const unsigned count = libvlc_media_tracks_get(media.get(), &tracks);
    std::optional<EditRate> rate;
    for (unsigned i = 0; i < count && !rate; ++i) {
        const libvlc_media_track_t *track = tracks[i];
        if (track->i_type == libvlc_track_video && track->video && track->video->i_frame_rate_num > 0
            && track->video->i_frame_rate_den > 0) {
            rate = trackRate(track->video->i_frame_rate_num, track->video->i_frame_rate_den);
        }
    }
    if (tracks)
        libvlc_media_tracks_release(tracks, count);
    return rate;
}
