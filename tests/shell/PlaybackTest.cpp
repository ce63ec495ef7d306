// A real libVLC player on media made with FFmpeg, under Xvfb.
#include "ViewerHarness.h"

#include "common/MediaAlias.h"
#include "playback/VlcEngine.h"
#include "playback/VideoSurface.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryFile>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

namespace {

// The placeholder counts as shown only when it is visible within the main window and carries
// exactly this text.
bool placeholderShows(Viewer &v, const QString &text)
{
    return probe(v).empty->isVisibleTo(probe(v).window) && probe(v).empty->text() == text;
}

// The dominant primary colour of the picture as the X server shows it, read near the surface's left edge:
// other tests' windows open centred on the same display and may cover the middle.
char pictureColour(Viewer &v)
{
    // Grabs by native window id, so the image is what the X server holds for the surface.
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(probe(v).surface->winId());
    // Samples one pixel a tenth of the way in and halfway down; for a 320 x 240 grab that is (32,
    // 120).
    const QColor c = shot.toImage().pixelColor(shot.width() / 10, shot.height() / 2);
    // One channel must be above 150 while the other two are below 100. A mixed colour, such as
    // grey at 128 in each channel, falls through to '?'.
    if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
        return 'r';
    if (c.green() > 150 && c.red() < 100 && c.blue() < 100)
        return 'g';
    if (c.blue() > 150 && c.red() < 100 && c.green() < 100)
        return 'b';
    return '?';
}

} // namespace

TEST(Playback, VideoFilePlaysInTheSurface)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    ViewerHarness h({"--open", media.video});
    ASSERT_TRUE(probe(h).player) << "libVLC did not start";
    EXPECT_EQ(probe(h).filename->text(), QString("video clip.mp4"));
    EXPECT_EQ(probe(h).window->windowTitle(), QString("video clip.mp4 — Ostrivan Media Viewer"));
    // Besides the button reading Pause, the wait also requires the transport to report a video
    // track.
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return probe(h).toggle->text() == "Pause" && probe(h).transport.mediaHasVideo(); }));
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return !probe(h).empty->isVisibleTo(probe(h).window); }, 2000));
    EXPECT_EQ(probe(h).transport.media(), media.video);
    EXPECT_TRUE(probe(h).toggle->isEnabled());
    EXPECT_TRUE(probe(h).seek->isEnabled());
    EXPECT_GE(probe(h).transport.availableTime(), 0);
    // The clip is 4 s long, so the length half reads 0:04. The elapsed half depends on timing, so
    // only the suffix is checked.
    EXPECT_TRUE(probe(h).elapsed->text().endsWith(" / 0:04")) << probe(h).elapsed->text().toStdString();
    EXPECT_TRUE(probe(h).inspector->mark->isEnabled());

    // Pause and resume through the button.
    probe(h).toggle->click();
    // The click takes effect through libVLC, so the label is polled rather than read at once.
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return probe(h).toggle->text() == "Play"; }, 3000));
    EXPECT_EQ(h.playerState(), PlayerState::Paused);
    probe(h).toggle->click();
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return probe(h).toggle->text() == "Pause"; }, 3000));
}

TEST(Playback, AudioFileSaysAudioPlayback)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    ViewerHarness h({"--open", media.audio});
    ASSERT_TRUE(probe(h).player);
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return probe(h).toggle->text() == "Pause"; }));
    // Two ticks let the viewer refresh the placeholder after playback starts.
    ViewerHarness::runTicks(2);
    EXPECT_TRUE(placeholderShows(h.viewer(), "Audio playback"));
    EXPECT_FALSE(probe(h).transport.mediaHasVideo());
    // Picture effects and clips need video; the sound effects do not.
    probe(h).inspector->effect->setCurrentIndex(0);
    // refreshControls is called after each change so the enabled state is recomputed before it is
    // read.
    h->refreshControls();
    EXPECT_FALSE(probe(h).inspector->previewEffect->isEnabled());
    probe(h).inspector->effect->setCurrentIndex(3);
    h->refreshControls();
    EXPECT_TRUE(probe(h).inspector->previewEffect->isEnabled());
}

