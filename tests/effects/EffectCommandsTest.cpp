/*
 * Pins down the effect catalogue and the command lists built from it: titles, descriptions,
 * extensions, index mapping, default export names, and the ffmpeg and denoiser steps of each
 * effect. The steps are checked against golden argument files and at fixed positions. Cleanup is
 * the effect tested here with three steps: decode to raw PCM, denoise, then wrap the result into
 * WAV.
 */
#include "effects/EffectCommands.h"
#include "effects/MediaEffect.h"
#include "support/TestSupport.h"

namespace {
const QString demuxers = "mov,matroska,avi,wav,aiff,mp3,flac,ogg,aac,mpegts,asf";
// The path begins with a dash and holds an apostrophe and both kinds of quote mark, so the golden
// files record how such a name travels through the argument list.
const QString source = "/media/-My Clip's \"cut\".mov";
const QString output = "/tmp/.ostrivan-X/preview.mp4";
constexpr qsizetype inputHead = 9; // "-hide_banner" up to the demuxer list, in every golden file here
} // namespace

TEST(EffectCatalogue, TitlesDescriptionsAndSelection)
{
    // These lists follow the enum order, and mediaEffectCount must be 5 or titles[i] would index
    // past them.
    const QStringList titles{"Monochrome", "Warm Shadows", "Sharpen Detail", "Level Dialogue", "Clean Background Noise"};
    const QStringList descriptions{"Black and white with a small lift in contrast.",
                                   "Warmer shadows with restrained highlights.",
                                   "A light luma sharpen for softer footage.",
                                   "Loudness normalization for a new WAV audio file.",
                                   "RNNoise reduces background noise and exports a 48 kHz mono WAV."};
    const QStringList extensions{"mp4", "mp4", "mp4", "wav", "wav"};
    for (int i = 0; i < mediaEffectCount; ++i) {
        const MediaEffect effect = static_cast<MediaEffect>(i);
        EXPECT_EQ(effectTitle(effect), titles[i]);
        EXPECT_EQ(effectDescription(effect), descriptions[i]);
        EXPECT_EQ(effectExtension(effect), extensions[i]);
    }
    // Indices outside 0..4, such as -1 and 5, fall back to monochrome.
    EXPECT_EQ(effectForIndex(-1), MediaEffect::monochrome);
    EXPECT_EQ(effectForIndex(0), MediaEffect::monochrome);
    EXPECT_EQ(effectForIndex(2), MediaEffect::sharpen);
    EXPECT_EQ(effectForIndex(4), MediaEffect::dialogueCleanup);
    EXPECT_EQ(effectForIndex(5), MediaEffect::monochrome);
}

TEST(EffectCatalogue, DefaultExportNames)
{
    // The default name is the base name without its last suffix, followed by the effect slug.
    // "a.b.c.mp4" keeps "a.b.c", and a name with no suffix stays whole.
    EXPECT_EQ(defaultEffectExportName("/m/Take 1.mov", MediaEffect::monochrome), "Take 1-monochrome");
    EXPECT_EQ(defaultEffectExportName("/m/a.b.c.mp4", MediaEffect::warmShadows), "a.b.c-warm-shadows");
    EXPECT_EQ(defaultEffectExportName("/m/noext", MediaEffect::sharpen), "noext-sharpen-detail");
    EXPECT_EQ(defaultEffectExportName("/m/x.wav", MediaEffect::dialogueLevel), "x-level-dialogue");
    EXPECT_EQ(defaultEffectExportName("/m/x.wav", MediaEffect::dialogueCleanup), "x-clean-background-noise");
}

