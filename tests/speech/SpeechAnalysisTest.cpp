/*
 * Tests speech analysis and clip rendering with the real FFmpeg and a fake recogniser that
 * makeFakeEngines writes into a temporary Engines directory. The fixture points TMPDIR at its own
 * tmp folder, so every scratch directory the analysis makes can be listed. run() turns either a
 * result or a thrown exception into one variant through describeFailure. The fake leaves files
 * such as language-seen, base-seen and started in Engines, which the tests read back to see what
 * the recogniser was given. Most cases then check that the tmp folder holds no scratch entry.
 */
#include "FakeWhisper.h"
#include "support/TestSupport.h"

#include "notes/ReviewNote.h"
#include "speech/SpeechAnalysis.h"
#include "speech/SpeechCommands.h"
#include "tools/JobErrors.h"
#include "tools/ProcessRunner.h"
#include "tools/ScratchFiles.h"
#include "tools/ToolFinder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <future>

namespace {
// The segments are out of time order, and one holds only whitespace. The first test expects them
// joined, in time order, into a single clip with the blank segment dropped.
const QByteArray answerJson = R"({"result":{"language":"en"},"transcription":[
  {"offsets":{"from":2000,"to":3000},"text":" General Kenobi."},
  {"offsets":{"from":0,"to":1000},"text":" Hello there."},
  {"offsets":{"from":1000,"to":1100},"text":" \n"}]})";

class SpeechAnalysis : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        const auto ffmpeg = findFFmpeg();
        // GTEST_SKIP in SetUp returns at once and skips the test body.
        if (!ffmpeg)
            GTEST_SKIP() << "FFmpeg is not installed";
        // The engine gets the found FFmpeg, then the fake recogniser and the model path, both
        // inside Engines.
        engine = {*ffmpeg, engines() + "/whisper-cli", engines() + "/ggml-tiny.bin"};
        ASSERT_TRUE(QDir().mkpath(tmp()));
        OV_REQUIRE_MEDIA(clip, testsupport::testMedia("speech/speech.wav"));
        speech = clip;
    }

    QString engines() const { return root.filePath("Engines"); }
    QString tmp() const { return root.filePath("tmp"); }
    QString seen(const QString &name) const { return QString::fromUtf8(testsupport::readAll(engines() + "/" + name)); }
    // QDir::Hidden is needed because the scratch names start with a dot.
    QStringList scratchLeft() const { return QDir(tmp()).entryList({".ostrivan-*"}, QDir::AllEntries | QDir::Hidden); }

    // The outcome as the status line would show it: the result, or the failure's text.
    std::variant<SpeechResult, JobFailure> run(const QString &media, const QString &language, qint64 duration)
    {
        // A fresh RenderJob for each run means no earlier cancellation carries over.
        RenderJob job;
        try {
            return analyze(engine, media, language, duration, job, files);
        } catch (...) {
            // Any exception, system_error included, becomes a JobFailure that holds its message
            // and whether it was a cancellation.
            return describeFailure(std::current_exception());
        }
    }
    QString failureText(const QString &media, qint64 duration = 0)
    {
        const auto outcome = run(media, "en", duration);
        const auto *failure = std::get_if<JobFailure>(&outcome);
        // EXPECT rather than ASSERT, because this function returns a value. A success yields an
        // empty string, which then fails the caller's comparison as well.
        EXPECT_TRUE(failure) << "the analysis succeeded";
        return failure ? failure->message : QString();
    }

    QTemporaryDir root;
    // The analysis makes its scratch directory in the temporary directory: a private one, to watch it.
    testsupport::ScopedEnv tmpdir{"TMPDIR", tmp().toUtf8()};
    SpeechEngine engine;
    ScratchFiles files = systemScratchFiles();
    QString speech;
};
} // namespace