TEST(Playback, EndOfFileShowsLengthTwiceAndPlayRestarts)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    ViewerHarness h({"--open", media.shortVideo});
    ASSERT_TRUE(probe(h).player);
    // The short clip plays to its end without help.
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Ended; }));
    ViewerHarness::runTicks(1);
    // At the end, both halves show the length, and the slider sits at its maximum, disabled.
    EXPECT_EQ(probe(h).elapsed->text(), QString("0:01 / 0:01"));
    EXPECT_EQ(probe(h).seek->value(), Viewer::seekRange);
    EXPECT_FALSE(probe(h).seek->isEnabled());
    EXPECT_EQ(probe(h).toggle->text(), QString("Play"));
    EXPECT_TRUE(probe(h).toggle->isEnabled());
    const qint64 length = probe(h).player->length();
    // At the end the available time is one millisecond short of the length, e.g. 999 for a length
    // of 1000.
    EXPECT_EQ(probe(h).transport.availableTime(), length - 1);

    probe(h).toggle->click(); // reloads from the start
    // The reload at once shows the opening placeholder and clears the available time to -1, before
    // any wait.
    EXPECT_EQ(probe(h).empty->text(), QString("Opening media…"));
    EXPECT_EQ(probe(h).transport.availableTime(), -1);
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return probe(h).toggle->text() == "Pause"; }));
    // A time under a second shows playback restarted near the start instead of resuming at the
    // end.
    EXPECT_LT(probe(h).transport.availableTime(), 1000);
    EXPECT_TRUE(probe(h).seek->isEnabled());

    // Played to the end, a step back shows the frame before the last, paused.
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Ended; }));
    h->stepFrames(-1);
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Paused && probe(h).transport.heldTime(); }));
    const FrameTimes frames = *probe(h).transport.frameTimes();
    // For example, if last(length) is frame 24, the held time must fall in frame 23.
    EXPECT_EQ(frames.frameAt(*probe(h).transport.heldTime()), frames.last(length) - 1);
}

TEST(Playback, UndecodableFileIsReportedOnceAndStaysCurrent)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    // libVLC ends the first three without ever playing, instead of entering its error state; it would wait on
    // a FIFO or read a device without end, so what is no regular file is refused before it.
    const QString fifo = media.directory + "/pipe.mp4";
    // A FIFO left in the media directory by an earlier run is reused, since mkfifo fails on an
    // existing name.
    ASSERT_TRUE(QFile::exists(fifo) || ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    for (const QString &path : {media.garbage, media.directory + "/missing.mp4", media.directory, fifo,
                                QString("/dev/zero")}) {
        ViewerHarness h({"--open", path});
        ASSERT_TRUE(probe(h).player);
        // The garbage and missing files can take up to 10 s to be reported. The directory, the
        // FIFO and the device have 2 s.
        const bool regularOrMissing = path == media.garbage || path.endsWith("missing.mp4");
        ASSERT_TRUE(ViewerHarness::waitFor([&] { return probe(h).transport.failureReported(); }, regularOrMissing ? 10000 : 2000))
            << path.toStdString() << ": state " << int(h.playerState()) << ", placeholder \""
            << probe(h).empty->text().toStdString() << "\", time " << probe(h).elapsed->text().toStdString();
        EXPECT_TRUE(placeholderShows(h.viewer(), "This file could not be played"));
        // The path that failed stays the current media.
        EXPECT_EQ(probe(h).transport.media(), path);
        // Shown once per load: a later tick leaves the placeholder alone.
        probe(h).empty->setText("seen");
        ViewerHarness::runTicks(2);
        EXPECT_EQ(probe(h).empty->text(), QString("seen"));
        // Play reloads the file, which reports again.
        probe(h).toggle->click();
        // The reload clears the reported flag at once; it is set again only when the new load
        // fails.
        EXPECT_FALSE(probe(h).transport.failureReported());
        ASSERT_TRUE(ViewerHarness::waitFor([&] { return probe(h).transport.failureReported(); }));
        EXPECT_EQ(probe(h).empty->text(), QString("This file could not be played"));
    }
}

