#include "shell/Viewer.h"

#include "inspector/BusySpinner.h"
#include "inspector/ReviewPanel.h"
#include "tools/ProcessRunner.h"
#include "tools/ProgressWatch.h"
#include "tools/ToolFinder.h"

#include <QProgressBar>
#include <algorithm>

std::optional<EffectRender> Viewer::makeEffectRender()
{
    // Looked up on every action, so a tool installed while the application runs is found next time.
    const auto found = findEffectRender();
    if (found.message)
        inspector->setStatus(*found.message);
    return found.value;
}

std::optional<SpeechEngine> Viewer::makeSpeechEngine()
{
    const auto found = findSpeechEngine();
    if (found.message)
        inspector->setStatus(*found.message);
    return found.value;
}

bool Viewer::beginJob(const QString &status)
{
    if (job)
        return false;
    job = std::make_shared<RenderJob>();
    inspector->setStatus(status);
    inspector->spinner->show();
    inspector->progress->setValue(0);
    refreshControls();
    return true;
}

void Viewer::refreshJobProgress()
{
    QProgressBar *bar = inspector->progress;
    const auto reading = job ? observeProgress(*job) : std::nullopt;
    if (!reading) {
        bar->hide();
        return;
    }
    // Never backwards: between its last program and its end a job moves or removes the file it was followed by.
    bar->setValue(std::max(bar->value(), int(reading->fraction * 100)));
    bar->setFormat(progressFormat(reading->secondsLeft));
    bar->setAccessibleDescription(bar->text()); // the time left, for a screen reader
    bar->show();
}

void Viewer::finishJob(const std::optional<JobFailure> &failure, const std::function<void()> &finish)
{
    job.reset();
    inspector->spinner->hide();
    // A bar still following the job fills on success before it goes.
    if (!failure && !inspector->progress->isHidden())
        inspector->progress->setValue(inspector->progress->maximum());
    inspector->progress->hide();
    if (failure)
        inspector->setStatus(failure->cancelled ? QStringLiteral("Job cancelled.") : failure->message);
    else if (finish)
        finish();
    refreshControls();
}

void Viewer::cancelJob()
{
    requestJobCancellation();
    inspector->setStatus(QStringLiteral("Cancelling…"));
}

// Marks the running job cancelled and asks its child to stop, without waiting and without any message.
void Viewer::requestJobCancellation()
{
    if (job)
        cancelRenderJob(*job);
}
