// Marks, frame steps, jumps and "Go to Time…" read back from the picture the X server shows: every frame of
// the clip draws its own index.
#include "FrameReader.h"
#include "ViewerHarness.h"
#include "shell/PlaybackMessages.h"

#include "common/FrameClock.h"
#include "playback/VideoSurface.h"
#include "playback/VlcEngine.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <set>

namespace {

// The numbered clips of the test-media fixture, one container × codec × rate × sound each.
struct Row {
    const char *clip;
    EditRate rate;
    int seconds;
    QSize shape = {numberedclip::width, numberedclip::height};
    int settleMs = 3000; // a 4K picture takes the player and our decoder far longer on a busy machine

    // Frames in the clip: FFmpeg's source makes the last one start before the end.
    int frames() const { return int((seconds * rate.numerator + rate.denominator - 1) / rate.denominator); }
    std::string name() const { return clip; }
};

const Row rows[] = {
    {"frames/frames-25fps.mkv", {25, 1}, 8},
    {"frames/frames-60fps.mkv", {60, 1}, 8},
    {"frames/frames-24fps.mkv", {24, 1}, 8},
    {"frames/frames-30fps.mkv", {30, 1}, 8},
    // B-frames and key frames 60 apart, where the player's own precise seeks land early.
    {"frames/frames-bframes.mp4", {25, 1}, 8},
    {"frames/h264-aac-29.97fps.mov", {30000, 1001}, 8},
    {"frames/vp9-opus-50fps.webm", {50, 1}, 8},
    {"frames/hevc-aac-23.976fps.mp4", {24000, 1001}, 8},
    {"frames/hevc-2160p-25fps.mp4", {25, 1}, 4, {3840, 2160}, 10000},
};

// Opens the clip playing; false when it does not come up. `shape`: the clip's size when not the grid's own.
bool openPlaying(ViewerHarness &h, const QString &path, QSize shape = {numberedclip::width, numberedclip::height})
{
    probe(h).window->move(0, 0);
    h->openMedia(path);
    return ViewerHarness::waitFor([&] {
        return h.playerState() == PlayerState::Playing && probe(h).transport.frameRate()
               && numberedclip::shownFrame(probe(h).surface, shape) >= 0;
    });
}

// Waits until our decoder's picture of the held frame is up and the surface shows `frame` (and keeps showing
// it); returns what it shows last. Until then the player's own picture shows, which a slow precise seek (4K) may
// still be moving through.
int settledFrame(ViewerHarness &h, int frame, QSize shape = {numberedclip::width, numberedclip::height}, int timeoutMs = 3000)
{
    const Transport &transport = probe(h).transport;
    ViewerHarness::waitFor([&] { return transport.pictureTime() && transport.pictureTime() == transport.heldTime(); }, timeoutMs);
    int shown = -1;
    ViewerHarness::waitFor([&] { return (shown = numberedclip::shownFrame(probe(h).surface, shape)) == frame; }, timeoutMs);
    ViewerHarness::runTicks(1);
    return numberedclip::shownFrame(probe(h).surface, shape);
}

} // namespace

TEST(FrameAccuracy, MarkTakesTheFrameOnScreenOncePaused)
{
    ASSERT_TRUE(VideoSurface::drawsNatively()) << "needs the X11 surface (run under Xvfb)";
    for (const Row &row : rows) {
        OV_REQUIRE_MEDIA(path, testsupport::testMedia(row.clip));
        const EditRate rate = row.rate;
        ViewerHarness h;
        ASSERT_TRUE(openPlaying(h, path, row.shape)) << row.name();
        EXPECT_EQ(*probe(h).transport.frameRate(), rate) << row.name();
        for (const int playMs : {450, 900, 1300}) {
            QTest::qWait(playMs);
            h->markTime();
            const qint64 atOnce = probe(h).notes.draft()->time; // what a note saved straight away would keep
            ASSERT_TRUE(ViewerHarness::waitFor([&] { return !probe(h).transport.markPending() && h.playerState() == PlayerState::Paused; }, 4000));
            const qint64 marked = probe(h).notes.draft()->time;
            EXPECT_EQ(atOnce, marked);
            const int frame = int(frameShowingAt(marked, rate));
            EXPECT_EQ(marked, frameTimeMs(frame, rate)) << "a mark is a frame's start";
            EXPECT_EQ(settledFrame(h, frame, row.shape, row.settleMs), frame) << row.name() << ", mark at " << marked << " ms, state "
                                                     << int(h.playerState()) << ", player time " << h.playerTime();
            EXPECT_TRUE(probe(h).inspector->draft->text().startsWith("Note at "));
            EXPECT_TRUE(probe(h).timecode->text().endsWith(QString("#%1").arg(frame)))
                << row.name() << ": " << probe(h).timecode->text().toStdString();
            h->togglePlay();
            ASSERT_TRUE(ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Playing; }, 3000));
        }
    }
}

