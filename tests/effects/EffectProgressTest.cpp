/*
 * Checks the progress plan for a whole-job export. There is one progress step per render step, and
 * each watches the file its step writes. The shares add up to one, and each expected byte count
 * comes from the effect's bit rates or from the size of 48 kHz mono samples.
 */
#include "effects/EffectCommands.h"
#include "effects/EffectProgress.h"
#include "support/TestSupport.h"

namespace {
const QString output = "/out/.ostrivan-X/preview.";

// "8M" or "192k" as FFmpeg reads a rate.
qint64 rate(const QString &text)
{
    // "8M" gives 8,000,000 and "192k" gives 192,000, while a rate with no suffix is taken as it
    // stands.
    const qint64 scale = text.endsWith('M') ? 1'000'000 : text.endsWith('k') ? 1000 : 1;
    // chopped(1) drops the suffix letter before the number is parsed.
    return qint64(text.chopped(scale > 1 ? 1 : 0).toDouble() * double(scale));
}
} // namespace

// The bar follows, step by step, the very file each program of an export writes.
TEST(EffectProgress, FollowsEachExportStepsOwnOutput)
{
    for (int i = 0; i < mediaEffectCount; ++i) {
        const MediaEffect effect = static_cast<MediaEffect>(i);
        const QString out = output + effectExtension(effect);
        const auto steps = effectRenderSteps(effect, "/m/a.mov", out, 0, RenderMode::exportWhole, "mov");
        const auto progress = effectProgressSteps(effect, out, 90'000, RenderMode::exportWhole);
        ASSERT_EQ(progress.size(), steps.size()) << i;
        double covered = 0;
        for (qsizetype s = 0; s < steps.size(); ++s) {
            const QStringList &arguments = steps[s].arguments;
            // The denoiser writes its second argument, and ffmpeg writes its last.
            const QString written = steps[s].program == RenderProgram::denoiser ? arguments.value(1) : arguments.last();
            EXPECT_EQ(progress[s].output, written) << i << " step " << s;
            // before is the running sum of the earlier shares, so each step starts where the
            // previous one ended.
            EXPECT_DOUBLE_EQ(progress[s].before, covered) << i << " step " << s;
            EXPECT_TRUE(progress[s].wholeJob);
            EXPECT_TRUE(progress[s].expectedBytes > 0 || progress[s].durationMs == 90'000);
            covered += progress[s].share;
        }
        EXPECT_DOUBLE_EQ(covered, 1.0) << i;
        // A zero duration, or a preview, gives no progress plan at all.
        EXPECT_TRUE(effectProgressSteps(effect, out, 0, RenderMode::exportWhole).isEmpty()) << i;
        EXPECT_TRUE(effectProgressSteps(effect, out, 90'000, RenderMode::preview).isEmpty()) << i;
    }
}

// The MP4's expected size comes from the bit rates its arguments fix; the cleanup's files hold 48 kHz mono.
TEST(EffectProgress, SizesMatchTheArguments)
{
    const auto picture = effectRenderSteps(MediaEffect::sharpen, "/m/a.mov", output + "mp4", 0,
                                           RenderMode::exportWhole, "mov")[0].arguments;
    EXPECT_EQ(rate(picture.value(picture.indexOf("-b:v") + 1)), effectVideoBitRate);
    EXPECT_EQ(rate(picture.value(picture.indexOf("-b:a") + 1)), effectAudioBitRate);
    // 61,440,000 bytes over 60 s is 8,192,000 bits per second, which an 8M video rate plus a 192k
    // audio rate would give.
    EXPECT_EQ(effectProgressSteps(MediaEffect::sharpen, output + "mp4", 60'000, RenderMode::exportWhole)[0].expectedBytes,
              61'440'000);

    const auto cleanup = effectProgressSteps(MediaEffect::dialogueCleanup, output + "wav", 60'000, RenderMode::exportWhole);
    ASSERT_EQ(cleanup.size(), 3);
    // 60 s × 48000 samples × 2 bytes gives 5,760,000 bytes of raw PCM, the same before and after
    // denoising.
    EXPECT_EQ(cleanup[0].expectedBytes, 5'760'000);
    EXPECT_EQ(cleanup[1].expectedBytes, 5'760'000);
    EXPECT_EQ(cleanup[2].expectedBytes, 5'760'000 + wavHeaderBytes);
    EXPECT_GT(cleanup[1].share, cleanup[0].share + cleanup[2].share); // the denoiser is the long part
}
