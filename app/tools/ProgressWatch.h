#pragma once

#include "tools/RenderJob.h"

#include <optional>

// Publishes the step about to run as the one the progress bar follows (share 0 hides the bar). Any thread.
void watchStep(RenderJob &job, const ProgressStep &step);

// The bar's reading of a running job: the share done and the seconds left when they can be told.
struct JobProgress {
    double fraction = 0;
    std::optional<qint64> secondsLeft;
};

// Looks at the watched step's output file now; none while no step gives an estimate. Main thread: it only
// stats the file (and reads a WAV's header), so it does not block on the job.
std::optional<JobProgress> observeProgress(RenderJob &job);
