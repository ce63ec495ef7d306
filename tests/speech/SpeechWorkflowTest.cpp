/*
 * Drives a launched viewer through speech analysis, caption export and clip preview and export,
 * using fake engines written into the engine directory, whose behaviour a test switches by
 * rewriting a mode file. The fixture points TMPDIR at a private directory, so tests can assert
 * that no scratch entries remain after a job. Each test analyses first and then uses the result;
 * analyzeAndWait checks that a job started with the analysing status and blocks until the harness
 * reports idle. The last test copies in a built recogniser and a test model, and skips when either
 * is absent.
 */
#include "FakeWhisper.h"
#include "effects/EffectMessages.h"
#include "speech/SpeechCommands.h"
#include "support/ViewerFixtures.h"
#include "tools/JobMessages.h"
#include "tools/ToolLocator.h"

#include <QCoreApplication>
#include <iostream>

namespace {
// The tests' expectations of one clip starting at 150 ms and joining both texts come from these
// two segments, so changing their offsets or texts changes those checks.
const QByteArray answerJson = R"({"transcription":[
  {"offsets":{"from":300,"to":1500},"text":" Hello there."},
  {"offsets":{"from":1600,"to":2600},"text":" General Kenobi."}]})";

// This program's own resource directory: <exe dir>/../share/ostrivan-media-viewer/Engines.
QString enginesDirectory()
{
    // Uses applicationDirPath, so the QCoreApplication must already exist when this is called.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../share/ostrivan-media-viewer/Engines");
}

// A launched viewer whose dialogs are fakes, with a private temporary directory and a 4 s clip open.
class SpeechWorkflow : public ViewerTest {
protected:
    void SetUp() override
    {
        OV_REQUIRE_MEDIA(clip, testsupport::testMedia("speech/movie.final.mkv"));
        ASSERT_TRUE(QDir().mkpath(tmp()));
        // The fakes are written, in mode ok, before ViewerTest::SetUp launches the viewer, so they
        // are in place when it starts.
        ASSERT_TRUE(makeFakeEngines(enginesDirectory(), "ok", answerJson, fakeCaptions));
        ViewerTest::SetUp();
        // A skipped or failed base setup leaves no viewer to open the media in, so the rest must
        // not run.
        if (IsSkipped() || HasFatalFailure())
            return;
        media = clip;
        v().openMedia(media);
        ASSERT_EQ(probe(v()).transport.media(), media);
    }

    QString tmp() const { return temp.filePath("tmp"); }
    // Overwrites the mode file in the engine directory, replacing the ok given at setup, so a test
    // changes the fake's behaviour between analyses without relaunching.
    void setMode(const QByteArray &mode) { testsupport::writeAll(enginesDirectory() + "/mode", mode); }
    void analyzeAndWait()
    {
        v().analyzeSpeech();
        // The job must be current right after the call, so a start that is refused fails here
        // instead of passing through waitForIdle.
        ASSERT_TRUE(probe(v()).jobs.current());
        EXPECT_EQ(status(), analyzingSpeechStatus);
        ASSERT_TRUE(h->waitForIdle());
    }

    // Set from the fixture's construction, so it is in effect before SetUp runs; SetUp then
    // creates the directory it names.
    testsupport::ScopedEnv tmpdir{"TMPDIR", QFile::encodeName(tmp())};
};
} // namespace

TEST_F(SpeechWorkflow, AnalysisFillsTheClipsAndAChangeOfLanguageClearsThem)
{
    // Index 2 is the language the fake then records as hi in language-seen.
    probe(v()).inspector->language->setCurrentIndex(2);
    analyzeAndWait();
    EXPECT_EQ(status(), captionsAndClipsReadyMessage);
    EXPECT_EQ(probe(v()).inspector->status->toolTip(), status());
    EXPECT_EQ(testsupport::readAll(enginesDirectory() + "/language-seen"), "hi");
    ASSERT_TRUE(probe(v()).speech.result());
    EXPECT_EQ(probe(v()).speech.result()->srt, fakeCaptions);
    ASSERT_EQ(probe(v()).inspector->clips().size(), 1);
    EXPECT_EQ(probe(v()).inspector->clips()[0].start, 150);
    EXPECT_EQ(probe(v()).inspector->clips()[0].text, "Hello there. General Kenobi.");
    EXPECT_EQ(probe(v()).inspector->clipsTable->model()->rowCount(), 1);
    EXPECT_TRUE(probe(v()).inspector->saveSRT->isEnabled());
    // A finished analysis must leave nothing in the private TMPDIR.
    EXPECT_TRUE(testsupport::scratchEntries(tmp()).isEmpty());

    probe(v()).inspector->language->setCurrentIndex(1);
    // Setting the index is followed by an explicit languageChanged call, which drops the result,
    // the clips, the table rows and the SRT button.
    v().languageChanged();
    EXPECT_FALSE(probe(v()).speech.result());
    EXPECT_TRUE(probe(v()).inspector->clips().isEmpty());
    EXPECT_EQ(probe(v()).inspector->clipsTable->model()->rowCount(), 0);
    EXPECT_FALSE(probe(v()).inspector->saveSRT->isEnabled());
}

