#pragma once

#include "effects/EffectCommands.h"
#include "tools/ProgressEstimate.h"

#include <QList>
#include <QString>

// The bit rates effectRenderSteps fixes for a picture effect's MP4.
inline constexpr qint64 effectVideoBitRate = 8'000'000;
inline constexpr qint64 effectAudioBitRate = 192'000;

// How the progress bar follows each of effectRenderSteps' programs, in the same order, for a source of
// `durationMs`. Empty where no honest estimate exists: a preview, or an unknown duration (below 1).
QList<ProgressStep> effectProgressSteps(MediaEffect effect, const QString &output, qint64 durationMs, RenderMode mode);
