/*
 * Renders each effect for real on fixture clips, using FFmpeg and the built denoiser, then
 * inspects the results with ffprobe: codecs, sizes, channels, sample rates and durations. It also
 * checks which side files the cleanup chain leaves and which failure message each broken setup
 * gives. The tests skip when FFmpeg or the clips are absent.
 */
#include "effects/EffectMessages.h"
#include "effects/RenderEffect.h"
#include "tools/JobErrors.h"
#include "tools/LogText.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using testsupport::buildDir;

namespace {

// Holds ffprobe's stream list and container duration, as probe parses them.
struct Probe {
    QJsonArray streams;
    double duration = 0;
    QJsonObject stream(const QString &type) const
    {
        // Returns the first stream of the given codec type, or an empty object, on which every
        // lookup reads as empty.
        for (const auto &s : streams)
            if (s.toObject()["codec_type"].toString() == type)
                return s.toObject();
        return {};
    }
    int count(const QString &type) const
    {
        int n = 0;
        for (const auto &s : streams)
            n += s.toObject()["codec_type"].toString() == type ? 1 : 0;
        return n;
    }
};

Probe probe(const QString &path)
{
    const auto result = testsupport::runProgram(
        "ffprobe", {"-v", "error", "-show_streams", "-show_format", "-of", "json", path});
    const QJsonObject root = QJsonDocument::fromJson(result.out).object();
    // A duration string that is missing or not numeric reads as 0.
    return {root["streams"].toArray(), root["format"].toObject()["duration"].toString().toDouble()};
}

// Clips from the test-media fixture, in a folder whose name has a space, a quote, a dash and non-ASCII.
class EffectRenders : public ::testing::Test {
protected:
    static QString media(const QString &name)
    {
        // value_or gives an empty path for a missing clip, and SetUp then skips the test.
        return testsupport::testMedia("effects/média 'in' \"here\"/" + name).value_or(QString());
    }
    static QString odd() { return media("-odd 'clip' ü.mov"); }
    static QString silent() { return media("silent.mkv"); }
    static QString stereo() { return media("stereo \"talk\".wav"); }

    QTemporaryDir scratch;
    QString output(const QString &extension) const { return scratch.filePath("preview." + extension); }

    ::EffectRender tools() const
    {
        // The ffmpeg binary, the denoiser in the build tree and the demuxer list, in the order
        // EffectRender takes them.
        return {"/usr/bin/ffmpeg", buildDir() + "/share/ostrivan-media-viewer/Engines/ostrivan-denoise",
                "mov,matroska,avi,wav,aiff,mp3,flac,ogg,aac,mpegts,asf"};
    }

    // Renders and returns the failure text, or nothing on success.
    std::optional<QString> render(MediaEffect effect, const QString &source, const QString &out, qint64 start,
                                  RenderMode mode, std::optional<::EffectRender> with = std::nullopt)
    {
        RenderJob job;
        try {
            renderEffect(effect, source, out, start, mode, job, with.value_or(tools()));
            return std::nullopt;
        } catch (...) {
            // Any exception becomes describeFailure's message text, so the tests compare strings
            // rather than exception types.
            return describeFailure(std::current_exception()).message;
        }
    }

    void SetUp() override
    {
        // This runs before every test, so a missing tool or clip marks the test skipped, not
        // failed.
        if (!QFileInfo::exists("/usr/bin/ffmpeg") || odd().isEmpty() || silent().isEmpty() || stereo().isEmpty())
            GTEST_SKIP() << "FFmpeg is not installed at /usr/bin/ffmpeg, or the clips of the test-media fixture are absent";
    }
};

} // namespace

TEST_F(EffectRenders, PictureEffectsGiveEvenH264AndAacInBothModes)
{
    for (const MediaEffect effect : {MediaEffect::monochrome, MediaEffect::warmShadows, MediaEffect::sharpen}) {
        for (const RenderMode mode : {RenderMode::preview, RenderMode::exportWhole}) {
            QTemporaryDir out;
            const QString file = out.filePath("preview.mp4");
            ASSERT_EQ(render(effect, odd(), file, 2500, mode), std::nullopt) << int(effect);
            const Probe p = probe(file);
            const QJsonObject video = p.stream("video");
            EXPECT_EQ(video["codec_name"].toString(), "h264");
            // Both dimensions are even, as yuv420p needs, because the filter chain pads them up.
            EXPECT_EQ(video["width"].toInt(), 322);
            EXPECT_EQ(video["height"].toInt(), 242);
            EXPECT_EQ(video["pix_fmt"].toString(), "yuv420p");
            EXPECT_EQ(p.stream("audio")["codec_name"].toString(), "aac");
            if (mode == RenderMode::preview) {
                // A preview lasts about 8 s, and an export lasts at least 11.5 s.
                EXPECT_LE(p.duration, 8.1);
                EXPECT_GE(p.duration, 7.5);
            } else {
                EXPECT_GE(p.duration, 11.5);
            }
            // The render leaves its log beside the output file.
            EXPECT_TRUE(QFileInfo::exists(out.filePath("effect.log")));
        }
    }
}