TEST(FrameAccuracy, StepsJumpsAndGoToShowTheirFrame)
{
    ASSERT_TRUE(VideoSurface::drawsNatively()) << "needs the X11 surface (run under Xvfb)";
    for (const Row &row : rows) {
        OV_REQUIRE_MEDIA(path, testsupport::testMedia(row.clip));
        const EditRate rate = row.rate;
        const int frames = row.frames();
        ViewerHarness h;
        ASSERT_TRUE(openPlaying(h, path, row.shape)) << row.name();
        // Notes a fifth and three quarters in (frames 40 and 150 of 200), stored at times inside those frames (as
        // older marks were).
        const int early = frames / 5, late = frames * 3 / 4;
        probe(h).notes.setNotes({{QUuid::createUuid(), frameTimeMs(early, rate) + 3, "early"},
                                 {QUuid::createUuid(), frameTimeMs(late, rate) + 1, "late"}});
        struct Step {
            const char *what;
            std::function<void()> act;
            int frame;
        };
        const auto stepBy = [&](int n) { return [&h, n] { h->stepFrames(n); }; };
        const auto jumpTo = [&](int note) {
            return [&h, note] {
                probe(h).inspector->notesTable->selectRow(note);
                h->jumpToNote();
            };
        };
        const auto goTo = [&](const QString &text) {
            return [&h, text] {
                h.answerText(text);
                h->goToTime();
            };
        };
        // Timecode counts whole frames a second (30 at 29.97); the clock form names the frame begun by then.
        const qint64 base = timecodeBase(rate);
        const int tcSecond = row.seconds / 4;
        const int atOneAndAHalf = int(1500 * rate.numerator / (1000 * rate.denominator));
        const Step steps[] = {
            {"jump to the late note while playing", jumpTo(1), late},
            {"step forward", stepBy(1), late + 1},
            {"step forward again", stepBy(1), late + 2},
            {"step back", stepBy(-1), late + 1},
            {"jump to the early note while paused", jumpTo(0), early},
            {"step back", stepBy(-1), early - 1},
            {"a jump while playing, then another as soon as its pause lands",
             [&] {
                 h->togglePlay();
                 ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Playing; }, 3000);
                 QTest::qWait(300);
                 jumpTo(1)();
                 ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Paused; }, 1000);
                 jumpTo(0)();
             },
             early},
            {"go to a frame number", goTo(QString("#%1").arg(frames * 123 / 200)), frames * 123 / 200},
            {"go to a timecode", goTo(QString("00:00:%1:%2").arg(tcSecond, 2, 10, QChar('0')).arg(base / 5, 2, 10, QChar('0'))),
             int(tcSecond * base + base / 5)},
            {"go to seconds", goTo("1.5"), atOneAndAHalf},
            {"go to junk does nothing", goTo("soon"), atOneAndAHalf},
            {"End shows the last frame", [&] { h->runCommand(CommandId::End); }, frames - 1},
            {"step forward at the last frame stays", stepBy(1), frames - 1},
            {"step back from the last frame", stepBy(-1), frames - 2},
            {"Home shows the first frame", [&] { h->runCommand(CommandId::Start); }, 0},
            {"step back from the first frame stays", stepBy(-1), 0},
        };
        for (const Step &step : steps) {
            step.act();
            ASSERT_TRUE(ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Paused && probe(h).transport.heldTime(); }, 3000))
                << step.what;
            EXPECT_EQ(settledFrame(h, step.frame, row.shape, row.settleMs), step.frame) << row.name() << ": " << step.what;
            EXPECT_EQ(frameShowingAt(probe(h).transport.availableTime(), rate), step.frame) << row.name() << ": " << step.what;
            EXPECT_TRUE(probe(h).timecode->text().endsWith(QString("#%1").arg(step.frame)))
                << row.name() << ": " << step.what << ": " << probe(h).timecode->text().toStdString();
        }
        EXPECT_EQ(probe(h).inspector->status->text(), timecodeNotUnderstoodMessage) << row.name();
        EXPECT_EQ(h.asked().textPrompts.size(), 4);
    }
}

