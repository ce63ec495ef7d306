/*
 * Pins the argument lists the speech feature hands to FFmpeg and to the recogniser against golden
 * files, checks how clip times are written, and checks the file-name and completion-text helpers.
 * Each test calls a free function directly, so none needs a running viewer or an external program.
 */
#include "common/BaseName.h"
#include "speech/SpeechCommands.h"
#include "support/TestSupport.h"

TEST(SpeechCommands, ExtractionTakesTheFirstAudioStreamAs16kMonoPcm)
{
    // The input path holds a space, an apostrophe and double quotes; the size check guards the
    // argument count apart from the golden comparison.
    const QStringList arguments = extractionArguments("/media/My Film's \"cut\".mov", "/tmp/.ostrivan-X/speech.wav");
    EXPECT_EQ(arguments.size(), 19);
    testsupport::expectGolden("speech/extraction", arguments);
}

TEST(SpeechCommands, RecognitionWritesJsonAndSrtAtTheOutputBase)
{
    const QStringList arguments = recognitionArguments("/e/ggml-tiny.bin", "/s/speech.wav", "hi", "/s/speech");
    EXPECT_EQ(arguments.size(), 12);
    testsupport::expectGolden("speech/recognition", arguments);
}

TEST(SpeechCommands, ClipSeeksOnTheInputAndLimitsTheOutput)
{
    // By the pattern of the next test, 61234 to 65480 ms gives a seek of 61.234 and a length of
    // 65480 - 61234 = 4246 ms, written 4.246.
    const QStringList arguments = clipArguments(61234, 65480, "/m/interview.mov", "/t/.ostrivan-Y/preview.mp4");
    testsupport::expectGolden("speech/clip", arguments);
    EXPECT_FALSE(arguments.contains("-allow_sw"));
    EXPECT_FALSE(arguments.contains("-y"));
}

TEST(SpeechCommands, ClipTimesAsSecondsWithThreeDecimals)
{
    // Index 9 holds the seek and index 17 the length, so this lambda breaks if the clip arguments
    // are reordered.
    auto seekAndLength = [](qint64 start, qint64 end) {
        const QStringList arguments = clipArguments(start, end, "/m", "/o");
        return std::pair{arguments[9], arguments[17]};
    };
    EXPECT_EQ(seekAndLength(0, 500), (std::pair<QString, QString>{"0.000", "0.500"}));
    // The second value is end minus start, not the end: 1000 - 999 = 1 ms gives 0.001.
    EXPECT_EQ(seekAndLength(999, 1000), (std::pair<QString, QString>{"0.999", "0.001"}));
    EXPECT_EQ(seekAndLength(3600000, 3661001), (std::pair<QString, QString>{"3600.000", "61.001"}));
    // A negative start clamps to 0.000, yet the length is still the difference, -10 - (-20) = 10
    // ms.
    EXPECT_EQ(seekAndLength(-20, -10), (std::pair<QString, QString>{"0.000", "0.010"}));
    // An end before the start gives a zero length, never a negative one.
    EXPECT_EQ(seekAndLength(10, 5), (std::pair<QString, QString>{"0.010", "0.000"}));
}

TEST(SpeechCommands, FileNamesAndTexts)
{
    EXPECT_EQ(baseName("movie.final.mkv"), "movie.final");
    EXPECT_EQ(baseName("interview"), "interview");
    EXPECT_EQ(baseName(".hidden"), ".hidden");
    EXPECT_EQ(baseName("my talk.MOV"), "my talk");
    // The start in milliseconds follows the base name, which loses only its last extension.
    EXPECT_EQ(clipExportBaseName("interview.mov", 61234), "interview-clip-61234");
    EXPECT_EQ(clipExportBaseName("movie.final.mkv", 0), "movie.final-clip-0");
    EXPECT_EQ(analysisCompletionText(0), captionsWithoutClipsMessage);
    EXPECT_EQ(analysisCompletionText(1), captionsAndClipsReadyMessage);
    EXPECT_EQ(analysisCompletionText(8), captionsAndClipsReadyMessage);
}