TEST_F(SpeechAnalysis, SuccessCarriesTheCaptionsUnchangedAndClipsFromTheTranscript)
{
    ASSERT_TRUE(makeFakeEngines(engines(), "ok", answerJson, fakeCaptions));
    const auto outcome = run(speech, "hi", 60000);
    // The failure's message is only read when the assertion fails, which is exactly when the
    // outcome holds a JobFailure.
    ASSERT_TRUE(std::holds_alternative<SpeechResult>(outcome)) << std::get<JobFailure>(outcome).message.toStdString();
    const SpeechResult &result = std::get<SpeechResult>(outcome);
    EXPECT_EQ(result.srt, fakeCaptions);
    ASSERT_EQ(result.clips.size(), 1);
    EXPECT_EQ(result.clips[0], (SpeechClip{0, 3220, "Hello there. General Kenobi."}));
    // The language passed to run reaches the recogniser unchanged.
    EXPECT_EQ(seen("language-seen"), "hi");
    // The recogniser worked in a private directory under the temporary directory, now gone.
    const QFileInfo base(seen("base-seen"));
    EXPECT_EQ(base.fileName(), "speech");
    EXPECT_EQ(base.dir().dirName().left(10), ".ostrivan-");
    // section('/', 0, -2) drops the last path part, leaving the scratch directory's parent, which
    // must be the private tmp.
    EXPECT_EQ(base.dir().absolutePath().section('/', 0, -2), QDir(tmp()).absolutePath());
    EXPECT_FALSE(base.dir().exists());
    EXPECT_TRUE(scratchLeft().isEmpty());
}

TEST_F(SpeechAnalysis, ADurationCapsClipEndsAndNoUsableSegmentsStillSucceeds)
{
    ASSERT_TRUE(makeFakeEngines(engines(), "ok", answerJson, fakeCaptions));
    const auto capped = run(speech, "auto", 3100);
    ASSERT_TRUE(std::holds_alternative<SpeechResult>(capped));
    // The clip's end is cut to the 3100 ms duration that was passed in.
    EXPECT_EQ(std::get<SpeechResult>(capped).clips.value(0).end, 3100);

    // The only segment starts and ends at 5, so it has no length and yields no clip, yet the
    // analysis still succeeds.
    ASSERT_TRUE(makeFakeEngines(engines(), "ok", R"({"transcription":[{"offsets":{"from":5,"to":5},"text":"x"}]})",
                                fakeCaptions));
    const auto none = run(speech, "auto", 0);
    ASSERT_TRUE(std::holds_alternative<SpeechResult>(none));
    EXPECT_TRUE(std::get<SpeechResult>(none).clips.isEmpty());
    EXPECT_EQ(analysisCompletionText(std::get<SpeechResult>(none).clips.size()), captionsWithoutClipsMessage);
}

TEST_F(SpeechAnalysis, EachFailureGivesItsTextAndLeavesNoScratchDirectory)
{
    ASSERT_TRUE(makeFakeEngines(engines(), "fail", answerJson, fakeCaptions));
    // The fake's "fail" mode message comes back as the failure text.
    EXPECT_EQ(failureText(speech), "whisper_init: failed to load model");
    EXPECT_TRUE(scratchLeft().isEmpty());

    ASSERT_TRUE(makeFakeEngines(engines(), "emptysrt", answerJson, fakeCaptions));
    EXPECT_EQ(failureText(speech), noSpeechMessage);
    EXPECT_TRUE(scratchLeft().isEmpty());

    // A broken transcript fails even though the captions are fine, with the decoder's description.
    ASSERT_TRUE(makeFakeEngines(engines(), "brokenjson", answerJson, fakeCaptions));
    EXPECT_TRUE(failureText(speech).startsWith("The speech transcript is not valid JSON: "));
    EXPECT_TRUE(scratchLeft().isEmpty());

    // ...and it is checked before the captions: broken JSON with empty captions names the JSON.
    ASSERT_TRUE(makeFakeEngines(engines(), "ok", R"({"transcription":[{"text":"no offsets"}]})", ""));
    EXPECT_EQ(failureText(speech), "The speech transcript could not be read: transcription[0].offsets is missing.");
    EXPECT_TRUE(scratchLeft().isEmpty());

    ASSERT_TRUE(makeFakeEngines(engines(), "nojson", answerJson, fakeCaptions));
    // Without the transcript file, the failure is the platform's text for a missing file.
    EXPECT_EQ(failureText(speech), "No such file or directory");
    EXPECT_TRUE(scratchLeft().isEmpty());

    // A file without audio fails at extraction, with FFmpeg's own last line; the recogniser never runs.
    OV_REQUIRE_MEDIA(silentVideo, testsupport::testMedia("speech/picture-only.mkv"));
    ASSERT_TRUE(makeFakeEngines(engines(), "ok", answerJson, fakeCaptions));
    const QString noAudio = failureText(silentVideo);
    EXPECT_FALSE(noAudio.isEmpty());
    EXPECT_FALSE(noAudio.contains("fake whisper"));
    // No language-seen file shows that the recogniser was never started.
    EXPECT_FALSE(QFile::exists(engines() + "/language-seen"));
    EXPECT_TRUE(scratchLeft().isEmpty());
}

