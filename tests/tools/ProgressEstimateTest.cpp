#include "support/TestSupport.h"
#include "tools/ProgressEstimate.h"

#include <QFile>

TEST(ProgressEstimate, ExpectedSizesFromDurationAndFormat)
{
    EXPECT_EQ(pcmBytes(60000, 16000, 1, 2), 1'920'000); // a minute at the extraction's 16 kHz mono
    EXPECT_EQ(pcmBytes(1500, 48000, 2, 2), 288'000);
    EXPECT_EQ(pcmBytes(1, 44100, 1, 2), 88); // whole samples only
    EXPECT_EQ(pcmBytes(0, 48000, 1, 2), 0);
    EXPECT_EQ(pcmBytes(-5, 48000, 1, 2), 0);
    EXPECT_EQ(bitRateBytes(10000, 8'192'000), 10'240'000);
    EXPECT_EQ(bitRateBytes(3'600'000, 8'000'000 + 192'000), 3'686'400'000); // an hour: no overflow
    EXPECT_EQ(bitRateBytes(0, 8'000'000), 0);
}

// The size a WAV header implies, read back against the whole file FFmpeg writes.
TEST(ProgressEstimate, WavHeaderGivesTheFinalSize)
{
    // 2.5 s each, from the test-media fixture: mono at 16 kHz, stereo at 48 kHz, 5.1 at 44.1 kHz.
    for (const QString layout : {"mono", "stereo", "5.1"}) {
        OV_REQUIRE_MEDIA(wav, testsupport::testMedia("tools/" + layout + ".wav"));
        const QByteArray bytes = testsupport::readAll(wav);
        EXPECT_EQ(wavExpectedBytes(bytes.first(256), 2500), bytes.size()) << layout.toStdString();
        EXPECT_EQ(wavExpectedBytes(bytes.first(20), 2500), std::nullopt); // header not written yet
        EXPECT_EQ(wavExpectedBytes(bytes.first(256), 0), std::nullopt);   // unknown duration
    }
    EXPECT_EQ(wavExpectedBytes(QByteArray(256, '\0'), 2500), std::nullopt);
}

TEST(ProgressEstimate, FractionsAndTimeLeft)
{
    struct Case {
        qint64 written, expected;
        double fraction;
    };
    for (const Case &c : {Case{0, 100, 0}, Case{50, 100, 0.5}, Case{98, 100, 0.98}, Case{100, 100, 0.99},
                          Case{500, 100, 0.99}, Case{10, 0, 0}, Case{-1, 100, 0}})
        EXPECT_DOUBLE_EQ(stepFraction(c.written, c.expected), c.fraction) << c.written << "/" << c.expected;

    const ProgressStep middle{"clean.pcm", 100, 0, 0.07, 0.88, true};
    EXPECT_DOUBLE_EQ(jobFraction(middle, 0), 0.07);
    EXPECT_DOUBLE_EQ(jobFraction(middle, 0.5), 0.51);
    EXPECT_DOUBLE_EQ(jobFraction({"out.wav", 100, 0, 0.95, 0.05, true}, 0.99), 0.99); // never full before the end

    EXPECT_EQ(secondsLeft(4999, 0.5), std::nullopt); // too early to tell
    EXPECT_EQ(secondsLeft(10000, 0), std::nullopt);
    EXPECT_EQ(secondsLeft(10000, 0.25), 30);
    EXPECT_EQ(secondsLeft(60000, 0.5), 60);
    EXPECT_EQ(secondsLeft(6000, 0.99), 0);

    struct Text {
        std::optional<qint64> seconds;
        QString format;
    };
    for (const Text &t : {Text{std::nullopt, "%p%"}, Text{0, "%p% — about 5 s left"}, Text{7, "%p% — about 10 s left"},
                          Text{59, "%p% — about 1 min left"}, Text{89, "%p% — about 1 min left"},
                          Text{90, "%p% — about 2 min left"}, Text{3569, "%p% — about 59 min left"},
                          Text{3599, "%p% — about 1 h 0 min left"}, Text{5430, "%p% — about 1 h 31 min left"}})
        EXPECT_EQ(progressFormat(t.seconds), t.format) << t.seconds.value_or(-1);
}