TEST(Playback, RefusedFileOpensNothing)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    ViewerHarness h({"--open", media.video});
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return probe(h).toggle->text() == "Pause"; }));
    // Not a local file path: the player refuses it and the previous file stops.
    h->openMedia("https://example.invalid/clip.mp4");
    // The file name shows the last part of the refused URL.
    EXPECT_EQ(probe(h).filename->text(), QString("clip.mp4"));
    EXPECT_TRUE(placeholderShows(h.viewer(), "This file could not be opened"));
    // Nothing stays current, and no notes are shown for it.
    EXPECT_FALSE(probe(h).transport.media());
    EXPECT_TRUE(probe(h).inspector->notes().isEmpty());
    ViewerHarness::runTicks(2);
    EXPECT_FALSE(probe(h).inspector->mark->isEnabled());
    EXPECT_FALSE(probe(h).toggle->isEnabled());
    EXPECT_EQ(probe(h).elapsed->text(), QString("0:00 / 0:00"));
    EXPECT_NE(h.playerState(), PlayerState::Playing);
}

TEST(Playback, DeferredSeekLandsAndPauses)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    ViewerHarness h({"--open", media.shortVideo});
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Ended; }));
    // Ended: the file is reloaded and the seek waits for playback.
    h->seekToTime(700);
    // The seek is held as pending with a pause, and both are cleared once it lands.
    EXPECT_EQ(probe(h).transport.pendingSeekTime(), 700);
    EXPECT_TRUE(probe(h).transport.pendingSeekPauses());
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return !probe(h).transport.pendingSeekTime() && h.playerState() == PlayerState::Paused; }));
    EXPECT_FALSE(probe(h).transport.pendingSeekPauses());
    ViewerHarness::runTicks(2);
    // The landed time is checked with 150 ms of slack either way.
    EXPECT_NEAR(double(h.playerTime()), 700.0, 150.0);
    EXPECT_EQ(probe(h).toggle->text(), QString("Play"));

    // Beyond the end: the deferred seek lands on the last millisecond, paused.
    probe(h).toggle->click();
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Ended; }));
    // A time far past the end of the clip.
    h->seekToTime(99'000);
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return !probe(h).transport.pendingSeekTime() && h.playerState() == PlayerState::Paused; }));
    ViewerHarness::runTicks(2);
    const qint64 length = probe(h).player->length();
    // The landed time must be within 300 ms of the length.
    EXPECT_GT(h.playerTime(), length - 300);
}

TEST(Playback, JumpShowsThePictureAtThatTimeWhetherPlayingOrPaused)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    // The colour check reads the native X window, so it needs the X11 surface.
    ASSERT_TRUE(VideoSurface::drawsNatively()) << "needs the X11 surface (run under Xvfb)";
    ViewerHarness h({"--open", media.colours});
    // Moved to the top-left corner so the sampled left edge of the picture is on screen.
    probe(h).window->move(0, 0);
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return probe(h).toggle->text() == "Pause" && probe(h).transport.mediaHasVideo(); }));
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return pictureColour(h.viewer()) == 'r'; }, 3000));
    struct Jump {
        qint64 time;
        char colour;
        bool fromPlaying;
    };
    const Jump jumps[] = {{3000, 'g', true},  {5000, 'b', false}, {1000, 'r', false}, {5000, 'b', true},
                          {2500, 'g', true},  {4500, 'b', false}, {500, 'r', true},   {3000, 'g', false}};
    for (const Jump &jump : jumps) {
        // Only a jump marked as starting from playing resumes first; otherwise the jump starts
        // from the pause the previous jump left.
        if (jump.fromPlaying && h.playerState() != PlayerState::Playing) {
            probe(h).toggle->click();
            ASSERT_TRUE(ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Playing; }, 3000));
            ViewerHarness::runTicks(1);
        }
        h->seekToTime(jump.time);
        // The jump lands on the start of the 25 fps frame that is on screen at that time.
        const qint64 frameStart = jump.time / 40 * 40;
        ASSERT_TRUE(ViewerHarness::waitFor(
            [&] { return h.playerState() == PlayerState::Paused && h.playerTime() == frameStart; }, 3000))
            << "no pause at " << jump.time << " ms; time " << h.playerTime();
        // After three more ticks the player must still be paused, even when the jump started from
        // playing.
        ViewerHarness::runTicks(3);
        EXPECT_EQ(h.playerState(), PlayerState::Paused);
        EXPECT_EQ(probe(h).transport.availableTime(), frameStart);
        EXPECT_EQ(pictureColour(h.viewer()), jump.colour)
            << "after a jump to " << jump.time << " ms from " << (jump.fromPlaying ? "playing" : "paused");
    }
}

