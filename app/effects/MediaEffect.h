#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The five effects, in the order of the inspector's effect pop-up.
enum class MediaEffect { monochrome, warmShadows, sharpen, dialogueLevel, dialogueCleanup };

inline constexpr int mediaEffectCount = 5;

// What an effect's output holds: a picture (with the source's sound) or sound only.
enum class EffectKind { picture, sound };
enum class RenderPath { picture, sound, denoise };

// One entry of the effect catalogue.
struct EffectEntry {
    MediaEffect id;
    QString title;
    QString description;
    RenderPath path;
    std::optional<QString> filter; // FFmpeg filter; none for the cleanup, which RNNoise does

    EffectKind kind() const { return path == RenderPath::picture ? EffectKind::picture : EffectKind::sound; }
};

// Every effect in pop-up order: the effect pop-up is filled from it and the control rules ask it.
const std::array<EffectEntry, mediaEffectCount> &mediaEffects();
const EffectEntry &effectEntry(MediaEffect effect);

QString effectTitle(MediaEffect effect);
QString effectDescription(MediaEffect effect);
QString effectExtension(MediaEffect effect); // "mp4" or "wav"
RenderPath effectRenderPath(MediaEffect effect);
std::optional<QString> effectFilter(MediaEffect effect);

// The pop-up's selected index (-1 for no selection) to the effect: 1 to 4 pick that effect, anything
// else the first.
MediaEffect effectForIndex(int selectedIndex);

// The default export name: the media's file name without its last extension, "-", and the effect's title
// in lower case with blanks turned into "-".
QString defaultEffectExportName(const QString &mediaPath, MediaEffect effect);