TEST_F(SpeechWorkflow, AFailedOrCancelledAnalysisKeepsTheEarlierResult)
{
    analyzeAndWait();
    ASSERT_TRUE(probe(v()).speech.result());
    const QList<SpeechClip> before = probe(v()).inspector->clips();

    // In fail mode the fake's init error becomes the status word for word, while the clips and
    // result from before stay.
    setMode("fail");
    analyzeAndWait();
    EXPECT_EQ(status(), "whisper_init: failed to load model");
    EXPECT_EQ(probe(v()).inspector->clips(), before);
    EXPECT_TRUE(probe(v()).speech.result());

    // An empty SRT is reported as no speech rather than as a failure.
    setMode("emptysrt");
    analyzeAndWait();
    EXPECT_EQ(status(), noSpeechMessage);

    setMode("hang");
    // Removing the marker first means the wait below sees only this run's start, not one left
    // over.
    QFile::remove(enginesDirectory() + "/started");
    v().analyzeSpeech();
    ASSERT_TRUE(ViewerHarness::waitFor([] { return QFile::exists(enginesDirectory() + "/started"); }, 20000));
    v().analyzeSpeech(); // a second press while running changes nothing
    EXPECT_EQ(status(), analyzingSpeechStatus);
    v().cancelJob();
    // Cancelling is not immediate: the status reads cancellingStatus until the job goes idle, then
    // jobCancelledMessage.
    EXPECT_EQ(status(), cancellingStatus);
    ASSERT_TRUE(h->waitForIdle());
    EXPECT_EQ(status(), jobCancelledMessage);
    EXPECT_EQ(probe(v()).inspector->clips(), before);
    EXPECT_TRUE(testsupport::scratchEntries(tmp()).isEmpty());
}

TEST_F(SpeechWorkflow, MissingModelShowsTheLocatorsMessageAndStartsNothing)
{
    // Without the model file the refusal comes before any job begins.
    QFile::remove(enginesDirectory() + "/ggml-tiny.bin");
    v().analyzeSpeech();
    EXPECT_FALSE(probe(v()).jobs.current());
    EXPECT_EQ(status(), speechEngineMissingMessage);
}

TEST_F(SpeechWorkflow, CaptionsExportIsByteIdenticalAndNeverReplaces)
{
    analyzeAndWait();
    const QString destination = temp.filePath("out/captions.srt");
    ASSERT_TRUE(QDir().mkpath(temp.filePath("out")));
    h->answerSave(destination);
    v().exportSRT();
    ASSERT_EQ(h->asked().savePanels.size(), 1);
    // The proposed name is the media's base name, keeping its inner dot, with .srt.
    EXPECT_EQ(h->asked().savePanels[0].proposedName, "movie.final.srt");
    EXPECT_EQ(status(), captionsExportedMessage);
    EXPECT_EQ(testsupport::readAll(destination), fakeCaptions);

    // A file already at the destination makes the export fail and leaves that file as it was, with
    // no scratch entry beside it.
    ASSERT_TRUE(testsupport::writeAll(destination, "someone else's file"));
    v().exportSRT();
    EXPECT_EQ(status(), exportFailedMessage);
    EXPECT_EQ(testsupport::readAll(destination), "someone else's file");
    EXPECT_TRUE(testsupport::scratchEntries(temp.filePath("out")).isEmpty());

    // A cancelled panel does nothing.
    h->answerSave(std::nullopt);
    // A known status is set first to show that a cancelled panel leaves it untouched.
    probe(v()).inspector->setStatus("before");
    v().exportSRT();
    EXPECT_EQ(status(), "before");
}

