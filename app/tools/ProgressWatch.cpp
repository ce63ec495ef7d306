/*
 * Lets the job's work publish the step it is running, and lets the main thread turn that step's
 * output size into a progress reading. The step is copied under the job's lock, so the file checks
 * afterwards run without holding it.
 */
#include "tools/ProgressWatch.h"

#include <QFile>
#include <QFileInfo>

namespace {
// Enough for FFmpeg's WAV header with its encoder tag.
constexpr qint64 wavHeadBytes = 256;

qint64 expectedSize(const ProgressStep &step)
{
    if (step.expectedBytes > 0)
        return step.expectedBytes;
    QFile file(step.output);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Reads the start of the file for its WAV header. Until the header is written this gives 0,
    // which stepFraction turns into no progress.
    return wavExpectedBytes(file.read(wavHeadBytes), step.durationMs).value_or(0);
}
} // namespace

void watchStep(RenderJob &job, const ProgressStep &step)
{
    std::lock_guard lock(job.lock);
    job.watched = step;
}

std::optional<JobProgress> observeProgress(RenderJob &job)
{
    ProgressStep step;
    {
        std::lock_guard lock(job.lock);
        step = job.watched;
    }
    if (step.share <= 0)
        return std::nullopt;
    const QFileInfo output(step.output);
    const double fraction = jobFraction(step, output.exists() ? stepFraction(output.size(), expectedSize(step)) : 0);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - job.started);
    return JobProgress{fraction, step.wholeJob ? secondsLeft(elapsed.count(), fraction) : std::nullopt};
}
