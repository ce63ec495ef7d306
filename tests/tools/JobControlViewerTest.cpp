/*
 * Tests the viewer's job control through startJob(status, work, finish) and cancelJob. It covers
 * one job at a time, the status line, spinner and cancel button while a job runs, and what the
 * status shows after success, failure and cancellation. Work runs off the calling thread, so the
 * tests hold it in a loop on an atomic flag and wait with the harness's waitForIdle or waitFor.
 */
#include "ToolScripts.h"
#include "ViewerHarness.h"
#include "effects/EffectMessages.h"
#include "notes/NoteMessages.h"
#include "speech/SpeechCommands.h"
#include "tools/JobMessages.h"
#include "tools/ProcessRunner.h"

#include <QThread>
#include <atomic>

TEST(JobControl, OneJobAtATimeWithItsStatusAndSpinner)
{
    ViewerHarness h;
    Viewer &v = h.viewer();
    std::atomic<bool> release = false;
    std::atomic<int> secondRan = 0;
    bool finished = false;
    // The work spins until release, keeping the job current while a second start is tried.
    v.startJob(
        previewRenderingStatus,
        [&](RenderJob &) {
            while (!release)
                QThread::msleep(1);
        },
        [&] {
            finished = true;
            probe(v).inspector->setStatus(previewPlayingMessage);
        });
    ASSERT_TRUE(probe(v).jobs.current());
    EXPECT_EQ(h.status(), previewRenderingStatus);
    EXPECT_EQ(probe(v).inspector->status->toolTip(), previewRenderingStatus);
    EXPECT_FALSE(probe(v).inspector->spinner->isHidden());
    EXPECT_FALSE(probe(v).inspector->cancel->isHidden());
    const auto first = probe(v).jobs.current();

    // Started while the first job is current, the second is dropped, not queued: its work never
    // runs, even after the first ends.
    v.startJob("Second", [&](RenderJob &) { ++secondRan; }, [] {});
    EXPECT_EQ(probe(v).jobs.current(), first);
    EXPECT_EQ(h.status(), previewRenderingStatus);

    release = true;
    ASSERT_TRUE(h.waitForIdle(10000));
    EXPECT_TRUE(finished);
    EXPECT_EQ(secondRan, 0);
    EXPECT_EQ(h.status(), previewPlayingMessage);
    EXPECT_TRUE(probe(v).inspector->spinner->isHidden());
    EXPECT_TRUE(probe(v).inspector->cancel->isHidden());
}

TEST(JobControl, CancelShowsCancellingThenJobCancelled)
{
    QTemporaryDir dir;
    const QString slow = writeScript(dir.path(), "slow", "exec sleep 30");
    ViewerHarness h;
    Viewer &v = h.viewer();
    bool finished = false;
    v.startJob(
        exportRenderingStatus, [&](RenderJob &job) { runTool(slow, {}, dir.filePath("effect.log"), job); },
        [&] { finished = true; });
    // Cancelling only once the tool is counted as active (read under the job's lock) makes the
    // cancel hit a running child, not a job that has not yet started it.
    ASSERT_TRUE(ViewerHarness::waitFor([&] {
        std::lock_guard guard(probe(v).jobs.current()->lock);
        return probe(v).jobs.current()->active > 0;
    }));
    v.cancelJob();
    EXPECT_EQ(h.status(), cancellingStatus);
    ASSERT_TRUE(h.waitForIdle(20000));
    // A cancelled job ends with jobCancelledMessage, and its finish is not called.
    EXPECT_EQ(h.status(), jobCancelledMessage);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(probe(v).inspector->spinner->isHidden());
}

TEST(JobControl, ALateCancelLetsTheResultStand)
{
    ViewerHarness h;
    Viewer &v = h.viewer();
    std::atomic<bool> release = false;
    // The work never checks for cancellation, so the cancel cannot stop it; the finish still runs
    // and its status replaces cancellingStatus.
    v.startJob(
        exportRenderingStatus,
        [&](RenderJob &) {
            // Past every cancellation check already.
            while (!release)
                QThread::msleep(1);
        },
        [&] { probe(v).inspector->setStatus(exportCompleteMessage); });
    v.cancelJob();
    EXPECT_EQ(h.status(), cancellingStatus);
    release = true;
    ASSERT_TRUE(h.waitForIdle(10000));
    EXPECT_EQ(h.status(), exportCompleteMessage);
}

TEST(JobControl, AFailureShowsItsTextAndTheNextJobStartsAtOnce)
{
    ViewerHarness h;
    Viewer &v = h.viewer();
    // The finish must not run after a throw; the exception's message becomes both the status and
    // its tooltip.
    v.startJob("Rendering…", [](RenderJob &) { throw ReviewError{"Conversion failed!"}; }, [] { FAIL(); });
    ASSERT_TRUE(h.waitForIdle(10000));
    EXPECT_EQ(h.status(), "Conversion failed!");
    EXPECT_EQ(probe(v).inspector->status->toolTip(), "Conversion failed!");

    bool second = false;
    v.startJob("Again", [](RenderJob &) {}, [&] { second = true; });
    // The failed job is no longer current, so the next one starts at once.
    ASSERT_TRUE(probe(v).jobs.current());
    ASSERT_TRUE(h.waitForIdle(10000));
    EXPECT_TRUE(second);
}

TEST(JobControl, CancelWithoutAJobOnlySaysCancelling)
{
    ViewerHarness h;
    probe(h).inspector->setStatus(noteSavedMessage);
    // With no job there is nothing to end, yet the status still changes to cancellingStatus and no
    // job appears.
    h->cancelJob();
    EXPECT_EQ(h.status(), cancellingStatus);
    EXPECT_FALSE(probe(h).jobs.current());
}

TEST(JobControl, ATypedJobHandsItsResultToTheFinish)
{
    ViewerHarness h;
    Viewer &v = h.viewer();
    std::optional<SpeechResult> got;
    // The work's return value is handed to the finish, here a SpeechResult carrying SRT text.
    v.startJob(
        analyzingSpeechStatus,
        [](RenderJob &) {
            SpeechResult result;
            result.srt = "1\n00:00:00,000 --> 00:00:01,000\nHello\n";
            return result;
        },
        [&](SpeechResult result) { got = std::move(result); });
    EXPECT_EQ(h.status(), analyzingSpeechStatus);
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return got.has_value(); }));
    EXPECT_EQ(got->srt, "1\n00:00:00,000 --> 00:00:01,000\nHello\n");
}

TEST(JobControl, AnOutcomeAfterTheViewerIsGoneIsDropped)
{
    std::atomic<bool> release = false;
    std::atomic<bool> done = false;
    bool finished = false;
    {
        ViewerHarness h;
        // The harness is destroyed while the work is still blocked, so its destruction must not
        // wait for the job, or release would never be set.
        h->startJob(
            "Rendering…",
            [&](RenderJob &) {
                while (!release)
                    QThread::msleep(1);
                done = true;
            },
            [&] { finished = true; });
    }
    release = true;
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return done.load(); }));
    // Waiting 200 ms on a condition that never holds gives a late finish time to arrive; none may.
    ViewerHarness::waitFor([] { return false; }, 200);
    EXPECT_FALSE(finished);
}