TEST_F(SpeechAnalysis, AMissingRecogniserOrScratchFailureIsThePlatformsDescription)
{
    ASSERT_TRUE(makeFakeEngines(engines(), "ok", answerJson, fakeCaptions));
    engine.whisper = engines() + "/no-such-whisper";
    EXPECT_EQ(failureText(speech), "No such file or directory");
    EXPECT_TRUE(scratchLeft().isEmpty());

    // A scratch directory that cannot be made fails with the error's own description, here the one
    // for EACCES.
    files.makeScratchDirectory = [](const QString &) -> QString { throw std::system_error(EACCES, std::system_category()); };
    EXPECT_EQ(failureText(speech), "Permission denied");
}

TEST_F(SpeechAnalysis, CancellingDuringRecognitionEndsAsCancelledAndCleansUp)
{
    ASSERT_TRUE(makeFakeEngines(engines(), "hang", answerJson, fakeCaptions));
    RenderJob job;
    auto running = std::async(std::launch::async, [&] {
        try {
            analyze(engine, speech, "en", 0, job, files);
            return JobFailure{false, "finished"};
        } catch (...) {
            return describeFailure(std::current_exception());
        }
    });
    // Polls up to 3000 times at 10 ms, about 30 s, for the fake to signal that recognition has
    // begun.
    for (int waited = 0; waited < 3000 && !QFile::exists(engines() + "/started"); ++waited)
        QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(engines() + "/started"));
    // Exactly one scratch entry exists while the recogniser runs.
    EXPECT_EQ(scratchLeft().size(), 1);
    // The job is cancelled from the test thread while analyze runs on the async thread.
    cancelRenderJob(job);
    // The 20 s bound makes a cancellation that never ends fail the test instead of blocking it.
    ASSERT_EQ(running.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    const JobFailure failure = running.get();
    EXPECT_TRUE(failure.cancelled);
    EXPECT_TRUE(scratchLeft().isEmpty());
}

TEST_F(SpeechAnalysis, ClipRenderOf61234To65480LastsAbout4Point2Seconds)
{
    OV_REQUIRE_MEDIA(media, testsupport::testMedia("speech/interview.mov"));
    const QString output = root.filePath("preview.mp4");
    RenderJob job;
    // 65480 − 61234 = 4246 ms, hence the expected duration of 4.246 s with a 0.15 s tolerance.
    renderClip(engine, 61234, 65480, media, output, job);
    EXPECT_TRUE(QFile::exists(root.filePath("clip.log")));
    const auto probe = testsupport::runProgram("ffprobe", {"-v", "error", "-show_entries", "format=duration:stream=codec_name,width",
                                                           "-of", "default=noprint_wrappers=1", output});
    ASSERT_EQ(probe.exitCode, 0) << probe.err.toStdString();
    const QString text = QString::fromUtf8(probe.out);
    EXPECT_TRUE(text.contains("codec_name=h264"));
    EXPECT_TRUE(text.contains("codec_name=aac"));
    EXPECT_TRUE(text.contains("width=158"));
    // Takes the text after the first "duration=" up to the end of that line.
    const double seconds = text.section("duration=", 1).section('\n', 0, 0).toDouble();
    EXPECT_NEAR(seconds, 4.246, 0.15);

    // A file without a picture cannot make a clip: FFmpeg's message comes back.
    OV_REQUIRE_MEDIA(audioOnly, testsupport::testMedia("speech/voice.mkv"));
    // Rendering from a file without a picture throws ReviewError.
    EXPECT_THROW(renderClip(engine, 0, 1500, audioOnly, root.filePath("second.mp4"), job), ReviewError);
}
