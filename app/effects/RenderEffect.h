#pragma once

#include "effects/EffectCommands.h"
#include "tools/RenderJob.h"
#include "tools/ToolLocator.h"

#include <QString>

// Runs one effect's programs in turn on the job's background thread, each with "effect.log" beside the
// output, then checks that the output exists and is not empty. Throws the first failure met. Before each program
// it shows the progress bar which file to follow, for an export of a source `durationMs` long (below 1: unknown).
void renderEffect(MediaEffect effect, const QString &source, const QString &output, qint64 startMs, RenderMode mode,
                  RenderJob &job, const EffectRender &tools, qint64 durationMs = 0);
