#include "effects/EffectMessages.h"
#include "notes/NoteMessages.h"
#include "support/ViewerFixtures.h"
#include "tools/JobMessages.h"
#include "tools/ProcessRunner.h"

#include <QAccessible>
#include <algorithm>

namespace {

struct WorkflowMedia {
    QString video;      // 4 s picture with a tone
    QString shortVideo; // 1.5 s picture
    QString audio;      // 3 s tone
};

// The test-media fixture's clips; nothing when absent.
std::optional<WorkflowMedia> workflowMedia()
{
    using testsupport::testMedia;
    const auto video = testMedia("effects/video clip.mp4"), shortVideo = testMedia("effects/short.mp4"),
               audio = testMedia("viewer/tone.wav");
    if (!video || !shortVideo || !audio)
        return std::nullopt;
    return WorkflowMedia{*video, *shortVideo, *audio};
}

// A viewer with a generated clip open, rendering into a private temporary folder.
class EffectWorkflow : public ViewerTest {
protected:
    testsupport::ScopedEnv tmpdir{"TMPDIR", QFile::encodeName(temp.path())};
    std::optional<WorkflowMedia> media = workflowMedia();

    void SetUp() override
    {
        if (!media)
            GTEST_SKIP() << "test media is absent: run through CTest, whose test-media fixture makes it";
        ViewerTest::SetUp();
    }

    void open(const QString &path)
    {
        v().openMedia(path);
        ASSERT_EQ(probe(v()).transport.media(), path);
    }
    void previewWith(int effectIndex)
    {
        probe(v()).inspector->effect->setCurrentIndex(effectIndex);
        v().previewEffect();
        ASSERT_TRUE(probe(v()).jobs.current());
        EXPECT_EQ(status(), previewRenderingStatus);
        ASSERT_TRUE(h->waitForIdle(60000));
        ASSERT_EQ(status(), previewPlayingMessage);
    }
};

} // namespace

TEST_F(EffectWorkflow, DescriptionFollowsThePopUp)
{
    probe(v()).inspector->effect->setCurrentIndex(4);
    v().effectChanged();
    EXPECT_EQ(probe(v()).inspector->effectDetails->text(),
              "RNNoise reduces background noise and exports a 48 kHz mono WAV.");
    probe(v()).inspector->effect->setCurrentIndex(-1);
    v().effectChanged();
    EXPECT_EQ(probe(v()).inspector->effectDetails->text(), "Black and white with a small lift in contrast.");
}

