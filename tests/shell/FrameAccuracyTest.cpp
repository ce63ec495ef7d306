// Marks, frame steps, jumps and "Go to Time…" read back from the picture the X server shows: every frame of
// the clip draws its own index.
#include "FrameReader.h"
#include "ViewerHarness.h"
#include "shell/PlaybackMessages.h"

#include "common/FrameClock.h"
#include "playback/VideoSurface.h"
#include "playback/VlcEngine.h"

#include <QTest>

namespace {

// 8 s of the numbered clip at `fps`, from the test-media fixture; empty when absent.
QString clip(int fps)
{
    return testsupport::testMedia(QStringLiteral("frames/frames-%1fps.mkv").arg(fps)).value_or(QString());
}

// Opens the clip at `fps` playing; false when it does not come up.
bool openPlaying(ViewerHarness &h, const QString &path)
{
    probe(h).window->move(0, 0);
    h->openMedia(path);
    return ViewerHarness::waitFor([&] {
        return h.playerState() == PlayerState::Playing && probe(h).transport.frameRate() && numberedclip::shownFrame(probe(h).surface) >= 0;
    });
}

// Waits until the surface shows `frame` (and keeps showing it); returns what it shows last.
int settledFrame(ViewerHarness &h, int frame)
{
    int shown = -1;
    ViewerHarness::waitFor([&] { return (shown = numberedclip::shownFrame(probe(h).surface)) == frame; }, 3000);
    ViewerHarness::runTicks(1);
    return numberedclip::shownFrame(probe(h).surface);
}

} // namespace

TEST(FrameAccuracy, MarkTakesTheFrameOnScreenOncePaused)
{
    ASSERT_TRUE(VideoSurface::drawsNatively()) << "needs the X11 surface (run under Xvfb)";
    for (const int fps : {25, 60, 24, 30}) {
        const QString path = clip(fps);
        ASSERT_FALSE(path.isEmpty()) << "the test-media fixture made no clip at " << fps << " fps";
        ViewerHarness h;
        ASSERT_TRUE(openPlaying(h, path)) << fps << " fps";
        EXPECT_EQ(*probe(h).transport.frameRate(), (EditRate{fps, 1}));
        for (const int playMs : {450, 900, 1300}) {
            QTest::qWait(playMs);
            h->markTime();
            const qint64 atOnce = probe(h).notes.draft()->time; // what a note saved straight away would keep
            ASSERT_TRUE(ViewerHarness::waitFor([&] { return !probe(h).transport.markPending() && h.playerState() == PlayerState::Paused; }, 4000));
            const qint64 marked = probe(h).notes.draft()->time;
            EXPECT_EQ(atOnce, marked);
            const int frame = int(frameShowingAt(marked, EditRate{fps, 1}));
            EXPECT_EQ(marked, frameTimeMs(frame, EditRate{fps, 1})) << "a mark is a frame's start";
            EXPECT_EQ(settledFrame(h, frame), frame) << fps << " fps, mark at " << marked << " ms, state "
                                                     << int(h.playerState()) << ", player time " << h.playerTime();
            EXPECT_TRUE(probe(h).inspector->draft->text().startsWith("Note at "));
            EXPECT_TRUE(probe(h).timecode->text().endsWith(QString("#%1").arg(frame))) << probe(h).timecode->text().toStdString();
            h->togglePlay();
            ASSERT_TRUE(ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Playing; }, 3000));
        }
    }
}

TEST(FrameAccuracy, StepsJumpsAndGoToShowTheirFrame)
{
    ASSERT_TRUE(VideoSurface::drawsNatively()) << "needs the X11 surface (run under Xvfb)";
    // Small Matroska clips with key frames close together, and an MP4 as encoders write it by default (B-frames,
    // key frames 60 frames apart), where the player's own precise seeks land early.
    const std::pair<int, QString> clips[] = {
        {25, clip(25)}, {60, clip(60)}, {25, testsupport::testMedia("frames/frames-bframes.mp4").value_or(QString())}};
    for (const auto &[fps, path] : clips) {
        const EditRate rate{fps, 1};
        ViewerHarness h;
        ASSERT_TRUE(openPlaying(h, path)) << path.toStdString();
        // Notes at frames 40 and 150, stored at times inside those frames (as older marks were).
        const QUuid early = QUuid::createUuid();
        probe(h).notes.setNotes({{early, frameTimeMs(40, rate) + 3, "early"},
                                      {QUuid::createUuid(), frameTimeMs(150, rate) + 1, "late"}});
        struct Step {
            const char *what;
            std::function<void()> act;
            int frame;
        };
        const auto stepBy = [&](int n) { return [&h, n] { h->stepFrames(n); }; };
        const auto jumpTo = [&](int row) {
            return [&h, row] {
                probe(h).inspector->notesTable->selectRow(row);
                h->jumpToNote();
            };
        };
        const auto goTo = [&](const QString &text) {
            return [&h, text] {
                h.answerText(text);
                h->goToTime();
            };
        };
        const Step steps[] = {
            {"jump to the late note while playing", jumpTo(1), 150},
            {"step forward", stepBy(1), 151},
            {"step forward again", stepBy(1), 152},
            {"step back", stepBy(-1), 151},
            {"jump to the early note while paused", jumpTo(0), 40},
            {"step back", stepBy(-1), 39},
            {"a jump while playing, then another as soon as its pause lands",
             [&] {
                 h->togglePlay();
                 ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Playing; }, 3000);
                 QTest::qWait(300);
                 jumpTo(1)();
                 ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Paused; }, 1000);
                 jumpTo(0)();
             },
             40},
            {"go to a frame number", goTo("#123"), 123},
            {"go to a timecode", goTo(QString("00:00:02:%1").arg(fps / 5, 2, 10, QChar('0'))), 2 * fps + fps / 5},
            {"go to seconds", goTo("1.5"), fps * 3 / 2},
            {"go to junk does nothing", goTo("soon"), fps * 3 / 2},
            {"step back from the first frame stays", [&] { h->seekToTime(0); h->stepFrames(-1); }, 0},
        };
        for (const Step &step : steps) {
            step.act();
            ASSERT_TRUE(ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Paused && probe(h).transport.heldTime(); }, 3000))
                << step.what;
            EXPECT_EQ(settledFrame(h, step.frame), step.frame) << path.toStdString() << ": " << step.what;
            EXPECT_EQ(frameShowingAt(probe(h).transport.availableTime(), rate), step.frame) << step.what;
            EXPECT_TRUE(probe(h).timecode->text().endsWith(QString("#%1").arg(step.frame)))
                << step.what << ": " << probe(h).timecode->text().toStdString();
        }
        EXPECT_EQ(probe(h).inspector->status->text(), timecodeNotUnderstoodMessage);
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
