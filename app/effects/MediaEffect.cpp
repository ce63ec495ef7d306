/*
 * Keeps the effect catalogue, built once on first use, and answers each per-effect question from
 * it. Lookups index the array by the enum's value, so entries must stay in enum order.
 * effectForIndex maps the pop-up's index the same way and falls back to the first entry.
 */
#include "effects/MediaEffect.h"

#include "common/BaseName.h"

const std::array<EffectEntry, mediaEffectCount> &mediaEffects()
{
    // A function-local static, so the catalogue is built once on first call, and that
    // initialisation is thread-safe in C++.
    static const std::array<EffectEntry, mediaEffectCount> effects{{
        {MediaEffect::monochrome, QStringLiteral("Monochrome"),
         QStringLiteral("Black and white with a small lift in contrast."), RenderPath::picture,
         QStringLiteral("eq=saturation=0:contrast=1.10")},
        {MediaEffect::warmShadows, QStringLiteral("Warm Shadows"),
         QStringLiteral("Warmer shadows with restrained highlights."), RenderPath::picture,
         QStringLiteral("colorbalance=rs=0.05:gs=0.015:bs=-0.055:pl=1")},
        {MediaEffect::sharpen, QStringLiteral("Sharpen Detail"),
         QStringLiteral("A light luma sharpen for softer footage."), RenderPath::picture,
         QStringLiteral("unsharp=5:5:0.65:5:5:0")},
        {MediaEffect::dialogueLevel, QStringLiteral("Level Dialogue"),
         QStringLiteral("Loudness normalization for a new WAV audio file."), RenderPath::sound,
         QStringLiteral("loudnorm=I=-16:TP=-1.5:LRA=11")},
        {MediaEffect::dialogueCleanup, QStringLiteral("Clean Background Noise"),
         QStringLiteral("RNNoise reduces background noise and exports a 48 kHz mono WAV."), RenderPath::denoise,
         std::nullopt},
    }};
    return effects;
}

const EffectEntry &effectEntry(MediaEffect effect)
{
    // The catalogue is in enum order, which the pop-up's indices rely on as well.
    return mediaEffects()[static_cast<std::size_t>(effect)];
}

QString effectTitle(MediaEffect effect)
{
    return effectEntry(effect).title;
}

QString effectDescription(MediaEffect effect)
{
    return effectEntry(effect).description;
}

RenderPath effectRenderPath(MediaEffect effect)
{
    return effectEntry(effect).path;
}

QString effectExtension(MediaEffect effect)
{
    // Only the picture path gives "mp4"; the sound and denoise paths both give "wav".
    return effectEntry(effect).kind() == EffectKind::picture ? QStringLiteral("mp4") : QStringLiteral("wav");
}

std::optional<QString> effectFilter(MediaEffect effect)
{
    return effectEntry(effect).filter;
}

MediaEffect effectForIndex(int selectedIndex)
{
    // Index 0, -1 and anything from 5 up all give the monochrome entry.
    if (selectedIndex >= 1 && selectedIndex < mediaEffectCount)
        return mediaEffects()[static_cast<std::size_t>(selectedIndex)].id;
    return MediaEffect::monochrome;
}

// The result is the media's base name, "-", and the title in lower case with blanks turned into
// "-", so "Level Dialogue" ends the name with "level-dialogue".
QString defaultEffectExportName(const QString &mediaPath, MediaEffect effect)
{
    QString ending = effectTitle(effect).toLower();
    ending.replace(QLatin1Char(' '), QLatin1Char('-'));
    return baseName(mediaPath) + QLatin1Char('-') + ending;
}