TEST_F(EffectWorkflow, PreviewPlaysInPlaceAndANewerOneReplacesIt)
{
    open(media->video);
    probe(v()).setPlayhead(-1); // no playhead known yet: from the start
    previewWith(1);
    ASSERT_TRUE(probe(v()).effects.preview());
    EXPECT_EQ(probe(v()).effects.preview()->start, 0);
    EXPECT_EQ(probe(v()).transport.media(), media->video);
    const QString first = probe(v()).effects.preview()->url;
    EXPECT_TRUE(first.endsWith("/preview.mp4"));
    EXPECT_TRUE(QFileInfo(first).size() > 0);
    EXPECT_EQ(QFileInfo(QFileInfo(first).absolutePath()).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
    EXPECT_EQ(panel().status->toolTip(), previewPlayingMessage);
    EXPECT_FALSE(probe(v()).inspector->original->isHidden());
    // The preview is what the player loaded.
    EXPECT_TRUE(ViewerHarness::waitFor([&] { return h->playerState() == PlayerState::Playing; }, 20000)) << int(h->playerState());

    // Another effect over the same stretch; only the newer directory stays.
    probe(v()).setPlayhead(1500); // the preview's own playhead, not a place in the source
    previewWith(3);
    EXPECT_EQ(probe(v()).effects.preview()->start, 0);
    EXPECT_TRUE(probe(v()).effects.preview()->url.endsWith("/preview.wav"));
    EXPECT_EQ(testsupport::scratchEntries(temp.path()), QStringList{QFileInfo(QFileInfo(probe(v()).effects.preview()->url).absolutePath()).fileName()});
    EXPECT_FALSE(QFileInfo::exists(first));
}

TEST_F(EffectWorkflow, OriginalReturnsToTheMatchingMomentAndDropsThePreview)
{
    open(media->video);
    probe(v()).setPlayhead(2000);
    previewWith(0);
    ASSERT_EQ(probe(v()).effects.preview()->start, 2000);
    const QString directory = QFileInfo(probe(v()).effects.preview()->url).absolutePath();

    probe(v()).setPlayhead(1200); // 1.2 s into the preview
    v().showOriginal();
    EXPECT_FALSE(probe(v()).effects.preview());
    EXPECT_EQ(probe(v()).transport.pendingSeekTime(), 3200);
    EXPECT_EQ(status(), originalMediaMessage);
    EXPECT_FALSE(QFileInfo::exists(directory));
    EXPECT_TRUE(probe(v()).inspector->original->isHidden());

    // With no preview shown it changes nothing, not even the status.
    probe(v()).inspector->setStatus(noteSavedMessage);
    v().showOriginal();
    EXPECT_EQ(status(), noteSavedMessage);
}

TEST_F(EffectWorkflow, OpeningAnotherFileOrQuittingRemovesThePreview)
{
    open(media->video);
    previewWith(2);
    QString directory = QFileInfo(probe(v()).effects.preview()->url).absolutePath();
    ASSERT_TRUE(QFileInfo::exists(directory));
    open(media->shortVideo);
    EXPECT_FALSE(probe(v()).effects.preview());
    EXPECT_FALSE(QFileInfo::exists(directory));

    previewWith(0);
    directory = QFileInfo(probe(v()).effects.preview()->url).absolutePath();
    ASSERT_TRUE(QFileInfo::exists(directory));
    v().terminate();
    EXPECT_FALSE(QFileInfo::exists(directory));
    EXPECT_TRUE(testsupport::scratchEntries(temp.path()).isEmpty());
}

TEST_F(EffectWorkflow, AFailedPreviewLeavesNothingAndSaysWhy)
{
    open(media->audio);
    previewWith(3); // a sound effect works on sound alone
    probe(v()).inspector->effect->setCurrentIndex(0);
    // Picture effects need a picture: FFmpeg's own line comes back.
    v().previewEffect();
    ASSERT_TRUE(h->waitForIdle(60000));
    EXPECT_NE(status(), previewPlayingMessage);
    EXPECT_FALSE(status().isEmpty());
    EXPECT_EQ(testsupport::scratchEntries(temp.path()).size(), 1); // only the earlier, shown preview's
}

TEST(EffectExport, WholeFileToTheChosenNameNeverReplacing)
{
    OV_REQUIRE_MEDIA(media, workflowMedia());
    QTemporaryDir folder;
    ViewerHarness h;
    Viewer &v = h.viewer();
    v.openMedia(media.video);
    probe(v).inspector->effect->setCurrentIndex(1);

    // A preview shown does not shorten the export.
    probe(v).setPlayhead(2000);
    v.previewEffect();
    ASSERT_TRUE(h.waitForIdle(60000));
    ASSERT_TRUE(probe(v).effects.preview());

    const QString destination = folder.filePath("-take 'one' é.mp4");
    h.answerSave(destination);
    v.exportEffect();
    ASSERT_EQ(h.asked().savePanels.size(), 1);
    EXPECT_EQ(h.asked().savePanels[0].proposedName, "video clip-warm-shadows.mp4");
    ASSERT_TRUE(probe(v).jobs.current());
    EXPECT_EQ(h.status(), exportRenderingStatus);
    ASSERT_TRUE(h.waitForIdle(60000));
    EXPECT_EQ(h.status(), exportCompleteMessage);
    // The whole 4 s source: a 3.5 s cut from the end fails when the export is shorter.
    const QString tail = folder.filePath("tail.wav");
    RenderJob probeJob;
    EXPECT_NO_THROW(runTool("/usr/bin/ffmpeg", {"-nostdin", "-loglevel", "error", "-ss", "3.5", "-i", destination, "-vn", tail},
                            folder.filePath("log"), probeJob));
    EXPECT_GT(QFileInfo(tail).size(), 1000);
    EXPECT_TRUE(testsupport::scratchEntries(folder.path()).isEmpty());

    // The same name again: refused, and the file is left as it was.
    const QByteArray before = testsupport::readAll(destination);
    v.exportEffect();
    ASSERT_TRUE(h.waitForIdle(60000));
    EXPECT_EQ(h.status(), nameTakenMessage);
    EXPECT_EQ(testsupport::readAll(destination), before);
    EXPECT_TRUE(testsupport::scratchEntries(folder.path()).isEmpty());

    // A cancelled panel starts nothing.
    h.answerSave(std::nullopt);
    probe(v).inspector->setStatus(exportCompleteMessage);
    v.exportEffect();
    EXPECT_FALSE(probe(v).jobs.current());
    EXPECT_EQ(h.status(), exportCompleteMessage);
}

// An export long enough to be watched: the bar beside the spinner moves with the growing file, exposes its
// value to assistive technology, fills when the export succeeds and then goes.
TEST(EffectExport, ProgressBarFollowsTheExportToItsEnd)
{
    OV_REQUIRE_MEDIA(clip, testsupport::testMedia("effects/long.mp4"));
    QTemporaryDir folder;
    ViewerHarness h;
    Viewer &v = h.viewer();
    v.openMedia(clip);
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return probe(v).transport.mediaLength() > 0; }));
    EXPECT_NEAR(double(probe(v).transport.mediaLength()), 10000, 200);

    QProgressBar *bar = probe(v).inspector->progress;
    EXPECT_EQ(bar->accessibleName(), "Job progress");
    QList<int> values;
    QList<QVariant> exposed;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        values << value;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(bar);
        exposed << (accessible && accessible->valueInterface() ? accessible->valueInterface()->currentValue() : QVariant());
    });
    h.answerSave(folder.filePath("export.mp4"));
    v.exportEffect();
    ASSERT_TRUE(probe(v).jobs.current());
    EXPECT_EQ(h.status(), exportRenderingStatus);
    bool shownBesideSpinner = false;
    ASSERT_TRUE(ViewerHarness::waitFor(
        [&] {
            shownBesideSpinner |= !bar->isHidden() && !probe(v).inspector->spinner->isHidden();
            return !probe(v).jobs.current();
        },
        300000));
    EXPECT_EQ(h.status(), exportCompleteMessage);
    EXPECT_TRUE(shownBesideSpinner);
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](int value) { return value > 0 && value < 100; }))
        << values.size() << " values seen, the last " << values.value(values.size() - 1, -1);
    ASSERT_FALSE(values.isEmpty());
    EXPECT_EQ(values.last(), 100);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    for (qsizetype i = 0; i < values.size(); ++i)
        EXPECT_EQ(exposed[i], QVariant(values[i]));
    EXPECT_TRUE(bar->isHidden());
}