TEST(Playback, SliderSeeksOnceOnReleaseNeverWhileDragging)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    ViewerHarness h({"--open", media.video});
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return probe(h).toggle->text() == "Pause"; }));
    // Paused first so the time stays still while the slider is dragged.
    probe(h).toggle->click();
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Paused; }, 3000));
    const qint64 before = h.playerTime();

    // Marks the slider as held down, so the viewer sees a drag without mouse events.
    probe(h).seek->setSliderDown(true);
    probe(h).seek->setSliderPosition(9000);
    ViewerHarness::runTicks(3);
    EXPECT_EQ(probe(h).seek->sliderPosition(), 9000) << "the tick moved the slider during a drag";
    EXPECT_NEAR(double(h.playerTime()), double(before), 50.0) << "seeked while dragging";

    probe(h).seek->setSliderDown(false); // the reviewer lets go
    // The release makes the one seek, and the time passing 3300 ms shows it landed.
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return h.playerTime() > 3300; }, 3000));
    ViewerHarness::runTicks(2);
    // After the seek, ticks drive the slider from the player time again; it must stay within 300
    // of where it was let go.
    EXPECT_NEAR(double(probe(h).seek->value()), 9000.0, 300.0);
}

// libVLC's decoders write through libavutil's log; like libVLC's own log it reaches standard error only when
// OSTRIVAN_VLC_LOG asks for it.
TEST(Playback, DecoderMessagesReachStandardErrorOnlyWhenAskedFor)
{
    // Points the standard-error descriptor at a temporary file for one av_log call and then
    // restores it. Flushing before and after keeps buffered output on the right side of each swap.
    const auto written = [](const char *text) {
        QTemporaryFile capture;
        EXPECT_TRUE(capture.open());
        std::fflush(stderr);
        const int saved = dup(STDERR_FILENO);
        dup2(capture.handle(), STDERR_FILENO);
        av_log(nullptr, AV_LOG_ERROR, "%s\n", text);
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        capture.seek(0);
        return capture.readAll();
    };
    for (const bool asked : {true, false}) { // quiet last, as the other tests expect
        const testsupport::ScopedEnv log("OSTRIVAN_VLC_LOG", asked ? std::optional<QByteArray>("1") : std::nullopt);
        VideoSurface surface;
        // The engine is created inside each pass, after the variable is set for that pass, and its
        // creation must succeed.
        ASSERT_NE(VlcEngine::create(surface), nullptr);
        EXPECT_EQ(written("decoder trouble").contains("decoder trouble"), asked) << "asked: " << asked;
    }
}

TEST(Playback, PlayerRefusesAnythingButALocalPathWithoutTouchingTheMedia)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    ViewerHarness h({"--open", media.video});
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Playing; }));
    const QString current = probe(h).player->mediaLocation();
    ASSERT_FALSE(current.isEmpty());
    // A remote URL, a file URL, a relative path and an empty string are each refused.
    for (const QString &url : {QString("https://example.invalid/a.mp4"), QString("file:///tmp/a.mp4"),
                               QString("relative/a.mp4"), QString()})
        EXPECT_FALSE(probe(h).player->playFile(url)) << url.toStdString();
    // After all four refusals, the current media and the playing state are unchanged.
    EXPECT_EQ(probe(h).player->mediaLocation(), current);
    EXPECT_EQ(h.playerState(), PlayerState::Playing);
}

TEST(Playback, AFileNamedWithBytesThatAreNoUtf8Plays)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    const QByteArray name = QFile::encodeName(media.directory) + "/take-\xff.mp4";
    // A hard link gives the clip a second name whose bytes are not UTF-8, without copying it.
    ASSERT_EQ(::link(QFile::encodeName(media.video).constData(), name.constData()), 0);
    {
        // The inner scope closes the viewer before the link is removed.
        ViewerHarness h({"--open", mediaPathFromBytes(name)});
        EXPECT_TRUE(ViewerHarness::waitFor([&] { return probe(h).toggle->text() == "Pause" && probe(h).transport.mediaHasVideo(); }));
        EXPECT_EQ(probe(h).filename->text(), QString::fromUtf8("take-\uFFFD.mp4"));
    }
    ::unlink(name.constData());
}
