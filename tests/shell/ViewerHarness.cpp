/*
 * Supplies the viewer tests with their generated clips and with a launched Viewer whose dialogs
 * are fakes. generatedMedia finds the clips once per process and writes a file of non-media bytes
 * into a temporary directory beside them. The constructor resets the stored reviewer name, the
 * save folder and the resume points before it builds the Viewer, so each test starts from the same
 * state. The harness keeps shared handles to the fake's record and answers, so a test can still
 * read and set them after the fake has moved into the Viewer. The wait helpers run the Qt event
 * loop themselves, because no exec() drives it.
 */
#include "ViewerHarness.h"

#include "notes/ReviewerName.h"
#include "shell/ResumePoints.h"
#include "tools/ExportWriter.h"

#include "playback/VlcEngine.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

std::optional<GeneratedMedia> generatedMedia()
{
    // The lambda runs on the first call only. Every later call returns the same optional, nullopt
    // included, so the clips are not searched for again after one was missing.
    static const std::optional<GeneratedMedia> media = []() -> std::optional<GeneratedMedia> {
        using testsupport::testMedia;
        const auto video = testMedia("viewer/video clip.mp4"), shortVideo = testMedia("viewer/short.mp4"),
                   colours = testMedia("viewer/colours.mp4"), audio = testMedia("viewer/tone.wav");
        // If any one of the four clips is missing, the whole set is nullopt and no directory is
        // made.
        if (!video || !shortVideo || !colours || !audio)
            return std::nullopt;
        // Tests make files here, hard links to the clips among them: beside the clips, on their file system.
        static QTemporaryDir dir(QFileInfo(*video).path() + "/run-XXXXXX");
        GeneratedMedia m{*video, *shortVideo, *colours, *audio, dir.filePath("not-media.mp4"), dir.path()};
        QByteArray junk;
        // Fills 64 × 1024 = 65536 bytes from a fixed formula, so the file has the same content on
        // every run.
        for (int i = 0; i < 64 * 1024; ++i)
            junk.append(char((i * 7919) ^ (i >> 3)));
        // The check short-circuits: if the directory could not be made, writeAll is never tried
        // and the result is nullopt.
        if (!dir.isValid() || !testsupport::writeAll(m.garbage, junk))
            return std::nullopt;
        return m;
    }();
    return media;
}

ViewerHarness::ViewerHarness(const QStringList &arguments)
{
    auto fake = std::make_unique<FakeDialogs>();
    // The shared handles are copied out before the fake is moved into the Viewer below. After that
    // move, these copies are the harness's only way to reach the record and the answers.
    record = fake->asked;
    openAnswer = fake->openAnswer;
    alertAnswer = fake->alertAnswer;
    saveAnswer = fake->saveAnswer;
    textAnswer = fake->textAnswer;
    // Tests that count questions do not expect the one-time name question; the test of it forgets the name.
    storeReviewerName(QStringLiteral("Test Reviewer"));
    // Each test's save panels start beside its own media.
    ExportWriter::forgetSaveFolder();
    // and open their media from the start, whatever an earlier test left playing.
    forgetResumePoints();
    view = std::make_unique<Viewer>(std::move(fake));
    // launch receives the arguments and the process's current directory.
    view->launch(arguments, QDir::currentPath());
}

ViewerHarness::~ViewerHarness()
{
    // Every harness ends by terminating its Viewer. The termination test shows that this stops the
    // timer, signals the job's child and removes a shown preview.
    view->terminate();
}

void ViewerHarness::openPlaying(const QString &path, Picture picture)
{
    view->openMedia(path);
    // The probe is taken once. Its pointers and references are the Viewer's own, so each poll of
    // the lambda reads live values.
    const ViewerProbe p = probe(*view);
    ASSERT_TRUE(waitFor([&] {
        // An enabled mark button means a note can be marked. With Picture::none the frame rate and
        // video checks are skipped, so an audio file can pass.
        return p.inspector->mark->isEnabled() && playerState() == PlayerState::Playing &&
               (picture == Picture::none || (p.transport.frameRate() && p.transport.mediaHasVideo()));
    })) << path.toStdString() << " never played";
}

void ViewerHarness::openPaused(const QString &path, Picture picture)
{
    // Wrapping the call means a failed open also ends this function, before the pause is toggled.
    ASSERT_NO_FATAL_FAILURE(openPlaying(path, picture));
    view->togglePlay();
    const ViewerProbe p = probe(*view);
    ASSERT_TRUE(waitFor([&] {
        return playerState() == PlayerState::Paused && (picture == Picture::none || p.transport.heldTime());
    })) << path.toStdString() << " never paused";
    // Two ticks, 2 × 200 + 50 = 450 ms, let the refresh timer run over the paused state before the
    // test goes on.
    runTicks(2);
}

PlayerState ViewerHarness::playerState() const
{
    const PlaybackEngine *player = probe(*view).player;
    // Reports Idle when there is no player, for example after setEngine(nullptr).
    return player ? player->state() : PlayerState::Idle;
}

qint64 ViewerHarness::playerTime() const
{
    const PlaybackEngine *player = probe(*view).player;
    // Reports -1 when there is no player.
    return player ? player->time() : -1;
}

bool ViewerHarness::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool ViewerHarness::waitForIdle(int timeoutMs) const
{
    const JobController &jobs = probe(*view).jobs;
    // The viewer counts as idle once JobController::current() returns nothing.
    return waitFor([&] { return !jobs.current(); }, timeoutMs);
}

void ViewerHarness::runTicks(int ticks)
{
    // Each tick is 200 ms, the same interval the start-up test expects of the timer, plus a 50 ms
    // margin. For example, runTicks(3) waits 650 ms.
    QTest::qWait(ticks * 200 + 50);
}
