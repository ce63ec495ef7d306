// The transport against a scripted player: which seeks it makes, which frame it holds, what it reports.
#include "playback/Transport.h"
#include "support/FakeEngine.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// At 25 fps a frame lasts 40 ms, so frame starts are multiples of 40. For example, 1013 lies in
// the frame starting at 1000, and the last frame of a 2000 ms clip starts at 1960.
constexpr EditRate pal{25, 1};

// A transport with `media` open on a fake player that reports `state` at `time` (of 2 s at 25 fps).
struct Rig {
    Transport transport;
    FakeEngine *fake = nullptr;

    explicit Rig(PlayerState state = PlayerState::Paused, qint64 time = 1000, bool video = true)
    {
        auto engine = std::make_unique<FakeEngine>();
        // A non-owning pointer to the fake, kept so tests can script and inspect it after the
        // transport takes ownership.
        fake = engine.get();
        transport.setEngine(std::move(engine));
        transport.open("/media/clip.mp4");
        fake->playerState = state;
        fake->now = time;
        fake->total = 2000;
        fake->video = video;
        if (video)
            fake->videoRate = pal;
        // One poll lets the transport read the scripted state, length and rate.
        transport.poll();
        // A pause settles onto its frame and seeks there once more a moment later: start after both.
        if (state == PlayerState::Paused && video) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return seeks().size() == 2; }, 3000));
        }
        // Clears the setup's calls, so each test's seeks() lists only its own.
        fake->calls.clear();
    }
    // Waits past the pause's settle time, so a waiting seek is made.
    void settle() { QTest::qWait(160); }
    std::vector<qint64> seeks() const { return fake->valuesOf("setTime"); }
};

} // namespace

TEST(Transport, SeeksStepsAndJumpsLandOnFrameStarts)
{
    struct Case {
        const char *what;
        PlayerState state;
        std::function<void(Transport &)> act;
        std::vector<qint64> seeks; // the precise seeks made, after any settle
        std::optional<qint64> held;
    };
    // While playing, repeated jumps collapse into one seek to the last target's frame once the
    // pause arrives, so 813 becomes 800.
    const std::vector<Case> cases{
        {"a time inside a frame shows that frame", PlayerState::Paused, [](Transport &t) { t.seekToTime(1013); }, {1000}, 1000},
        {"a time past the end shows the last frame", PlayerState::Paused, [](Transport &t) { t.seekToTime(5000); }, {1960}, 1960},
        {"steps go one frame each way", PlayerState::Paused,
         [](Transport &t) { t.seekToTime(1000); t.stepFrames(1); t.stepFrames(1); t.stepFrames(-1); }, {1000, 1040, 1080, 1040}, 1040},
        {"a step past the last frame stays there", PlayerState::Paused,
         [](Transport &t) { t.seekToTime(1960); t.stepFrames(3); }, {1960, 1960}, 1960},
        {"a step before the first frame stays at 0", PlayerState::Paused,
         [](Transport &t) { t.seekToTime(0); t.stepFrames(-2); }, {0, 0}, 0},
        {"a jump while playing waits for the pause, then seeks once", PlayerState::Playing,
         [](Transport &t) { t.seekToTime(400); t.seekToTime(813); }, {800}, 800},
        {"steps while playing count from the frame the pause stops at", PlayerState::Playing,
         [](Transport &t) { t.stepFrames(1); t.stepFrames(1); }, {1080}, 1080},
        {"5 s on while paused is a jump to the last frame", PlayerState::Paused, [](Transport &t) { t.seekBy(5000); }, {1960}, 1960},
        {"5 s back while playing keeps playing", PlayerState::Playing, [](Transport &t) { t.seekBy(-5000); }, {0}, std::nullopt},
    };
    for (const Case &c : cases) {
        Rig rig(c.state);
        c.act(rig.transport);
        // Settling first makes any seek waiting on a pause happen before the seeks are counted.
        rig.settle();
        EXPECT_EQ(rig.seeks(), c.seeks) << c.what;
        EXPECT_EQ(rig.transport.heldTime(), c.held) << c.what;
        // Whenever a frame is held, the player must be left paused and report that frame as the
        // available time.
        if (c.held) {
            EXPECT_EQ(rig.fake->playerState, PlayerState::Paused) << c.what;
            EXPECT_EQ(rig.transport.availableTime(), *c.held) << c.what;
        }
    }
}

