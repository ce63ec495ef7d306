#include "speech/SpeechCommands.h"
#include "speech/SpeechProgress.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

// The size the bar expects of the extraction is the size FFmpeg writes with the extraction's own arguments.
TEST(SpeechProgress, ExtractionSizeMatchesWhatFFmpegWrites)
{
    OV_REQUIRE_MEDIA(media, testsupport::testMedia("speech/talk.mkv"));
    QTemporaryDir dir;
    const QString wav = dir.filePath("speech.wav");
    const auto run = testsupport::runProgram("/usr/bin/ffmpeg", extractionArguments(media, wav));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const ProgressStep step = extractionProgress(wav, 3000);
    EXPECT_EQ(step.output, wav);
    EXPECT_EQ(step.expectedBytes, QFileInfo(wav).size());
    EXPECT_EQ(step.share, 1);
    EXPECT_FALSE(step.wholeJob); // the recogniser follows unseen: no time left is told
    EXPECT_EQ(extractionProgress(wav, 0).share, 0);

    const ProgressStep clip = clipExportProgress("/x/clip.mp4", 1000, 5000);
    EXPECT_EQ(clip.expectedBytes, 4'064'000); // 4 s at 8 Mb/s of picture and 128 kb/s of sound
    EXPECT_TRUE(clip.wholeJob);
    EXPECT_EQ(clipExportProgress("/x/clip.mp4", 5000, 5000).share, 0);
}
