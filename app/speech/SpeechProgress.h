#pragma once

#include "tools/ProgressEstimate.h"

#include <QString>
#include <QtGlobal>

// The 16 kHz mono WAV extraction of an analysis of `durationMs` of media. The recogniser that follows writes
// nothing to follow, so the bar covers the extraction only and then gives way to the spinner alone; no time
// left is told for part of a job. Share 0 (no bar) when the duration is unknown (below 1).
ProgressStep extractionProgress(const QString &wav, qint64 durationMs);

// A clip export start..end (ms) at `output`: H.264 at its fixed 8 Mb/s and AAC at the encoder's own rate.
ProgressStep clipExportProgress(const QString &output, qint64 start, qint64 end);
