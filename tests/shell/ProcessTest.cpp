// The program itself, started as a user would: the smoke test and non-X11 platforms.
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

namespace {

// Runs the built viewer with a 60 s limit, in the given environment, which by default is this
// process's own.
testsupport::ProcessResult runViewer(const QStringList &arguments,
                                     const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    return testsupport::runProgram(testsupport::buildDir() + "/bin/OstrivanMediaViewer", arguments, 60000, env);
}

// The clips come from the test-media fixture; screenshots go to a folder of the test's own.
class Media : public ::testing::Test {
protected:
    void SetUp() override
    {
        OV_REQUIRE_MEDIA(clip, testsupport::testMedia("process/clip one.mp4"));
        video = clip;
        dir = QFileInfo(clip).path();
        // The audio clip is expected in the same fixture folder as the video.
        audio = dir + "/tone.m4a";
    }

    QString video, audio, dir;
    // A scratch folder for each test, removed along with it.
    QTemporaryDir scratch;
};

} // namespace

TEST_F(Media, SmokePassesOnAVideo)
{
    const auto run = runViewer({"--smoke", video});
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0);
    // Standard output must be exactly this one line.
    EXPECT_EQ(run.out, QByteArray("LibVLC video playback passed\n"));
}

TEST_F(Media, SmokeTimesOutOnAudioAndOnAMissingFile)
{
    // An audio-only file and a missing one both end with exit code 1 and the timed-out line,
    // without a crash.
    for (const QString &path : {audio, dir + "/missing.mp4"}) {
        const auto run = runViewer({"--smoke", path});
        EXPECT_FALSE(run.crashed) << path.toStdString();
        EXPECT_EQ(run.exitCode, 1) << path.toStdString();
        EXPECT_EQ(run.out, QByteArray("LibVLC video playback timed out\n")) << path.toStdString();
    }
}

TEST_F(Media, RelativeSmokePathIsTakenFromTheWorkingDirectory)
{
    QProcess process;
    // QProcess is used directly so the working directory can be set; the relative name contains a
    // space.
    process.setWorkingDirectory(dir);
    process.start(testsupport::buildDir() + "/bin/OstrivanMediaViewer", {"--smoke", "clip one.mp4"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray("LibVLC video playback passed\n"));
}

TEST_F(Media, PlaysWithoutAnX11SurfaceOnOtherPlatforms)
{
    // libVLC must not be handed a window it cannot use: frames go through its callbacks instead.
    for (const bool withDisplay : {true, false}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform is used in both passes; the second also removes the display
        // variables, so no X or Wayland server can be reached.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (!withDisplay) {
            env.remove("DISPLAY");
            env.remove("WAYLAND_DISPLAY");
        }
        const auto run = runViewer({"--smoke", video}, env);
        EXPECT_FALSE(run.crashed) << "display: " << withDisplay;
        EXPECT_EQ(run.exitCode, 0) << "display: " << withDisplay;
        EXPECT_EQ(run.out, QByteArray("LibVLC video playback passed\n")) << "display: " << withDisplay;
    }
}

TEST_F(Media, TerminationSignalsQuitInOrder)
{
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        QProcess process;
        process.start(testsupport::buildDir() + "/bin/OstrivanMediaViewer", {"--open", video});
        ASSERT_TRUE(process.waitForStarted(10000));
        // 1.5 s gives the viewer time to start playing before the signal.
        QThread::msleep(1500); // launched and playing
        ASSERT_EQ(::kill(pid_t(process.processId()), sig), 0);
        ASSERT_TRUE(process.waitForFinished(15000)) << "still running after signal " << sig;
        // A normal exit with code 0 shows the viewer quit by itself rather than being killed by
        // the signal.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "signal " << sig;
        EXPECT_EQ(process.exitCode(), 0) << "signal " << sig;
    }
}

TEST_F(Media, FramesDrawnThroughCallbacksKeepTheirColours)
{
    // Off X11 the picture comes through libVLC's callbacks; a wrong pixel format would swap red and blue.
    const QString red = dir + "/red.mp4";
    ASSERT_TRUE(QFileInfo::exists(red));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess tool;
    tool.setProcessEnvironment(env);
    // The tool writes its screenshots into the shots folder.
    tool.start(testsupport::buildDir() + "/tests/ov_screenshot_tool", {scratch.path() + "/shots", red});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QImage shot(scratch.path() + "/shots/playing-notes.png");
    ASSERT_FALSE(shot.isNull());
    // The video box fills the left part of the window below the file name.
    int redPixels = 0;
    int samples = 0;
    // Samples every 10 px over the left half, middle third. For 800 x 600 that is x 40..390 and y
    // 200..390: 36 x 20 = 720 samples.
    for (int x = shot.width() / 20; x < shot.width() / 2; x += 10) {
        for (int y = shot.height() / 3; y < shot.height() * 2 / 3; y += 10) {
            const QColor c = shot.pixelColor(x, y);
            redPixels += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            ++samples;
        }
    }
    // More than nine tenths of the samples must be strong red.
    EXPECT_GT(redPixels, samples * 9 / 10) << redPixels << " of " << samples;
}