TEST(Transport, AMarkWhilePlayingTakesTheFrameThePauseHolds)
{
    Rig rig(PlayerState::Playing, 1234);
    QSignalSpy marked(&rig.transport, &Transport::markHeld);
    QSignalSpy held(&rig.transport, &Transport::frameHeld);
    // 1234 lies in the frame starting at 1200, so the mark is known at once while the pause is
    // still on its way.
    EXPECT_EQ(rig.transport.holdCurrentFrame(), 1200) << "the frame the pause will hold, known at once";
    EXPECT_TRUE(rig.transport.markPending());
    // The mark must stay at 1200 even though the player later reports an earlier time.
    rig.fake->now = 1180; // the player's own time trails the picture
    rig.settle();
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(marked.first().first().toLongLong(), 1200);
    EXPECT_FALSE(rig.transport.markPending());
    ASSERT_EQ(held.size(), 1);
    // One seek, to exactly the held frame.
    EXPECT_EQ(rig.seeks(), std::vector<qint64>{1200});

    // On a held frame a mark is that frame at once, with nothing to wait for.
    EXPECT_EQ(rig.transport.holdCurrentFrame(), 1200);
    EXPECT_FALSE(rig.transport.markPending());
}

TEST(Transport, AudioIsNeverSnappedAndAPauseMakesNoSeek)
{
    // An audio-only clip at 1013 ms; with no rate, the rig makes no settling seeks.
    Rig rig(PlayerState::Paused, 1013, false);
    rig.transport.seekToTime(1013);
    // The time passes through unsnapped.
    EXPECT_EQ(rig.seeks(), std::vector<qint64>{1013});
    rig.transport.stepFrames(1); // no frames to step
    EXPECT_EQ(rig.seeks(), std::vector<qint64>{1013});
    // Without video, frameTarget returns the time unchanged.
    EXPECT_EQ(rig.transport.frameTarget(777), 777);
}

TEST(Transport, FailuresAreSaidOncePerLoad)
{
    struct Case {
        const char *what;
        std::function<void(Rig &)> make;
        bool fails;
    };
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.mp4");
    // A named pipe with a media name, used to check that open refuses it before the player sees
    // it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const std::vector<Case> cases{
        {"an engine error", [](Rig &r) { r.fake->playerState = PlayerState::Error; }, true},
        {"an end without ever playing or a length", [](Rig &r) {
             r.fake->total = 0;
             r.fake->playerState = PlayerState::Ended;
         }, true},
        {"a FIFO is never handed to the player", [&](Rig &r) { r.transport.open(fifo); }, true},
        {"an end after playing", [](Rig &r) {
             r.fake->playerState = PlayerState::Playing;
             r.transport.poll();
             // Ended after having played is a normal end, not a failure.
             r.fake->playerState = PlayerState::Ended;
         }, false},
    };
    for (const Case &c : cases) {
        // Starting in Opening means the rig waits for no settle seeks.
        Rig rig(PlayerState::Opening);
        QSignalSpy failed(&rig.transport, &Transport::playbackFailed);
        c.make(rig);
        rig.transport.poll();
        // Polling twice checks that a failure is reported once per load, not once per poll.
        rig.transport.poll();
        EXPECT_EQ(failed.size(), c.fails ? 1 : 0) << c.what;
        EXPECT_EQ(rig.transport.failureReported(), c.fails) << c.what;
    }
}

TEST(Transport, AJumpFromAPreviewReloadsTheMediaThere)
{
    Rig rig(PlayerState::Playing);
    QSignalSpy left(&rig.transport, &Transport::previewLeft);
    rig.transport.showPreview("/tmp/x/preview.mp4", "Preview • clip.mp4");
    EXPECT_TRUE(rig.transport.showingPreview());
    EXPECT_EQ(rig.fake->loaded, "/tmp/x/preview.mp4");
    // A seek while showing a preview reloads the original media and keeps the seek waiting until
    // it plays.
    rig.transport.seekToTime(1500);
    EXPECT_FALSE(rig.transport.showingPreview());
    EXPECT_EQ(rig.fake->loaded, "/media/clip.mp4");
    EXPECT_EQ(left.size(), 1);
    EXPECT_EQ(rig.transport.pendingSeekTime(), 1500);
    EXPECT_TRUE(rig.transport.pendingSeekPauses());

    // Once playing again, the waiting seek pauses there and holds the frame.
    rig.fake->playerState = PlayerState::Playing;
    rig.fake->calls.clear();
    rig.transport.poll();
    // The first poll while playing takes the waiting seek, leaving no pending time.
    EXPECT_FALSE(rig.transport.pendingSeekTime());
    rig.settle();
    rig.transport.poll();
    // 1500 ms snaps to the frame starting at 1480 (37 × 40), and after the settle that frame is
    // held.
    EXPECT_EQ(rig.seeks(), std::vector<qint64>{1480});
    EXPECT_EQ(rig.transport.heldTime(), 1480);
}