TEST(FrameAccuracy, VariableRateVideoNumbersTheFramesItHas)
{
    ASSERT_TRUE(VideoSurface::drawsNatively()) << "needs the X11 surface (run under Xvfb)";
    OV_REQUIRE_MEDIA(path, testsupport::testMedia("frames/frames-vfr.mp4"));
    ViewerHarness h;
    ASSERT_TRUE(openPlaying(h, path));
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return probe(h).transport.frameTimes()->varies(); }, 5000));
    const auto goTo = [&](const QString &text) {
        h.answerText(text);
        h->goToTime();
    };
    const std::pair<std::function<void()>, int> steps[] = {
        {[&] { goTo("8"); }, 180},        // time × rate would say #240
        {[&] { h->stepFrames(1); }, 181},
        {[&] { goTo("#120"); }, 120},
        {[&] { h->stepFrames(-1); }, 119},
        {[&] { goTo("#239"); }, 239},
        {[&] { h->stepFrames(1); }, 239}, // the last frame: nothing after it
    };
    for (const auto &[act, frame] : steps) {
        act();
        ASSERT_TRUE(ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Paused && probe(h).transport.heldTime(); }, 3000));
        EXPECT_EQ(settledFrame(h, frame), frame);
        EXPECT_TRUE(probe(h).timecode->text().endsWith(QString("#%1").arg(frame))) << probe(h).timecode->text().toStdString();
    }
}

TEST(FrameAccuracy, LoopsComeRoundToTheirInFrame)
{
    ASSERT_TRUE(VideoSurface::drawsNatively()) << "needs the X11 surface (run under Xvfb)";
    for (const Row &row : {rows[0], rows[5]}) { // Matroska, and MOV with sound
        OV_REQUIRE_MEDIA(path, testsupport::testMedia(row.clip));
        ViewerHarness h;
        ASSERT_TRUE(openPlaying(h, path)) << row.name();
        const FrameTimes times = *probe(h).transport.frameTimes();
        const int in = 50, out = 62;
        probe(h).transport.setLoop(Transport::LoopRange{times.startMs(in), times.startMs(out)});
        EXPECT_EQ(probe(h).badge->text(), "Loop");
        // Watch the screen for a few loops: each comes round to the in frame, and playback never runs away past
        // the out point. How exactly it lands, and how far past the out frame libVLC plays on while a jump lands,
        // depend on the machine's speed: bench/transport-bench.sh prints them.
        QElapsedTimer clock;
        clock.start();
        int wraps = 0, last = -1, farthest = 0;
        std::set<int> landings;
        while (clock.elapsed() < 2500) {
            const int frame = numberedclip::shownFrame(probe(h).surface);
            QTest::qWait(5);
            if (frame < 0 || clock.elapsed() < 300) // the first jump to the in point
                continue;
            farthest = std::max(farthest, frame);
            if (last > frame) {
                ++wraps;
                landings.insert(frame);
            }
            last = frame;
        }
        EXPECT_GE(wraps, 3) << row.name();
        EXPECT_LE(farthest, out + int(row.rate.numerator / row.rate.denominator / 4)) << row.name();
        EXPECT_TRUE(!landings.empty() && *landings.begin() >= in - 1 && *landings.rbegin() <= in + 2) << row.name();
        probe(h).transport.setLoop(std::nullopt);
        EXPECT_TRUE(probe(h).badge->text().isEmpty());
    }
}