TEST_F(SpeechWorkflow, ClipPreviewPlaysInPlaceAndClipExportLandsBesideNothingElse)
{
    analyzeAndWait();
    probe(v()).inspector->clipsTable->selectRow(0);
    ASSERT_TRUE(v().selectedClip());

    v().previewClip();
    ASSERT_TRUE(probe(v()).jobs.current());
    EXPECT_EQ(status(), clipPreviewStatus);
    ASSERT_TRUE(h->waitForIdle());
    EXPECT_EQ(status(), previewPlayingMessage);
    ASSERT_TRUE(probe(v()).effects.preview());
    // The preview starts at the clip's 150 ms and plays from its own file, while the opened media
    // stays the same.
    EXPECT_EQ(probe(v()).effects.preview()->start, 150);
    EXPECT_TRUE(QFile::exists(probe(v()).effects.preview()->url));
    EXPECT_EQ(probe(v()).transport.media(), media);

    // Analysing while the preview plays reads the media itself, with no duration: clip ends are not capped
    // at the 4 s media (nor at the preview's length).
    ASSERT_TRUE(makeFakeEngines(enginesDirectory(), "ok",
                                R"({"transcription":[{"offsets":{"from":1000,"to":3900},"text":"late"}]})", fakeCaptions));
    analyzeAndWait();
    ASSERT_EQ(probe(v()).inspector->clips().size(), 1);
    // The segment ends at 3900, yet the clip ends at 4120, past the 4 s media, showing that the
    // end is not capped by the duration.
    EXPECT_EQ(probe(v()).inspector->clips()[0].end, 4120);
    probe(v()).inspector->clipsTable->selectRow(0);
    ASSERT_TRUE(v().selectedClip());

    const QString folder = temp.filePath("exports");
    ASSERT_TRUE(QDir().mkpath(folder));
    h->answerSave(folder + "/excerpt.mp4");
    v().exportClip();
    ASSERT_EQ(h->asked().savePanels.size(), 1);
    // Both clips start 150 ms before their first segment (300 to 150, 1000 to 850), and the
    // proposed name carries that start.
    EXPECT_EQ(h->asked().savePanels[0].proposedName, "movie.final-clip-850.mp4");
    EXPECT_EQ(status(), clipExportStatus);
    ASSERT_TRUE(h->waitForIdle());
    EXPECT_EQ(status(), exportCompleteMessage);
    EXPECT_GT(QFileInfo(folder + "/excerpt.mp4").size(), 1000);
    EXPECT_TRUE(testsupport::scratchEntries(folder).isEmpty());

    // The same name again: the finished render is refused at the move and the file stays as it was.
    const QByteArray first = testsupport::readAll(folder + "/excerpt.mp4");
    // The same destination again: the render runs, and only the final move refuses the taken name.
    v().exportClip();
    ASSERT_TRUE(h->waitForIdle());
    EXPECT_EQ(status(), nameTakenMessage);
    EXPECT_EQ(testsupport::readAll(folder + "/excerpt.mp4"), first);
    EXPECT_TRUE(testsupport::scratchEntries(folder).isEmpty());
}

TEST_F(SpeechWorkflow, RealRecogniserWithTheTestModel)
{
    OV_REQUIRE_ASSET(model, "whisper/for-tests-ggml-tiny.bin");
    OV_REQUIRE_ASSET(sample, "speech-sample.wav");
    const QString built = testsupport::buildDir() + "/share/ostrivan-media-viewer/Engines/whisper-cli";
    if (!QFileInfo(built).isExecutable())
        GTEST_SKIP() << "no whisper-cli was built into " << built.toStdString() << "; skipping";
    const QString engines = enginesDirectory();
    // Removing first lets QFile::copy succeed, since it does not overwrite an existing file.
    QFile::remove(engines + "/whisper-cli");
    QFile::remove(engines + "/ggml-tiny.bin");
    ASSERT_TRUE(QFile::copy(built, engines + "/whisper-cli"));
    ASSERT_TRUE(QFile::copy(model, engines + "/ggml-tiny.bin"));

    v().openMedia(sample);
    v().analyzeSpeech();
    ASSERT_TRUE(probe(v()).jobs.current());
    // Allows up to 300 s for the real recogniser.
    ASSERT_TRUE(h->waitForIdle(300000));
    // The test model's words are meaningless: only the outcome's shape is certain.
    const QStringList outcomes{captionsAndClipsReadyMessage, captionsWithoutClipsMessage, noSpeechMessage};
    EXPECT_TRUE(outcomes.contains(status())) << status().toStdString();
    std::cout << "real recogniser outcome: " << status().toStdString() << "\n";
    if (probe(v()).speech.result()) {
        EXPECT_FALSE(probe(v()).speech.result()->srt.isEmpty());
        EXPECT_TRUE(probe(v()).speech.result()->srt.contains("-->"));
        for (const SpeechClip &clip : probe(v()).speech.result()->clips) {
            EXPECT_LE(0, clip.start);
            EXPECT_LT(clip.start, clip.end);
            EXPECT_LE(clip.end, 11500);
        }
    }
    // Even the real recogniser must leave no scratch entries in TMPDIR.
    EXPECT_TRUE(testsupport::scratchEntries(tmp()).isEmpty());
}