TEST(EffectCommands, PicturePreviewHas36ArgumentsAndExport32)
{
    // By the seconds format checked below, the start of 83456 ms reads 83.456 in the arguments.
    const auto preview = effectRenderSteps(MediaEffect::monochrome, source, output, 83456, RenderMode::preview, demuxers);
    ASSERT_EQ(preview.size(), 1);
    EXPECT_EQ(preview[0].program, RenderProgram::ffmpeg);
    testsupport::expectGolden("effects/monochrome-preview", preview[0].arguments);
    EXPECT_EQ(preview[0].arguments.size(), 36); // the speed preset stands where "-allow_sw" "1" stood
    EXPECT_FALSE(preview[0].arguments.contains("-allow_sw"));

    const auto whole = effectRenderSteps(MediaEffect::monochrome, source, output, 83456, RenderMode::exportWhole, demuxers);
    ASSERT_EQ(whole.size(), 1);
    testsupport::expectGolden("effects/monochrome-export", whole[0].arguments);
    EXPECT_EQ(whole[0].arguments.size(), 32);

    const auto warm = effectRenderSteps(MediaEffect::warmShadows, source, output, 0, RenderMode::exportWhole, demuxers);
    // Position inputHead + 2 + 5 holds the export's filter chain. Each chain ends by padding width
    // and height up to even numbers, so a width of 321 becomes 322.
    EXPECT_EQ(warm[0].arguments[inputHead + 2 + 5],
              "colorbalance=rs=0.05:gs=0.015:bs=-0.055:pl=1,pad=ceil(iw/2)*2:ceil(ih/2)*2");
    const auto sharp = effectRenderSteps(MediaEffect::sharpen, source, output, 0, RenderMode::exportWhole, demuxers);
    EXPECT_EQ(sharp[0].arguments[inputHead + 2 + 5], "unsharp=5:5:0.65:5:5:0,pad=ceil(iw/2)*2:ceil(ih/2)*2");
}

TEST(EffectCommands, StartSecondsText)
{
    auto startOf = [](qint64 ms) {
        const auto steps = effectRenderSteps(MediaEffect::monochrome, source, output, ms, RenderMode::preview, demuxers);
        // The start in seconds comes right after the input head.
        return steps[0].arguments[inputHead + 1];
    };
    EXPECT_EQ(startOf(5), "0.005");
    EXPECT_EQ(startOf(0), "0.000");
    // A negative start clamps to zero.
    EXPECT_EQ(startOf(-1), "0.000");
    EXPECT_EQ(startOf(60000), "60.000");
    // 3723042 ms prints as 3723.042: plain seconds with three decimals, not split into minutes or
    // hours.
    EXPECT_EQ(startOf(3723042), "3723.042");
}

TEST(EffectCommands, LevelDialogue)
{
    const QString wav = "/tmp/.ostrivan-X/preview.wav";
    const auto preview = effectRenderSteps(MediaEffect::dialogueLevel, source, wav, 1500, RenderMode::preview, demuxers);
    ASSERT_EQ(preview.size(), 1);
    testsupport::expectGolden("effects/level-dialogue-preview", preview[0].arguments);
    const auto whole = effectRenderSteps(MediaEffect::dialogueLevel, source, wav, 1500, RenderMode::exportWhole, demuxers);
    testsupport::expectGolden("effects/level-dialogue-export", whole[0].arguments);
}

TEST(EffectCommands, CleanupDecodesDenoisesAndWrapsThroughRawFiles)
{
    const QString wav = "/tmp/.ostrivan-X/preview.wav";
    const QString original = "/tmp/.ostrivan-X/original.pcm", clean = "/tmp/.ostrivan-X/clean.pcm";
    const auto steps = effectRenderSteps(MediaEffect::dialogueCleanup, source, wav, 2000, RenderMode::preview, demuxers);
    ASSERT_EQ(steps.size(), 3);
    EXPECT_EQ(steps[0].program, RenderProgram::ffmpeg);
    testsupport::expectGolden("effects/cleanup-decode-preview", steps[0].arguments);
    // The denoiser step takes only the raw input and output paths, and both lie in the output's
    // folder.
    EXPECT_EQ(steps[1], (RenderStep{RenderProgram::denoiser, {original, clean}}));
    EXPECT_EQ(steps[2].program, RenderProgram::ffmpeg);
    testsupport::expectGolden("effects/cleanup-wrap", steps[2].arguments);
    EXPECT_EQ(steps[2].arguments.size(), 16);
    const auto whole = effectRenderSteps(MediaEffect::dialogueCleanup, source, wav, 2000, RenderMode::exportWhole, demuxers);
    // The whole-export decode has 9 + 2 + 10 = 21 arguments. The wrap step doesn't depend on the
    // mode, so it equals the preview's.
    EXPECT_EQ(whole[0].arguments.size(), 9 + 2 + 10);
    EXPECT_EQ(whole[2], steps[2]);
}
