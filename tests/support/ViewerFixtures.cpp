/*
 * Fixtures for viewer tests: each test gets a fresh harness whose notes store lives in a temporary
 * directory, and the test is skipped when the generated clips are missing.
 */
#include "support/ViewerFixtures.h"

void ViewerTest::SetUp()
{
    OV_REQUIRE_MEDIA(generated, generatedMedia());
    ASSERT_TRUE(temp.isValid());
    clips = generated;
    h = std::make_unique<ViewerHarness>();
    probe(*h).notes.store.root = temp.filePath("store/Ostrivan/Review Notes");
}

void ViewerTest::copyMedia(const QString &source, const QString &name)
{
    media = temp.filePath(name);
    ASSERT_TRUE(QFile::copy(source, media)) << name.toStdString();
}

void ViewerTest::openCopy(const QString &source, const QString &name, ViewerHarness::Picture picture)
{
    ASSERT_NO_FATAL_FAILURE(copyMedia(source, name));
    ASSERT_NO_FATAL_FAILURE(h->openPaused(media, picture));
}

void ViewerTest::storeNotes(const ReviewNotes &notes)
{
    probe(*h).notes.store.save(notes, media);
    showNotes(notes);
}

void OpenVideo::SetUp()
{
    ViewerTest::SetUp();
    // A skip or failed assertion only returns from ViewerTest::SetUp, so this check keeps openCopy
    // off a skipped or broken fixture.
    if (!IsSkipped() && !HasFatalFailure())
        openCopy(clips.video, QStringLiteral("take.mp4"));
}