TEST_F(EffectRenders, PictureEffectOnSilentVideoHasNoAudioTrack)
{
    ASSERT_EQ(render(MediaEffect::sharpen, silent(), output("mp4"), 0, RenderMode::exportWhole), std::nullopt);
    const Probe p = probe(output("mp4"));
    EXPECT_EQ(p.count("video"), 1);
    // A video without sound gives an MP4 with no audio stream, not a failure.
    EXPECT_EQ(p.count("audio"), 0);
}

TEST_F(EffectRenders, PictureEffectOnSoundOnlyFailsWithFFmpegsLine)
{
    const auto failure = render(MediaEffect::monochrome, stereo(), output("mp4"), 0, RenderMode::preview);
    ASSERT_TRUE(failure);
    // FFmpeg's own words about the missing video stream, not our fallback.
    EXPECT_NE(*failure, noFailureTextMessage);
    // Only the word "map" is required, so the exact wording of FFmpeg's message may differ.
    EXPECT_TRUE(failure->contains("map")) << failure->toStdString();
}

TEST_F(EffectRenders, LevelDialogueDropsThePictureAndKeepsTheChannels)
{
    for (const RenderMode mode : {RenderMode::preview, RenderMode::exportWhole}) {
        QTemporaryDir out;
        const QString file = out.filePath("preview.wav");
        ASSERT_EQ(render(MediaEffect::dialogueLevel, odd(), file, 1000, mode), std::nullopt);
        const Probe p = probe(file);
        EXPECT_EQ(p.count("video"), 0);
        const QJsonObject audio = p.stream("audio");
        EXPECT_EQ(audio["codec_name"].toString(), "pcm_s16le");
        EXPECT_EQ(audio["sample_rate"].toString(), "48000");
        EXPECT_EQ(audio["channels"].toInt(), 1); // the source tone is mono
        EXPECT_LE(p.duration, mode == RenderMode::preview ? 8.05 : 12.1);
    }
    ASSERT_EQ(render(MediaEffect::dialogueLevel, stereo(), output("wav"), 0, RenderMode::exportWhole), std::nullopt);
    // A stereo source stays stereo, because levelling does not downmix.
    EXPECT_EQ(probe(output("wav")).stream("audio")["channels"].toInt(), 2);
}

TEST_F(EffectRenders, CleanupGivesMono48kWithEverySampleKept)
{
    for (const RenderMode mode : {RenderMode::preview, RenderMode::exportWhole}) {
        QTemporaryDir out;
        const QString file = out.filePath("preview.wav");
        ASSERT_EQ(render(MediaEffect::dialogueCleanup, stereo(), file, 1000, mode), std::nullopt);
        // There are two bytes per s16 sample, so an 8 s preview gives 384,000 samples and a 10 s
        // export gives 480,000.
        const qint64 decoded = QFileInfo(out.filePath("original.pcm")).size() / 2;
        EXPECT_EQ(decoded, mode == RenderMode::preview ? 8 * 48000 : 10 * 48000);
        // The denoiser writes exactly as many samples as it reads.
        EXPECT_EQ(QFileInfo(out.filePath("clean.pcm")).size(), decoded * 2);
        const Probe p = probe(file);
        const QJsonObject audio = p.stream("audio");
        EXPECT_EQ(audio["sample_rate"].toString(), "48000");
        EXPECT_EQ(audio["channels"].toInt(), 1);
        EXPECT_EQ(audio["codec_name"].toString(), "pcm_s16le");
        // duration_ts, counted in 48 kHz ticks, equals the decoded sample count, so the WAV wrap
        // neither drops nor adds samples.
        EXPECT_EQ(audio["duration_ts"].toInteger(), decoded);
        EXPECT_EQ(p.count("video"), 0);
    }
}

TEST_F(EffectRenders, CleanupFailuresStopTheChain)
{
    auto noDenoiser = tools();
    // With the denoiser path unset, the chain is refused with its own message.
    noDenoiser.denoiser.reset();
    EXPECT_EQ(render(MediaEffect::dialogueCleanup, stereo(), output("wav"), 0, RenderMode::preview, noDenoiser),
              denoiserMissingMessage);
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath("effect.log"))); // nothing was run

    auto absent = tools();
    absent.denoiser = scratch.filePath("Engines/ostrivan-denoise");
    // A denoiser path that doesn't exist brings back the system's error text.
    EXPECT_EQ(render(MediaEffect::dialogueCleanup, stereo(), output("wav"), 0, RenderMode::preview, absent),
              "No such file or directory");
    // The decode step ran before the denoiser failed, and the wrap step never ran, so no WAV
    // exists.
    EXPECT_GT(QFileInfo(scratch.filePath("original.pcm")).size(), 0); // the decode stage had run
    EXPECT_FALSE(QFileInfo::exists(output("wav")));
}

TEST_F(EffectRenders, NothingInTheRangeIsReported)
{
    // The raw decode of a range past the end is empty: the cleanup says so instead of wrapping nothing.
    EXPECT_EQ(render(MediaEffect::dialogueCleanup, stereo(), output("wav"), 60000, RenderMode::preview),
              noMediaInRangeMessage);
    // The chain stops before the denoiser, so no cleaned file is written.
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath("clean.pcm")));
}
